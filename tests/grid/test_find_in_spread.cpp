// The find dialog of a grid: along the rows, down the columns, the wrap, the
// searchable columns, whole-cell matches, hidden columns and the remembered choice.
#include "grid/FrmFindInSpread.h"
#include "grid/fpSpread.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedMsgBox.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace grid;

namespace {

// 6 columns x 5 rows; "가" marks where the cases look for it.
//        1      2      3      4       5      6
// r1   가1    -      -      -       -      가6
// r2   -      가나   -      -       -      -
// r3   -      -      -      가      -      -
// r4   가     -      -      -       Abc    -
// r5   -      -      가다   -       -      -
struct FindTest : ::testing::Test
{
    testing_support::ScriptedMsgBox boxes;
    QWidget form;
    // The form owns the grid as its child, so it must be declared before it. Members are destroyed
    // in reverse order, so the dialog goes before the grid it was bound to.
    fpSpread* grid = new fpSpread(&form);
    FrmFindInSpread find;

    void SetUp() override
    {
        // The size comes first so that the cells exist when their texts are set. SetText takes the
        // column before the row: (6, 1) is the last cell of r1.
        grid->SetMaxCols(6);
        grid->SetMaxRows(5);
        grid->SetText(1, 1, "가1");
        grid->SetText(6, 1, "가6");
        grid->SetText(2, 2, "가나");
        grid->SetText(4, 3, "가");
        grid->SetText(1, 4, "가");
        grid->SetText(3, 5, "가다");
        grid->SetText(5, 4, "Abc");
    }

    // Binds and shows the dialog, searches from (col, row) and returns where the
    // active cell went, or (0, 0) when the "no match" box came.
    QPoint findFrom(int col, int row, const QString& text, int direction, bool whole, long minCol = -1,
                    long maxCol = -1)
    {
        find.SetFormInit(grid, minCol, maxCol);
        find.show();
        // The dialog remembers these three inputs between openings, so each is set again after
        // show(); otherwise a search would inherit the choice of the one before.
        find.txtFindWd->setText(text);
        find.cboFindDir->setCurrentIndex(direction);
        find.chkSameAll->setChecked(whole);
        grid->SetActiveCell(col, row);
        // The boxes add up over all searches of a test, so only a count that grows during this
        // click means "no match".
        const int before = int(boxes.shown().size());
        find.cmdFind->click();
        const QPoint at(grid->ActiveCol(), grid->ActiveRow());
        find.close();
        if (int(boxes.shown().size()) > before) {
            EXPECT_EQ(boxes.last().text, "일치하는 데이터가 없습니다.");
            EXPECT_EQ(boxes.last().title, "검색실패");
            EXPECT_EQ(boxes.last().icon, shell::MsgIcon::Information);
            EXPECT_EQ(at, QPoint(col, row)) << "the active cell stays";
            // A null point cannot be mistaken for a cell, because data columns and rows count from
            // 1.
            return {};
        }
        // A click that neither moves the cell nor shows a box returns the start cell, which no
        // case expects, so it fails.
        return at;
    }
};

} // namespace

TEST_F(FindTest, NextMatchByDirectionBoundsAndWholeCell)
{
    // These are the indexes of cboFindDir.
    enum { Rows = 0, Cols = 1 };
    struct Case
    {
        const char* what;
        int col, row;
        const char* text;
        int direction;
        bool whole;
        // -1 for both searches every column.
        long minCol, maxCol;
        QPoint expected; // (0, 0): no match
    };
    // Two traces. By rows from (5, 3): nothing stands right of column 5 in r3, so r4 gives (1, 4),
    // while (4, 3) would come only after the wrap. By columns from (4, 4), whole cell, bounds 4 to
    // 6: r5 and column 5 hold no match, "가6" is more than the text, and the wrap reaches (4, 3).
    const Case cases[] = {
        {"rows: further right in the active row first", 1, 1, "가", Rows, false, -1, -1, {6, 1}},
        {"rows: then the next rows", 6, 1, "가", Rows, false, -1, -1, {2, 2}},
        {"rows: a match left of the active cell comes after the later rows", 5, 3, "가", Rows, false, -1, -1, {1, 4}},
        {"rows: the active row's left part is reached by the wrap", 3, 2, "가나", Rows, false, -1, -1, {2, 2}},
        {"rows: wrap to the start", 3, 5, "가", Rows, false, -1, -1, {1, 1}},
        {"rows: bounds 3 to 5 in later rows", 1, 1, "가", Rows, false, 3, 5, {4, 3}},
        {"rows: the active row right of the active column up to the last bound", 3, 3, "가", Rows, false, 3, 5, {4, 3}},
        {"rows: the active row's part beyond the last bound is not searched", 5, 1, "가6", Rows, false, 3, 5, {}},
        {"rows: bounds keep the active row's search inside them", 1, 2, "가나", Rows, false, 3, 5, {}},
        {"cols: further down in the active column first", 1, 1, "가", Cols, false, -1, -1, {1, 4}},
        {"cols: then the next columns", 1, 4, "가", Cols, false, -1, -1, {2, 2}},
        {"cols: the next columns before the rows above in the active column", 4, 5, "가", Cols, false, -1, -1, {6, 1}},
        {"cols: rows above in the active column by the wrap", 4, 4, "가", Cols, true, 4, 6, {4, 3}},
        {"cols: wrap over the first columns", 6, 1, "가", Cols, false, -1, -1, {1, 1}},
        {"cols: bounds", 1, 1, "가", Cols, false, 3, 5, {3, 5}},
        {"whole cell: a cell that only contains the text is passed over", 1, 1, "가", Rows, true, -1, -1, {4, 3}},
        {"only the active cell matches as a whole", 1, 1, "가1", Rows, true, -1, -1, {}},
        {"letter case is ignored", 1, 1, "aBC", Rows, true, -1, -1, {5, 4}},
        {"nowhere", 1, 1, "없음", Rows, false, -1, -1, {}},
        {"empty text finds nothing", 1, 1, "", Rows, false, -1, -1, {}},
        {"only the active cell matches", 2, 2, "가나", Rows, false, -1, -1, {}},
        {"only the active cell matches, by column", 2, 2, "가나", Cols, false, -1, -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(findFrom(c.col, c.row, c.text, c.direction, c.whole, c.minCol, c.maxCol), c.expected);
    }
}

TEST_F(FindTest, PressingAgainWalksTheMatchesAndTheTopRowFollows)
{
    // Rows beyond 250 are needed below the match, since a view cannot scroll its last row up to
    // the top.
    grid->SetMaxRows(300);
    grid->SetText(2, 250, "가");
    form.resize(400, 200);
    form.show();
    grid->resize(380, 180);
    find.SetFormInit(grid);
    find.show();
    find.txtFindWd->setText("가");
    grid->SetActiveCell(1, 1);
    QList<QPoint> visited;
    // Each click starts from the cell the last one made active. Seven cells match, the starting
    // one included, so the seventh click wraps back to (1, 1).
    for (int i = 0; i < 7; ++i) {
        find.cmdFind->click();
        visited << QPoint(grid->ActiveCol(), grid->ActiveRow());
        if (grid->ActiveRow() == 250) {
            EXPECT_EQ(grid->TopRow(), 250);
        }
    }
    EXPECT_EQ(visited, (QList<QPoint>{{6, 1}, {2, 2}, {4, 3}, {1, 4}, {3, 5}, {2, 250}, {1, 1}}));
    EXPECT_EQ(grid->TopRow(), 1);
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(FindTest, MatchesInHiddenColumnsNeverCount)
{
    grid->SetColHidden(6, true);
    grid->SetColHidden(4, true);
    EXPECT_EQ(findFrom(1, 1, "가", 0, false), QPoint(2, 2));
    EXPECT_EQ(findFrom(3, 2, "가", 0, false), QPoint(1, 4)) << "row 3's only match lies in hidden column 4";
    EXPECT_EQ(findFrom(3, 5, "가", 1, false), QPoint(1, 1)) << "column 4 is skipped";
    // The only "가6" lies in hidden column 6, so the box comes.
    EXPECT_EQ(findFrom(1, 1, "가6", 0, false), QPoint());
}

TEST_F(FindTest, NumberCellsMatchByTheirValueAndAsShown)
{
    grid::NumberFormat format;
    format.showSeparator = true;
    grid->SetTypeNumber(5, 2, format);
    grid->SetText(5, 2, "1234567");
    const QString shown = grid->DisplayText(5, 2);
    // If both forms were equal, the two searches below would be the same one and prove nothing
    // about the second form.
    ASSERT_NE(shown, "1234567") << "the number shows with separators";
    // Whole-cell search rules out a hit on just a part of the number.
    EXPECT_EQ(findFrom(1, 1, "1234567", 0, true), QPoint(5, 2));
    EXPECT_EQ(findFrom(1, 1, shown, 0, true), QPoint(5, 2));
}

TEST_F(FindTest, ReopeningShowsTheLastTextDirectionAndChoice)
{
    find.SetFormInit(grid);
    find.show();
    // Each test gets a new fixture, so these are the defaults of a dialog not opened before.
    EXPECT_EQ(find.txtFindWd->text(), "");
    EXPECT_EQ(find.cboFindDir->currentIndex(), 0);
    EXPECT_FALSE(find.chkSameAll->isChecked());
    find.txtFindWd->setText("가다");
    find.cboFindDir->setCurrentIndex(1);
    find.chkSameAll->setChecked(true);
    // Escape closes without a search, so the choice must be kept even when nothing was searched.
    QTest::keyClick(&find, Qt::Key_Escape);
    EXPECT_FALSE(find.isVisible());

    find.SetFormInit(grid);
    find.show();
    EXPECT_EQ(find.txtFindWd->text(), "가다");
    EXPECT_EQ(find.cboFindDir->currentIndex(), 1);
    EXPECT_TRUE(find.chkSameAll->isChecked());
    grid->SetActiveCell(1, 1);
    // The restored inputs drive this search: "가다" as a whole cell stands only at (3, 5).
    QTest::keyClick(find.txtFindWd, Qt::Key_Return); // the default button
    EXPECT_EQ(QPoint(grid->ActiveCol(), grid->ActiveRow()), QPoint(3, 5));
}
