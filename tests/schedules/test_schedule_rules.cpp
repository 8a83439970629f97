/*
 * Tests the calendar rules of the schedule, mostly as tables whose rows hold an input and the
 * expected answer. A MonthGrid is built from a year and month, MonthCellOf places an entry in it
 * and returns a cell index, and the grid turns that index back into a date. The day list asks
 * IsScheduleDue instead, which knows nothing of the grid, so both rules are checked side by side
 * for the same entry. The remaining tests cover pure text conversions: repeat names, cell lines,
 * time boxes and notes. The tests share no changing state.
 */
#include "schedules/ScheduleRules.h"
#include "shell/rules/ScheduleRules.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace schedules;

namespace {

// Where an entry shows in the month view of year/month (an invalid date when
// nowhere) and whether the day list of `day` lists it.
struct RuleCase
{
    const char* what;
    // Repeat code as in CycleName: 0 one-off, 1 monthly, 2 yearly. The table also tries 7, which
    // has no name.
    int cyclic;
    const char* sdate;
    int year, month;
    QDate shownOn;
    QDate day;
    bool listed;
};

// The two rules differ on short months. The month view moves a missing day back to the last day of
// the month, so an entry of 31 January repeated monthly shows on 30 June, while the day list wants
// the exact day and leaves 30 June out. A repeating entry is not held back by its own date: one
// dated 15 July 2008 already shows in June 2008. An unknown code gets no cell, yet is listed, even
// on a day other than its own.
const RuleCase kRuleCases[] = {
    {"monthly 31st in June: last day shown, not listed", 1, "2008-01-31", 2008, 6, QDate(2008, 6, 30),
     QDate(2008, 6, 30), false},
    {"monthly 31st in July", 1, "2008-01-31", 2008, 7, QDate(2008, 7, 31), QDate(2008, 7, 31), true},
    {"monthly 31st in February of a leap year", 1, "2008-01-31", 2008, 2, QDate(2008, 2, 29), QDate(2008, 2, 29),
     false},
    {"monthly 31st in February of a common year", 1, "2008-01-31", 2009, 2, QDate(2009, 2, 28), QDate(2009, 2, 28),
     false},
    {"monthly 30th in February", 1, "2008-05-30", 2009, 2, QDate(2009, 2, 28), QDate(2009, 3, 30), true},
    {"yearly 29 February in 2009", 2, "2008-02-29", 2009, 2, QDate(2009, 2, 28), QDate(2009, 2, 28), false},
    {"yearly 29 February in 2012", 2, "2008-02-29", 2012, 2, QDate(2012, 2, 29), QDate(2012, 2, 29), true},
    {"yearly entry in another month", 2, "2008-02-29", 2012, 3, QDate(), QDate(2012, 3, 29), false},
    {"monthly before its own date", 1, "2008-07-15", 2008, 6, QDate(2008, 6, 15), QDate(2008, 6, 15), true},
    {"yearly before its own date", 2, "2030-12-24", 2008, 12, QDate(2008, 12, 24), QDate(2008, 12, 24), true},
    {"one-off on a grey day before the month", 0, "2008-06-30", 2008, 7, QDate(2008, 6, 30), QDate(2008, 6, 30), true},
    {"one-off on a grey day after the month", 0, "2008-08-02", 2008, 7, QDate(2008, 8, 2), QDate(2008, 8, 3), false},
    {"monthly 30th never on the grey 30 June", 1, "2008-05-30", 2008, 7, QDate(2008, 7, 30), QDate(2008, 7, 30), true},
    {"one-off outside the six weeks", 0, "2008-09-20", 2008, 7, QDate(), QDate(2008, 9, 20), true},
    {"unknown repeat code", 7, "2008-07-01", 2008, 7, QDate(), QDate(2008, 7, 2), true},
};

} // namespace

TEST(ScheduleRules, MonthRuleAndDayRule)
{
    for (const RuleCase& c : kRuleCases) {
        SCOPED_TRACE(c.what);
        const MonthGrid grid(c.year, c.month);
        const int index = MonthCellOf(grid, c.cyclic, QString::fromLatin1(c.sdate));
        if (c.shownOn.isValid()) {
            // Stops the test before a negative index reaches dateOf.
            ASSERT_GE(index, 0);
            EXPECT_EQ(grid.dateOf(index), c.shownOn);
            // a repeating entry stays inside its month
            if (c.cyclic != 0) {
                EXPECT_FALSE(grid.isNeighbour(index));
            }
        } else {
            EXPECT_EQ(index, -1);
        }
        // Depends on the day alone, so an entry outside the displayed weeks can still be listed:
        // 20 September has no cell in July 2008 but is due on that day.
        EXPECT_EQ(shell::IsScheduleDue(c.cyclic, QString::fromLatin1(c.sdate), c.day), c.listed);
    }
}

TEST(ScheduleRules, CycleNamesAndCodes)
{
    // The position in the array is the repeat code, so the loop checks both directions with one
    // list.
    const char* names[] = {"없음", "매월", "매년", "매주"};
    for (int code = 0; code < 4; ++code) {
        EXPECT_EQ(CycleName(code), QString::fromUtf8(names[code]));
        EXPECT_EQ(CycleCode(QString::fromUtf8(names[code])), code);
    }
    EXPECT_EQ(CycleName(4), QString());
    EXPECT_EQ(CycleName(-1), QString());
    // A name outside the list falls back to 0, the code for no repeat, and so does an empty one.
    EXPECT_EQ(CycleCode(QStringLiteral("매일")), 0);
    EXPECT_EQ(CycleCode(QString()), 0);
}

TEST(MonthGrid, WeeksAndNeighbourDays)
{
    struct Case
    {
        int year, month;
        // first is the weekday of the 1st, counted from 1 for Sunday; rest is the number of cells
        // left after the month. They add up to 42 cells: for August 2008, 5 cells before the 1st,
        // 31 days and 6 left over.
        int first, days, rest;
        // True when the days reach past cell 35: August 2008 needs 5 + 31 = 36 cells, July 2008
        // just 2 + 31 = 33.
        bool sixWeeks;
        // lastCell is the 42nd cell even when the sixth week is not shown, so February 2009 runs
        // to 14 March.
        QDate firstCell, lastCell;
    };
    const Case cases[] = {
        // the 1st a Sunday: five weeks, week 5 ends with 1 to 7 March
        {2009, 2, 1, 28, 14, false, QDate(2009, 2, 1), QDate(2009, 3, 14)},
        // the 1st a Friday, 31 days: six weeks from 27 July
        {2008, 8, 6, 31, 6, true, QDate(2008, 7, 27), QDate(2008, 9, 6)},
        // the 1st a Saturday: six weeks
        {2008, 3, 7, 31, 5, true, QDate(2008, 2, 24), QDate(2008, 4, 5)},
        {2008, 7, 3, 31, 9, false, QDate(2008, 6, 29), QDate(2008, 8, 9)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1-%2").arg(c.year).arg(c.month).toStdString());
        const MonthGrid g(c.year, c.month);
        EXPECT_EQ(g.firstWeekday(), c.first);
        EXPECT_EQ(g.days(), c.days);
        EXPECT_EQ(g.rest(), c.rest);
        EXPECT_EQ(g.sixthWeekShown(), c.sixWeeks);
        EXPECT_EQ(g.first(), c.firstCell);
        EXPECT_EQ(g.last(), c.lastCell);
        // day d sits at index F + d - 2, and every cell maps back to its index
        EXPECT_EQ(g.dateOf(c.first - 1), QDate(c.year, c.month, 1));
        EXPECT_EQ(g.dateOf(c.first + c.days - 2), QDate(c.year, c.month, c.days));
        for (int i = 0; i < 42; ++i) {
            EXPECT_EQ(g.indexOf(g.dateOf(i)), i);
            // With first 6 and 31 days, cells 5 to 35 belong to the month and 0 to 4 and 36 to 41
            // are neighbours.
            EXPECT_EQ(g.isNeighbour(i), i < c.first - 1 || i > c.first + c.days - 2) << i;
        }
        // One day beyond either end has no cell and must give -1.
        EXPECT_EQ(g.indexOf(g.first().addDays(-1)), -1);
        EXPECT_EQ(g.indexOf(g.last().addDays(1)), -1);
    }
    // both rows of a week stand for the same days
    EXPECT_EQ(MonthGrid::indexOfCell(1, 1), 0);
    EXPECT_EQ(MonthGrid::indexOfCell(1, 2), 0);
    EXPECT_EQ(MonthGrid::indexOfCell(7, 12), 41);
    // Arguments are column and row, both from 1, with two rows to a week. Row 5 opens the third
    // week, so column 3 gives 2 * 7 + 2 = 16, and the three calls below undo it.
    EXPECT_EQ(MonthGrid::indexOfCell(3, 5), 16);
    EXPECT_EQ(MonthGrid::dateRowOf(16), 5);
    EXPECT_EQ(MonthGrid::textRowOf(16), 6);
    EXPECT_EQ(MonthGrid::colOf(16), 3);
}

TEST(ScheduleRules, CellLines)
{
    struct Case
    {
        const char* what;
        const char* stime;
        const char* note;
        const char* line;
    };
    // A line holds 19 bytes after its sign, a Hangul syllable counting as two. The sign is - when
    // the whole text fits and + when something was left out, be it by length or by a line break.
    // The time and its blank count too: "09:00 " takes 6 bytes, which leaves 13 of the 14 letters.
    const Case cases[] = {
        {"time and note", "09:30", "회의", "-09:30 회의"},
        {"exactly 19 bytes", "", "abcdefghijklmnopqrs", "-abcdefghijklmnopqrs"},
        {"25 bytes", "", "abcdefghijklmnopqrstuvwxy", "+abcdefghijklmnopqrs"},
        // 20 bytes: the tenth syllable would be split and becomes a blank
        {"ten Hangul syllables", "", "가나다라마바사아자차", "+가나다라마바사아자 "},
        {"nine Hangul syllables", "", "가나다라마바사아자", "-가나다라마바사아자"},
        {"a line break", "", "첫 줄\r\n둘째 줄", "+첫 줄"},
        {"a line break after the time", "10:00", "점검\r\n2층", "+10:00 점검"},
        {"a line break from a text box", "", "가\n나", "+가"},
        {"time makes it long", "09:00", "abcdefghijklmn", "+09:00 abcdefghijklm"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScheduleLine(QString::fromUtf8(c.stime), QString::fromUtf8(c.note)), QString::fromUtf8(c.line))
            << c.what;
}

TEST(ScheduleRules, TimeBoxes)
{
    struct Spin
    {
        const char* text;
        int max;
        const char* up;
        const char* down;
    };
    // Values wrap at both ends, 23 up to 00 and 00 down to 59 for minutes. An empty box counts as
    // 0, so it steps up to 01 or down to the maximum, and a single digit comes back with two.
    const Spin spins[] = {
        {"23", 23, "00", "22"}, {"00", 59, "01", "59"}, {"07", 23, "08", "06"},
        {"59", 59, "00", "58"}, {"", 23, "01", "23"},   {"7", 59, "08", "06"},
    };
    for (const Spin& s : spins) {
        EXPECT_EQ(SpinUp(QString::fromLatin1(s.text), s.max), QString::fromLatin1(s.up)) << s.text;
        EXPECT_EQ(SpinDown(QString::fromLatin1(s.text), s.max), QString::fromLatin1(s.down)) << s.text;
    }
    EXPECT_EQ(LeftTimeText(QStringLiteral("7")), QStringLiteral("07"));
    EXPECT_EQ(LeftTimeText(QStringLiteral(" ")), QStringLiteral("00"));
    EXPECT_EQ(LeftTimeText(QStringLiteral("12")), QStringLiteral("12"));

    EXPECT_EQ(TimeText(QStringLiteral("09"), QStringLiteral("30")), QStringLiteral("09:30"));
    EXPECT_EQ(TimeText(QStringLiteral("0"), QStringLiteral("5")), QStringLiteral("00:05"));
    EXPECT_EQ(TimeText(QStringLiteral("23"), QStringLiteral("59")), QStringLiteral("23:59"));
    // Hours above 23, minutes above 59, an empty part or a letter give no value at all, not a
    // corrected time. The first pair spells out its type because the bare braces after it cannot
    // supply one.
    for (const auto& [h, m] : {std::pair{"24", "00"}, {"99", "99"}, {"12", "60"}, {"", "10"}, {"1a", "10"}})
        EXPECT_FALSE(TimeText(QString::fromLatin1(h), QString::fromLatin1(m)).has_value()) << h << ":" << m;
}

TEST(ScheduleRules, NotesKeepTheirLineBreaks)
{
    // A lone line feed gains its carriage return, while a pair that is already complete must not
    // be doubled, as the next check shows.
    EXPECT_EQ(NoteForStore(QStringLiteral("a\nb\n")), QStringLiteral("a\r\nb\r\n"));
    EXPECT_EQ(NoteForStore(QStringLiteral("a\r\nb")), QStringLiteral("a\r\nb"));
    EXPECT_EQ(NoteForBox(QStringLiteral("a\r\nb")), QStringLiteral("a\nb"));
}
