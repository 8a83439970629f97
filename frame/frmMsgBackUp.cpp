/*
 * Asks what to do about a backup when the program is being left, and remembers which of four
 * picture buttons was clicked. The constructor draws the background once into an image and places
 * the buttons over its lower band; each click goes through one handler that stores the button's
 * index and ends the dialog. The caller runs exec() and then reads choice(), which stays at cancel
 * if the dialog is closed without a click.
 */
#include "frame/frmMsgBackUp.h"

#include "controls/ImageButton.h"
#include "shell/ui/Twips.h"
#include "shell/ui/modFrmCtrl.h"

#include <QFont>
#include <QPainter>

namespace shell {
namespace {

// At 15 twips per pixel the 6360 x 3600 twips dialog is 424 x 240 pixels, so this picture covers
// it without scaling.
constexpr int kPictureWidth = 425;
constexpr int kPictureHeight = 240;

} // namespace

frmMsgBackUp::frmMsgBackUp(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_background(BackgroundPicture())
{
    setObjectName(QStringLiteral("frmMsgBackUp"));
    setWindowTitle(QStringLiteral("데이터 백업"));
    setFixedSize(TwipsToPixelsX(6360), TwipsToPixelsY(3600));

    // Picture buttons: the pictures carry the captions.
    static const int lefts[] = {0, 1590, 3165, 4755};
    // The index is the link between a button, its picture files and the Choice value, so the order
    // of the positions must follow that enum.
    for (int i = 0; i < 4; ++i) {
        cmdResult[i] = new controls::ImageButton(this);
        cmdResult[i]->setObjectName(QStringLiteral("cmdResult%1").arg(i));
        cmdResult[i]->move(TwipsToPixelsX(lefts[i]), TwipsToPixelsY(2745));
        const QString stem = QStringLiteral(":/shell/images/cmdResult%1_").arg(i);
        cmdResult[i]->setPictureNormal(stem + QStringLiteral("n.png"));
        cmdResult[i]->setPictureOver(stem + QStringLiteral("o.png"));
        cmdResult[i]->setPictureClick(stem + QStringLiteral("c.png"));
        cmdResult[i]->setPictureDisEnable(stem + QStringLiteral("d.png"));
        // i is captured by value because the loop variable is gone by the time a button is
        // clicked.
        connect(cmdResult[i], &controls::ImageButton::Click, this, [this, i] { choose(i); });
    }
}

// Cancel also ends in accept(), so the code returned by exec() cannot tell the buttons apart; only
// choice() can.
void frmMsgBackUp::choose(int index)
{
    m_choice = index;
    accept();
}

QImage frmMsgBackUp::BackgroundPicture()
{
    QImage image(kPictureWidth, kPictureHeight, QImage::Format_RGB32);
    image.fill(QColor(246, 249, 253));

    QPainter p(&image);
    p.setRenderHint(QPainter::TextAntialiasing);
    // The lower band holds the buttons.
    p.fillRect(0, 176, kPictureWidth, kPictureHeight - 176, QColor(226, 234, 244));
    p.setPen(QColor(190, 204, 222));
    p.drawLine(0, 176, kPictureWidth, 176);

    QFont heading = p.font();
    heading.setPixelSize(24);
    heading.setBold(true);
    p.setFont(heading);
    p.setPen(QColor(32, 70, 130));
    p.drawText(QRect(24, 18, kPictureWidth - 48, 36), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("데이터백업"));

    // The painter still holds the bold heading font here, so size and weight are both set again.
    QFont body = p.font();
    body.setPixelSize(14);
    body.setBold(false);
    p.setFont(body);
    p.setPen(QColor(48, 48, 48));
    const QString lines[] = {QStringLiteral("프로그램의 안전한 사용을 위하여"),
                             QStringLiteral("현재까지 작업한 데이터를 보관하십시요"),
                             QStringLiteral("데이터 문제 발생 시 보관한 파일로 복구가 가능합니다.")};
    // The three lines start at 70, 98 and 126; the last ends at 148, clear of the band at 176.
    int top = 70;
    for (const QString& line : lines) {
        p.drawText(QRect(32, top, kPictureWidth - 48, 22), Qt::AlignLeft | Qt::AlignVCenter, line);
        top += 28;
    }
    return image;
}

void frmMsgBackUp::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawImage(0, 0, m_background);
}

void frmMsgBackUp::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    CenterOnScreen(this);
}

} // namespace shell
