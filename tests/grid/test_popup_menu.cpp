// The grid's context menu, edit confirmation and hot-key list.
#include "grid/InputBox.h"
#include "grid/modSpread60.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedMsgBox.h"
#include "tests/support/TestEnv.h"

#include "platform/core/IniFile.h"
#include "shell/ui/Twips.h"
#include "shell/ui/modFormIni.h"
#include "shell/ui/modWinApi.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QHeaderView>
#include <QMenu>
#include <QTest>

using namespace grid;
using namespace modSpread60;

namespace {

// Drives the grid's context menu, the edit question and the hot-key message without a person at
// the screen. The choose helper installs a menu runner that records the captions and picks an
// entry by its number; the input runner hands out answers, and boxes replies to the message boxes.
// Replies must be set before choose is called, because the chosen action runs inside that call.
// The object names given to the form and the grid matter, since stored reads the settings back
// from a layout file and section named after them.
struct MenuTest : ::testing::Test
{
    testing_support::TestEnv env{false};
    testing_support::ScriptedMsgBox boxes;
    QWidget form;
    // Owned by form, its Qt parent, so the fixture does not delete it.
    fpSpread* grid = new fpSpread(&form);
    QStringList captions;
    QStringList answers; // taken from the front
    int asked = 0;

    void SetUp() override
    {
        form.setObjectName("FrmCash_Rpt");
        grid->setObjectName("spList");
        grid->SetMaxCols(2);
        grid->SetMaxRows(4);
        for (int r = 1; r <= 4; ++r)
            grid->SetText(1, r, QString::number(r));
        // Marks row 3 as a subtotal through a tag in column 0; menu entries 6 and 7 tell the rows
        // apart by it.
        grid->SetCellTag(0, 3, SubtotalTag);
        grid->SetRowHeightPixels(SpreadAll, 20);
        SetInputBoxRunner([this](const QString&, const QString&, const QString&) {
            ++asked;
            // An empty text is returned once the answers run out, since takeFirst must not be
            // called on an empty list.
            return answers.isEmpty() ? QString() : answers.takeFirst();
        });
    }
    void TearDown() override
    {
        // Both runners outlive the test unless removed, and they hold pointers into this fixture.
        SetInputBoxRunner(nullptr);
        shell::SetPopupMenuRunner(nullptr);
    }

    // Opens the menu and chooses the entry numbered `number` (0: closes it).
    void choose(int number, bool subtotals = false, bool reportCols = false, bool hotKeys = false)
    {
        captions.clear();
        // The runner captures the arguments of choose by reference, so it is only valid during
        // this call; the next choose or TearDown replaces it.
        shell::SetPopupMenuRunner([&](QMenu& menu, const QPoint&) -> QAction* {
            QAction* chosen = nullptr;
            for (QAction* a : menu.actions()) {
                captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
                // A separator carries no data, which reads as 0, so without the first check number
                // 0 would pick a separator instead of closing the menu.
                if (!a->isSeparator() && a->data().toInt() == number)
                    chosen = a;
            }
            return chosen;
        });
        SpreadPopupMenu(&form, *grid, reportCols, "", hotKeys, subtotals);
    }

    QString stored(const QString& key)
    {
        return platform::ReadProfileString(shell::FormIniPath("FrmCash_Rpt"), "spList_General", key, "<none>", 255);
    }

    QList<int> hiddenRows()
    {
        QList<int> out;
        for (int r = 1; r <= grid->MaxRows(); ++r)
            if (grid->RowHidden(r))
                out << r;
        return out;
    }
};

} // namespace

TEST_F(MenuTest, Entries)
{
    choose(0, true);
    EXPECT_EQ(captions,
              (QStringList{"그리드 【줄높이】변경", "【글자크기】       변경", "-", "폼 및 그리드 설정【초기화】", "-",
                           "【소계】숨김/보기", "【소계만】보기/해제", "-", "메    뉴      닫    기"}));
    // The hot-key flag alone adds no entry; the next call shows that it takes reportCols as well.
    choose(0, false, false, true);
    EXPECT_FALSE(captions.contains("시트내 【단축키】 목록"));
    choose(0, false, true, true);
    EXPECT_TRUE(captions.contains("시트내 【단축키】 목록"));
}

// The row height is asked and set in the grid's own unit, points.
TEST_F(MenuTest, RowHeightAsksUntilInRangeAndStoresTheAnswer)
{
    // A point is 20 twips, so 15 points go in as 300 twips.
    const auto pixels = [](double points) { return shell::TwipsToPixelsY(points * 20); };
    QString offered;
    // Replaces the fixture's runner to record the proposed text too, which has to be the present
    // height.
    SetInputBoxRunner([&](const QString&, const QString&, const QString& text) {
        ++asked;
        offered = text;
        return answers.isEmpty() ? QString() : answers.takeFirst();
    });
    struct Case
    {
        QStringList answers;
        int asks;
        double points; // 0: the rows keep their height
        QString stored;
    };
    // 7 and 101 are asked again while 8 and 100 are taken, so both ends belong to the range. "0"
    // and "abc" leave the rows alone but are still stored; an empty answer and 15, the height
    // already set, store nothing.
    const Case cases[] = {
        {{"7", "101", "8"}, 3, 8, "8"},
        {{"100"}, 1, 100, "100"},
        {{"0"}, 1, 0, "0"},
        {{"abc"}, 1, 0, "abc"},
        {{""}, 1, 0, "<none>"},
        {{"15"}, 1, 0, "<none>"},
        {{"12"}, 1, 12, "12"},
        // Stored as the number applied when the answer would read back as another one.
        {{"8e8"}, 1, 8, "8"},
        {{"12abc"}, 1, 12, "12"},
        {{"3e9", "9"}, 2, 9, "9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answers.join(',').toStdString());
        QFile::remove(shell::FormIniPath("FrmCash_Rpt"));
        grid->SetRowHeightPixels(SpreadAll, pixels(15));
        grid->SetRowHeightPixels(0, pixels(17));
        asked = 0;
        answers = c.answers;
        choose(1);
        EXPECT_EQ(offered, "15");
        EXPECT_EQ(asked, c.asks);
        EXPECT_EQ(grid->RowHeightPixels(2), pixels(c.points > 0 ? c.points : 15));
        // The header row is kept 2 points higher than the rows: an answer of 8 makes it 10, and a
        // refused change leaves it at 17.
        EXPECT_EQ(grid->RowHeightPixels(0), pixels(c.points > 0 ? c.points + 2 : 17));
        EXPECT_EQ(stored("RowHeight"), c.stored);
    }
}

TEST_F(MenuTest, FontSize)
{
    grid->SetFontSize(SpreadAll, SpreadAll, 9);
    // 7 and 61 lie just outside the range and are asked again; 60 is its upper end.
    answers = QStringList{"7", "61", "60"};
    choose(2);
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(grid->FontSize(1, 2), 60);
    EXPECT_EQ(stored("FontSize"), "60");
    // Zero is stored, yet the cells keep the size 60 set before.
    answers = QStringList{"0"};
    choose(2);
    EXPECT_EQ(grid->FontSize(1, 2), 60);
    EXPECT_EQ(stored("FontSize"), "0");
}

TEST_F(MenuTest, ResetDeletesTheLayoutFileAfterYes)
{
    // Creates the layout file, so there is something for No to keep and Yes to delete.
    ASSERT_TRUE(shell::SaveSpreadIni_Gn(&form, grid, "RowHeight", "30"));
    boxes.answer({shell::vbNo});
    choose(3);
    EXPECT_TRUE(QFile::exists(shell::FormIniPath("FrmCash_Rpt")));
    boxes.answer({shell::vbYes});
    choose(3);
    EXPECT_FALSE(QFile::exists(shell::FormIniPath("FrmCash_Rpt")));
    EXPECT_TRUE(boxes.last().text.startsWith("초기화를 완료하였습니다."));
}

TEST_F(MenuTest, SubtotalRowsHideAndShow)
{
    choose(6, true);
    EXPECT_EQ(hiddenRows(), QList<int>{3});
    // Entry 7 hides the rows that are not subtotals. Row 3 is still hidden by entry 6, so nothing
    // is left visible.
    choose(7, true);
    EXPECT_EQ(hiddenRows(), (QList<int>{1, 2, 3, 4}));
    // Each entry undoes its own hiding: 6 brings back row 3, then 7 the other three.
    choose(6, true);
    choose(7, true);
    EXPECT_TRUE(hiddenRows().isEmpty());
    grid->SetCellTag(0, 3, QString());
    choose(6, true);
    EXPECT_TRUE(hiddenRows().isEmpty());
}

TEST_F(MenuTest, ReallyEditPutsThePreviousValueBackOnNo)
{
    // The cell starts empty, so the old value found in it later can only come from ReallyEdit.
    grid->SetText(2, 2, "");
    // Runs while the question is open, the only time the cell is highlighted; after the answer its
    // background is white again.
    boxes.onShow = [this](const shell::MsgBoxRequest&) {
        EXPECT_EQ(grid->CellBackColor(2, 2), QColor(0, 80, 250));
        EXPECT_EQ(grid->CellForeColor(2, 2), QColor(255, 255, 128));
    };
    boxes.answer({shell::vbNo});
    EXPECT_FALSE(ReallyEdit(*grid, "이전 값", 2, 2, false));
    EXPECT_EQ(grid->Text(2, 2), "이전 값");
    EXPECT_EQ(boxes.last().text, "정말 수정하시겠습니까?\r\n이전 데이터: 이전 값");
    EXPECT_EQ(boxes.last().defaultButton, shell::vbNo);
    EXPECT_EQ(grid->CellBackColor(2, 2), QColor(Qt::white));
    boxes.answer({shell::vbYes});
    grid->SetText(2, 2, "새 값");
    EXPECT_TRUE(ReallyEdit(*grid, "이전 값", 2, 2, true, "바꿀까요?"));
    EXPECT_EQ(grid->Text(2, 2), "새 값");
    EXPECT_TRUE(boxes.last().text.startsWith("바꿀까요?\r\n"));
}

TEST_F(MenuTest, HotKeyList)
{
    ShowSpreadHotKeys(*grid);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.last().title, "시트내 단축키 목록");
    EXPECT_EQ(boxes.last().icon, shell::MsgIcon::Information);
    EXPECT_EQ(boxes.last().text.split("\r\n\r\n").size(), 4);
}

// A right press on the column header or the row-number column opens the grid
// menu as on a cell, telling the column or row pressed (0 for the header).
TEST_F(MenuTest, RightPressOnTheHeadersOpensTheMenuAsOnTheCells)
{
    grid->SetText(2, 0, "이름");
    form.resize(400, 300);
    grid->resize(380, 280);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QList<QPair<int, int>> pressed;
    QObject::connect(grid, &fpSpread::RightClick, &form, [&](int col, int row, const QPoint&) {
        pressed << qMakePair(col, row);
        choose(0);
    });
    QHeaderView* columns = grid->horizontalHeader();
    QHeaderView* rows = grid->verticalHeader();
    // Built after the form is shown, when the cells and headers have been laid out. Model indexes
    // and header sections count from 0, the reported cell from 1: section 2 of the row header is
    // row 3.
    const struct
    {
        QWidget* where;
        QPoint at;
        QPair<int, int> cell;
    } places[] = {
        {grid->viewport(), grid->visualRect(grid->model()->index(1, 1)).center(), {2, 2}},
        {columns->viewport(), QPoint(columns->sectionViewportPosition(1) + 5, columns->height() / 2), {2, 0}},
        {rows->viewport(), QPoint(rows->width() / 2, rows->sectionViewportPosition(2) + 3), {0, 3}},
    };
    const int activeRow = grid->ActiveRow();
    for (const auto& place : places) {
        SCOPED_TRACE(place.where->parentWidget()->metaObject()->className());
        captions.clear();
        pressed.clear();
        QTest::mousePress(place.where, Qt::RightButton, {}, place.at);
        QTest::mouseRelease(place.where, Qt::RightButton, {}, place.at);
        // Comparing the whole list also proves that one press and release send the signal once,
        // not twice.
        const QList<QPair<int, int>> expected{place.cell};
        EXPECT_EQ(pressed, expected);
        EXPECT_TRUE(captions.contains("메    뉴      닫    기"));
    }
    EXPECT_EQ(grid->ActiveRow(), activeRow) << "a right press on a header selects nothing";
}
