// The code-table editor against a real database file.
#include "grid/fpSpread.h"
#include "grid/frmCommSprEdit.h"
#include "grid/print/FrmSPPrint_Preview.h"
#include "grid/print/SpreadPreviewView.h"
#include "grid/print/SpreadPrintSettings.h"
#include "grid/print/cFpPreview.h"
#include "tests/grid/PrintTestSupport.h"
#include "tests/support/HangulTyping.h"
#include "tests/support/HangulWords.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedMsgBox.h"
#include "tests/support/TestEnv.h"

#include "platform/core/SettingsStore.h"
#include "shell/db/modMDB_Func.h"
#include "shell/startup/modMain.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace grid;

namespace {

// Every test starts from two groups, 나 그룹 (seq 2) and 가 그룹 (seq 3), beside the default group with
// seq 1. Members are destroyed in reverse order, so the window in frm goes first, while the
// scripted boxes and the database environment still exist.
struct EditorTest : ::testing::Test
{
    testing_support::TestEnv env;
    testing_support::ScriptedMsgBox boxes;
    std::unique_ptr<frmCommSprEdit> frm;

    void SetUp() override
    {
        ASSERT_TRUE(env.openDatabase());
        // The seq order is the opposite of the name order, so a list sorted by name cannot be
        // mistaken for one sorted by seq.
        ASSERT_EQ(shell::ExecSQL("INSERT INTO group1 (name) VALUES ('나 그룹'), ('가 그룹')"), 2);
    }

    void open()
    {
        frm = std::make_unique<frmCommSprEdit>();
        // The filter seq>1 keeps the default group out of the list. A failed ASSERT leaves only
        // this helper; the calling test carries on.
        ASSERT_TRUE(frm->SetFormMode("거래처 그룹(1) 관리", "group1", "seq", "name", "seq>1"));
        frm->show();
        QApplication::processEvents();
    }

    // Shown and active as a modal window, before any click.
    void openActive()
    {
        open();
        frm->activateWindow();
        // Without an active window QApplication::focusWidget() is null, and the tests that send
        // keys to it would have no target.
        ASSERT_TRUE(QTest::qWaitForWindowActive(frm.get()));
    }

    fpSpread& grid() { return *frm->spList; }

    // Types `text` into (1, row) through the cell's editor and leaves it with Enter.
    void type(int row, const QString& text)
    {
        grid().setFocus();
        grid().SetActiveCell(1, row);
        // Selecting the cell must already have opened its editor; a cell without one gives null
        // here.
        auto* editor = grid().indexWidget(grid().currentIndex());
        ASSERT_NE(editor, nullptr);
        // Setting the property replaces the whole text, so the old name need not be erased first.
        editor->setProperty("text", text);
        QTest::keyClick(editor, Qt::Key_Return);
        // The grid's commit is queued, so the database has the new name only once the events have
        // run.
        QApplication::processEvents();
    }

    QStringList names()
    {
        platform::RecordsetPtr rs;
        // Reads the table itself, not the grid, in seq order. A renamed group therefore keeps its
        // place, whatever its new name.
        shell::OpenRS(rs, "SELECT name FROM group1 WHERE seq > 1 ORDER BY seq");
        QStringList out;
        for (rs->moveFirst(); rs && !rs->isEOF(); rs->moveNext())
            out << rs->text(0);
        return out;
    }

    // Gives each row as name/seq, with seq taken from the hidden column 2. The row for a new entry
    // has neither and reads as "/".
    QStringList gridNames()
    {
        QStringList out;
        for (int r = 1; r <= grid().MaxRows(); ++r)
            out << grid().Text(1, r) + "/" + grid().Text(2, r);
        return out;
    }
};

} // namespace

TEST_F(EditorTest, ListsByNameWithAnEmptyRowForANewEntry)
{
    open();
    EXPECT_EQ(frm->windowTitle(), "거래처 그룹(1) 관리");
    EXPECT_EQ(gridNames(), (QStringList{"가 그룹/3", "나 그룹/2", "/"}));
    EXPECT_TRUE(grid().ColHidden(2));
    EXPECT_FALSE(grid().Lock(1, 1));
}

TEST_F(EditorTest, OnlyTheDefaultGroupGivesOneEmptyRow)
{
    ASSERT_EQ(shell::ExecSQL("DELETE FROM group1 WHERE seq > 1"), 2);
    open();
    EXPECT_EQ(gridNames(), QStringList{"/"});
}

TEST_F(EditorTest, AddsRenamesAndRefusesAnEmptyName)
{
    open();
    // Row 3 is the empty row, so this inserts a group. Its seq, 4, comes back into the hidden
    // column, and a fresh empty row makes the fourth.
    type(3, "다 그룹");
    EXPECT_EQ(names(), (QStringList{"나 그룹", "가 그룹", "다 그룹"}));
    EXPECT_EQ(grid().Text(2, 3), "4");
    EXPECT_EQ(grid().MaxRows(), 4);

    // The apostrophes must reach the table unchanged. Row 1 holds seq 3, so the second entry of
    // names() changes.
    type(1, "O'Brien's");
    EXPECT_EQ(names(), (QStringList{"나 그룹", "O'Brien's", "다 그룹"}));

    // Row 2 is still 나 그룹, as the rename did not sort the grid again. The refusal puts the old
    // name back in the cell and leaves the table alone.
    type(2, "");
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.last().text, "빈칸은 입력할 수 없습니다.");
    EXPECT_EQ(grid().Text(1, 2), "나 그룹");
    EXPECT_EQ(names(), (QStringList{"나 그룹", "O'Brien's", "다 그룹"}));
}

TEST_F(EditorTest, TheLockAsksBeforeEveryEdit)
{
    platform::SaveSetting(shell::g_sAppTitle, "Config", "CommEdit_Lock", "1");
    open();
    // The answer is queued first because the question comes up inside type().
    boxes.answer({shell::vbNo});
    type(1, "바뀐 이름");
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.last().text, "정말 수정하시겠습니까?\r\n이전 데이터: 가 그룹");
    EXPECT_EQ(boxes.last().defaultButton, shell::vbYes);
    EXPECT_EQ(grid().Text(1, 1), "가 그룹");
    EXPECT_EQ(names(), (QStringList{"나 그룹", "가 그룹"}));
    boxes.answer({shell::vbYes});
    type(1, "바뀐 이름");
    EXPECT_EQ(names(), (QStringList{"나 그룹", "바뀐 이름"}));
}

TEST_F(EditorTest, DeleteMovesTheCustomersToTheDefaultGroup)
{
    // Two customers belong to 가 그룹 and one to 나 그룹, so exactly two must end up in group 1.
    ASSERT_EQ(shell::ExecSQL("INSERT INTO customer (name1, group1) VALUES ('갑', 3), ('을', 3), ('병', 2)"), 3);
    open();
    grid().SetActiveCell(1, 1); // 가 그룹, seq 3
    boxes.answer({shell::vbYes});
    QTest::keyClick(frm.get(), Qt::Key_F4);
    EXPECT_EQ(boxes.texts().first(), "선택된 자료를 정말로 삭제 하시겠습니까?");
    EXPECT_EQ(shell::GetSQLValue("SELECT COUNT(*) FROM customer WHERE group1 = 1").toInt(), 2);
    EXPECT_EQ(names(), QStringList{"나 그룹"});
    EXPECT_EQ(gridNames(), (QStringList{"나 그룹/2", "/"}));
}

TEST_F(EditorTest, AFailingDeleteChangesNothing)
{
    ASSERT_EQ(shell::ExecSQL("INSERT INTO customer (name1, group1) VALUES ('갑', 3)"), 1);
    // The trigger makes SQLite abort any delete from group1, which forces the failure after the
    // user has said yes.
    ASSERT_GE(
        shell::ExecSQL("CREATE TRIGGER no_delete BEFORE DELETE ON group1 BEGIN SELECT RAISE(ABORT, 'blocked'); END"),
        0);
    open();
    grid().SetActiveCell(1, 1);
    boxes.answer({shell::vbYes});
    QTest::keyClick(frm.get(), Qt::Key_F4);
    // The customer must still be in group 3: moving the customers and deleting the group take
    // effect together or not at all.
    EXPECT_EQ(shell::GetSQLValue("SELECT group1 FROM customer WHERE name1 = '갑'").toInt(), 3);
    EXPECT_EQ(names(), (QStringList{"나 그룹", "가 그룹"}));
    EXPECT_EQ(gridNames().size(), 3);
    // The first box is the question, the second the report of the failure.
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_TRUE(boxes.last().text.contains("자료를 삭제 할 수 없습니다."));
}

TEST_F(EditorTest, DeleteNeedsARecordAndAQuestionAnsweredYes)
{
    open();
    grid().SetActiveCell(1, 3); // the empty row
    QTest::keyClick(frm.get(), Qt::Key_F4);
    // A row without a record brings the notice alone, with no question before it.
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.last().text, "먼저 그리드에서 삭제할 자료를 선택하세요.");
    grid().SetActiveCell(1, 1);
    boxes.answer({shell::vbNo});
    QTest::keyClick(frm.get(), Qt::Key_F4);
    EXPECT_EQ(names().size(), 2);
    EXPECT_EQ(grid().OperationMode(), 0);
}

TEST_F(EditorTest, OnlyTheCodeTablesAreAccepted)
{
    frmCommSprEdit f;
    EXPECT_FALSE(f.SetFormMode("x", "customer", "seq", "name"));
    // A table or column name cannot be bound as an SQL parameter, so the column is refused even
    // though its table is accepted. The next call does the same for the filter.
    EXPECT_FALSE(f.SetFormMode("x", "group1", "seq", "name; DROP TABLE customer"));
    EXPECT_FALSE(f.SetFormMode("x", "group1", "seq", "name", "1=1"));
    EXPECT_TRUE(f.SetFormMode("x", "group2", "seq", "name"));
    // The default group cannot be deleted.
    CommTableStore store({"group1", "seq", "name", ""});
    ASSERT_TRUE(env.openDatabase());
    // Called on the store directly, so the refusal does not depend on the window hiding the
    // default group.
    EXPECT_EQ(store.remove(1), CommTableStore::DeleteResult::NothingDeleted);
    EXPECT_EQ(shell::GetSQLValue("SELECT COUNT(*) FROM group1 WHERE seq = 1").toInt(), 1);
}

TEST_F(EditorTest, TheWindowShowsItsControls)
{
    open();
    for (QWidget* w : frm->findChildren<QWidget*>()) {
        // geometry() is relative to the parent, so only direct children can be compared with the
        // window's own rectangle.
        if (!w->isVisible() || w->parentWidget() != frm.get())
            continue;
        EXPECT_TRUE(frm->rect().contains(w->geometry())) << w->objectName().toStdString();
    }
    for (auto* b : frm->findChildren<QPushButton*>()) {
        if (b->isVisible()) {
            // A button narrower than its size hint would cut its caption; two pixels are
            // tolerated.
            EXPECT_GE(b->width(), b->sizeHint().width() - 2) << b->objectName().toStdString();
        }
    }
}

TEST_F(EditorTest, KeysTypedBeforeAnyClickReachTheGrid)
{
    // Opened by its owner as the customer editor does, with the focus on one of the owner's boxes.
    for (const bool empty : {false, true}) {
        SCOPED_TRACE(empty ? "no group listed" : "groups listed");
        if (empty) {
            // Still two rows in the second pass: the first pass typed over a listed name instead
            // of adding one. Now the empty row is the only one, and the same keys insert a group.
            ASSERT_EQ(shell::ExecSQL("DELETE FROM group1 WHERE seq > 1"), 2);
        }
        QWidget owner;
        auto* box = new QLineEdit(&owner);
        owner.show();
        owner.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&owner));
        box->setFocus();
        frmCommSprEdit editor(&owner);
        ASSERT_TRUE(editor.SetFormMode("거래처 그룹(1) 관리", "group1", "seq", "name", "seq>1"));
        // exec() blocks until the editor closes, so the checks and keys run from a timer inside
        // its event loop.
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (QApplication::activeModalWidget() != &editor || !editor.isActiveWindow() ||
                editor.spList->MaxRows() == 0)
                return;
            // Stopped before processEvents(), which could otherwise run this handler a second
            // time.
            poll.stop();
            QWidget* focus = QApplication::focusWidget();
            EXPECT_TRUE(focus && (focus == editor.spList || editor.spList->isAncestorOf(focus)))
                << (focus ? focus->objectName().toStdString() : "no focus");
            QTest::keyClicks(QApplication::focusWidget(), "Group A");
            // The focus widget is looked up again because the typed text may have opened an editor
            // that took the focus.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QApplication::processEvents();
            // Ends exec(); without it the test would never return.
            editor.close();
        });
        poll.start(20);
        editor.exec();
        EXPECT_TRUE(names().contains("Group A")) << names().join(',').toStdString();
    }
}

TEST_F(EditorTest, NamesComposedThroughAnInputMethodAreStoredWhole)
{
    openActive();
    QStringList typed;
    for (const bool split : {false, true})
        for (const testing_support::HangulWord& word : testing_support::HangulWords()) {
            SCOPED_TRACE(word.text.toStdString() + (split ? ", commit apart from the next pre-edit" : ""));
            // The new-entry row, selected but not being edited.
            grid().SetActiveCell(1, grid().MaxRows());
            if (grid().IsEditing())
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            ASSERT_FALSE(grid().IsEditing());
            // The composition has to begin on the grid itself, so that the editor opens in the
            // middle of it.
            ASSERT_EQ(QApplication::focusWidget(), &grid());
            testing_support::HangulTyping ime(split);
            ime.type(word.syllables);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QApplication::processEvents();
            EXPECT_EQ(names().last(), word.text);
            // A reset would drop the syllable being composed.
            EXPECT_EQ(ime.resets(), 0);
            typed << word.text;
        }
    // Both passes type the same words, so every word is expected twice: equal names are stored as
    // separate groups.
    EXPECT_EQ(names(), QStringList({"나 그룹", "가 그룹"}) + typed);
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
}

// The window losing the focus to another application while a syllable is in
// composition keeps that syllable in the name (회원, not 회).
TEST_F(EditorTest, ANameInCompositionSurvivesTheLossOfTheApplicationsFocus)
{
    openActive();
    // A second top-level window of this process, enough to take the activation away from the
    // editor.
    QWidget elsewhere; // a window of another application
    QStringList typed;
    for (const testing_support::HangulWord& word : testing_support::HangulWords()) {
        SCOPED_TRACE(word.text.toStdString());
        grid().SetActiveCell(1, grid().MaxRows());
        if (grid().IsEditing())
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        ASSERT_FALSE(grid().IsEditing());
        testing_support::HangulTyping ime;
        // Unlike type(), compose() leaves the last syllable in pre-edit, the one at risk when the
        // window loses the focus.
        ime.compose(word.syllables);
        elsewhere.show();
        elsewhere.activateWindow();
        // Activation is asynchronous; without the wait the focus might never have left before the
        // editor is activated again.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
        frm->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frm.get()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(names().last(), word.text);
        typed << word.text;
    }
    EXPECT_EQ(names(), QStringList({"나 그룹", "가 그룹"}) + typed);
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
}

TEST_F(EditorTest, F7PreviewsTheListUnderTheWindowsTitle)
{
    // The title is a global shared with other tests. It is put back, and the preview released,
    // before ASSERT_TRUE(shown), which would leave the test early on failure.
    const QString title = shell::g_sAppTitle;
    shell::g_sAppTitle = QString::fromLatin1(shell::kProgramTitle);
    CreateFpPreview();
    open();
    bool shown = false;
    // Registered before F7 is sent, so that the preview is checked and closed as soon as it opens.
    print_fixture::WhenOpen<FrmSPPrint_Preview>([&](FrmSPPrint_Preview* p) {
        shown = true;
        EXPECT_EQ(p->View()->pageCount(), 1);
        p->reject();
    });
    QTest::keyClick(frm.get(), Qt::Key_F7);
    ReleaseFpPreview();
    shell::g_sAppTitle = title;
    ASSERT_TRUE(shown);
    // The settings stay with the grid after the preview has closed.
    const print::SpreadPrintSettings& s = print::PrintSettingsOf(grid());
    EXPECT_EQ(s.orientation, 1);
    // The margins come to 1152 on the left, 144 on the right and 720 at top and bottom.
    EXPECT_EQ(s.marginLeft, 0.8 * 1440);
    EXPECT_EQ(s.marginRight, 0.1 * 1440);
    EXPECT_EQ(s.marginTop, 0.5 * 1440);
    EXPECT_EQ(s.marginBottom, 0.5 * 1440);
    EXPECT_TRUE(s.headerCode.contains("거래처 그룹(1) 관리")) << s.headerCode.toStdString();
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
}
