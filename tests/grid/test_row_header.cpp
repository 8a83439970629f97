// The row-number column: as wide as the stock header makes it, for any row
// count, font, hidden row or row-header text.
#include "grid/fpSpread.h"

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QTableView>

#include <functional>

using namespace grid;

namespace {

// Two views on one model: a change of row count or header text reaches both, while hidden rows
// belong to each view and must be set twice. The stock view is declared last so that it is
// destroyed first, while the grid is still there.
struct Shown
{
    fpSpread grid;
    QTableView stock; // the same rows under Qt's own row header

    explicit Shown(const QFont& font)
    {
        grid.SetMaxCols(2);
        stock.setModel(grid.Model());
        for (QTableView* v : {static_cast<QTableView*>(&grid), &stock}) {
            v->setFont(font);
            v->resize(400, 300);
            v->show();
        }
    }

    // Both laid out as after a reload; the row-number column's width of each.
    std::pair<int, int> widths()
    {
        // Lays both views out at once instead of waiting for the event loop; the header widths
        // read below would otherwise be those of the previous row count.
        for (QTableView* v : {static_cast<QTableView*>(&grid), &stock})
            v->doItemsLayout();
        return {grid.verticalHeader()->width(), stock.verticalHeader()->width()};
    }
};

QFont fontOf(const char* family, int points, bool bold = false)
{
    // An empty family means the application's font; size and bold are then ignored.
    if (!*family)
        return QApplication::font();
    QFont f{QString::fromLatin1(family), points};
    f.setBold(bold);
    return f;
}

} // namespace

TEST(RowHeader, IsAsWideAsTheStockHeaderForEveryRowCountAndFont)
{
    const struct
    {
        const char* family;
        int points;
        bool bold;
    } fonts[] = {{"", 0, false},
                 {"DejaVu Sans", 9, false},
                 {"NanumGothic", 10, false},
                 {"Nimbus Roman", 13, true},
                 {"Noto Sans CJK KR", 11, false},
                 {"DejaVu Sans Mono", 8, false}};
    // The pairs 9/10, 99/100, 999/1000 and 9999/10000 straddle the step to one more digit, and 0
    // leaves no number to measure. The counts rise on the same pair of views, so each width must
    // follow from the one before.
    const int counts[] = {0, 1, 9, 10, 11, 99, 100, 101, 150, 199, 200, 201, 999, 1000, 9999, 10000, 12200, 100000};
    for (const auto& f : fonts) {
        Shown shown(fontOf(f.family, f.points, f.bold));
        QHeaderView* rows = shown.grid.verticalHeader();
        for (int n : counts) {
            SCOPED_TRACE(testing::Message()
                         << (*f.family ? f.family : "application font") << ' ' << f.points << "pt, " << n << " rows");
            shown.grid.SetMaxRows(n);
            // The qualified call skips virtual dispatch and runs Qt's own calculation on the same
            // header, so the two hints differ only if an override gives another result.
            EXPECT_EQ(rows->sizeHint(), rows->QHeaderView::sizeHint());
            const auto [ours, stock] = shown.widths();
            EXPECT_EQ(ours, stock);
            EXPECT_EQ(shown.grid.ColWidthPixels(0), stock);
        }
    }
}

TEST(RowHeader, HiddenRowsAndRowHeaderTextsAreMeasuredAsTheStockHeaderDoes)
{
    Shown shown(QApplication::font());
    QHeaderView* rows = shown.grid.verticalHeader();
    const struct
    {
        const char* what;
        int rowCount;
        // Gets both views because hiding a row has to be done in each; a text set through the grid
        // alone reaches the stock view by the shared model.
        std::function<void(fpSpread&, QTableView&)> change;
    } cases[] = {
        {"the last row hidden: the widest number is not shown", 1000,
         [](fpSpread& g, QTableView& stock) {
             // The grid counts rows from 1 and Qt from 0, so row 1000 here is row 999 in the stock
             // view.
             g.SetRowHidden(1000, true);
             stock.setRowHidden(999, true);
         }},
        {"a hidden row among the first", 150,
         [](fpSpread& g, QTableView& stock) {
             g.SetRowHidden(3, true);
             stock.setRowHidden(2, true);
         }},
        {"a long text on the first row", 120,
         [](fpSpread& g, QTableView&) { g.SetText(0, 1, QStringLiteral("합계 행 머리")); }},
        {"a long text on the last row", 120,
         [](fpSpread& g, QTableView&) { g.SetText(0, 120, QStringLiteral("Subtotal row")); }},
        {"a text in the middle, which is not measured", 400,
         [](fpSpread& g, QTableView&) { g.SetText(0, 200, QStringLiteral("Not measured at all")); }},
        {"a short text on the last row", 10000,
         [](fpSpread& g, QTableView&) { g.SetText(0, 10000, QStringLiteral("끝")); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Going through zero rows drops the hidden rows and header texts of the case before.
        shown.grid.SetMaxRows(0);
        shown.grid.SetMaxRows(c.rowCount);
        c.change(shown.grid, shown.stock);
        EXPECT_EQ(rows->sizeHint(), rows->QHeaderView::sizeHint());
        const auto [ours, stock] = shown.widths();
        EXPECT_EQ(ours, stock);
    }
}

TEST(RowHeader, KeepsTheStockHeadersClicksAndHighlight)
{
    fpSpread grid;
    QTableView stock;
    // Compared with a fresh QTableView instead of fixed values: a QHeaderView made on its own
    // starts with clicks and highlighting off, and QTableView turns both on for its own headers.
    EXPECT_EQ(grid.verticalHeader()->sectionsClickable(), stock.verticalHeader()->sectionsClickable());
    EXPECT_EQ(grid.verticalHeader()->highlightSections(), stock.verticalHeader()->highlightSections());
    EXPECT_EQ(grid.verticalHeader()->orientation(), Qt::Vertical);
}
