// Short date input against a fixed "today", and weekday names.
#include "shell/rules/Clock.h"
#include "shell/rules/DateInput.h"
#include "shell/startup/modMain.h"
#include "shell/ui/RulePrompts.h"
#include "tests/support/ScriptedMsgBox.h"

#include <gtest/gtest.h>

using namespace shell;

namespace {

// Builds the complete expected message, including the padding spaces after the first sentence,
// because the test compares the text exactly.
QString helpText(const QString& typed)
{
    return QStringLiteral("[") + typed +
           QStringLiteral("]는 날짜형식이 아닙니다.             \r\n"
                          "\r\n"
                          " 가능한 형식은 아래와 같습니다.\r\n"
                          "\r\n"
                          "   * 2004-01-01\r\n"
                          "   * 20040101\r\n"
                          "   * 040101\r\n"
                          "   * 0101\r\n"
                          "   * 101 (※10월1일은 1001)\r\n"
                          "   * 1 (당월의 일자지정시)");
}

// MyFormatDate depends on two globals, the application title for its box and the current day.
// SetUp fixes the title, each case sets the day, and TearDown gives the clock back with a null
// date.
class MyFormatDateTest : public testing::Test
{
protected:
    void SetUp() override { g_sAppTitle = QStringLiteral("Parlen"); }
    void TearDown() override { SetTodayForTests(QDate()); }
    testing_support::ScriptedMsgBox boxes;
};

struct DateCase
{
    QDate today;
    const char* typed;
    const char* expected; // nullptr: not a date
};

TEST_F(MyFormatDateTest, ReadsShortFormsAgainstToday)
{
    // On 5 March, 25 goes back to February but 24 stays in March; on the 6th even 27 stays. On 2
    // January, 30 goes back across the year to 2003-12-30. 0229 is accepted because 2004 is a leap
    // year, and a two-digit year is read as 20xx, so 99 becomes 2099.
    const DateCase cases[] = {
        // d or dd: this month; 25 or more in the first 5 days of a month: the previous month.
        {QDate(2004, 3, 3), "27", "2004-02-27"},
        {QDate(2004, 3, 6), "27", "2004-03-27"},
        {QDate(2004, 3, 5), "25", "2004-02-25"},
        {QDate(2004, 3, 5), "24", "2004-03-24"},
        {QDate(2004, 1, 2), "30", "2003-12-30"},
        {QDate(2004, 3, 10), "7", "2004-03-07"},
        {QDate(2004, 3, 10), "07", "2004-03-07"},
        // mdd or mmdd: this year.
        {QDate(2004, 6, 10), "131", "2004-01-31"},
        {QDate(2004, 6, 10), "1001", "2004-10-01"},
        {QDate(2004, 6, 10), "0229", "2004-02-29"},
        // yymmdd and yyyymmdd.
        {QDate(2010, 6, 10), "040101", "2004-01-01"},
        {QDate(2010, 6, 10), "991231", "2099-12-31"},
        {QDate(2010, 6, 10), "20040101", "2004-01-01"},
        // Full dates.
        {QDate(2010, 6, 10), "2004-01-01", "2004-01-01"},
        {QDate(2010, 6, 10), "2004/1/1", "2004-01-01"},
        {QDate(2010, 6, 10), "2004.12.5", "2004-12-05"},
        {QDate(2010, 6, 10), "2004-1-1", "2004-01-01"},
    };
    for (const DateCase& c : cases) {
        SCOPED_TRACE(
            QStringLiteral("%1 on %2").arg(QLatin1String(c.typed), c.today.toString(Qt::ISODate)).toStdString());
        SetTodayForTests(c.today);
        QString text = QString::fromLatin1(c.typed);
        // The text is rewritten in place in the form yyyy-MM-dd; the return value tells only
        // whether it was a date.
        EXPECT_TRUE(MyFormatDate(text));
        EXPECT_EQ(text, QString::fromLatin1(c.expected));
    }
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(MyFormatDateTest, ImpossibleDatesShowTheFormatHelpAndKeepTheText)
{
    // An impossible day is refused and not moved to the nearest real one: 30 typed on 3 March
    // means 30 February and fails, though 29 February 2004 exists. Five digits fit none of the
    // forms, two different separators are refused, and an empty input gets the same help with
    // empty brackets.
    const DateCase cases[] = {
        {QDate(2004, 3, 3), "30", nullptr},  // 30 February by the previous-month rule
        {QDate(2004, 4, 10), "31", nullptr}, // 31 April
        {QDate(2004, 4, 10), "0", nullptr},          {QDate(2003, 6, 10), "0229", nullptr},
        {QDate(2004, 6, 10), "1332", nullptr},       {QDate(2004, 6, 10), "20040230", nullptr},
        {QDate(2004, 6, 10), "041301", nullptr},     {QDate(2004, 6, 10), "2004-02-30", nullptr},
        {QDate(2004, 6, 10), "2004-13-01", nullptr}, {QDate(2004, 6, 10), "2004-01/01", nullptr},
        {QDate(2004, 6, 10), "12345", nullptr},      {QDate(2004, 6, 10), "ab", nullptr},
        {QDate(2004, 6, 10), "", nullptr},
    };
    for (const DateCase& c : cases) {
        SCOPED_TRACE(c.typed);
        SetTodayForTests(c.today);
        boxes.clear();
        const QString typed = QString::fromLatin1(c.typed);
        // MyFormatDate works on this copy, so the original stays available to show that a refused
        // text is left as typed.
        QString text = typed;
        EXPECT_FALSE(MyFormatDate(text));
        EXPECT_EQ(text, typed);
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.last().text, helpText(typed));
        EXPECT_EQ(boxes.last().title, QStringLiteral("Parlen"));
        EXPECT_EQ(boxes.last().icon, MsgIcon::Information);
        EXPECT_EQ(boxes.last().buttons, MsgButtons::Ok);
    }
}

// Fixing only the date sets the time to midnight. A later SetNowForTests replaces that date, and
// Today() follows it, so both functions share one setting.
TEST(Clock, TestsCanFixToday)
{
    SetTodayForTests(QDate(2004, 2, 29));
    EXPECT_EQ(Today(), QDate(2004, 2, 29));
    EXPECT_EQ(Now(), QDateTime(QDate(2004, 2, 29), QTime(0, 0)));
    SetNowForTests(QDateTime(QDate(2004, 3, 1), QTime(13, 45)));
    EXPECT_EQ(Today(), QDate(2004, 3, 1));
    SetTodayForTests(QDate());
    // The clock is read twice, so a few seconds of difference are allowed.
    EXPECT_LE(qAbs(Now().secsTo(QDateTime::currentDateTime())), 5);
}

// The dates include a Sunday and a Saturday, the two ends of the week, where a wrong first day or
// an index off by one would show.
TEST(GetWeekdayName, KoreanNamesWhateverTheDefaultLocale)
{
    const struct
    {
        QDate day;
        const char* shortName;
        const char* longName;
    } cases[] = {
        {QDate(2004, 1, 7), "수", "수요일"},
        {QDate(2004, 1, 4), "일", "일요일"},
        {QDate(2004, 1, 10), "토", "토요일"},
        {QDate(2004, 1, 5), "월", "월요일"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.day.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(GetWeekdayName(c.day, true), QString::fromUtf8(c.shortName));
        EXPECT_EQ(GetWeekdayName(c.day, false), QString::fromUtf8(c.longName));
    }
}

} // namespace
