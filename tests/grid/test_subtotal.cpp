// Totals and control-break subtotals on one report-like fixture grid.
#include "grid/modSpread60.h"

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace grid;
using namespace modSpread60;

namespace {

// Columns: 1 key, 2 label/description, 3 amount (number cell with separators).
struct Row
{
    const char* key;
    const char* amount;
};

// Also used to refill a grid that already has a total row: setting the row count to the data rows
// cuts the old total off before the texts are written. The labels d1, d2 and so on keep the
// original row number, so a rendered line still shows which data row it was after others are
// inserted.
void fillReport(fpSpread& g, std::initializer_list<Row> rows)
{
    g.SetMaxCols(3);
    CommonSpreadDesign(g, true, true, false, true, true);
    g.SetMaxRows(int(rows.size()));
    SpreadNumCell(g, 3, 0, false, SpreadAll, true, false);
    int r = 1;
    for (const Row& row : rows) {
        g.SetText(1, r, QString::fromUtf8(row.key));
        g.SetText(2, r, QStringLiteral("d%1").arg(r));
        g.SetText(3, r, QString::fromUtf8(row.amount));
        ++r;
    }
}

// The order matters: the sum goes into whatever row is last, so the total row must be added first
// or the last data row would be overwritten.
void addTotal(fpSpread& g)
{
    SpreadAddTotalRow(g, 1, true, GrandTotalLabel);
    SpreadSumLastRow(g, 3);
}

// One line per row: key|label|amount as shown, "*" for a subtotal row, "^" for a page break.
QStringList render(const fpSpread& g)
{
    QStringList out;
    for (int r = 1; r <= g.MaxRows(); ++r) {
        QString line = g.Text(1, r) + "|" + g.Text(2, r) + "|" + g.DisplayText(3, r);
        // Running-total rows carry the same tag and get the star too; the grand total and spacer
        // rows do not.
        if (g.CellTag(0, r) == SubtotalTag)
            line += "*";
        if (g.RowPageBreak(r))
            line += "^";
        out << line;
    }
    return out;
}

// The defaults are the plain call, so a scenario names only what differs. Designated initializers
// must follow the order of declaration, so keep that order when adding a member.
struct Options
{
    bool total = false;
    int spacer = 0;
    bool pageBreak = false;
    int running = 0;
    bool twoColKey = false;
    bool repeatKey = true;
};

// Sums column 3 and, by the 2 among the arguments, puts the label into column 2; TwoColumnKey
// passes 1 there and finds its label in column 1.
void subtotal(fpSpread& g, const Options& o)
{
    InsertSubTotal(g, o.twoColKey ? 2 : 1, {3}, 0, 2, 0, 1, o.total, 0, o.twoColKey, 0, o.repeatKey, 0, true, 0, 0,
                   SubtotalLabel, o.spacer, o.pageBreak, o.running);
}

struct Scenario
{
    const char* name;
    // The list does not own its rows. They live as long as the scenarios array because it is
    // initialized in place; a Scenario copied to outlive that array would point at rows that are
    // gone.
    std::initializer_list<Row> rows;
    Options options;
    QStringList expected;
};

} // namespace

TEST(InsertSubTotal, Scenarios)
{
    // In the first case a gives 10 + 20 = 30 and b gives 1 + 2 + 3 = 6, while the total stays 36
    // and does not count the subtotals. With running totals, a gives 3 and b 30, so the second
    // running row shows 33. A page break is marked on the first row of the following group, which
    // is why d3 carries it and nothing after the last group does.
    const Scenario scenarios[] = {
        {"two groups and a total row",
         {{"a", "10"}, {"a", "20"}, {"b", "1"}, {"b", "2"}, {"b", "3"}},
         {.total = true},
         {"a|d1|10", "a|d2|20", "a|[소 계]|30*", "b|d3|1", "b|d4|2", "b|d5|3", "b|[소 계]|6*", "[합 계]||36"}},
        {"one group ending in a total row gets no subtotal",
         {{"a", "10"}, {"a", "20"}},
         {.total = true},
         {"a|d1|10", "a|d2|20", "[합 계]||30"}},
        {"one group without a total row", {{"a", "10"}, {"a", "20"}}, {}, {"a|d1|10", "a|d2|20", "a|[소 계]|30*"}},
        {"one-row groups get none",
         {{"a", "5"}, {"b", "1"}, {"b", "2"}, {"c", "7"}},
         {},
         {"a|d1|5", "b|d2|1", "b|d3|2", "b|[소 계]|3*", "c|d4|7"}},
        {"the brought-forward group gets none and adds nothing to running totals",
         {{"[전기이월]", "100"}, {"[전기이월]", "100"}, {"x", "1"}, {"x", "2"}},
         {.running = 1},
         {"[전기이월]|d1|100", "[전기이월]|d2|100", "x|d3|1", "x|d4|2", "x|[소 계]|3*", "x|[누 계]|3*"}},
        {"running totals",
         {{"a", "1"}, {"a", "2"}, {"b", "10"}, {"b", "20"}},
         {.running = 1},
         {"a|d1|1", "a|d2|2", "a|[소 계]|3*", "a|[누 계]|3*", "b|d3|10", "b|d4|20", "b|[소 계]|30*", "b|[누 계]|33*"}},
        {"spacer rows",
         {{"a", "1"}, {"a", "2"}, {"b", "10"}, {"b", "20"}},
         {.spacer = 1},
         {"a|d1|1", "a|d2|2", "a|[소 계]|3*", "||", "b|d3|10", "b|d4|20", "b|[소 계]|30*", "||"}},
        {"page breaks, none in front of the last row",
         {{"a", "1"}, {"a", "2"}, {"b", "10"}, {"b", "20"}},
         {.pageBreak = true},
         {"a|d1|1", "a|d2|2", "a|[소 계]|3*", "b|d3|10^", "b|d4|20", "b|[소 계]|30*"}},
        {"thousands separators in the shown sums",
         {{"a", "1234567"}, {"a", "1"}, {"b", "-5"}, {"b", "-1000"}},
         {},
         {"a|d1|1,234,567", "a|d2|1", "a|[소 계]|1,234,568*", "b|d3|-5", "b|d4|-1,000", "b|[소 계]|-1,005*"}},
        {"fewer than two data rows change nothing", {{"a", "1"}}, {}, {"a|d1|1"}},
        {"without the key repeated",
         {{"a", "1"}, {"a", "2"}, {"b", "3"}},
         {.repeatKey = false},
         {"a|d1|1", "a|d2|2", "|[소 계]|3*", "b|d3|3"}},
    };
    for (const Scenario& s : scenarios) {
        SCOPED_TRACE(s.name);
        fpSpread g;
        fillReport(g, s.rows);
        // The total row has to stand before the subtotals are inserted, because the option tells
        // InsertSubTotal to treat the last row as a total and not as data.
        if (s.options.total)
            addTotal(g);
        subtotal(g, s.options);
        EXPECT_EQ(render(g), s.expected);
    }
}

TEST(InsertSubTotal, SubtotalRowsAreLockedColouredAndBold)
{
    fpSpread g;
    fillReport(g, {{"a", "1"}, {"a", "2"}, {"b", "3"}, {"b", "4"}});
    // Rows 1 and 2 are group a, row 3 its subtotal and row 4 the spacer, which pushes group b down
    // to row 5.
    subtotal(g, {.spacer = 1});
    ASSERT_EQ(g.CellTag(0, 3), SubtotalTag);
    EXPECT_EQ(g.CellBackColor(2, 3), QColor(224, 255, 224));
    EXPECT_TRUE(g.Lock(2, 3));
    EXPECT_TRUE(g.FontBold(2, 3));
    EXPECT_FALSE(g.FontBold(0, 3));
    // The spacer: one joined row, 1.5 times as high, neither tagged nor coloured.
    int c = 0, r = 0, nc = 0, nr = 0;
    ASSERT_TRUE(g.GetCellSpan(2, 4, &c, &r, &nc, &nr));
    EXPECT_EQ(nc, 3);
    // The cast cuts off the fraction: a subtotal row 25 pixels high would give a spacer of 37.
    EXPECT_EQ(g.RowHeightPixels(4), int(g.RowHeightPixels(3) * 1.5));
    EXPECT_TRUE(g.CellTag(0, 4).isEmpty());
}

TEST(InsertSubTotal, RowsAlreadyTaggedCountButAddNothing)
{
    fpSpread g;
    fillReport(g, {{"a", "1"}, {"a", "100"}, {"a", "2"}, {"b", "3"}});
    g.SetCellTag(0, 2, SubtotalTag);
    subtotal(g, {});
    // The group is rows 1 to 3, so its subtotal lands in row 4 and shows 1 + 2 = 3; with the
    // tagged row's 100 it would be 103.
    EXPECT_EQ(g.Text(3, 4), "3");
}

TEST(InsertSubTotal, TwoColumnKey)
{
    fpSpread g;
    g.SetMaxCols(3);
    g.SetMaxRows(4);
    const char* a[] = {"x", "x", "y", "y"};
    // The second column is the same in every row, so a key taken from it alone would find one
    // group instead of two.
    const char* b[] = {"1", "1", "1", "1"};
    for (int r = 1; r <= 4; ++r) {
        g.SetText(1, r, a[r - 1]);
        g.SetText(2, r, b[r - 1]);
        g.SetText(3, r, "5");
    }
    // Key = column 1 + column 2: (x,1) and (y,1) are two groups.
    InsertSubTotal(g, 2, {3}, 0, 1, 0, 1, false, 0, true, 0, false, 0, true, 0, 0, SubtotalLabel, 0, false, 0);
    // Each pair gains one row: the subtotals stand in rows 3 and 6, each 5 + 5 = 10.
    EXPECT_EQ(g.MaxRows(), 6);
    EXPECT_EQ(g.Text(1, 3), SubtotalLabel);
    EXPECT_EQ(g.Text(3, 3), "10");
    EXPECT_EQ(g.Text(3, 6), "10");
}

TEST(Totals, TotalRowSumsFollowEditsAndSkipSubtotals)
{
    fpSpread g;
    fillReport(g, {{"a", "1"}, {"a", "2"}, {"b", "3"}});
    addTotal(g);
    EXPECT_EQ(g.Text(3, 4), "6");
    EXPECT_EQ(g.CellBackColor(2, 4), QColor(224, 240, 224));
    EXPECT_TRUE(g.Lock(3, 4));
    g.SetText(3, 3, "30");
    // The edit alone moves the total, 1 + 2 + 30 = 33, with no further call.
    EXPECT_EQ(g.Text(3, 4), "33");
    // With running totals the total row keeps its formula; subtotal rows stay out of it.
    subtotal(g, {.total = true, .running = 1});
    EXPECT_EQ(g.Text(3, g.MaxRows()), "33");
    EXPECT_EQ(g.Text(1, g.MaxRows()), GrandTotalLabel);
    g.SetText(3, 1, "11");
    // Row 1 goes from 1 to 11, giving 11 + 2 + 30 = 43. The formula still works after rows were
    // inserted within its range, and it leaves out the subtotal rows there.
    EXPECT_EQ(g.Text(3, g.MaxRows()), "43");
}

// A list window refreshes by filling its rows again and adding the total row
// anew. The total sums exactly the rows above it: refreshed twice, with a row
// more or less, and with a row deleted above it, it still counts each once.
TEST(Totals, TheTotalRowCountsTheRowsAboveItOnceOverRefreshes)
{
    fpSpread g;
    const auto refresh = [&](std::initializer_list<Row> rows) {
        fillReport(g, rows);
        addTotal(g);
    };
    refresh({{"a", "1"}, {"a", "20"}, {"b", "300"}});
    EXPECT_EQ(g.Text(3, 4), "321");
    // The range ends one row above the total, so the total never counts itself.
    EXPECT_EQ(g.Formula(3, 4), "SUM(R1C3:R3C3)");
    refresh({{"a", "1"}, {"a", "20"}, {"b", "300"}});
    // Four rows and not five: the total of the first fill was cut off, not kept as data.
    EXPECT_EQ(g.MaxRows(), 4);
    EXPECT_EQ(g.Text(3, 4), "321");
    g.Model()->recalc();
    EXPECT_EQ(g.Text(3, 4), "321");
    // One row fewer, so the total now stands in row 3, where a data row was before, and its range
    // must shrink with it.
    refresh({{"a", "4000"}, {"b", "50000"}});
    EXPECT_EQ(g.Text(3, 3), "54000");
    EXPECT_EQ(g.Formula(3, 3), "SUM(R1C3:R2C3)");
    // A row inserted where the total row stands is below the sum's block, as in a spreadsheet.
    g.SetMaxRows(g.MaxRows() + 1);
    g.InsertRows(3, 1);
    g.SetText(3, 3, "7");
    EXPECT_EQ(g.Text(3, 4), "54000");
    // Removes the 4000. The total moves up to row 3 and shows 50000; the inserted 7 is still left
    // out.
    g.DeleteRows(1, 1);
    EXPECT_EQ(g.Text(3, 3), "50000");
}

TEST(Totals, EmptyGridsTotalZero)
{
    fpSpread g;
    fillReport(g, {});
    addTotal(g);
    // With no data the total is row 1, and a sum over nothing shows "0" and not an empty cell.
    EXPECT_EQ(g.Text(3, 1), "0");
    fpSpread list;
    fillReport(list, {{"a", "1"}, {"b", "2"}});
    list.SetText(3, 2, "2");
    // The sum of column 3, 1 + 2 = 3, takes the place of the key in row 1 of column 1, and the b
    // in row 2 reads as empty afterwards.
    SpreadSumToCol(list, 3, 1);
    EXPECT_EQ(list.Text(1, 1), "3");
    EXPECT_EQ(list.Text(1, 2), "");
}

TEST(Totals, TotalGridMatchesItsList)
{
    fpSpread list;
    list.SetMaxCols(4);
    list.SetColHidden(2, true);
    list.SetColWidthPixels(3, 123);
    fpSpread total;
    // Takes over the column count, hidden columns and widths from the list, so these must be set
    // on the list before the call.
    TotalSpreadDesign(total, list, 1);
    EXPECT_EQ(total.MaxCols(), 4);
    EXPECT_TRUE(total.ColHidden(2));
    EXPECT_EQ(total.ColWidthPixels(3), 123);
    EXPECT_EQ(total.Text(1, 1), GrandTotalLabel);
    EXPECT_TRUE(total.Lock(4, 1));
    EXPECT_EQ(total.CellBackColor(4, 1), QColor(224, 240, 224));
    EXPECT_EQ(total.RowHeaderText(1), " ");
}
