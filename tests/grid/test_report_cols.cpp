// The report-column chooser: the stored choice in the layout file, the ticks,
// the question on closing unsaved, and the grid's print state.
#include "grid/FrmSprRPTCol.h"
#include "grid/ReportCols.h"
#include "grid/fpSpread.h"
#include "grid/modSpread60.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedMsgBox.h"
#include "tests/support/TestEnv.h"

#include "platform/core/IniFile.h"
#include "shell/startup/modMain.h"
#include "shell/ui/modFormIni.h"
#include "shell/ui/modWinApi.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace grid;

namespace {

// The grid's object name with _RPTCOL added; the keys under it are column numbers. SetUp must give
// the grid this same name, or the tests would store under one section and the chooser would read
// another.
const QString Section = QStringLiteral("spList_RPTCOL");

// One window with one five-column grid, set up afresh for each test. Members are destroyed from
// the bottom up: the chooser goes before the form and grid it was given, and the test environment
// goes last.
struct ChooserTest : ::testing::Test
{
    testing_support::TestEnv env{false};
    testing_support::ScriptedMsgBox boxes;
    QWidget form;
    fpSpread* grid = new fpSpread(&form);
    std::unique_ptr<FrmSprRPTCol> chooser;

    void SetUp() override
    {
        form.setObjectName("FrmSMSRpt1");
        grid->setObjectName("spList");
        grid->SetMaxCols(5);
        for (int c = 1; c <= 5; ++c)
            grid->SetText(c, 0, QStringLiteral("머리%1").arg(c));
        // With column 3 hidden, list positions and column numbers part: positions 0, 1, 2, 3 stand
        // for columns 1, 2, 4, 5.
        grid->SetColHidden(3, true);
    }

    QString file() const { return shell::FormIniPath("FrmSMSRpt1"); }
    void store(int col, const QString& value)
    {
        QDir().mkpath(shell::ProgramPath("FormIni"));
        // A failed ASSERT leaves only this helper, not the test that called it, which then runs on
        // without the stored value.
        ASSERT_TRUE(platform::WriteProfileString(file(), Section, QString::number(col), value));
    }
    QString stored(int col) const
    {
        return platform::ReadProfileString(file(), Section, QString::number(col), "<none>", 255);
    }

    // Builds a new chooser each time, so a second call in one test reads the ticks from the file
    // again and starts without changes. The names and texts of the grid and the stored values must
    // be in place before it, because SetParam fills the list.
    void open()
    {
        chooser = std::make_unique<FrmSprRPTCol>();
        chooser->SetParam(&form, grid);
        chooser->show();
        QApplication::processEvents();
    }

    // "column:ticked" per listed item.
    QStringList items() const
    {
        QStringList out;
        for (int i = 0; i < chooser->List1->count(); ++i) {
            const QListWidgetItem* item = chooser->List1->item(i);
            out << item->data(Qt::UserRole).toString() + ":" + item->text() + ":" +
                       (item->checkState() == Qt::Checked ? "1" : "0");
        }
        return out;
    }

    // The index is a position in the list, not a column number: tick(1, false) unticks column 2
    // and tick(3, false) column 5.
    void tick(int index, bool on) { chooser->List1->item(index)->setCheckState(on ? Qt::Checked : Qt::Unchecked); }
};

} // namespace

TEST_F(ChooserTest, ListsTheShownColumnsAllTickedWithoutALayoutFile)
{
    open();
    EXPECT_EQ(chooser->windowTitle(), "보고서용 컬럼설정");
    EXPECT_EQ(items(), (QStringList{"1:머리1:1", "2:머리2:1", "4:머리4:1", "5:머리5:1"}));
    EXPECT_FALSE(chooser->Changed());
    // Opening the chooser only reads; the file comes into being with the first save.
    EXPECT_FALSE(QFile::exists(file()));

    // Saving makes the missing layout folder.
    QDir(shell::ProgramPath("FormIni")).removeRecursively();
    chooser->cmdSave->click();
    EXPECT_EQ(stored(5), "1");
}

TEST_F(ChooserTest, TicksFollowTheFirstCharacterOfTheStoredValue)
{
    store(1, "0");
    store(2, "1abc");
    store(4, "x");
    // "01" would be one as a number, but its first character is 0, so column 5 must come up
    // unticked, while "1abc" is enough to tick column 2.
    store(5, "01");
    open();
    EXPECT_EQ(items(), (QStringList{"1:머리1:0", "2:머리2:1", "4:머리4:0", "5:머리5:0"}));
    EXPECT_FALSE(chooser->Changed()) << "the ticks of SetParam are no change";

    // A file without the grid's section (or the key) ticks the column.
    QFile::remove(file());
    QDir().mkpath(shell::ProgramPath("FormIni"));
    // The key "1" holds "0" here, but under another grid's section. A lookup that ignored the
    // section would untick column 1.
    ASSERT_TRUE(platform::WriteProfileString(file(), "spOther_RPTCOL", "1", "0"));
    open();
    EXPECT_EQ(items(), (QStringList{"1:머리1:1", "2:머리2:1", "4:머리4:1", "5:머리5:1"}));
}

TEST_F(ChooserTest, SaveWritesEveryListedColumnAndGivesTheGridItsPrintState)
{
    store(3, "0"); // hidden column: not listed, its key stays
    open();
    tick(1, false);
    tick(3, false);
    EXPECT_TRUE(chooser->Changed());
    QTest::mouseClick(chooser->cmdSave, Qt::LeftButton);

    EXPECT_FALSE(chooser->isVisible());
    // The one box is the message that the save is done. A question about unsaved ticks would make
    // it two.
    ASSERT_EQ(boxes.shown().size(), 1) << "saving closes without asking";
    EXPECT_EQ(boxes.last().text, "저장을 완료하였습니다.");
    EXPECT_EQ(boxes.last().icon, shell::MsgIcon::None);
    // Columns 1, 2, 4 and 5 come from the save. The "0" of column 3 is the one stored at the start
    // of the test, which the save has to leave alone.
    EXPECT_EQ((QStringList{stored(1), stored(2), stored(3), stored(4), stored(5)}),
              (QStringList{"1", "0", "0", "1", "0"}));
    EXPECT_FALSE(chooser->Changed());

    EXPECT_TRUE(grid->ColPrinted(1));
    EXPECT_FALSE(grid->ColPrinted(2));
    EXPECT_FALSE(grid->ColPrinted(3)) << "hidden";
    // Being hidden on screen is enough to keep column 3 off the paper. Its own print flag stays
    // unset although the file holds "0" for it, as the chooser passes on only the columns it
    // lists.
    EXPECT_FALSE(grid->ColPrintHidden(3));
    EXPECT_FALSE(grid->ColPrinted(5));
    EXPECT_FALSE(grid->ColHidden(2)) << "the screen keeps the column";
}

TEST_F(ChooserTest, ClosingUnsavedTicksAsksAndNoKeepsTheWindow)
{
    open();
    tick(0, false);
    // The answer is queued before the click, since the question is asked and answered while the
    // click is being handled.
    boxes.answer({shell::vbNo});
    QTest::mouseClick(chooser->cmdClose, Qt::LeftButton);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.last().text, "수정된 내용이 저장되지 않았습니다. 그래도, 닫으시겠습니까?");
    EXPECT_EQ(boxes.last().defaultButton, shell::vbNo);
    EXPECT_EQ(boxes.last().icon, shell::MsgIcon::Question);
    EXPECT_TRUE(chooser->isVisible());
    EXPECT_EQ(items().first(), "1:머리1:0");

    boxes.answer({shell::vbNo});
    // Escape must ask just as the button does; the count of 2 includes the button's question.
    QTest::keyClick(chooser.get(), Qt::Key_Escape);
    EXPECT_EQ(boxes.shown().size(), 2);
    EXPECT_TRUE(chooser->isVisible());

    boxes.answer({shell::vbYes});
    chooser->close();
    EXPECT_FALSE(chooser->isVisible());
    EXPECT_FALSE(QFile::exists(file())) << "nothing was saved";

    // Without a change the window closes at once.
    boxes.clear();
    // The unticked column 1 was never saved, so the new chooser shows it ticked again and has
    // nothing to ask about.
    open();
    QTest::mouseClick(chooser->cmdClose, Qt::LeftButton);
    EXPECT_FALSE(chooser->isVisible());
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(ChooserTest, AllBoxOnThenOffUnticksEveryItemAndCountsAsAChange)
{
    store(2, "0");
    open();
    QTest::mouseClick(chooser->chkAll, Qt::LeftButton);
    EXPECT_EQ(items(), (QStringList{"1:머리1:1", "2:머리2:1", "4:머리4:1", "5:머리5:1"}));
    // The second click clears every tick rather than going back to the loaded state: column 1 was
    // ticked on opening and ends unticked.
    QTest::mouseClick(chooser->chkAll, Qt::LeftButton);
    EXPECT_EQ(items(), (QStringList{"1:머리1:0", "2:머리2:0", "4:머리4:0", "5:머리5:0"}));
    EXPECT_TRUE(chooser->Changed());
}

TEST_F(ChooserTest, AFailedWriteIsReportedAndTheWindowStays)
{
    // A file where the layout folder should be: the folder cannot be made.
    QDir(shell::ProgramPath("FormIni")).removeRecursively();
    QFile blocker(shell::ProgramPath("FormIni"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    // The empty file stays on disk under the folder's name, which is what makes creating the
    // folder fail.
    blocker.close();
    open();
    tick(0, false);
    QTest::mouseClick(chooser->cmdSave, Qt::LeftButton);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.last().icon, shell::MsgIcon::Warning);
    EXPECT_TRUE(boxes.last().text.startsWith("보고서용 컬럼설정을 저장하지 못했습니다."));
    EXPECT_TRUE(chooser->isVisible());
    // The change still counts as unsaved after the failure, so the user can try again and is still
    // asked on closing.
    EXPECT_TRUE(chooser->Changed());
    EXPECT_TRUE(grid->ColPrinted(1)) << "the grid keeps its print state";
}

TEST_F(ChooserTest, AGridTakesItsStoredChoiceWhenFirstShown)
{
    store(2, "0");
    store(4, "0");
    // No chooser is opened in this test: showing the window is what makes the grid read its
    // choice. Column 5 has no key and so prints.
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_TRUE(grid->ColPrinted(1));
    EXPECT_FALSE(grid->ColPrinted(2));
    EXPECT_FALSE(grid->ColPrinted(4));
    EXPECT_TRUE(grid->ColPrinted(5));

    // A grid of another window, or of a window without a layout file, prints every shown column.
    QWidget other;
    // The grid below has the same name, hence the same section; only the window's name, and with
    // it the file, differs. Its columns 2 and 4 must not pick up the zeros stored above.
    other.setObjectName("FrmCash_save");
    auto* sp = new fpSpread(&other);
    sp->setObjectName("spList");
    sp->SetMaxCols(5);
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    for (int c = 1; c <= 5; ++c)
        EXPECT_TRUE(sp->ColPrinted(c)) << c;
}

TEST_F(ChooserTest, TheContextMenuOpensTheChooserForItsGrid)
{
    store(2, "0");
    QStringList captions;
    // Stands in for showing the menu: it notes the captions in order and returns the entry whose
    // data is 4, as if the user had picked it. Entries without data give 0 and are passed over.
    shell::SetPopupMenuRunner([&](QMenu& menu, const QPoint&) -> QAction* {
        QAction* chosen = nullptr;
        for (QAction* a : menu.actions()) {
            captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
            if (a->data().toInt() == 4)
                chosen = a;
        }
        return chosen;
    });
    QStringList seen;
    // The chooser runs modally inside SpreadPopupMenu, which does not return until it closes. The
    // timer is therefore set beforehand and fires in the chooser's own event loop, where the click
    // on save ends the wait.
    QTimer::singleShot(0, [&] {
        auto* open = qobject_cast<FrmSprRPTCol*>(QApplication::activeModalWidget());
        ASSERT_NE(open, nullptr);
        for (int i = 0; i < open->List1->count(); ++i)
            seen << open->List1->item(i)->text() + (open->List1->item(i)->checkState() == Qt::Checked ? "+" : "-");
        open->List1->item(0)->setCheckState(Qt::Unchecked);
        open->cmdSave->click();
    });
    modSpread60::SpreadPopupMenu(&form, *grid, true, "", true, false);
    // The runner refers to local variables of this test, so it must be taken out before they go.
    shell::SetPopupMenuRunner(nullptr);

    EXPECT_EQ(captions,
              (QStringList{"그리드 【줄높이】변경", "【글자크기】       변경", "-", "폼 및 그리드 설정【초기화】", "-",
                           "【보고서】용 칼럼 설정", "-", "시트내 【단축키】 목록", "-", "메    뉴      닫    기"}));
    EXPECT_EQ(seen, (QStringList{"머리1+", "머리2-", "머리4+", "머리5+"}));
    EXPECT_EQ(stored(1), "0");
    EXPECT_FALSE(grid->ColPrinted(1));
}
