// Searching the grid's cells along a row or down a column.
#include "grid/fpSpread.h"

namespace grid {
namespace {

// Both bounds are inclusive, and a range with first above last runs no test and gives -1, so
// callers can pass clamped bounds without checking them.
template <typename Matches> int firstMatch(int first, int last, Matches&& matches)
{
    for (int i = first; i <= last; ++i)
        if (matches(i))
            return i;
    return -1;
}

} // namespace

bool fpSpread::cellMatches(int col, int row, const QString& text, int flags) const
{
    auto matches = [&](const QString& cell) {
        if (flags & SearchFlagsPartialMatch)
            return cell.contains(text, Qt::CaseInsensitive);
        return cell.compare(text, Qt::CaseInsensitive) == 0;
    };
    // The stored text is tried first; the shown text is worked out only when that fails, so a
    // number stored as 1234 and shown as 1,234 is found by either spelling.
    const QString raw = m_model->text(col, row);
    if (matches(raw))
        return true;
    const QString shown = m_model->displayText(col, row);
    return shown != raw && matches(shown);
}

int fpSpread::SearchRow(int row, int colAfter, int colLast, const QString& text, int flags) const
{
    // An empty text would be contained in every cell under a partial match, so it finds nothing.
    if (text.isEmpty() || row < 1 || row > MaxRows())
        return -1;
    return firstMatch(qMax(1, colAfter + 1), qMin(colLast, MaxCols()),
                      [&](int col) { return cellMatches(col, row, text, flags); });
}

int fpSpread::SearchCol(int col, int rowAfter, int rowLast, const QString& text, int flags) const
{
    if (text.isEmpty() || col < 1 || col > MaxCols())
        return -1;
    // The search starts below rowAfter, and the lower bound of 1 keeps header rows out.
    return firstMatch(qMax(1, rowAfter + 1), qMin(rowLast, MaxRows()),
                      [&](int row) { return cellMatches(col, row, text, flags); });
}

} // namespace grid
