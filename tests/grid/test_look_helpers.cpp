// The standard grid set-ups and the cell helpers.
#include "grid/modSpread60.h"
#include "tests/support/QtPrinters.h"

#include "shell/startup/modMain.h"

#include <gtest/gtest.h>

using namespace grid;
using namespace modSpread60;

namespace {

// Checks the grid set-up functions and the cell helpers by running them on real fpSpread objects
// and reading back their properties. The helper rows fills each cell with r * 10 + c, so the text
// "32" names row 3, column 2, and a test can tell which cell was read or moved. Cell arguments
// give the column before the row, and index 0 reaches the headers. The tests build their own
// grids; the one shared value is shell::g_bUseColorScheme, which must be put back after use.
void rows(fpSpread& g, int n, int cols = 3)
{
    g.SetMaxCols(cols);
    g.SetMaxRows(n);
    for (int r = 1; r <= n; ++r)
        for (int c = 1; c <= cols; ++c)
            g.SetText(c, r, QStringLiteral("%1").arg(r * 10 + c));
}

} // namespace

TEST(CommonSpreadDesign, LockedListAndEditableGrid)
{
    struct Case
    {
        // The design's inputs; rowHeaders goes in by way of the grid. The remaining fields are the
        // expected results.
        bool locked, clear, single, rowHeaders;
        bool anyLocked;
        // In these cases 3 needs both locked and single.
        int mode;
        // "No" appears when the call clears the grid and the row headers show; without either, the
        // corner stays empty.
        QString corner;
        int rowsAfter;
    };
    const Case cases[] = {
        {true, true, true, true, true, 3, "No", 0},
        {true, false, true, true, true, 3, "", 2},
        {true, true, false, false, true, 0, "", 0},
        {false, true, true, true, false, 0, "No", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.locked << c.clear << c.single << c.rowHeaders);
        fpSpread g;
        g.SetRowHeadersShow(c.rowHeaders);
        rows(g, 2);
        CommonSpreadDesign(g, c.locked, c.clear, true, c.single, true);
        EXPECT_EQ(g.OperationMode(), c.mode);
        EXPECT_EQ(g.Text(0, 0), c.corner);
        EXPECT_EQ(g.MaxRows(), c.rowsAfter);
        // A clearing call leaves no rows, so rows are added again. The locks and colours below
        // must therefore hold for rows made after the design was applied.
        g.SetMaxRows(2);
        EXPECT_EQ(g.Lock(2, 2), c.anyLocked);
        EXPECT_EQ(g.EditModePermanent(), !c.locked);
        EXPECT_EQ(g.SelBackColor(), QColor(254, 254, 186));
        EXPECT_EQ(g.UserColAction(), 1);
        EXPECT_EQ(g.RefStyle(), 2);
        EXPECT_EQ(g.CellBackColor(1, 2), QColor(243, 249, 251));
    }
}

TEST(CommonSpreadDesign, ShadowColoursOnlyWithTheColourScheme)
{
    const bool saved = shell::g_bUseColorScheme;
    fpSpread a, b;
    const QColor before = b.ShadowColor();
    shell::g_bUseColorScheme = true;
    CommonSpreadDesign(a, true, true, false, false, false);
    shell::g_bUseColorScheme = false;
    CommonSpreadDesign(b, true, true, false, false, false);
    // The flag is restored before the colours are read, so those of a have to outlast the setting
    // that chose them.
    shell::g_bUseColorScheme = saved;
    EXPECT_EQ(a.ShadowColor(), QColor(185, 220, 185));
    EXPECT_EQ(a.ShadowText(), QColor(3, 55, 6));
    EXPECT_EQ(b.ShadowColor(), before);
}

TEST(CheckListSpreadDesign, OneEditableColumn)
{
    fpSpread g;
    g.SetMaxCols(4);
    CheckListSpreadDesign(g, 1, false, true);
    // The rows come after the design, so column 1 stays editable and the others locked for later
    // rows too.
    g.SetMaxRows(3);
    EXPECT_FALSE(g.Lock(1, 2));
    EXPECT_TRUE(g.Lock(2, 2));
    EXPECT_EQ(g.Text(0, 0), "No");
    EXPECT_EQ(g.SelBackColor(), QColor(0, 80, 250));
    EXPECT_NE(g.SelectBlockOptions(), 0);
    EXPECT_EQ(g.UserColAction(), 0);
}

TEST(CellHelpers, GetTextReadsTheActiveCellAndNothingOutside)
{
    fpSpread g;
    rows(g, 3);
    g.SetActiveCell(2, 3);
    EXPECT_EQ(SpreadGetText(g, SpreadActive, SpreadActive), "32");
    // Only the row comes from the active cell: column 1 of row 3 holds 3 * 10 + 1.
    EXPECT_EQ(SpreadGetText(g, 1, SpreadActive), "31");
    EXPECT_EQ(SpreadGetText(g, 9, 1), "");
    EXPECT_EQ(SpreadGetText(g, 1, 9), "");
}

TEST(CellHelpers, DelRowFitsTheRowCountWhenAsked)
{
    fpSpread fit, keep;
    rows(fit, 1);
    rows(keep, 2);
    SpreadDelRow(fit, 1, false, true);
    EXPECT_EQ(fit.MaxRows(), 0);
    keep.SetActiveCell(1, 1);
    // Without fitting, row 2 moves up into row 1 and an empty row remains at the end, so two rows
    // hold one row of data.
    SpreadDelRow(keep, SpreadActive, false, false);
    EXPECT_EQ(keep.MaxRows(), 2);
    EXPECT_EQ(keep.Text(1, 1), "21");
    EXPECT_EQ(keep.DataRowCnt(), 1);
}

TEST(CellHelpers, NumCellFormatsAColumnOrOneCell)
{
    fpSpread g;
    rows(g, 2);
    g.SetText(2, 1, "-1234567");
    g.SetText(2, 2, "1234567");
    g.SetText(3, 1, "1234567");
    g.SetText(3, 2, "1234567");
    SpreadNumCell(g, 2, 2, true, SpreadAll, true, true);
    // Formats row 2 alone, which is why row 1 of the same column still shows its plain digits.
    SpreadNumCell(g, 3, 0, false, 2, false, false);
    EXPECT_EQ(g.DisplayText(2, 1), "-1,234,567.00");
    EXPECT_EQ(g.CellForeColor(2, 1), QColor(Qt::red));
    EXPECT_EQ(g.CellAlignment(2, 2), Qt::AlignHCenter | Qt::AlignVCenter);
    EXPECT_EQ(g.NumberFormatOf(2, 1).max, 999999999999.0);
    EXPECT_EQ(g.DisplayText(3, 1), "1234567");
    EXPECT_EQ(g.DisplayText(3, 2), "1,234,567");

    SpreadIntCol(g, 1, false);
    g.SetText(1, 1, "1234.6");
    EXPECT_EQ(g.DisplayText(1, 1), "1235");
    EXPECT_FALSE(g.NumberFormatOf(1, 1).showSeparator);
}

TEST(CellHelpers, LockColWithAndWithoutColour)
{
    fpSpread g;
    rows(g, 2);
    g.SetOddEvenRowColor(SpreadOddRowColor(), Qt::black, SpreadEvenRowColor(), Qt::black);
    SpreadLockCol(g, 2, false, true);
    EXPECT_TRUE(g.Lock(2, 1));
    EXPECT_EQ(g.CellBackColor(2, 2), QColor(243, 249, 251));
    EXPECT_EQ(g.CellBackColor(2, 1), QColor(Qt::white));
    SpreadLockCol(g, 3, true, true);
    EXPECT_EQ(g.CellBackColor(3, 2), QColor(225, 225, 225));
    // Unlocking with the colour option paints white, not the even-row colour set above.
    SpreadLockCol(g, 3, true, false);
    EXPECT_FALSE(g.Lock(3, 2));
    EXPECT_EQ(g.CellBackColor(3, 2), QColor(Qt::white));
}

TEST(CellHelpers, BlockColor)
{
    fpSpread g;
    rows(g, 3);
    SpreadBlockColor(g, 1, 2, 3, 3, QColor(255, 0, 0));
    EXPECT_EQ(g.CellBackColor(3, 3), QColor(255, 0, 0));
    EXPECT_EQ(g.CellBackColor(1, 1), QColor(Qt::white));
}
