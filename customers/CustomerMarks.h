#pragma once
// The marks in the register grid's first column: "1" marked, "" or "0" not.
// Every change of a mark goes through one step that keeps the count in the
// column's header cell and paints the row (light yellow marked; unmarked, the
// row's own odd or even colour).
#include <QStringList>

namespace grid {
class fpSpread;
}

namespace customers {

inline constexpr int kMarkCol = 1;
inline constexpr int kMobileCol = 8;
inline constexpr int kSeqCol = 20;

class CustomerMarks
{
public:
    explicit CustomerMarks(grid::fpSpread& grid) : m_grid(grid) {}

    static bool IsMarked(const QString& cell) { return cell == QLatin1String("1"); }
    int Count() const { return m_count; }
    // After a query: nothing is marked.
    void Reset();
    // The step that follows every change of a mark (also the user's own tick).
    void MarkChanged(int row, bool marked);
    // Sets every row's mark; only rows whose mark differs change.
    void SetAllMarks(int value);
    // Toggles the marks of rows first to last.
    void ToggleRows(int first, int last);
    // The mobile numbers (digits only) of the marked rows that have one, in grid order.
    QStringList MarkedMobileNumbers() const;
    bool AnyMarked() const;

private:
    void showCount();
    void paintRows(int first, int last, bool marked);

    grid::fpSpread& m_grid;
    int m_count = 0;
};

} // namespace customers
