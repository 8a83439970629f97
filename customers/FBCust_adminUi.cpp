// The register's controls, placed as designed (twips) on their strips.
#include "controls/FrmCalendar.h"
#include "controls/HCTerm.h"
#include "customers/FBCust_admin.h"
#include "customers/MonthDayBox.h"
#include "grid/fpSpread.h"
#include "shell/ui/Twips.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace customers {
namespace {

// The new widget is a child of parent, so Qt deletes it together with the parent and the
// coordinates count from the parent's corner. W needs a constructor that takes just the parent
// widget.
template <typename W> W* Make(QWidget* parent, const QString& name, int left, int top, int width, int height)
{
    auto* w = new W(parent);
    w->setObjectName(name);
    w->setGeometry(shell::TwipsRect(left, top, width, height));
    return w;
}

// Callers give only a corner, because adjustSize fits the label to the text it has at this moment.
// A label whose text grows later needs its own width, as lblRecCount gets below.
QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& text, int left, int top)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->move(shell::TwipsToPixelsX(left), shell::TwipsToPixelsY(top) - 2);
    label->adjustSize();
    return label;
}

// The colour goes into the style sheet as a hex name, so QColor(255, 192, 128) becomes #ffc080.
// Once a button has a style sheet background, its colour has to be changed through the sheet, not
// the palette.
QPushButton* ColourButton(QWidget* parent, const QString& name, const QString& text, const QColor& back, int pointSize,
                          int left, int top, int width, int height)
{
    auto* b = Make<QPushButton>(parent, name, left, top, width, height);
    b->setText(text);
    QFont f(QStringLiteral("굴림"));
    f.setPointSize(pointSize);
    b->setFont(f);
    b->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; border: 1px solid #808080; }"
                                    "QPushButton:pressed { border: 2px inset #606060; }")
                         .arg(back.name()));
    b->setAutoDefault(false);
    return b;
}

// Strips stack from top to bottom with 15 twips between them: 0 + 480 ends at 480 and the next
// starts at 495, then 495 + 885 gives 1380 and 1395, then 1395 + 480 gives 1875 and 1890 for the
// list. A change of one height has to move everything below it.
QFrame* Strip(QWidget* parent, const QString& name, int top, int height)
{
    auto* strip = Make<QFrame>(parent, name, 0, top, 15135, height);
    strip->setFrameShape(QFrame::StyledPanel);
    strip->setAutoFillBackground(true);
    return strip;
}

} // namespace

void FBCust_admin::buildTopStrip()
{
    pnlTop = Strip(this, QStringLiteral("pnlTop"), 0, 480);
    lblRC = MakeLabel(pnlTop, QStringLiteral("lblRC"), QStringLiteral("총 고객수:"), 120, 135);
    lblRecCount = MakeLabel(pnlTop, QStringLiteral("lblRecCount"), QStringLiteral("0"), 1005, 135);
    // The label was just fitted to a single 0, so it is widened to leave room for longer counts.
    // It then ends at 1005 + 1500 = 2505, well before the first button at 5318.
    lblRecCount->setMinimumWidth(shell::TwipsToPixelsX(1500));
    lblRecCount->resize(shell::TwipsToPixelsX(1500), lblRecCount->height());
    const QColor grey(212, 208, 200);
    btnAdd =
        ColourButton(pnlTop, QStringLiteral("btnAdd"), QStringLiteral("고객추가 F2    "), grey, 9, 5318, 45, 1485, 375);
    // The ampersand gives this button Alt+E through Qt. Key names such as F2 or F4 in the other
    // captions are plain text and bind nothing, so those keys have to be handled separately.
    btnEdit = ColourButton(pnlTop, QStringLiteral("btnEdit"), QStringLiteral("고객수정 &E     "), grey, 9, 6848, 45,
                           1485, 375);
    btnDel =
        ColourButton(pnlTop, QStringLiteral("btnDel"), QStringLiteral("고객삭제 F4    "), grey, 9, 8378, 45, 1485, 375);
    // setStyleSheet replaces the whole sheet, so the existing rules are put in front of the red
    // text colour. Without them the button would lose its background and border.
    btnDel->setStyleSheet(btnDel->styleSheet() + QStringLiteral("QPushButton { color: #ff0000; }"));
    btnPrint =
        ColourButton(pnlTop, QStringLiteral("btnPrint"), QStringLiteral("인쇄 F7  "), grey, 9, 11610, 45, 1125, 375);
    btnExcel =
        ColourButton(pnlTop, QStringLiteral("btnExcel"), QStringLiteral("엑셀 F8  "), grey, 9, 12780, 45, 1125, 375);
    btnClose =
        ColourButton(pnlTop, QStringLiteral("btnClose"), QStringLiteral("닫기 &C   "), grey, 9, 13950, 45, 1125, 375);
}

// The date controls belong to the radio buttons by position. Option1 1 to 3 each have two
// month-day boxes, so option k uses txtDate 2(k-1) and the one after it: option 2 has boxes 2 and
// 3. Options 4 and 5 have hmDate 0 and 1.
void FBCust_admin::buildFilterStrip()
{
    pnlBottom = Strip(this, QStringLiteral("pnlBottom"), 495, 885);
    const char* const captions[] = {"전체:", "생일:", "기념일1:", "기념일2:", "시작일:", "마감일:"};
    // Each row is left, top and width. The loop lifts the top by 30 twips, so 142 becomes 112 and
    // 547 becomes 517.
    const int places[][3] = {{90, 142, 800},    {90, 547, 760},   {3150, 142, 1030},
                             {3150, 547, 1030}, {6525, 142, 940}, {6525, 547, 940}};
    for (int i = 0; i < 6; ++i) {
        Option1[size_t(i)] = Make<QRadioButton>(pnlBottom, QStringLiteral("Option1_%1").arg(i), places[i][0],
                                                places[i][1] - 30, places[i][2], 285);
        // The captions are narrow literals, so they must be compiled as UTF-8 or the Korean text
        // comes out garbled.
        Option1[size_t(i)]->setText(QString::fromUtf8(captions[i]));
    }
    // Radio buttons under one parent exclude each other in Qt, and checking one here means there
    // is a chosen filter from the start.
    Option1[0]->setChecked(true);
    MakeLabel(pnlBottom, QStringLiteral("Label1_2"), QStringLiteral("(고객명)"), 900, 135);
    txtName = Make<QLineEdit>(pnlBottom, QStringLiteral("txtName"), 1620, 90, 1365, 285);

    // The rows of both tables run in the index order of txtDate and cmdCaln, so calendar button i
    // sits at the right edge of date box i.
    const int dates[][2] = {{855, 495}, {2025, 495}, {4185, 90}, {5355, 90}, {4185, 495}, {5355, 495}};
    const int calendars[][2] = {{1530, 472}, {2700, 472}, {4860, 67}, {6030, 67}, {4860, 472}, {6030, 472}};
    for (int i = 0; i < 6; ++i) {
        txtDate[size_t(i)] =
            Make<MonthDayBox>(pnlBottom, QStringLiteral("txtDate_%1").arg(i), dates[i][0], dates[i][1], 645, 285);
        cmdCaln[size_t(i)] = Make<QPushButton>(pnlBottom, QStringLiteral("cmdCaln_%1").arg(i), calendars[i][0],
                                               calendars[i][1], 285, 330);
        cmdCaln[size_t(i)]->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
        // TabFocus lets the button be reached by Tab, while a mouse click leaves the focus in the
        // field that had it.
        cmdCaln[size_t(i)]->setFocusPolicy(Qt::TabFocus);
        cmdCaln[size_t(i)]->setAutoDefault(false);
    }
    MakeLabel(pnlBottom, QStringLiteral("Label1_3"), QStringLiteral("~"), 1845, 540);
    MakeLabel(pnlBottom, QStringLiteral("Label1_4"), QStringLiteral("~"), 5175, 135);
    MakeLabel(pnlBottom, QStringLiteral("Label1_5"), QStringLiteral("~"), 5175, 540);

    QFont term(QStringLiteral("굴림체"));
    term.setPointSizeF(9.75);
    for (int i = 0; i < 2; ++i) {
        hmDate[size_t(i)] =
            Make<controls::HCTerm>(pnlBottom, QStringLiteral("hmDate_%1").arg(i), 7470, i == 0 ? 60 : 465, 3885, 345);
        hmDate[size_t(i)]->setFont(term);
    }
    btnQuery = ColourButton(pnlBottom, QStringLiteral("btnQuery"), QStringLiteral("조회 F5  "), QColor(255, 192, 128),
                            12, 11610, 90, 1665, 690);
    btnSend = ColourButton(pnlBottom, QStringLiteral("btnSend"), QStringLiteral("문자전송    "), QColor(128, 255, 128),
                           12, 13365, 90, 1665, 690);
    // The dividers stand in the gaps between the column groups. The term boxes, for example, end
    // at 7470 + 3885 = 11355, short of the line at 11475.
    const int lines[] = {3060, 6435, 11475};
    for (int i = 0; i < 3; ++i) {
        auto* line = Make<QFrame>(pnlBottom, QStringLiteral("Line1_%1").arg(i), lines[i], 45, 30, 785);
        line->setFrameShape(QFrame::VLine);
        line->setStyleSheet(QStringLiteral("color: rgb(192, 192, 192);"));
    }
}

void FBCust_admin::buildGroupStrip()
{
    pnlBottom2 = Strip(this, QStringLiteral("pnlBottom2"), 1395, 480);
    chkAll = Make<QCheckBox>(pnlBottom2, QStringLiteral("chkAll"), 135, 105, 1150, 285);
    chkAll->setText(QStringLiteral("전체선택"));
    MakeLabel(pnlBottom2, QStringLiteral("Label1_0"), QStringLiteral("그룹1:"), 1350, 135);
    MakeLabel(pnlBottom2, QStringLiteral("Label1_1"), QStringLiteral("그룹2:"), 4050, 135);
    // The second group's label, combo and button each sit 2700 twips to the right of the first's:
    // 1350 to 4050, 1935 to 4635 and 3465 to 6165. The combos are created without entries.
    for (int i = 0; i < 2; ++i) {
        cboGroup[size_t(i)] =
            Make<QComboBox>(pnlBottom2, QStringLiteral("cboGroup_%1").arg(i), i == 0 ? 1935 : 4635, 75, 1455, 330);
        btnRefresh[size_t(i)] =
            Make<QPushButton>(pnlBottom2, QStringLiteral("btnRefresh_%1").arg(i), i == 0 ? 3465 : 6165, 45, 375, 375);
        btnRefresh[size_t(i)]->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
        btnRefresh[size_t(i)]->setToolTip(QStringLiteral("그룹 새로 읽어오기"));
        btnRefresh[size_t(i)]->setAutoDefault(false);
    }
}

void FBCust_admin::buildList()
{
    pnlList = Make<QFrame>(this, QStringLiteral("pnlList"), 0, 1890, 15135, 6765);
    spList = Make<grid::fpSpread>(pnlList, QStringLiteral("spList"), 45, 45, 15015, 6660);
    QFont f(QStringLiteral("굴림"));
    f.setPointSizeF(9.75);
    spList->setFont(f);
    // The calendar is a child of the window, not of a strip, so it can lie across the strips and
    // the list without being clipped.
    MonthView1 = Make<QCalendarWidget>(this, QStringLiteral("MonthView1"), 0, 0, 2250, 2160);
    MonthView1->setGridVisible(true);
    MonthView1->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    controls::SetCalendarLook(MonthView1);
    // The hint is taken after the header and the look are set, since both can change the space
    // needed. It replaces the size given at creation.
    MonthView1->resize(MonthView1->sizeHint());
    MonthView1->hide();
    // This puts the calendar above the siblings that exist now. A strip created later would cover
    // it, so the list is best built last.
    MonthView1->raise();
}

} // namespace customers
