/*
 * Checks with tables of dates whether a schedule entry falls on a given day and which date it
 * takes in a given month. An entry has a kind and a base date kept as text: kind 0 happens once, 1
 * repeats monthly on the same day number, 2 yearly on the same day and month. Other kinds are
 * unknown, and there the two rules differ: the day rule lists the entry on the day asked, the
 * month rule gives no date, and both set the flag.
 */
#include "shell/rules/ScheduleRules.h"

#include <gtest/gtest.h>

using shell::IsScheduleDue;
using shell::ScheduleDateInMonth;
using shell::ShortMonth;

namespace {

// Empty or malformed text gives an invalid QDate. Two invalid dates compare equal, so "" in a
// table stands for "no date".
QDate d(const char* text)
{
    return QDate::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd"));
}

// `sdate` stays text because the rule receives it that way, which allows entries with an empty or
// incomplete date.
struct DayCase
{
    int cyclic;
    const char* sdate;
    const char* day;
    bool due;
    bool unknown;
};

TEST(ScheduleDayRule, ListsEntriesOnlyOnTheirOwnDays)
{
    // The monthly kind compares day numbers only. 2008-01-31 is due on 2008-07-31, but not on
    // 2008-06-30, since 31 is not 30. An empty or incomplete base date is not due for kinds 1 and
    // 2.
    const DayCase cases[] = {
        {0, "2009-06-30", "2009-06-30", true, false},
        {0, "2009-06-29", "2009-06-30", false, false},
        {0, "2009-6-30", "2009-06-30", false, false}, // compared as text
        {1, "2008-05-30", "2009-06-30", true, false},
        {1, "2008-05-15", "2008-06-15", true, false},
        {1, "2008-07-15", "2008-06-15", true, false},  // before its own date
        {1, "2030-01-15", "2009-06-15", true, false},  // base date years later
        {1, "2008-01-31", "2008-06-30", false, false}, // no last-day fallback
        {1, "2008-01-31", "2009-02-28", false, false},
        {1, "2008-01-31", "2008-07-31", true, false},
        {1, "2008-05-30", "2009-06-29", false, false},
        {2, "2008-06-30", "2009-06-30", true, false},
        {2, "2008-06-30", "2009-07-30", false, false}, // same day, other month
        {2, "2008-07-30", "2009-06-30", false, false},
        {2, "2008-02-29", "2009-02-28", false, false},
        {2, "2008-02-29", "2009-03-01", false, false},
        {2, "2008-02-29", "2012-02-29", true, false},
        {2, "2015-12-25", "2009-12-25", true, false},
        {3, "2001-01-01", "2009-06-30", true, true},
        {-1, "", "2009-06-30", true, true},
        {1, "", "2009-06-30", false, false},
        {2, "2008-06", "2009-06-30", false, false},
    };
    for (const DayCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "cyclic " << c.cyclic << " sdate " << c.sdate << " day " << c.day);
        bool unknown = !c.unknown; // must be overwritten either way
        EXPECT_EQ(IsScheduleDue(c.cyclic, QString::fromLatin1(c.sdate), d(c.day), &unknown), c.due);
        EXPECT_EQ(unknown, c.unknown);
    }
}

// Each row holds both expected answers for the same month: `skip` when a month that is too short
// is left out, `lastDay` when its last day is taken instead.
struct MonthCase
{
    int cyclic;
    const char* sdate;
    int year;
    int month;
    const char* skip; // "" = does not fall in that month
    const char* lastDay;
};

TEST(ScheduleMonthRule, ShortMonthsSkipOrFallBackToTheLastDay)
{
    // A base date of 2008-01-30 in February 2008 has no day 30. Skip gives no date, while LastDay
    // gives 2008-02-29, as that is a leap year. Where the day exists, both answers are the same.
    const MonthCase cases[] = {
        {1, "2008-01-31", 2008, 6, "", "2008-06-30"},
        {1, "2008-01-31", 2009, 2, "", "2009-02-28"},
        {1, "2008-01-30", 2008, 2, "", "2008-02-29"},
        {1, "2008-01-31", 2008, 7, "2008-07-31", "2008-07-31"},
        {1, "2008-07-15", 2008, 6, "2008-06-15", "2008-06-15"},
        {2, "2008-02-29", 2009, 2, "", "2009-02-28"},
        {2, "2008-02-29", 2012, 2, "2012-02-29", "2012-02-29"},
        {2, "2008-02-29", 2009, 3, "", ""}, // only in its own month
        {2, "2008-06-30", 2007, 6, "2007-06-30", "2007-06-30"},
        {0, "2008-06-30", 2008, 7, "2008-06-30", "2008-06-30"}, // one-off: its own date, also next to the month
    };
    for (const MonthCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "cyclic " << c.cyclic << " sdate " << c.sdate << " " << c.year << "-"
                                        << c.month);
        const QString sdate = QString::fromLatin1(c.sdate);
        EXPECT_EQ(ScheduleDateInMonth(c.cyclic, sdate, c.year, c.month, ShortMonth::Skip), d(c.skip));
        EXPECT_EQ(ScheduleDateInMonth(c.cyclic, sdate, c.year, c.month, ShortMonth::LastDay), d(c.lastDay));
    }

    bool unknown = false;
    // An unknown kind has no date even with LastDay and a valid base date in the very month asked
    // for.
    EXPECT_FALSE(
        ScheduleDateInMonth(3, QStringLiteral("2008-06-30"), 2008, 6, ShortMonth::LastDay, &unknown).isValid());
    EXPECT_TRUE(unknown);
}

} // namespace
