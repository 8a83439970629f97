/*
 * Drives the day editor dialog with simulated clicks and keys against a real temporary database,
 * then compares its widgets with the stored rows. Each test puts its rows in first, opens the
 * dialog on a day, acts, and reads back both the grid and the table. Message boxes are scripted:
 * an answer is queued before the action that asks, and the boxes shown are checked after it. Grid
 * rows and columns count from 1; column 1 is the closed mark, 2 the time, 3 the repeat, 4 the note
 * and 5 the row's seq.
 */
#include "controls/DateBox.h"
#include "grid/fpSpread.h"
#include "schedules/FrmSchedule_sub.h"
#include "schedules/ScheduleStore.h"
#include "tests/schedules/ScheduleFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

using schedule_tests::ClickCell;
using schedules::FrmSchedule_sub;

namespace {

class DayEditorTest : public schedule_tests::ScheduleFixture
{
protected:
    // The caller owns the dialog, which is shown without blocking so the test can go on working
    // it. The wait for activation matters because focus checks and key presses depend on an active
    // window. With newEntry false the first listed row is loaded; with true an empty entry is
    // started.
    std::unique_ptr<FrmSchedule_sub> open(const QDate& day, bool newEntry)
    {
        auto dlg = std::make_unique<FrmSchedule_sub>();
        dlg->SetDate(day, newEntry);
        dlg->show();
        dlg->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
        return dlg;
    }

    // Gives one grid column from top to bottom, so one comparison checks the number of rows, their
    // order and their text. An empty grid gives an empty list.
    static QStringList column(const FrmSchedule_sub& dlg, int col)
    {
        QStringList texts;
        for (int r = 1; r <= dlg.spList->MaxRows(); ++r)
            texts << dlg.spList->Text(col, r);
        return texts;
    }

    // A key pressed wherever the focus is.
    static void press(FrmSchedule_sub& dlg, Qt::Key key, Qt::KeyboardModifiers mod = {})
    {
        // a floating notice took the activation away for a moment
        dlg.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dlg));
        // The key goes to the focused child, as it would for a user, and to the dialog itself when
        // no child has the focus.
        QWidget* target = dlg.focusWidget() ? dlg.focusWidget() : &dlg;
        QTest::keyClick(target, key, mod);
    }

    // Adds to what the note already holds, as nothing is cleared first. The note box must already
    // be enabled: a disabled widget takes neither focus nor keys.
    static void type(FrmSchedule_sub& dlg, const QString& text)
    {
        dlg.txtMemo->setFocus();
        schedule_tests::TypeText(dlg.txtMemo, text);
    }
};

TEST_F(DayEditorTest, AddsEntriesAndStartsTheNextOne)
{
    auto dlg = open(QDate(2008, 7, 18), true);
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("스케줄 추가 및 수정 ( 2008-07-18 금 )"));
    EXPECT_EQ(dlg->spList->MaxRows(), 0);
    EXPECT_TRUE(boxes.shown().isEmpty()); // no notice before the dialog shows
    EXPECT_TRUE(dlg->txtMemo->isEnabled());
    EXPECT_TRUE(dlg->txtMemo->hasFocus());
    EXPECT_FALSE(dlg->chkDate->isChecked());
    // Hour and minute come from the fixture's fixed clock, 15:04:05.
    EXPECT_EQ(dlg->TxtTime[0]->text(), QStringLiteral("15"));
    EXPECT_EQ(dlg->TxtTime[1]->text(), QStringLiteral("04"));
    EXPECT_TRUE(dlg->optCycle[0]->isChecked());
    EXPECT_FALSE(dlg->btnNew->isEnabled());
    testing_support::ExpectAllControlsInside(dlg.get());

    QTest::mouseClick(dlg->chkDate, Qt::LeftButton);
    EXPECT_TRUE(dlg->TxtTime[0]->isEnabled());
    // One digit on purpose: with the minute left at 04, the save must pad the hour and store
    // "09:04".
    dlg->TxtTime[0]->setText(QStringLiteral("9"));
    dlg->optCycle[1]->setChecked(true);
    type(*dlg, QStringLiteral("O'Brien 방문"));
    QTest::keyClick(dlg->txtMemo, Qt::Key_Return);
    schedule_tests::TypeText(dlg->txtMemo, QStringLiteral("2층"));
    QTest::keyClick(dlg->txtMemo, Qt::Key_F2);

    ASSERT_EQ(dlg->spList->MaxRows(), 1);
    const qint64 seq = dlg->spList->Text(5, 1).toLongLong();
    ASSERT_GT(seq, 0);
    EXPECT_EQ(stored(seq, "stime"), QStringLiteral("09:04"));
    // The Return typed in the note is stored as CR LF, while the text box itself gives back a bare
    // LF, as the check after reopening shows.
    EXPECT_EQ(stored(seq, "note"), QStringLiteral("O'Brien 방문\r\n2층"));
    EXPECT_EQ(stored(seq, "sdate"), QStringLiteral("2008-07-18"));
    EXPECT_EQ(stored(seq, "cyclic"), QStringLiteral("1"));
    EXPECT_EQ(stored(seq, "hidden"), QStringLiteral("0"));
    EXPECT_EQ(column(*dlg, 3), QStringList{QStringLiteral("매월")});
    EXPECT_TRUE(schedules::g_bSchedChanged);
    // the next new entry keeps time and repeat
    EXPECT_EQ(dlg->CurrentSeq(), 0);
    EXPECT_TRUE(dlg->txtMemo->toPlainText().isEmpty());
    EXPECT_FALSE(dlg->btnNew->isEnabled());
    EXPECT_TRUE(dlg->chkDate->isChecked());
    EXPECT_TRUE(dlg->optCycle[1]->isChecked());

    type(*dlg, QStringLiteral("둘째"));
    QTest::mouseClick(dlg->btnSave, Qt::LeftButton);
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(column(*dlg, 4), (QStringList{QStringLiteral("O'Brien 방문\r\n2층"), QStringLiteral("둘째")}));

    // reopened, the day lists both in the table's order
    auto again = open(QDate(2008, 7, 18), false);
    EXPECT_EQ(column(*again, 4), (QStringList{QStringLiteral("O'Brien 방문\r\n2층"), QStringLiteral("둘째")}));
    EXPECT_EQ(again->txtMemo->toPlainText(), QStringLiteral("O'Brien 방문\n2층"));
}

TEST_F(DayEditorTest, ChangesTheListedEntryAndRefusesBadInput)
{
    // An empty stime means an entry without a time; it is listed before the timed one and leaves
    // chkDate unticked.
    const qint64 first = add("2008-07-18", "", "시간 없음");
    const qint64 second = add("2008-07-18", "09:30", "회의");
    auto dlg = open(QDate(2008, 7, 18), false);
    EXPECT_EQ(column(*dlg, 2), (QStringList{QString(), QStringLiteral("09:30")}));
    EXPECT_EQ(dlg->CurrentSeq(), first);
    EXPECT_FALSE(dlg->txtMemo->isEnabled());
    EXPECT_FALSE(dlg->chkDate->isChecked());

    ClickCell(dlg->spList, 2, 2);
    EXPECT_EQ(dlg->CurrentSeq(), second);
    EXPECT_TRUE(dlg->chkDate->isChecked());
    EXPECT_EQ(dlg->TxtTime[0]->text(), QStringLiteral("09"));
    EXPECT_EQ(dlg->TxtTime[1]->text(), QStringLiteral("30"));
    EXPECT_EQ(dlg->txtMemo->toPlainText(), QStringLiteral("회의"));

    // hour 23 steps up to 00, minute 00 down to 59, 07 down to 06
    dlg->TxtTime[0]->setText(QStringLiteral("23"));
    // Both boxes wrap round inside their own range, hours 0 to 23 and minutes 0 to 59.
    QTest::mouseClick(dlg->UpDown1[0]->upButton(), Qt::LeftButton);
    EXPECT_EQ(dlg->TxtTime[0]->text(), QStringLiteral("00"));
    dlg->TxtTime[1]->setText(QStringLiteral("00"));
    QTest::mouseClick(dlg->UpDown1[1]->downButton(), Qt::LeftButton);
    EXPECT_EQ(dlg->TxtTime[1]->text(), QStringLiteral("59"));
    dlg->TxtTime[0]->setText(QStringLiteral("07"));
    QTest::mouseClick(dlg->UpDown1[0]->downButton(), Qt::LeftButton);
    EXPECT_EQ(dlg->TxtTime[0]->text(), QStringLiteral("06"));
    // letters are not taken; leaving a box writes two digits
    dlg->TxtTime[0]->setFocus();
    dlg->TxtTime[0]->clear();
    QTest::keyClicks(dlg->TxtTime[0], QStringLiteral("a7"));
    EXPECT_EQ(dlg->TxtTime[0]->text(), QStringLiteral("7"));
    // Moving the focus away is what pads "7" to "07"; until then the box keeps the text as typed.
    dlg->TxtTime[1]->setFocus();
    EXPECT_EQ(dlg->TxtTime[0]->text(), QStringLiteral("07"));

    press(*dlg, Qt::Key_F2);
    // The time is built from both boxes, hour 07 and the minute 59 left by the spinner, and goes
    // into the selected row.
    EXPECT_EQ(stored(second, "stime"), QStringLiteral("07:59"));
    EXPECT_EQ(dlg->spList->Text(2, 2), QStringLiteral("07:59"));
    EXPECT_EQ(dlg->focusWidget(), dlg->btnNew);

    // a time outside the day is refused, nothing is written
    dlg->TxtTime[0]->setText(QStringLiteral("24"));
    boxes.clear();
    press(*dlg, Qt::Key_F2);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.last().text, QStringLiteral("시간을 00:00부터 23:59 사이로 입력하십시오."));
    EXPECT_EQ(stored(second, "stime"), QStringLiteral("07:59"));

    // a blank note is refused
    dlg->TxtTime[0]->setText(QStringLiteral("08"));
    QTest::mouseClick(dlg->btnNew, Qt::LeftButton);
    schedule_tests::TypeText(dlg->txtMemo, QStringLiteral("  "));
    boxes.clear();
    press(*dlg, Qt::Key_F2);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("내용이 입력되지 않았습니다.")});
    EXPECT_EQ(rows(), 2);
}

TEST_F(DayEditorTest, NewKeepsTimeAndRepeatAndF4WorksWithTheButtonDisabled)
{
    // Repeat code 1 is monthly: an entry based on 18 May is listed on 18 July too.
    add("2008-05-18", "10:15", "월례", 1);
    auto dlg = open(QDate(2008, 7, 18), false);
    EXPECT_TRUE(dlg->optCycle[1]->isChecked());
    QTest::mouseClick(dlg->btnNew, Qt::LeftButton);
    EXPECT_EQ(dlg->CurrentSeq(), 0);
    EXPECT_TRUE(dlg->chkDate->isChecked());
    EXPECT_EQ(dlg->TxtTime[0]->text() + dlg->TxtTime[1]->text(), QStringLiteral("1015"));
    EXPECT_TRUE(dlg->optCycle[1]->isChecked());
    EXPECT_TRUE(dlg->txtMemo->isEnabled());
    EXPECT_TRUE(dlg->txtMemo->toPlainText().isEmpty());
    EXPECT_FALSE(dlg->btnRecDel->isEnabled());

    // The new entry has seq 0, which matches no row. F4 still asks although btnRecDel is disabled,
    // and after Yes the failure notice follows and the stored row stays.
    boxes.answer({shell::vbYes});
    QTest::keyClick(dlg->txtMemo, Qt::Key_F4);
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("선택된 자료를 정말로 삭제 하시겠습니까?"));
    EXPECT_EQ(boxes.shown()[0].defaultButton, shell::vbNo);
    EXPECT_EQ(
        boxes.shown()[1].text,
        QStringLiteral("자료를 삭제 할 수 없습니다.\r\n\r\n이미 삭제되었거나, 삭제할 수 없는 경우가 발생했습니다."));
    EXPECT_EQ(rows(), 1);

    // F2 with the Save button disabled still saves
    dlg->btnSave->setEnabled(false);
    schedule_tests::TypeText(dlg->txtMemo, QStringLiteral("추가"));
    QTest::keyClick(dlg->txtMemo, Qt::Key_F2);
    EXPECT_EQ(rows(), 2);
}

TEST_F(DayEditorTest, DeletesTheSelectedEntry)
{
    const qint64 a = add("2008-07-18", "08:00", "첫째");
    const qint64 b = add("2008-07-18", "09:00", "둘째");
    auto dlg = open(QDate(2008, 7, 18), false);

    boxes.answer({shell::vbNo});
    press(*dlg, Qt::Key_F4);
    EXPECT_EQ(rows(), 2);

    boxes.answer({shell::vbYes});
    QTest::mouseClick(dlg->btnRecDel, Qt::LeftButton);
    // stored() gives an empty string when the row is gone, so this proves the deletion in the
    // table and not just in the grid.
    EXPECT_EQ(stored(a, "seq"), QString());
    EXPECT_EQ(column(*dlg, 4), QStringList{QStringLiteral("둘째")});
    // The entry that is left becomes the current one and is loaded; once the last one is deleted,
    // the note is emptied as well.
    EXPECT_EQ(dlg->CurrentSeq(), b);
    EXPECT_EQ(dlg->txtMemo->toPlainText(), QStringLiteral("둘째"));
    EXPECT_TRUE(schedules::g_bSchedChanged);

    boxes.answer({shell::vbYes});
    press(*dlg, Qt::Key_F4);
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(dlg->spList->MaxRows(), 0);
    EXPECT_TRUE(dlg->txtMemo->toPlainText().isEmpty());
}

TEST_F(DayEditorTest, ClosesAndReopensAndShowsWhatIsStoredAfterAFailure)
{
    const qint64 seq = add("2008-07-18", "", "마감");
    auto dlg = open(QDate(2008, 7, 18), false);
    ASSERT_EQ(dlg->spList->MaxRows(), 1);
    // The flag is a global that an earlier test in the same run may have left true, and SetUp does
    // not clear it.
    EXPECT_FALSE(schedules::g_bSchedChanged);

    // A click in column 1 writes the closed mark to the table at once, without a save; a second
    // click takes it back.
    ClickCell(dlg->spList, 1, 1);
    EXPECT_EQ(stored(seq, "hidden"), QStringLiteral("1"));
    EXPECT_TRUE(schedules::g_bSchedChanged);
    ClickCell(dlg->spList, 1, 1);
    EXPECT_EQ(stored(seq, "hidden"), QStringLiteral("0"));
    EXPECT_EQ(dlg->spList->Text(1, 1), QStringLiteral("0"));

    // the row went away meanwhile: the mark is refused and the box unticks again
    shell::ExecSQL(QStringLiteral("DELETE FROM schedules"));
    boxes.clear();
    ClickCell(dlg->spList, 1, 1);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("종결처리도중 오류가 발생하였습니다.")});
    EXPECT_EQ(dlg->spList->Text(1, 1), QStringLiteral("0"));
}

TEST_F(DayEditorTest, ListsByTheDayRuleAndMovesWithThePicker)
{
    // The day list matches the exact day of the month. The month view instead draws a monthly 31st
    // on 30 June, so the two differ here.
    add("2008-01-31", "", "월말", 1);
    add("2008-02-29", "", "윤일", 2);
    add("2008-06-30", "", "closed", 0, 1);
    auto dlg = open(QDate(2008, 6, 30), false);
    // the monthly 31st is not listed on 30 June; the closed entry is
    EXPECT_EQ(column(*dlg, 4), QStringList{QStringLiteral("closed")});
    EXPECT_EQ(dlg->spList->Text(1, 1), QStringLiteral("1"));

    // 28 February 2009 matches nothing: the yearly entry of 29 February is listed only in leap
    // years such as 2012, used below.
    dlg->DTPicker1->setDate(QDate(2009, 2, 28));
    EXPECT_EQ(dlg->spList->MaxRows(), 0);
    EXPECT_EQ(dlg->CurrentSeq(), 0);
    // The title keeps the day the dialog was opened on, even after the picker has moved.
    EXPECT_TRUE(dlg->windowTitle().contains(QStringLiteral("2008-06-30")));

    dlg->DTPicker1->setDate(QDate(2012, 2, 29));
    EXPECT_EQ(column(*dlg, 4), QStringList{QStringLiteral("윤일")});

    // a day without any row at all: the notice, and the fields keep their text
    shell::ExecSQL(QStringLiteral("DELETE FROM schedules"));
    dlg->DTPicker1->setDate(QDate(2012, 3, 1));
    EXPECT_EQ(dlg->spList->MaxRows(), 0);
    EXPECT_EQ(dlg->txtMemo->toPlainText(), QStringLiteral("윤일"));
}

TEST_F(DayEditorTest, ARowOfAnotherRepeatCodeIsListedAndLoaded)
{
    // 1 January 2001 was a Monday and 18 July 2008 is a Friday, so a row with code 3 is listed
    // whatever its weekday.
    add("2001-01-01", "12:00", "매주 회의", 3);
    auto dlg = open(QDate(2008, 7, 18), false);
    // Chosen before the row is loaded, to show that loading code 3 leaves the repeat buttons as
    // they were.
    dlg->optCycle[2]->setChecked(true);
    ClickCell(dlg->spList, 2, 1);
    EXPECT_EQ(dlg->spList->Text(3, 1), QStringLiteral("매주"));
    EXPECT_EQ(dlg->txtMemo->toPlainText(), QStringLiteral("매주 회의"));
    EXPECT_TRUE(dlg->optCycle[2]->isChecked());
}

TEST_F(DayEditorTest, SavingAfterMovingThePickerInsertsOnTheNewDay)
{
    const qint64 kept = add("2008-07-18", "", "그대로");
    auto dlg = open(QDate(2008, 7, 18), false);
    // The one-off entry of the 18th is not listed on the 20th. The save below must take the
    // picker's day and insert a row, leaving that entry untouched.
    dlg->DTPicker1->setDate(QDate(2008, 7, 20));
    QTest::mouseClick(dlg->btnNew, Qt::LeftButton);
    schedule_tests::TypeText(dlg->txtMemo, QStringLiteral("새 날"));
    press(*dlg, Qt::Key_F2);
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(
        shell::GetSQLValue(QStringLiteral("SELECT sdate FROM schedules WHERE note = ?"), {QStringLiteral("새 날")})
            .toString(),
        QStringLiteral("2008-07-20"));
    EXPECT_EQ(stored(kept, "note"), QStringLiteral("그대로"));
    schedule_tests::Screenshot(dlg.get(), QStringLiteral("day_editor"));
}

} // namespace

// Tab and Shift+Tab go round the dialog's controls: the day list is one stop
// and never walks its rows, so a note typed for a new entry stays as it is.
TEST_F(DayEditorTest, TabPassesTheListWithoutLoadingItsRows)
{
    add("2008-07-18", "09:00", "첫째");
    add("2008-07-18", "10:00", "둘째");
    add("2008-07-18", "11:00", "셋째");
    auto dlg = open(QDate(2008, 7, 18), true);
    ASSERT_EQ(dlg->spList->MaxRows(), 3);
    type(*dlg, QStringLiteral("직원 회식"));
    // The backward round starts at the note, where the forward round ended.
    for (const Qt::KeyboardModifiers mod : {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::ShiftModifier)}) {
        QList<QWidget*> visited;
        // The limit ends a round that never gets back to the note; the check on the last stop then
        // fails instead of the test hanging.
        for (int i = 0; i < 30; ++i) {
            press(*dlg, Qt::Key_Tab, mod);
            QWidget* now = QApplication::focusWidget();
            ASSERT_TRUE(now);
            // Focus on a widget inside the grid counts as the grid, so a stop there is recognised
            // either way.
            visited << (dlg->spList->isAncestorOf(now) ? dlg->spList : now);
            // Fails if a row's note was loaded over the typed text, and also if Tab was typed into
            // the note instead of moving the focus.
            ASSERT_EQ(dlg->txtMemo->toPlainText(), QStringLiteral("직원 회식")) << "after Tab " << i + 1;
            ASSERT_EQ(dlg->CurrentSeq(), 0) << "after Tab " << i + 1;
            if (now == dlg->txtMemo)
                break;
        }
        // The round came back to the note, passing the list once.
        EXPECT_EQ(visited.last(), dlg->txtMemo);
        EXPECT_EQ(visited.count(dlg->spList), 1);
        EXPECT_EQ(dlg->spList->ActiveRow(), 1);
    }
}
