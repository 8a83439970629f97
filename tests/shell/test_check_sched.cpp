/*
 * Checks the daily schedule reminder by fixing a day, running CheckSched and reading the message
 * boxes it raised. The fixture replaces the rows of schedules with a known list, SetTodayForTests
 * supplies the date, and ScriptedMsgBox records the boxes. Each expected text is one string, so a
 * change in row order or line breaks fails as surely as a missing entry. The day and the
 * application title are globals: the title has to be set before settings are saved under it, and
 * the day is reset after each test.
 */
#include "platform/core/SettingsStore.h"
#include "shell/db/modMDB_Func.h"
#include "shell/rules/Clock.h"
#include "shell/startup/modMain.h"
#include "shell/ui/CheckSched.h"
#include "tests/support/ScriptedMsgBox.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

using testing_support::ScriptedMsgBox;

namespace {

// One row for schedules. The expected texts show how cyclic selects the day: 0 matches the full
// date, 1 the day of the month, 2 month and day, while 3 is listed on every day tried. A row with
// hidden 1 is left out even when its date matches.
struct Entry
{
    int cyclic;
    const char* sdate;
    const char* stime;
    const char* note;
    int hidden;
};

// Inserted in this order, so seq follows the list.
const Entry kEntries[] = {
    {0, "2009-06-30", "09:00", "오늘 회의", 0},   {0, "2009-06-30", "", "시간 없는 일", 0},
    {0, "2009-06-30", "08:00", "종결된 일", 1},   {0, "2009-06-29", "10:00", "어제 일", 0},
    {1, "2008-01-31", "11:00", "월말 정산", 0},   {1, "2008-05-30", "14:00", "월례 점검\r\n2층 회의실", 0},
    {1, "2030-06-30", "", "먼 훗날 기준일", 0},   {2, "2008-02-29", "", "윤일 기념", 0},
    {2, "2008-06-30", "18:00", "창립 기념일", 0}, {2, "2008-06-30", "07:00", "종결된 기념일", 1},
    {3, "2001-01-01", "12:00", "매주 회의", 0},
};

class CheckSchedTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        shell::g_sAppTitle = QString::fromLatin1(shell::kProgramTitle);
        ASSERT_TRUE(env.openDatabase());
        ASSERT_GE(shell::ExecSQL(QStringLiteral("DELETE FROM schedules")), 0);
        for (const Entry& e : kEntries) {
            ASSERT_EQ(shell::ExecSQL(QStringLiteral("INSERT INTO schedules (sdate, stime, note, hidden, cyclic) "
                                                    "VALUES (?, ?, ?, ?, ?)"),
                                     {QString::fromLatin1(e.sdate), QString::fromLatin1(e.stime),
                                      QString::fromUtf8(e.note), e.hidden, e.cyclic}),
                      1);
        }
    }

    // The day is kept outside the fixture, so without this a test's date would carry over into the
    // next one.
    void TearDown() override { shell::SetTodayForTests(QDate()); }

    void runOn(const QDate& day)
    {
        shell::SetTodayForTests(day);
        shell::CheckSched();
    }

    testing_support::TestEnv env;
    ScriptedMsgBox boxes;
};

// A listed entry is its time, its note and a blank line. The row with cyclic 3 appears in every
// expected list, so its block is shared.
const QString kWeekly = QStringLiteral("12:00\r\n매주 회의\r\n\r\n");

TEST_F(CheckSchedTest, ListsTheDueEntriesInQueryOrder)
{
    struct Case
    {
        QDate today;
        QString text;
    };
    // The order fits cyclic first, then sdate, then stime: on 2009-06-30 the untimed entry
    // precedes 09:00, and the 2008-05-30 entry precedes the one dated 2030-06-30. An untimed entry
    // still gets its empty time line. A base date in the future does not keep a monthly entry from
    // being due.
    const Case cases[] = {
        {QDate(2009, 6, 30), QStringLiteral("\r\n시간 없는 일\r\n\r\n"
                                            "09:00\r\n오늘 회의\r\n\r\n"
                                            "14:00\r\n월례 점검\r\n2층 회의실\r\n\r\n"
                                            "\r\n먼 훗날 기준일\r\n\r\n"
                                            "18:00\r\n창립 기념일\r\n\r\n") +
                                 kWeekly},
        // the 31st and 29 February have no stand-in day
        {QDate(2009, 2, 28), kWeekly},
        {QDate(2008, 6, 30), QStringLiteral("14:00\r\n월례 점검\r\n2층 회의실\r\n\r\n"
                                            "\r\n먼 훗날 기준일\r\n\r\n"
                                            "18:00\r\n창립 기념일\r\n\r\n") +
                                 kWeekly},
        {QDate(2012, 2, 29), QStringLiteral("\r\n윤일 기념\r\n\r\n") + kWeekly},
        {QDate(2008, 7, 31), QStringLiteral("11:00\r\n월말 정산\r\n\r\n") + kWeekly},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.today.toString(Qt::ISODate).toStdString());
        boxes.clear();
        runOn(c.today);
        ASSERT_EQ(boxes.shown().size(), 2);

        // the unknown repeat code is flagged while the rows are read, then listed
        const shell::MsgBoxRequest& fixme = boxes.shown().at(0);
        EXPECT_EQ(fixme.text, QStringLiteral("fixme"));
        EXPECT_EQ(fixme.title, QStringLiteral("Parlen"));
        EXPECT_EQ(fixme.icon, shell::MsgIcon::None);

        const shell::MsgBoxRequest& list = boxes.shown().at(1);
        EXPECT_EQ(list.title, QStringLiteral("금일 스케줄"));
        EXPECT_EQ(list.icon, shell::MsgIcon::Information);
        EXPECT_EQ(list.buttons, shell::MsgButtons::Ok);
        EXPECT_EQ(list.text, c.text);
    }
}

TEST_F(CheckSchedTest, NoDueEntryShowsNoBox)
{
    // The row with cyclic 3 would otherwise be due on this day too and raise both boxes.
    ASSERT_EQ(shell::ExecSQL(QStringLiteral("DELETE FROM schedules WHERE cyclic = 3")), 1);
    runOn(QDate(2009, 2, 28));
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(QLatin1Char('|')).toStdString();

    ASSERT_GE(shell::ExecSQL(QStringLiteral("DELETE FROM schedules")), 0);
    runOn(QDate(2009, 6, 30));
    EXPECT_TRUE(boxes.shown().isEmpty());
}

// The first run has due entries but must stay silent. Dropping the table then separates a reminder
// that never queries from one that queries and hides the result.
TEST_F(CheckSchedTest, SwitchedOffReminderDoesNotQuery)
{
    ASSERT_TRUE(platform::SaveSetting(shell::g_sAppTitle, QStringLiteral("Config"), QStringLiteral("스케줄알림"),
                                      QStringLiteral("0")));
    runOn(QDate(2009, 6, 30));
    EXPECT_TRUE(boxes.shown().isEmpty());

    // a query would now fail with a message
    ASSERT_GE(shell::ExecSQL(QStringLiteral("DROP TABLE schedules")), 0);
    runOn(QDate(2009, 6, 30));
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(CheckSchedTest, SwitchedOnExplicitly)
{
    ASSERT_TRUE(platform::SaveSetting(shell::g_sAppTitle, QStringLiteral("Config"), QStringLiteral("스케줄알림"),
                                      QStringLiteral("1")));
    runOn(QDate(2009, 2, 28));
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.last().text, kWeekly);
}

// A single box means the run ends at the failed query, with neither the flag for the repeat code
// nor an empty list after it.
TEST_F(CheckSchedTest, FailedQueryShowsOnlyTheDatabaseMessage)
{
    ASSERT_GE(shell::ExecSQL(QStringLiteral("DROP TABLE schedules")), 0);
    runOn(QDate(2009, 6, 30));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_NE(boxes.last().title, QStringLiteral("금일 스케줄"));
    EXPECT_NE(boxes.last().text, QStringLiteral("fixme"));
}

} // namespace
