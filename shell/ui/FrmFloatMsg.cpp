/*
 * Shows a one-line message on a frameless raised bar that closes by itself after a delay. InitForm
 * sets the text and starts the timer; a click or the Enter key ends the wait sooner. Timer and
 * early close both go through closeEvent, which stops the timer and emits unloaded.
 */
#include "shell/ui/FrmFloatMsg.h"

#include "shell/ui/Twips.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

namespace shell {
namespace {

const QColor kHighlight(203, 235, 247);
const QColor kBand(151, 208, 232);
const QColor kShadow(59, 126, 158);

} // namespace

FrmFloatMsg::FrmFloatMsg(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("FrmFloatMsg"));
    // The bar deletes itself once closed, so it must be created with new, and callers must not
    // keep using a plain pointer to it after unloaded.
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(TwipsToPixelsX(6390), TwipsToPixelsY(765));

    m_lblMsg = new QLabel(QStringLiteral("메시지"), this);
    m_lblMsg->setObjectName(QStringLiteral("lblMsg"));
    m_lblMsg->setGeometry(TwipsRect(105, 255, 6180, 285));
    m_lblMsg->setAlignment(Qt::AlignCenter);
    m_lblMsg->setAttribute(Qt::WA_TranslucentBackground);
    QFont font(QStringLiteral("굴림"));
    font.setPointSize(12);
    font.setBold(true);
    m_lblMsg->setFont(font);
    QPalette pal = m_lblMsg->palette();
    pal.setColor(QPalette::WindowText, QColor(0, 0, 64));
    m_lblMsg->setPalette(pal);
    // The label covers much of the bar, so its mouse presses are watched to count as clicks on the
    // bar.
    m_lblMsg->installEventFilter(this);

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(500);
    m_timer->setSingleShot(false);
    connect(m_timer, &QTimer::timeout, this, [this] {
        m_timer->stop();
        close();
    });
}

void FrmFloatMsg::InitForm(const QString& strMsg, int lDelay)
{
    m_lblMsg->setText(strMsg);
    // With a delay of 0 or less the timer is not started, and the bar stays until something calls
    // close(). A timer still running from an earlier call is not stopped by this.
    if (lDelay > 0) {
        m_timer->setInterval(lDelay);
        m_timer->start();
    }
}

void FrmFloatMsg::paintEvent(QPaintEvent*)
{
    // A raised bar: light edge at the top and left, bands through the middle, dark edge at the bottom and right.
    QPainter p(this);
    const QRect r = rect();
    QLinearGradient body(r.topLeft(), r.bottomLeft());
    body.setColorAt(0.0, kHighlight);
    body.setColorAt(0.35, kBand);
    body.setColorAt(0.8, kBand);
    body.setColorAt(1.0, kShadow);
    p.fillRect(r, body);
    p.fillRect(QRect(r.left(), r.top(), r.width(), 2), kHighlight);
    p.fillRect(QRect(r.left(), r.top(), 2, r.height()), kHighlight);
    // QRect::bottom() is the last row inside the rectangle: at height 50 it is 49, so this
    // two-pixel edge fills rows 48 and 49.
    p.fillRect(QRect(r.left(), r.bottom() - 1, r.width(), 2), kShadow);
    p.fillRect(QRect(r.right() - 1, r.top(), 2, r.height()), kShadow);
}

void FrmFloatMsg::mousePressEvent(QMouseEvent* event)
{
    closeEarly();
    event->accept();
}

void FrmFloatMsg::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        closeEarly();
    // Other keys are swallowed too, so they do not travel on to a parent widget.
    event->accept();
}

bool FrmFloatMsg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_lblMsg && event->type() == QEvent::MouseButtonPress) {
        closeEarly();
        // Consumed here, so the same press does not also reach mousePressEvent.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void FrmFloatMsg::closeEarly()
{
    // A bar shown without a running timer ignores clicks and Enter.
    if (m_timer->isActive())
        close();
}

void FrmFloatMsg::closeEvent(QCloseEvent* event)
{
    m_timer->stop();
    event->accept();
    // Emitted while the object still exists; its deletion follows after this handler returns.
    emit unloaded();
}

} // namespace shell
