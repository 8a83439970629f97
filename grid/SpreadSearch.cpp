// Searching the grid's cells along a row or down a column.
#include "grid/fpSpread.h"

namespace grid {

bool fpSpread::cellMatches(int col, int row, const QString& text, int flags) const
{
    auto matches = [&](const QString& cell) {
        if (flags & SearchFlagsPartialMatch)
            return cell.contains(text, Qt::CaseInsensitive);
        return cell.compare(text, Qt::CaseInsensitive) == 0;
    };
    const QString raw = m_model->text(col, row);
    if (matches(raw))
        return true;
    const QString shown = m_model->displayText(col, row);
    return shown != raw && matches(shown);
}

int fpSpread::SearchRow(int row, int colAfter, int colLast, const QString& text, int flags) const
{
    if (text.isEmpty() || row < 1 || row > MaxRows())
        return -1;
    for (int col = qMax(1, colAfter + 1); col <= qMin(colLast, MaxCols()); ++col)
        if (cellMatches(col, row, text, flags))
            return col;
    return -1;
}

int fpSpread::SearchCol(int col, int rowAfter, int rowLast, const QString& text, int flags) const
{
    if (text.isEmpty() || col < 1 || col > MaxCols())
        return -1;
    for (int row = qMax(1, rowAfter + 1); row <= qMin(rowLast, MaxRows()); ++row)
        if (cellMatches(col, row, text, flags))
            return row;
    return -1;
}

} // namespace grid
