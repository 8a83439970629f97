/*
 * Lets the user pick a date from three lists and hands it to the system clock as one request. The
 * constructor builds the window, ties the buttons and F2 to their handlers and fills the lists.
 * SetPCDate checks the choice, marks the window as waiting and passes the clock a callback;
 * takeAnswer ends the wait and either closes the window or leaves it open for another try. The
 * m_waiting flag joins these steps: while it is set, a second request and a close are both turned
 * away.
 */
#include "support/FrmTimeSet.h"

#include "shell/rules/Clock.h"
#include "shell/ui/SSPanel.h"
#include "shell/ui/modCommonLook.h"
#include "shell/ui/modMsgBox.h"
#include "support/DialogLook.h"
#include "support/SystemClock.h"
#include "support/SystemTools.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>

namespace support {
namespace {

QString TwoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// Fills a list with first..last and selects `selected` when it is among them.
void FillNumbers(QComboBox* list, int first, int last, int width, int selected)
{
    // Emptied first, so a second call of cmbDateSet doesn't double the entries.
    list->clear();
    for (int n = first; n <= last; ++n)
        list->addItem(QStringLiteral("%1").arg(n, width, 10, QLatin1Char('0')));
    // The index is the distance from the first entry: 2024 in a list from 2000 gives 24. Outside
    // the range, -1 leaves nothing selected and the current text empty.
    list->setCurrentIndex(selected >= first && selected <= last ? selected - first : -1);
}

} // namespace

FrmTimeSet::FrmTimeSet(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmTimeSet"));
    setWindowTitle(QStringLiteral("컴퓨터시간설정"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    QFont font(QStringLiteral("굴림"));
    font.setPointSizeF(11.25);
    setFont(font);

    // The caption takes the date once, at construction; cmbDateSet refreshes the lists but not
    // this panel.
    const QDate today = shell::Today();
    pnlNowTime = new shell::SSPanel(QStringLiteral("현재시간 : ") + QString::number(today.year()) +
                                        QStringLiteral("년 ") + TwoDigits(today.month()) + QStringLiteral("월 ") +
                                        TwoDigits(today.day()) + QStringLiteral("일"),
                                    this);
    pnlNowTime->setObjectName(QStringLiteral("pnlNowTime"));
    pnlNowTime->setAlignment(Qt::AlignCenter);
    pnlNowTime->setMinimumHeight(32);

    // A low button without text or handler, used as a dividing bar; with no focus policy the Tab
    // key passes it by.
    auto* blank = new QPushButton(this);
    blank->setObjectName(QStringLiteral("Command1"));
    blank->setFixedHeight(8);
    blank->setFocusPolicy(Qt::NoFocus);

    auto* grid = new QGridLayout(this);
    grid->addWidget(pnlNowTime, 0, 0, 1, 6);
    grid->addWidget(blank, 1, 0, 1, 6);
    const QString units[3] = {QStringLiteral("년"), QStringLiteral("월"), QStringLiteral("일")};
    // Copied from the dialog's font, so family and size stay the same and just the weight differs.
    QFont bold = font;
    bold.setBold(true);
    for (int i = 0; i < 3; ++i) {
        cmbDate[i] = new QComboBox(this);
        cmbDate[i]->setObjectName(QStringLiteral("cmbDate%1").arg(i));
        cmbDate[i]->setFont(bold);
        auto* label = new QLabel(units[i], this);
        label->setObjectName(QStringLiteral("lblDate%1").arg(i));
        label->setAlignment(Qt::AlignCenter);
        // A label normally lets its parent show through; without the fill the Window colour set
        // below would not be painted.
        label->setAutoFillBackground(true);
        QPalette pal = label->palette();
        // The hexadecimal form runs blue, green, red: C0 is the blue 192, the two FF are green and
        // red 255.
        pal.setColor(QPalette::Window, QColor(255, 255, 192)); // &H00C0FFFF&
        label->setPalette(pal);
        label->setFrameShape(QFrame::Box);
        label->setMinimumWidth(30);
        // Each pair takes two neighbouring columns: 0 and 1 for the year, 2 and 3 for the month, 4
        // and 5 for the day. That is why the full-width rows span six.
        grid->addWidget(cmbDate[i], 2, i * 2);
        grid->addWidget(label, 2, i * 2 + 1);
    }

    auto* strip = new QHBoxLayout;
    btnTimeShow = new QPushButton(QStringLiteral("시스템시간"), this);
    btnTimeShow->setObjectName(QStringLiteral("btnTimeShow"));
    btnSave = new QPushButton(QStringLiteral("설정 F2"), this);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnClose = new QPushButton(QStringLiteral("닫기 &C"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    for (QPushButton* b : {btnTimeShow, btnSave, btnClose}) {
        // Dialog buttons are auto-default unless told otherwise, and Enter pressed in a list could
        // then set the clock or close the window.
        b->setAutoDefault(false);
        b->setMinimumHeight(30);
        strip->addWidget(b);
    }
    grid->setRowMinimumHeight(3, 8);
    // The empty row is the one with a stretch factor, so it takes spare height and keeps the
    // buttons at the bottom.
    grid->setRowStretch(3, 1);
    grid->addLayout(strip, 4, 0, 1, 6);

    connect(btnTimeShow, &QPushButton::clicked, this, [] { StartSystemTool(SystemTool::DateTimeSettings); });
    connect(btnSave, &QPushButton::clicked, this, &FrmTimeSet::SetPCDate);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    auto* f2 = new QShortcut(QKeySequence(Qt::Key_F2), this);
    // The shortcut calls the slot directly, so disabling btnSave does not silence F2; the test of
    // m_waiting in SetPCDate does.
    connect(f2, &QShortcut::activated, this, &FrmTimeSet::SetPCDate);

    cmbDateSet();
    shell::CommonFormDesign(this, true);
    FixDesignedSize(this, 4680, 3075);
}

// The day list runs to 31 whatever the month, so 31 April can be picked here and is caught in
// SetPCDate. With the PC's year outside 2000 to 2100, say 1999, the year list starts with nothing
// selected.
void FrmTimeSet::cmbDateSet()
{
    const QDate today = shell::Today();
    FillNumbers(cmbDate[0], 2000, 2100, 4, today.year());
    FillNumbers(cmbDate[1], 1, 12, 2, today.month());
    FillNumbers(cmbDate[2], 1, 31, 2, today.day());
}

void FrmTimeSet::SetPCDate()
{
    if (m_waiting)
        return;
    // A list with nothing selected has an empty text, which converts to 0; the validity test below
    // rejects that as well, since no year, month or day 0 exists.
    const int year = cmbDate[0]->currentText().toInt();
    const int month = cmbDate[1]->currentText().toInt();
    const int day = cmbDate[2]->currentText().toInt();
    // The system is asked only for a day that exists: a conversion would roll 31 April over to 1 May.
    const QDate date(year, month, day);
    if (!QDate::isValid(year, month, day)) {
        shell::MsgWarn(QStringLiteral("없는 날짜입니다. 년, 월, 일을 다시 선택하여 주십시요."));
        return;
    }
    // The time is read at the moment of the request, not when the window opened, and is cut to
    // whole seconds: 14:05:09.730 becomes 14:05:09.
    const QTime now = shell::Now().time();
    const QDateTime wanted(date, QTime(now.hour(), now.minute(), now.second()));
    // Set before the request goes out. If the answer came during the call, setting it afterwards
    // would undo takeAnswer's reset and leave the window locked.
    setWaiting(true);
    Clock().setLocalDateTime(wanted, this, [this](const ClockResult& result) { takeAnswer(result); });
}

void FrmTimeSet::takeAnswer(const ClockResult& result)
{
    // The wait ends before either outcome is told, so after a failure the lists and buttons work
    // again and the chosen date is still there for a new try.
    setWaiting(false);
    if (!result.ok) {
        shell::MsgWarn(QStringLiteral("컴퓨터 시간을 수정하지 못했습니다.\r\n\r\n") + result.error);
        return;
    }
    shell::MsgPlain(QStringLiteral("컴퓨터 시간이 수정되었습니다. "), QStringLiteral("Tessaly"));
    accept();
}

// Flag, caption, enabled state and cursor change together here, so they can't drift apart.
// btnTimeShow is left out of the list and stays usable during the wait.
void FrmTimeSet::setWaiting(bool waiting)
{
    m_waiting = waiting;
    btnSave->setText(waiting ? QStringLiteral("설정 중...") : QStringLiteral("설정 F2"));
    for (QWidget* w : QList<QWidget*>{btnSave, btnClose, cmbDate[0], cmbDate[1], cmbDate[2]})
        w->setEnabled(!waiting);
    if (waiting)
        setCursor(Qt::BusyCursor);
    else
        unsetCursor();
}

// Escape, the title bar's close button and btnClose all end up in this slot, so one test covers
// them. accept() takes another way and is not held back.
void FrmTimeSet::reject()
{
    // Closed while the system decides, the answer would reach nobody.
    if (!m_waiting)
        QDialog::reject();
}

} // namespace support
