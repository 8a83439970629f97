// Totals and control-break subtotals of modSpread60. Sums are exact decimals
// read from the cells' values; total formulas skip the rows tagged "subtot".
#include "grid/modSpread60.h"

using namespace grid;

namespace modSpread60 {

// Sets up a separate grid that shows the totals of `list` beneath matching columns. Hidden columns
// and pixel widths are copied one by one, so this has to be called again after the list's columns
// change.
void TotalSpreadDesign(fpSpread& total, const fpSpread& list, long lLabelCol)
{
    total.SetMaxCols(list.MaxCols());
    for (int c = 1; c <= list.MaxCols(); ++c) {
        if (list.ColHidden(c)) {
            total.SetColHidden(c, true);
        } else {
            total.SetColHidden(c, false);
            total.SetColWidthPixels(c, list.ColWidthPixels(c));
        }
    }
    CommonSpreadDesign(total, true, false, true, true, true);
    // These settings follow CommonSpreadDesign on purpose: the locked look with bSingleSel selects
    // whole rows, which the total grid is not meant to do.
    total.SetOperationMode(0);
    total.SetSelectBlockOptions(0);
    if (total.MaxRows() < 1)
        total.SetMaxRows(1);
    total.SetText(int(lLabelCol), 1, GrandTotalLabel);
    total.SetActiveCell(0, 0);
    total.SetBlockBackColor(SpreadAll, total.MaxRows(), SpreadAll, total.MaxRows(), TotalRowColor);
    total.SetGrayAreaBackColor(TotalRowColor);
    if (list.RowHeadersShow()) {
        total.SetRowHeadersShow(true);
        // The row header takes the list's width too; otherwise the columns of the two grids would
        // start at different places.
        total.SetColWidthPixels(0, list.ColWidthPixels(0));
        total.SetCellType(0, 1, CellTypeStaticText);
        total.SetText(0, 1, QStringLiteral(" "));
    }
}

// Appends the row that SpreadSumLastRow later writes its formula into, so this call comes first.
void SpreadAddTotalRow(fpSpread& grid, long lLabelCol, bool bBold, const QString& label)
{
    grid.SetMaxRows(grid.MaxRows() + 1);
    const int row = grid.MaxRows();
    grid.SetText(int(lLabelCol), row, label);
    grid.SetBlockBackColor(1, row, grid.MaxCols(), row, TotalRowColor);
    grid.SetBlockLock(1, row, grid.MaxCols(), row, true);
    if (bBold) {
        // SpreadAll also reaches the row header in column 0, which is therefore set back to plain.
        grid.SetBlockFontBold(SpreadAll, row, SpreadAll, row, true);
        if (grid.RowHeadersShow())
            grid.SetFontBold(0, row, false);
    }
    // The height comes from the row above; a total row that is the grid's only row has none to
    // copy.
    if (row > 1)
        grid.SetRowHeightPixels(row, grid.RowHeightPixels(row - 1));
}

void SpreadSumLastRow(fpSpread& grid, long lCol)
{
    // The last row is the total row and stays out of its own sum: with 11 rows and column 3 the
    // formula is SUM(R1C3:R10C3).
    const int n = grid.MaxRows() - 1;
    grid.SetFormula(int(lCol), grid.MaxRows(), QStringLiteral("SUM(R1C%1:R%2C%1)").arg(lCol).arg(n));
}

void SpreadSumToCol(fpSpread& grid, long lSrcCol, long lTgtCol)
{
    // The whole target column is emptied before the formula goes into its first row, so lTgtCol
    // must not be lSrcCol, whose values would be lost.
    for (int row = 1; row <= grid.MaxRows(); ++row) {
        grid.SetFormula(int(lTgtCol), row, QString());
        grid.SetText(int(lTgtCol), row, QString());
    }
    grid.SetFormula(int(lTgtCol), 1, QStringLiteral("SUM(R1C%1:R%2C%1)").arg(lSrcCol).arg(grid.MaxRows()));
}

void InsertSubTotalRows(fpSpread& grid, long lRow, bool bBold, int iCount)
{
    const int row = int(lRow);
    // The height is read before the grid grows. lRow may be one past the last row, in which case
    // the last row supplies it.
    const int h0 = grid.RowHeightPixels(row <= grid.MaxRows() ? row : grid.MaxRows());
    // The rows are first added at the bottom, so that the insertion has room to shift the existing
    // rows down.
    grid.SetMaxRows(grid.MaxRows() + iCount);
    grid.InsertRows(row, iCount);
    for (int r = row; r < row + iCount; ++r) {
        // This tag is what SubtotalRun::add and the menu's toggleRows recognise a subtotal row by.
        grid.SetCellTag(0, r, SubtotalTag);
        SpreadLockRow(grid, r);
        if (bBold) {
            grid.SetBlockFontBold(SpreadAll, r, SpreadAll, r, true);
            if (grid.RowHeadersShow())
                grid.SetFontBold(0, r, false);
            grid.SetRowHeightPixels(r, h0);
        }
    }
    grid.SetBlockBackColor(1, row, grid.MaxCols(), row + iCount - 1, SubtotalRowColor);
}

namespace {

// One subtotal run over a report grid.
class SubtotalRun
{
public:
    SubtotalRun(fpSpread& grid, const std::vector<long>& sumCols) : m_grid(grid), m_sumCols(sumCols)
    {
        // m_sub and m_running run parallel to m_sumCols: the same index means the same column in
        // all three.
        m_sub.assign(sumCols.size(), Decimal());
        m_running.assign(sumCols.size(), Decimal());
    }

    // For the copy columns 0 means unused; keyCol and labelCol are used without such a check.
    long keyCol = 0, labelCol = 0, copyCol = 0, copyCol2 = 0, copyFrom = 0, copyTo = 0;
    bool twoColKey = false, repeatKey = false, bold = false, spacer = false, pageBreak = false;
    int running = 0; // 1: a running-total row under each subtotal
    QString label;

    QString keyOf(int row) const
    {
        // With a two-column key the column to the left comes first: "A" in column 2 and "12" in
        // column 3 give "A12" for keyCol 3.
        QString key = SpreadGetText(m_grid, keyCol, row);
        if (twoColKey)
            key.prepend(SpreadGetText(m_grid, keyCol - 1, row));
        return key;
    }

    void add(int row)
    {
        // Earlier subtotals are left out, or their amounts would count twice.
        if (m_grid.CellTag(0, row) == SubtotalTag)
            return;
        for (size_t i = 0; i < m_sumCols.size(); ++i)
            if (m_sumCols[i] > 0)
                m_sub[i] += m_grid.Value(int(m_sumCols[i]), row);
    }

    // The running totals are left alone, as they carry on across groups.
    void resetGroup() { std::fill(m_sub.begin(), m_sub.end(), Decimal()); }

    // Closes the group that ends above `row`; returns the rows inserted.
    int close(int row, const QString& key)
    {
        const int m = running;
        // With row 4 and a running total, the group ends in row 3, the subtotal goes to row 4, the
        // running total to row 5, and the next group starts at row 6, or at 7 with a spacer.
        InsertSubTotalRows(m_grid, row, bold, 1 + m);
        int inserted = 1 + m;
        const int last = row - 1; // the group's last row
        // When the last group is closed at the grid's last row, the row after the inserted ones is
        // that last row again, and no break is set there.
        if (pageBreak && row + 1 + m != m_grid.MaxRows())
            m_grid.SetRowPageBreak(row + 1 + m, true);
        const int h = m_grid.RowHeightPixels(row);
        if (repeatKey) {
            // copyTo 0 means the single column copyFrom; copyFrom 0 copies nothing. A two-column
            // key is joined text, so the key cell is then read from the group's last row instead.
            const long from = copyFrom, to = copyFrom > 0 && copyTo == 0 ? copyFrom : copyTo;
            for (int r = row; r <= row + m; ++r) {
                m_grid.SetText(int(keyCol), r, twoColKey ? m_grid.Text(int(keyCol), last) : key);
                for (long c = from; from > 0 && c <= to; ++c)
                    m_grid.SetText(int(c), r, m_grid.Text(int(c), last));
            }
        }
        // Written after the repeated key, so that the label wins if both use the same column.
        m_grid.SetText(int(labelCol), row, label);
        if (m == 1)
            m_grid.SetText(int(labelCol), row + 1, RunningTotalLabel);
        if (spacer) {
            m_grid.SetMaxRows(m_grid.MaxRows() + 1);
            m_grid.InsertRows(row + 1 + m, 1);
            m_grid.SetRowHeightPixels(row + 1 + m, int(h * 1.5));
            m_grid.AddCellSpan(1, row + 1 + m, m_grid.MaxCols(), 1);
            // The caller moves its row counter and its end by this number, so the spacer has to be
            // counted.
            ++inserted;
        }
        for (size_t i = 0; i < m_sumCols.size(); ++i) {
            const int c = int(m_sumCols[i]);
            if (c <= 0)
                continue;
            // The cell type is settled before the sums are written into the cells.
            keepNumberType(c, last, row, m);
            m_grid.SetText(c, row, m_sub[i].toPlainString());
            // Groups summing to 30 and then 10 show running totals of 30 and 40.
            m_running[i] += m_sub[i];
            if (m == 1)
                m_grid.SetText(c, row + 1, m_running[i].toPlainString());
            // The sums show whole: their column widens to them.
            for (int r = row; r <= row + m; ++r)
                m_grid.FitColWidthToText(c, m_grid.DisplayText(c, r));
        }
        for (long c : {copyCol, copyCol2})
            if (c > 0)
                m_grid.SetText(int(c), row, m_grid.Text(int(c), last));
        return inserted;
    }

private:
    // A sum written into a row whose cells are no number cells (the column was
    // formatted cell by cell) keeps the look of the group's numbers.
    void keepNumberType(int col, int from, int row, int m)
    {
        if (m_grid.CellType(col, from) != CellTypeNumber)
            return;
        const NumberFormat f = m_grid.NumberFormatOf(col, from);
        for (int r = row; r <= row + m; ++r)
            if (m_grid.CellType(col, r) != CellTypeNumber)
                m_grid.SetTypeNumber(col, r, f);
    }

    fpSpread& m_grid;
    std::vector<long> m_sumCols;
    std::vector<Decimal> m_sub, m_running;
};

} // namespace

void InsertSubTotal(fpSpread& grid, long lKeyCol, const std::vector<long>& sumCols, int iLastSumIdx, long lLabelCol,
                    long lCopyCol, long lFirstRow, bool bHasTotalRow, long lEndRow, bool bTwoColKey, long lCopyCol2,
                    bool bRepeatKey, long lCopyFrom, bool bBold, const QVariant&, long lCopyTo, const QString& label,
                    int iSpacer, bool bPageBreak, int iRunningTotal)
{
    const int m = iRunningTotal == 1 ? 1 : 0;
    // iLastSumIdx is the index of the last column to sum, held within the list: columns {3, 5, 7}
    // with index 1 give {3, 5}, with -1 none, with 9 all three.
    std::vector<long> sums(sumCols.begin(), sumCols.begin() + qBound(0, iLastSumIdx + 1, int(sumCols.size())));
    SubtotalRun run(grid, sums);
    run.keyCol = lKeyCol;
    run.labelCol = lLabelCol;
    run.copyCol = lCopyCol;
    run.copyCol2 = lCopyCol2;
    run.copyFrom = lCopyFrom;
    run.copyTo = lCopyTo;
    run.twoColKey = bTwoColKey;
    run.repeatKey = bRepeatKey;
    run.bold = bBold;
    run.spacer = iSpacer == 1;
    run.pageBreak = bPageBreak;
    run.running = m;
    run.label = label;

    // 1-2: a total row keeps its values; its formulas would count the subtotals.
    int leftOut = 0;
    if (bHasTotalRow && m == 0 && grid.MaxRows() > 0) {
        for (int c = 1; c <= grid.MaxCols(); ++c)
            grid.SetFormula(c, grid.MaxRows(), QString());
        leftOut = 1;
    }
    // A subtotal needs at least two data rows, not counting a total row that was set aside above.
    if (grid.DataRowCnt() < 2 + leftOut)
        return;

    QString current = run.keyOf(int(lFirstRow));
    int keyChanges = 0;
    const bool appended = !bHasTotalRow || m == 1;
    // `end` is exclusive, and closing a group inserts above a given row. The extra row gives the
    // last group such a row: 10 data rows make MaxRows 11, and the loop reads rows 1 to 10. It is
    // removed again at the end.
    if (appended)
        grid.SetMaxRows(grid.MaxRows() + 1);
    int end = lEndRow > 0 ? int(lEndRow) : grid.MaxRows();

    // A single row is its own sum, and brought-forward rows are no group, so neither gets a
    // subtotal.
    auto closes = [](int groupRows, const QString& key) { return groupRows > 1 && !key.contains(BroughtForwardKey); };
    int groupRows = 0;
    int r = int(lFirstRow);
    while (r < end) {
        const QString key = run.keyOf(r);
        if (key != current) {
            if (closes(groupRows, current)) {
                // If the key changes at row 4 and one row is inserted, r becomes 5, which is the
                // same data row as before, and `end` moves along with it.
                const int inserted = run.close(r, current);
                end += inserted;
                r += inserted;
            }
            // Also needed for groups that got no subtotal, or their amounts would run into the
            // next group.
            run.resetGroup();
            ++keyChanges;
            current = key;
            groupRows = 0;
        }
        run.add(r);
        ++groupRows;
        ++r;
    }
    // With a total row and a single key, the subtotal would only repeat the total beneath it.
    const bool wholeListIsOneGroup = bHasTotalRow && keyChanges == 0 && m == 0;
    // No key change follows the last group, so it is closed here, above the total row or the
    // appended row.
    if (closes(groupRows, current) && !wholeListIsOneGroup)
        run.close(end, current);
    if (appended)
        grid.SetMaxRows(grid.MaxRows() - 1);
}

} // namespace modSpread60
