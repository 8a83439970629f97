/*
 * Loads the cash entries of the chosen filter into an editable grid, works out their running
 * balance and keeps a totals row below in step. Once QueryList has run, row 1 is the balance
 * brought forward, the entries follow from row 2 and the last row is the blank one for a new
 * entry. QueryList computes from the stored amounts while loading; CalcBalance and SetTotalFormula
 * work from the cells afterwards. A balance or total that cannot be worked out leaves its cell
 * empty. The first show of the window starts the first query.
 */
#include "cashbook/FrmCash_save.h"

#include "cashbook/CashBookDb.h"
#include "cashbook/CashWindowParts.h"
#include "cashbook/modCashBook_Link.h"
#include "controls/HCTerm.h"
#include "controls/HCText.h"
#include "grid/fpSpread.h"
#include "grid/modSpread60.h"
#include "platform/gui/DialogKeys.h"
#include "shell/rules/Clock.h"
#include "shell/startup/modMain.h"
#include "shell/ui/SSPanel.h"
#include "shell/ui/Twips.h"
#include "shell/ui/modCommonLook.h"
#include "shell/ui/modFloatMsg.h"
#include "shell/ui/modFrmCtrl.h"
#include "shell/ui/modSystem.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <algorithm>

using grid::fpSpread;
using namespace modSpread60;

namespace cashbook {
namespace {

const QColor kIncomeColor(0, 80, 250);
const QString kBroughtForward = QStringLiteral("[전기이월]");
// The columns a query fills: key, date, account, detail, income, outlay, balance.
constexpr int kLoadFields = 7;

QLabel* filterLabel(const QString& text, QWidget* parent, double left, double top)
{
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setGeometry(shell::TwipsRect(left, top, 480, 330));
    return label;
}

} // namespace

// The grid is designed before the window is widened to its columns, and the period is set before
// currentFilter reads it. The entries are queried only after the first show, see showEvent.
FrmCash_save::FrmCash_save(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmCash_save"));
    setWindowTitle(QStringLiteral("경비 입출 관리"));
    setAttribute(Qt::WA_DeleteOnClose);
    buildControls();

    // Load.
    PlaceCashWindow(this, 15300, 9195);
    shell::CommonFormDesign(this, true);
    SetSpreadDesign();
    WidenToShowColumns(this, *spList, shell::TwipsToPixelsX(60));
    hmDate->ToDay();
    FillAcntCombo(cmbAcnt);
    m_lastDate = shell::Today().toString(QStringLiteral("yyyy-MM-dd"));
    m_lastFilter = currentFilter();
    connectEditing();
}

FrmCash_save::~FrmCash_save() = default;

void FrmCash_save::buildControls()
{
    pnlTop = new QFrame(this);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    pnlTop->setFrameShape(QFrame::StyledPanel);
    auto* caption = new shell::SSPanel(QStringLiteral("검색조건"), pnlTop);
    caption->setObjectName(QStringLiteral("pnlCaption"));
    caption->setAlignment(Qt::AlignCenter);
    caption->setWordWrap(true);
    caption->setGeometry(shell::TwipsRect(60, 60, 660, 765));

    filterLabel(QStringLiteral("기간:"), pnlTop, 760, 90)->setObjectName(QStringLiteral("Label1_1"));
    hmDate = new controls::HCTerm(pnlTop);
    hmDate->setObjectName(QStringLiteral("hmDate"));
    hmDate->setGeometry(shell::TwipsRect(1260, 60, 3960, 390));
    filterLabel(QStringLiteral("계정:"), pnlTop, 5260, 90)->setObjectName(QStringLiteral("Label1_2"));
    cmbAcnt = new QComboBox(pnlTop);
    cmbAcnt->setObjectName(QStringLiteral("cmbAcnt"));
    cmbAcnt->setEditable(true);
    cmbAcnt->setInsertPolicy(QComboBox::NoInsert);
    cmbAcnt->setGeometry(shell::TwipsRect(5760, 75, 3200, 345));
    filterLabel(QStringLiteral("내역:"), pnlTop, 760, 480)->setObjectName(QStringLiteral("Label1_3"));
    HCTxtDetail = new controls::HCText(pnlTop);
    HCTxtDetail->setObjectName(QStringLiteral("HCTxtDetail"));
    HCTxtDetail->setGeometry(shell::TwipsRect(1260, 465, 3300, 345));

    const QString options[3] = {QStringLiteral("수입만(&i)"), QStringLiteral("지출만(&O)"),
                                QStringLiteral("수입지출(&A)")};
    for (int i = 0; i < 3; ++i) {
        optGubun[i] = new QRadioButton(options[i], pnlTop);
        optGubun[i]->setObjectName(QStringLiteral("optGubun_%1").arg(i));
        optGubun[i]->setGeometry(shell::TwipsRect(4800 + i * 1500, 480, 1440, 330));
        connect(optGubun[i], &QRadioButton::clicked, this, &FrmCash_save::QueryList);
    }
    // setChecked emits no clicked, so QueryList is not called here, where spList does not exist
    // yet.
    optGubun[GubunAll]->setChecked(true);

    auto button = [this](const char* name, const QString& text, int slot, int row) {
        auto* b = new QPushButton(text, pnlTop);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        // Tab reaches the buttons, but a mouse click does not move the focus to them, so it stays
        // where it was, for instance in the list.
        b->setFocusPolicy(Qt::TabFocus);
        // The slots end at a fixed right edge: slot 4 starts at 15180 - 1050 = 14130 and slot 0 at
        // 15180 - 5250 = 9930. A width of 1020 leaves a gap of 30 twips.
        b->setGeometry(shell::TwipsRect(15180 - (5 - slot) * 1050, row == 0 ? 60 : 465, 1020, 360));
        return b;
    };
    btnQuery = button("btnQuery", QStringLiteral("조회 F5  "), 0, 0);
    btnAccount = button("btnAccount", QStringLiteral("계정 F6  "), 1, 0);
    btnPrint = button("btnPrint", QStringLiteral("인쇄 F7  "), 2, 0);
    btnExcel = button("btnExcel", QStringLiteral("엑셀 F8  "), 3, 0);
    btnClose = button("btnClose", QStringLiteral("닫기 &C   "), 4, 0);
    btnList = button("btnList", QStringLiteral("현황 (&L)  "), 3, 1);
    btnRecDel = button("btnRecDel", QStringLiteral("삭제 F4  "), 4, 1);
    SetRedCaption(btnRecDel);

    pnlList = new QFrame(this);
    pnlList->setObjectName(QStringLiteral("pnlList"));
    spList = new fpSpread(pnlList);
    spList->setObjectName(QStringLiteral("spList"));
    pnlBottom = new QFrame(this);
    pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
    spTotal = new fpSpread(pnlBottom);
    spTotal->setObjectName(QStringLiteral("spTotal"));
    // Tab runs through the filters, the options, the entry list and its totals in reading order, then the buttons.
    platform::SetTabChain({HCTxtDetail, optGubun[0], optGubun[1], optGubun[2], spList, spTotal, btnQuery, btnAccount,
                           btnPrint, btnExcel, btnClose, btnList, btnRecDel});

    connect(btnQuery, &QPushButton::clicked, this, &FrmCash_save::QueryList);
    connect(spList, &fpSpread::ColWidthChange, this, &FrmCash_save::syncTotalColumns);
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
}

void FrmCash_save::SetSpreadDesign()
{
    spList->SetMaxCols(ColOutlaySum);
    CommonSpreadDesign(*spList, false, true, false, false, true);
    const char* headers[] = {"Key", "일자", "계정", "내역", "지출", "수입", "잔액", "수입합계", "지출합계"};
    const double widths[] = {0, 11, 25.75, 42.5, 13, 13, 13, 0, 0};
    // Column c takes entry c - 1 of both arrays. Width 0 stands for the key and the two sum
    // columns, which are hidden below.
    for (int c = ColKey; c <= ColOutlaySum; ++c) {
        spList->SetText(c, 0, QString::fromUtf8(headers[c - 1]));
        if (widths[c - 1] > 0)
            spList->SetColWidth(c, widths[c - 1]);
    }
    for (int c : {ColIncome, ColOutlay, ColBaln, ColIncomeSum, ColOutlaySum})
        SpreadNumCell(*spList, c, int(shell::g_lAmtDecPlace), true, -1, true, false);
    SpreadLockCol(*spList, ColBaln, false, true);
    FitDateAndAmountColumns(*spList, ColDate, {ColOutlay, ColIncome, ColBaln});
    // The key column carries the code of the entry, which ties a row to its stored entry.
    spList->SetColHidden(ColKey, true);
    spList->SetColHidden(ColIncomeSum, true);
    spList->SetColHidden(ColOutlaySum, true);
    // An account is shown once per run of its date only.
    spList->SetColMerge(ColDate, grid::MergeAlways);
    spList->SetColMerge(ColAcnt, grid::MergeRestricted);

    TotalSpreadDesign(*spTotal, *spList, ColDate);
    spTotal->SetColHeadersShow(false);
    for (int c : {ColIncome, ColOutlay})
        SpreadNumCell(*spTotal, c, int(shell::g_lAmtDecPlace), true, -1, true, false);
}

CashFilter FrmCash_save::currentFilter() const
{
    return ReadCashFilter(hmDate, cmbAcnt, HCTxtDetail, optGubun);
}

// Colours the whole row; false sets it back to black, as needed when a row no longer holds an
// income.
void FrmCash_save::setRowIncomeColor(int row, bool income)
{
    spList->SetBlockForeColor(grid::SpreadAll, row, grid::SpreadAll, row, income ? kIncomeColor : QColor(Qt::black));
}

// Reloads the whole sheet: brought-forward row, entries, colours, blank row, totals. There is no
// early return, so redraw and cursor are restored after a failed query too.
void FrmCash_save::QueryList()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    spList->SetRedraw(false);
    // The rows go in as one load, straight from the statement: the
    // brought-forward row, then the entries with their running balance, their
    // amounts kept as numbers for the totals.
    spList->BeginLoad(kLoadFields, {ColKey, ColDate, ColAcnt, ColDetail, ColIncome, ColOutlay, ColBaln}, true);
    const CashFilter filter = currentFilter();
    m_lastFilter = filter;

    // Only the start date and the account go into this balance; the detail word and the income or
    // outlay option do not change it.
    const std::optional<qint64> prev = GetCashBookPrevBaln(filter.from, filter.account);
    // The fields follow the column list given to BeginLoad, not the sheet order: field 4 is the
    // income and goes to column 6, field 5 is the outlay and goes to column 5.
    QString record[kLoadFields];
    record[1] = kBroughtForward;
    // A failed brought-forward query leaves the balances empty rather than wrong.
    record[6] = prev ? QString::number(*prev) : QString();
    spList->AppendTexts(record, kLoadFields);
    std::vector<Amounts> amounts;
    std::vector<int> incomeRows;
    // Every amount counts, also one stored beyond what a cell takes; a balance
    // beyond 64 bits leaves it and the ones below it empty.
    bool readable = prev.has_value();
    qint64 balance = prev.value_or(0);
    // The range of balances met sets the width of the balance column. With 10000 brought forward,
    // an outlay of 3000 and then an income of 5000, it runs from 7000 to 12000.
    qint64 lowest = balance, highest = balance;
    const bool read = ForEachEntry(filter, false, [&](CashEntry& e) {
        amounts.push_back({e.income, e.outlay});
        // Once readable is false it stays so and no further balance is added up, but the amounts
        // are still collected for the totals.
        readable = readable && AddToBalance(balance, amounts.back());
        if (readable) {
            lowest = std::min(lowest, balance);
            highest = std::max(highest, balance);
        }
        // amounts already holds this entry, so the first one has size 1 and stands in row 2. The
        // rows are noted here and coloured after EndLoad.
        if (e.income != 0)
            incomeRows.push_back(int(amounts.size()) + 1);
        record[0] = QString::number(e.code);
        record[1] = std::move(e.sdate);
        record[2] = std::move(e.acntname);
        record[3] = std::move(e.detail);
        record[4] = AmountCellText(e.income);
        record[5] = AmountCellText(e.outlay);
        record[6] = readable ? QString::number(balance) : QString();
        spList->AppendTexts(record, kLoadFields);
    });
    spList->EndLoad();
    FitAmountColumns(*spList, ColIncome, ColOutlay, amounts);
    if (prev)
        FitAmountColumn(*spList, ColBaln, lowest, highest);
    spList->SetBlockLock(grid::SpreadAll, 1, grid::SpreadAll, 1, true);
    setRowIncomeColor(1, true);
    for (int row : incomeRows)
        setRowIncomeColor(row, true);
    // A failed query gives no message here; only one that ran and found nothing does.
    if (read && amounts.empty() && isVisible())
        shell::ShowFloatMsg(QStringLiteral("검색된 결과가 없습니다."), 500, 1);
    appendBlankRow();
    showTotals(SumAmounts(amounts));
    // The cursor goes to the account of the blank row, as appendBlankRow has already filled in the
    // date.
    spList->SetActiveCell(ColAcnt, spList->MaxRows());
    ++m_fills;
    spList->SetRedraw(true);
    QApplication::restoreOverrideCursor();
}

// Gives no value when the text is not an amount. CalcBalance then shows no balances, while
// SetTotalFormula counts 0.
std::optional<qint64> FrmCash_save::cellAmount(int col, int row) const
{
    return ParseAmount(spList->Text(col, row));
}

int FrmCash_save::blankRow() const
{
    return spList->MaxRows();
}

// Works out the balances from firstRow down, starting from the one shown in the row above, which
// must be right already. With the blank row at 6, CalcBalance(4) starts from row 3 and rewrites
// rows 4 and 5. Row 1 is refused, as it has no row above.
void FrmCash_save::CalcBalance(int firstRow)
{
    const int last = blankRow() - 1;
    if (firstRow < 2 || firstRow > last)
        return;
    // A balance may pass the largest amount a cell takes; so may a stored amount.
    bool known = false;
    const qint64 start = spList->Text(ColBaln, firstRow - 1).toLongLong(&known);
    std::vector<Amounts> rows;
    rows.reserve(last - firstRow + 1);
    // An unreadable start or amount ends the loop and drops the collected rows, so showBalances
    // empties the balances from firstRow down. An empty start cell counts as unreadable, because
    // toLongLong fails on it.
    bool readable = known;
    for (int r = firstRow; r <= last && readable; ++r) {
        const auto in = cellAmount(ColIncome, r);
        const auto out = cellAmount(ColOutlay, r);
        readable = in && out;
        rows.push_back({in.value_or(0), out.value_or(0)});
    }
    showBalances(firstRow, known ? std::optional(start) : std::nullopt,
                 readable ? std::optional(std::move(rows)) : std::nullopt);
}

void FrmCash_save::showBalances(int firstRow, std::optional<qint64> start,
                                const std::optional<std::vector<Amounts>>& rows)
{
    const int last = blankRow() - 1;
    if (firstRow < 2 || firstRow > last)
        return;
    // No balance is better than a wrong one: rows whose balance is not known stay empty.
    const std::vector<qint64> balances = start && rows ? RunningBalances(*start, *rows) : std::vector<qint64>();
    for (int r = firstRow; r <= last; ++r) {
        // balances[0] belongs to firstRow: with firstRow 4, row 5 takes balances[1]. Rows past the
        // end of balances are emptied, which also clears old figures.
        const size_t i = size_t(r - firstRow);
        spList->SetText(ColBaln, r, i < balances.size() ? QString::number(balances[i]) : QString());
    }
    // For an empty range minmax_element returns end iterators, which must not be dereferenced.
    if (!balances.empty()) {
        const auto [lowest, highest] = std::minmax_element(balances.begin(), balances.end());
        FitAmountColumn(*spList, ColBaln, *lowest, *highest);
    }
}

// Sums the cells from row 2, so the balance brought forward is not part of the totals. The loop
// also passes the blank row, where an amount that cannot be read counts as 0.
void FrmCash_save::SetTotalFormula()
{
    if (spList->MaxRows() == 0)
        return;
    std::vector<Amounts> rows;
    for (int r = 2; r <= spList->MaxRows(); ++r)
        rows.push_back({cellAmount(ColIncome, r).value_or(0), cellAmount(ColOutlay, r).value_or(0)});
    showTotals(SumAmounts(rows));
}

// Writes each total twice, into the hidden sum columns in row 1 of the list and into the totals
// grid. Row 1 must exist: SetTotalFormula checks for rows first, and QueryList has loaded it by
// then.
void FrmCash_save::showTotals(const Totals& t)
{
    const QString income = t.income ? QString::number(*t.income) : QString();
    const QString outlay = t.outlay ? QString::number(*t.outlay) : QString();
    spList->SetText(ColIncomeSum, 1, income);
    spList->SetText(ColOutlaySum, 1, outlay);
    spTotal->SetText(ColIncome, 1, income);
    spTotal->SetText(ColOutlay, 1, outlay);
    // The totals show whole, and stay under their columns.
    if (t.income)
        FitAmountColumn(*spList, ColIncome, *t.income, *t.income);
    if (t.outlay)
        FitAmountColumn(*spList, ColOutlay, *t.outlay, *t.outlay);
    // Comes last, because the fitting above may change list widths that the totals have to follow.
    syncTotalColumns();
}

// Sums the totals again from the cells; QueryList calls appendBlankRow directly, as it has the
// amounts at hand.
void FrmCash_save::AddNewRow()
{
    appendBlankRow();
    SetTotalFormula();
}

// After a query with 3 entries the sheet has 4 rows, so the blank row becomes row 5. With no
// entries it becomes row 2, and the row above is the brought-forward one, which was never a blank
// row and is left as it is.
void FrmCash_save::appendBlankRow()
{
    const int row = spList->MaxRows() + 1;
    // The row that was the blank entry row is an entry now and merges as one.
    if (row > 2)
        spList->SetRowApart(row - 1, false);
    spList->SetMaxRows(row);
    // The blank entry row shows its own date, also when the entry above has the same.
    spList->SetRowApart(row, true);
    spList->SetText(ColDate, row, m_lastDate);
}

void FrmCash_save::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    syncTotalColumns();
    if (!m_firstActivation)
        return;
    // Cleared at once, so a window hidden and shown again keeps its rows and is not queried anew.
    m_firstActivation = false;
    // A delay of 0 runs this from the event loop, after the show event is done. With this window
    // as context the call is dropped if the window is destroyed first.
    QTimer::singleShot(0, this, [this] {
        // Focus first, so the cell editor that the query opens takes the typing.
        spList->setFocus();
        QueryList();
        shell::SetHanEngMode(true);
    });
}

// The totals row keeps under the list's columns, also after widths were restored or dragged.
void FrmCash_save::syncTotalColumns()
{
    spTotal->SetRowHeadersShow(spList->RowHeadersShow());
    // Column 0 is the row heading, whose width has to match as well.
    for (int c = 0; c <= spList->MaxCols(); ++c)
        if (!spList->ColHidden(c))
            spTotal->SetColWidthPixels(c, spList->ColWidthPixels(c));
}

// The top and bottom panels keep their height and the list fills what is left. At 15 twips to a
// pixel they take 59 and 29 pixels, so a window 600 high leaves 512 for pnlList.
void FrmCash_save::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int w = width(), h = height();
    const int topH = shell::TwipsToPixelsY(885), bottomH = shell::TwipsToPixelsY(435);
    const int dx = shell::TwipsToPixelsX(60), dy = shell::TwipsToPixelsY(30);
    pnlTop->setGeometry(0, 0, w, topH);
    pnlBottom->setGeometry(0, h - bottomH, w, bottomH);
    pnlList->setGeometry(0, topH, w, std::max(0, h - topH - bottomH));
    spList->setGeometry(dx, dy, std::max(0, w - 2 * dx), std::max(0, pnlList->height() - 2 * dy));
    // Same left edge and width as spList, so that equal column widths line up.
    spTotal->setGeometry(dx, 0, std::max(0, w - 2 * dx), std::max(0, bottomH - dy));
}

} // namespace cashbook
