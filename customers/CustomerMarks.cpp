/*
 * Keeps a running count of marked grid rows in step with the mark cells, the header cell and the
 * row colours. Single and ranged changes go through MarkChanged, while SetAllMarks does the same
 * work in bulk with one repaint. The count is only adjusted by differences, so each real change of
 * a cell must be reported exactly once, and Reset must follow a new listing.
 */
#include "customers/CustomerMarks.h"

#include "grid/fpSpread.h"
#include "shell/rules/modString.h"

namespace customers {
namespace {

const QColor kMarkedColor(254, 254, 186);

} // namespace

void CustomerMarks::Reset()
{
    // The mark cells are left alone, so the caller must already have a grid without marks.
    m_count = 0;
    showCount();
}

void CustomerMarks::showCount()
{
    m_grid.SetText(kMarkCol, 0, QString::number(m_count));
}

void CustomerMarks::paintRows(int first, int last, bool marked)
{
    // Whole rows: one attribute per row instead of one per cell. An unmarked
    // row shows its own colour again (the grid's odd or even row colour).
    if (marked)
        m_grid.SetBlockBackColor(grid::SpreadAll, first, grid::SpreadAll, last, kMarkedColor);
    else
        m_grid.ClearBlockBackColor(grid::SpreadAll, first, grid::SpreadAll, last);
}

void CustomerMarks::MarkChanged(int row, bool marked)
{
    // The old state is not checked: reporting the same mark twice counts it twice.
    m_count += marked ? 1 : -1;
    paintRows(row, row, marked);
    showCount();
    m_grid.SetRedraw(true);
}

void CustomerMarks::SetAllMarks(int value)
{
    const bool marked = value != 0;
    const QString text = QString::number(value);
    const int rows = m_grid.MaxRows();
    const bool redraw = m_grid.Redraw();
    m_grid.SetRedraw(false); // one repaint for all rows
    int runStart = 0;
    // Changed rows are painted in runs, one block per run.
    for (int row = 1; row <= rows + 1; ++row) {
        // The extra pass at rows + 1 never differs, which flushes a run reaching the last row.
        // With rows 2 and 3 changing out of 3, the pass for row 4 paints 2 to 3.
        const bool differs = row <= rows && IsMarked(m_grid.Text(kMarkCol, row)) != marked;
        if (differs) {
            m_grid.SetText(kMarkCol, row, text);
            m_count += marked ? 1 : -1;
            if (runStart == 0)
                runStart = row;
        } else if (runStart != 0) {
            paintRows(runStart, row - 1, marked);
            runStart = 0;
        }
    }
    showCount();
    m_grid.SetRedraw(redraw);
}

void CustomerMarks::ToggleRows(int first, int last)
{
    for (int row = first; row <= last; ++row) {
        const bool marked = !IsMarked(m_grid.Text(kMarkCol, row));
        m_grid.SetText(kMarkCol, row, marked ? QStringLiteral("1") : QString());
        MarkChanged(row, marked);
    }
}

QStringList CustomerMarks::MarkedMobileNumbers() const
{
    QStringList numbers;
    const int rows = m_grid.MaxRows();
    for (int row = 1; row <= rows; ++row) {
        if (!IsMarked(m_grid.Text(kMarkCol, row)))
            continue;
        const QString digits = shell::DigitsOnly(m_grid.Text(kMobileCol, row));
        if (!digits.isEmpty())
            numbers << digits;
    }
    return numbers;
}

bool CustomerMarks::AnyMarked() const
{
    const int rows = m_grid.MaxRows();
    for (int row = 1; row <= rows; ++row)
        if (IsMarked(m_grid.Text(kMarkCol, row)))
            return true;
    return false;
}

} // namespace customers
