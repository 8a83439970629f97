/*
 * Lets the user choose a period by preset, by arrows or by typing into two date boxes. The boxes
 * hold the working period: presets and arrows write to them, and complete reads them back into the
 * result texts, sets the OK flag and accepts. A preset closes the dialog at once, while an arrow
 * only changes the boxes and leaves it open. Presets, arrows, OK and Close all ask
 * DateBox::CheckPending first and do nothing when it returns true.
 */
#include "controls/FrmEasyDate.h"

#include "controls/DateBox.h"
#include "controls/DateRules.h"
#include "shell/rules/Clock.h"
#include "shell/ui/Twips.h"
#include "shell/ui/modMsgBox.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace controls {
namespace {

using shell::TwipsRect;

// The position is the index passed to PresetPeriod, so the order here must match the cases of its
// switch.
const char16_t* const kPresetCaptions[kPresetCount] = {
    u"그제",      u"어제",      u"오늘   日", u"내일",      u"지지난주",  u"지난주",   u"이번주   ",
    u"다음주",    u"지지난달",  u"지난달",    u"이번달 月", u"다음달",    u"지지난해", u"지난해",
    u"올해   年", u"다음해",    u"1분기",     u"2분기",     u"3분기",     u"4분기",    u"전반기",
    u"후반기",    u"최근1개월", u"최근2개월", u"최근3개월", u"최근6개월", u"최근1년"};
const char16_t* const kRowLabels[7] = {u"일", u"주", u"월", u"년", u"분기", u"반기", u"최근"};
// In twips, as are the columns: rows are 405 apart and buttons 375 high, which leaves a gap of 30.
constexpr int kRowTops[7] = {630, 1035, 1440, 1845, 2250, 2655, 3060};
constexpr int kColumns[5] = {495, 1575, 2655, 3735, 4815};

QPushButton* Button(QWidget* parent, const QString& caption, const QString& name, const QRect& place)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setGeometry(place);
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter in a date box
    // could then press one of them.
    b->setAutoDefault(false);
    return b;
}

void Emphasise(QPushButton* b, const char* face = nullptr)
{
    QFont f = b->font();
    f.setBold(true);
    b->setFont(f);
    if (face)
        b->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; }").arg(QLatin1String(face)));
}

} // namespace

FrmEasyDate::FrmEasyDate(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmEasyDate"));
    setWindowTitle(QStringLiteral("기간 간편설정"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(shell::TwipsToPixelsX(5970), shell::TwipsToPixelsY(3510));

    for (int i = 0; i < 2; ++i) {
        m_boxes[i] = new DateBox(this, true, true, QString::number(i));
        m_boxes[i]->setObjectName(QStringLiteral("RectRound%1").arg(i));
        m_boxes[i]->setGeometry(TwipsRect(i == 0 ? 90 : 1935, 90, 1800, 390));
        m_boxes[i]->ToDay();
    }
    m_cmdOK = Button(this, QStringLiteral("확인(&O)"), QStringLiteral("cmdOK"), TwipsRect(3780, 75, 1005, 420));
    m_cmdClose = Button(this, QStringLiteral("닫기(&C)"), QStringLiteral("cmdClose"), TwipsRect(4815, 75, 1050, 420));
    auto* rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    rule->setGeometry(TwipsRect(90, 530, 5810, 30));
    buildRows();
    setTabOrder(m_boxes[0], m_boxes[1]);

    // CheckPending comes first; only when it lets the click through are both boxes tested for
    // complete dates.
    connect(m_cmdOK, &QPushButton::clicked, this, [this] {
        if (!DateBox::CheckPending() && boxesHoldDates())
            complete();
    });
    connect(m_cmdClose, &QPushButton::clicked, this, [this] {
        if (!DateBox::CheckPending())
            reject();
    });
}

void FrmEasyDate::buildRows()
{
    const QFont buttonFont(QStringLiteral("굴림체"), 9);
    QFont labelFont(QStringLiteral("굴림"), 9);
    labelFont.setBold(true);
    for (int row = 0; row < 7; ++row) {
        auto* label = new QLabel(QString::fromUtf16(kRowLabels[row]), this);
        label->setObjectName(QStringLiteral("Label1_%1").arg(row));
        label->setFont(labelFont);
        label->setAlignment(Qt::AlignCenter);
        label->setGeometry(TwipsRect(45, kRowTops[row], 420, 375));
    }
    for (int i = 0; i < kPresetCount; ++i) {
        // Rows 0 to 4 hold four presets each, row 5 the two half-years and row 6 the last five.
        // Preset 17 lands in row 4, column 1; preset 24 in row 6, column 2.
        const int row = i < 20 ? i / 4 : (i < 22 ? 5 : 6);
        QRect place;
        if (i == 20 || i == 21)
            place = TwipsRect(i == 20 ? 495 : 2655, kRowTops[row], 2130, 375);
        else
            place = TwipsRect(kColumns[i < 20 ? i % 4 : i - 22], kRowTops[row], 1050, 375);
        m_presets[i] =
            Button(this, QString::fromUtf16(kPresetCaptions[i]), QStringLiteral("cmdTermCng%1").arg(i), place);
        m_presets[i]->setFont(buttonFont);
        connect(m_presets[i], &QPushButton::clicked, this, [this, i] { preset(i); });
    }
    // Each pair of arrows shares a row, back on the left and forward on the right: arrow 7 is the
    // right one of row 3. Row 6 has no arrows, which leaves the column at 4815 free for its fifth
    // preset.
    for (int i = 0; i < kShiftCount; ++i) {
        m_arrows[i] =
            Button(this, i % 2 == 0 ? QStringLiteral("◀") : QStringLiteral("▶"), QStringLiteral("cmdMvDate%1").arg(i),
                   TwipsRect(i % 2 == 0 ? 4815 : 5355, kRowTops[i / 2], 510, 375));
        m_arrows[i]->setFont(buttonFont);
        connect(m_arrows[i], &QPushButton::clicked, this, [this, i] { shift(i); });
    }
    // Bold is added to the font a button already has, so this must follow the setFont calls above,
    // which would undo it.
    Emphasise(m_presets[2], "rgb(0, 255, 0)");
    Emphasise(m_presets[6]);
    Emphasise(m_presets[10], "rgb(255, 255, 0)");
    Emphasise(m_presets[14], "rgb(0, 255, 255)");
    const QDate today = shell::Today();
    // The current quarter and half-year, fixed when the dialog is built: in August (8 - 1) / 3 = 2
    // marks preset 18, and month 8 marks preset 21.
    Emphasise(m_presets[16 + (today.month() - 1) / 3]);
    Emphasise(m_presets[today.month() <= 6 ? 20 : 21]);
}

void FrmEasyDate::setText1(const QString& sText1)
{
    if (const std::optional<QDate> date = ReadDateValue(sText1)) {
        // The result keeps the caller's own spelling while the box shows the standard form:
        // "2008/7/1" stays in m_text1 and appears as 2008-07-01. Only complete replaces it with
        // the box text, so closing the dialog returns what was given.
        m_text1 = sText1;
        m_boxes[0]->setText(DateText(*date));
    }
}

void FrmEasyDate::setText2(const QString& sText2)
{
    if (const std::optional<QDate> date = ReadDateValue(sText2)) {
        m_text2 = sText2;
        m_boxes[1]->setText(DateText(*date));
    }
}

void FrmEasyDate::preset(int index)
{
    // The old box contents need no date test here, since both boxes are about to be overwritten.
    if (DateBox::CheckPending())
        return;
    const Period p = PresetPeriod(index, shell::Today());
    if (!p.from.isValid() || !p.to.isValid())
        return;
    m_boxes[0]->setText(DateText(p.from));
    m_boxes[1]->setText(DateText(p.to));
    complete();
}

bool FrmEasyDate::boxesHoldDates()
{
    // Stops at the first box without a date, so only one box is refused per attempt.
    for (DateBox* box : m_boxes) {
        if (!BoxDate(box->boxText())) {
            box->refuse();
            return false;
        }
    }
    return true;
}

void FrmEasyDate::shift(int arrow)
{
    if (DateBox::CheckPending() || !boxesHoldDates())
        return;
    // Both values can be dereferenced because boxesHoldDates has just accepted the same texts
    // through BoxDate.
    const Period p = ShiftPeriod(arrow, {*BoxDate(m_boxes[0]->boxText()), *BoxDate(m_boxes[1]->boxText())});
    // ShiftPeriod does not check limits; a shift outside the years 100 to 9999 is dropped and both
    // boxes stay as they were.
    if (!p.from.isValid() || !p.to.isValid() || p.to.year() > 9999 || p.from.year() < 100)
        return;
    m_boxes[0]->setText(DateText(p.from));
    m_boxes[1]->setText(DateText(p.to));
}

void FrmEasyDate::complete()
{
    m_ok = true;
    // Read from the boxes, so a preset has to fill them before it calls this.
    m_text1 = m_boxes[0]->Text();
    m_text2 = m_boxes[1]->Text();
    accept();
}

} // namespace controls
