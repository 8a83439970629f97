/*
 * Lists the cash entries of a chosen period, account, detail text and direction in a grid with
 * subtotals per account and a grand total, and hands that grid to a print preview or to Excel. The
 * query button, the options and F5 lead to QueryList, which keeps the filter in m_lastFilter,
 * refills the grid and then adds the total row and the subtotals, in that order. printReport takes
 * its period from the kept filter, so it matches the rows on screen. ShowCashReport finds an open
 * window or creates one.
 */
#include "cashbook/FrmCash_Rpt.h"

#include "cashbook/CashBookDb.h"
#include "cashbook/CashWindowParts.h"
#include "cashbook/modCashBook_Link.h"
#include "controls/HCTerm.h"
#include "controls/HCText.h"
#include "grid/fpSpread.h"
#include "grid/modExcel_sp.h"
#include "grid/modSpread60.h"
#include "grid/print/cFpPreview.h"
#include "platform/gui/DialogKeys.h"
#include "shell/startup/modMain.h"
#include "shell/ui/ChildWindows.h"
#include "shell/ui/Twips.h"
#include "shell/ui/modBasic.h"
#include "shell/ui/modCommonLook.h"
#include "shell/ui/modFloatMsg.h"
#include "shell/ui/modFrmCtrl.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>

using grid::fpSpread;
using namespace modSpread60;

namespace cashbook {

// The controls are built first, because the load steps at the end read and size them. No entries
// are queried here; the caller or the user starts QueryList.
FrmCash_Rpt::FrmCash_Rpt(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmCash_Rpt"));
    setWindowTitle(QStringLiteral("계정별 입출현황"));
    setAttribute(Qt::WA_DeleteOnClose);

    pnlTop = new QFrame(this);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    pnlTop->setFrameShape(QFrame::StyledPanel);
    auto label = [this](int i, const QString& text, double left) {
        auto* l = new QLabel(text, pnlTop);
        l->setObjectName(QStringLiteral("Label1_%1").arg(i));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setGeometry(shell::TwipsRect(left, 90, 480, 330));
    };
    label(1, QStringLiteral("기간:"), 60);
    hmDate = new controls::HCTerm(pnlTop);
    hmDate->setObjectName(QStringLiteral("hmDate"));
    hmDate->setGeometry(shell::TwipsRect(560, 60, 3960, 390));
    label(2, QStringLiteral("계정:"), 4560);
    cmbAcnt = new QComboBox(pnlTop);
    cmbAcnt->setObjectName(QStringLiteral("cmbAcnt"));
    cmbAcnt->setEditable(true);
    // NoInsert keeps a typed word out of the drop-down list, so it does not turn up there as if it
    // were an account.
    cmbAcnt->setInsertPolicy(QComboBox::NoInsert);
    cmbAcnt->setGeometry(shell::TwipsRect(5060, 75, 2000, 345));
    label(3, QStringLiteral("내역:"), 7080);
    HCTxtDetail = new controls::HCText(pnlTop);
    HCTxtDetail->setObjectName(QStringLiteral("HCTxtDetail"));
    HCTxtDetail->setGeometry(shell::TwipsRect(7580, 75, 1300, 345));
    auto button = [](QWidget* parent, const char* name, const QString& text, double left) {
        auto* b = new QPushButton(text, parent);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        b->setGeometry(shell::TwipsRect(left, 60, 1020, 360));
        return b;
    };
    btnQuery = button(pnlTop, "btnQuery", QStringLiteral("조회 F5  "), 8940);
    btnClose = button(pnlTop, "btnClose", QStringLiteral("닫기 &C   "), 9990);

    pnlBottom = new QFrame(this);
    pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
    pnlBottom->setFrameShape(QFrame::StyledPanel);
    const QString options[3] = {QStringLiteral("수입만 보기(&i)"), QStringLiteral("지출만 보기(&O)"),
                                QStringLiteral("전체보기(&A)")};
    for (int i = 0; i < 3; ++i) {
        optGubun[i] = new QRadioButton(options[i], pnlBottom);
        optGubun[i]->setObjectName(QStringLiteral("optGubun_%1").arg(i));
        optGubun[i]->setGeometry(shell::TwipsRect(120 + i * 1800, 75, 1740, 330));
        connect(optGubun[i], &QRadioButton::clicked, this, &FrmCash_Rpt::QueryList);
    }
    // setChecked does not emit clicked, so this default starts no query; QueryList needs spList,
    // which is created further down.
    optGubun[GubunAll]->setChecked(true);
    btnPrint = button(pnlBottom, "btnPrint", QStringLiteral("인쇄 F7  "), 8940);
    btnExcel = button(pnlBottom, "btnExcel", QStringLiteral("엑셀 F8  "), 9990);

    pnlList = new QFrame(this);
    pnlList->setObjectName(QStringLiteral("pnlList"));
    spList = new fpSpread(pnlList);
    spList->setObjectName(QStringLiteral("spList"));
    // Tab runs through the filters, the options and the list in reading order, then the buttons.
    const QList<QWidget*> order{HCTxtDetail, optGubun[0], optGubun[1], optGubun[2], spList,
                                btnQuery,    btnClose,    btnPrint,    btnExcel};
    platform::SetTabChain(order);

    connect(btnQuery, &QPushButton::clicked, this, [this] {
        QueryList();
        if (spList->MaxRows() > 0)
            spList->setFocus();
    });
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
    connect(btnPrint, &QPushButton::clicked, this, &FrmCash_Rpt::printReport);
    connect(btnExcel, &QPushButton::clicked, this, [this] {
        modExcel_sp::ExportToExcelFile(*spList, QStringLiteral("Sheet1"), true, false, false, true, true);
    });
    connect(spList, &fpSpread::RightClick, this,
            [this] { SpreadPopupMenu(this, *spList, false, QString(), false, true); });
    // The captions only name the keys; this call ties F5, F7 and F8 to their buttons.
    BindFunctionKeys(this, {{Qt::Key_F5, btnQuery}, {Qt::Key_F7, btnPrint}, {Qt::Key_F8, btnExcel}});
    auto* f3 = new QShortcut(QKeySequence(Qt::Key_F3), this);
    // With this context F3 acts only while the focus is in this window or one of its children, so
    // another window in the same main frame can use the key itself.
    f3->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f3, &QShortcut::activated, this, [this] { hmDate->setFocus(); });

    // Load.
    PlaceCashWindow(this, 11160, 9195);
    shell::CommonFormDesign(this, true);
    hmDate->ThisMonth();
    FillAcntCombo(cmbAcnt);
    SetSpreadDesign();
    // Depends on the column widths, so it has to follow SetSpreadDesign.
    WidenToShowColumns(this, *spList, shell::TwipsToPixelsX(60));
    // Gives printReport a period even before the first query; hmDate must have been set to the
    // month by then.
    m_lastFilter = currentFilter();
}

void FrmCash_Rpt::SetSpreadDesign()
{
    spList->SetMaxCols(ColOutlay);
    CommonSpreadDesign(*spList, true, true, false, true, true);
    const char* headers[] = {"계정명", "일자", "내역", "수입금액", "지출금액"};
    const double widths[] = {21.5, 10.08, 34, 11, 11};
    // Columns count from 1 and row 0 holds the headings, so column c takes entry c - 1 of both
    // arrays: ColIncome is 4 and gets the fourth heading and width 11. A new column needs an entry
    // in each array.
    for (int c = ColAcnt; c <= ColOutlay; ++c) {
        spList->SetText(c, 0, QString::fromUtf8(headers[c - 1]));
        spList->SetColWidth(c, widths[c - 1]);
    }
    for (int c : {ColIncome, ColOutlay})
        SpreadNumCell(*spList, c, int(shell::g_lAmtDecPlace), true, -1, true, false);
    FitDateAndAmountColumns(*spList, ColDate, {ColIncome, ColOutlay});
    // A date is shown once per run of its account only.
    spList->SetColMerge(ColAcnt, grid::MergeAlways);
    spList->SetColMerge(ColDate, grid::MergeRestricted);
}

// Reads the controls as they stand now, while m_lastFilter keeps what the rows shown were queried
// with.
CashFilter FrmCash_Rpt::currentFilter() const
{
    return ReadCashFilter(hmDate, cmbAcnt, HCTxtDetail, optGubun);
}

// Refills the list in one pass. The wait cursor and the stopped redraw are undone only at the end,
// so an early return added in between would have to restore both.
void FrmCash_Rpt::QueryList()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    spList->SetRedraw(false);
    spList->SetMaxRows(0);
    m_lastFilter = currentFilter();
    const auto entries = QueryEntries(m_lastFilter, true);
    // A failed query and an empty one both give 0 rows; the test of entries further down keeps the
    // message for the empty one.
    const int count = entries ? int(entries->size()) : 0;
    spList->SetMaxRows(count);
    // Kept as numbers beside the cell texts, so the columns can be fitted without reading the
    // cells back.
    std::vector<Amounts> amounts;
    amounts.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        const CashEntry& e = (*entries)[i];
        amounts.push_back({e.income, e.outlay});
        spList->SetText(ColAcnt, i + 1, e.acntname);
        spList->SetText(ColDate, i + 1, e.sdate);
        spList->SetText(ColDetail, i + 1, e.detail);
        spList->SetText(ColIncome, i + 1, AmountCellText(e.income));
        spList->SetText(ColOutlay, i + 1, AmountCellText(e.outlay));
    }
    FitAmountColumns(*spList, ColIncome, ColOutlay, amounts);
    if (entries && count == 0 && isVisible())
        shell::ShowFloatMsg(QStringLiteral("검색된 결과가 없습니다."), 500, 1);

    // The total row is added and summed while the rows above it are still plain entries. Subtotals
    // inserted earlier would stand among the rows to be summed.
    SpreadAddTotalRow(*spList, ColAcnt, true, GrandTotalLabel);
    if (count > 0) {
        SpreadSumLastRow(*spList, ColIncome);
        SpreadSumLastRow(*spList, ColOutlay);
    } else {
        spList->SetText(ColIncome, spList->MaxRows(), QStringLiteral("0"));
        spList->SetText(ColOutlay, spList->MaxRows(), QStringLiteral("0"));
    }
    InsertSubTotal(*spList, ColAcnt, {ColIncome, ColOutlay}, 1, ColDate, 0, 1, true, 0, false, 0, true, 0, true,
                   QVariant(), 0, SubtotalLabel, 0, false, 0);
    spList->SetActiveCell(ColAcnt, 1);
    if (isVisible())
        spList->setFocus();
    spList->SetRedraw(true);
    QApplication::restoreOverrideCursor();
}

// Does nothing while there is no preview object. The period line is built from the two dates in
// m_lastFilter.
void FrmCash_Rpt::printReport()
{
    if (!grid::g_oFpPreview)
        return;
    // The period of the rows shown, not one typed since.
    grid::g_oFpPreview->SpreadPreview(spList, objectName(), windowTitle(), QString(),
                                      QStringLiteral("( 기간: ") + m_lastFilter.from + QStringLiteral(" ~ ") +
                                          m_lastFilter.to + QStringLiteral(" )"),
                                      1, 0.2, 0.2, 0.5, 0.5, true, 1, QString());
}

// The two strips keep their height and the list takes the rest. At 15 twips to a pixel 510 is 34
// pixels, so in a window 500 high the list panel starts at 68 and gets 432. In a window lower than
// the strips it gets 0, not a negative height.
void FrmCash_Rpt::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int w = width(), h = height();
    const int topH = shell::TwipsToPixelsY(510), stripH = shell::TwipsToPixelsY(510);
    const int dx = shell::TwipsToPixelsX(60), dy = shell::TwipsToPixelsY(30);
    pnlTop->setGeometry(0, 0, w, topH);
    pnlBottom->setGeometry(0, topH, w, stripH);
    pnlList->setGeometry(0, topH + stripH, w, std::max(0, h - topH - stripH));
    // Reads the size pnlList was given just above, so the panel has to be placed first.
    spList->setGeometry(dx, dy, std::max(0, pnlList->width() - 2 * dx), std::max(0, pnlList->height() - 2 * dy));
}

// With an MDI area in the main window the report opens as its child. Otherwise an open top-level
// report is looked up by object name, so the name here and the one set in the constructor must
// stay the same.
QWidget* ShowCashReport()
{
    if (QWidget* main = shell::MainWindow())
        if (auto* area = main->findChild<QMdiArea*>())
            return shell::ShowChildWindow(area, QStringLiteral("FrmCash_Rpt"));
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("FrmCash_Rpt")) {
            shell::FormFocus(w);
            return w;
        }
    // No parent owns this window; WA_DeleteOnClose, set in the constructor, deletes it when it is
    // closed, so the returned pointer is good only until then.
    auto* report = new FrmCash_Rpt;
    report->show();
    return report;
}

} // namespace cashbook
