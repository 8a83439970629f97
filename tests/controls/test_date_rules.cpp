// Date rules with an injected today: box texts, the day stepper, the preset
// periods and the shift arrows of the quick-period dialog.
#include "controls/DateRules.h"

#include <gtest/gtest.h>

using namespace controls;

namespace {

// The format wants padded numbers. A mistyped date in a table gives an invalid QDate, not an error
// at this point.
QDate D(const char* text)
{
    return QDate::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd"));
}

} // namespace

// BoxDate() wants a complete box text in yyyy-MM-dd form, while ReadDateValue() also takes
// slashes, unpadded numbers and a time of day. Year 99 is refused although QDate could hold it.
TEST(DateRules, BoxTextsThatAreDates)
{
    EXPECT_TRUE(BoxDate(QStringLiteral("2008-02-29")));
    for (const char* bad : {"2007-02-29", "2008-13-01", "2008-04-31", "2008-07-__", "____-__-__", "", "2008-7-1",
                            "0099-01-01", "2008/07/01"})
        EXPECT_FALSE(BoxDate(QString::fromLatin1(bad))) << bad;
    EXPECT_EQ(ReadDateValue(QStringLiteral("2008/7/1")), QDate(2008, 7, 1));
    EXPECT_EQ(ReadDateValue(QStringLiteral("2008-07-01 13:45:00")), QDate(2008, 7, 1));
    EXPECT_FALSE(ReadDateValue(QStringLiteral("abc")));
    EXPECT_FALSE(ReadDateValue(QStringLiteral("15"))) << "a short form is no date value";
    EXPECT_FALSE(ReadDateValue(QStringLiteral("2008-02-30")));
}

TEST(DateRules, DayStepper)
{
    const QDate today(2026, 12, 17);
    struct Case
    {
        const char* text;
        int days;
        const char* result; // nullptr: unchanged
    };
    // The empty mask gives today in either direction, with no day added or taken off. Incomplete
    // or impossible texts, and a step past 9999-12-31, give no result, which means that the text
    // stays as it is.
    const Case cases[] = {
        {"2008-02-28", 1, "2008-02-29"}, {"2008-03-01", -1, "2008-02-29"}, {"2008-12-31", 1, "2009-01-01"},
        {"____-__-__", 1, "2026-12-17"}, {"____-__-__", -1, "2026-12-17"}, {"2008-1_-__", 1, nullptr},
        {"9999-12-31", 1, nullptr},      {"9999-12-31", -1, "9999-12-30"}, {"2008-04-31", 1, nullptr},
    };
    for (const Case& c : cases) {
        const std::optional<QString> r = MoveDay(QString::fromLatin1(c.text), c.days, today);
        // The fallback text used below turns a missing result into an ordinary mismatch with a
        // readable message, instead of reading an empty optional.
        if (c.result)
            EXPECT_EQ(r.value_or(QStringLiteral("<none>")), QString::fromLatin1(c.result)) << c.text;
        else
            EXPECT_FALSE(r.has_value()) << c.text;
    }
}

TEST(DateRules, PresetPeriods)
{
    struct Case
    {
        const char* today;
        int preset;
        const char* from;
        const char* to;
    };
    // Weeks run from Sunday to Saturday, so 3 and 9 March 2024 give the same week for preset 6.
    // Month presets follow the calendar: preset 11 on 31 January gives 1 to 29 February. Presets
    // 25 and 26 count back 180 and 365 days, so from 1 March 2024 they start on 3 September and 2
    // March 2023, not on the first of a month.
    const Case cases[] = {
        {"2024-03-31", 0, "2024-03-29", "2024-03-29"},  {"2024-03-01", 1, "2024-02-29", "2024-02-29"},
        {"2024-12-31", 3, "2025-01-01", "2025-01-01"},  {"2024-03-03", 6, "2024-03-03", "2024-03-09"}, // a Sunday
        {"2024-03-09", 6, "2024-03-03", "2024-03-09"},                                                 // a Saturday
        {"2024-03-06", 4, "2024-02-18", "2024-02-24"},  {"2024-03-06", 5, "2024-02-25", "2024-03-02"},
        {"2024-03-06", 7, "2024-03-10", "2024-03-16"},  {"2024-01-15", 9, "2023-12-01", "2023-12-31"},
        {"2024-02-10", 8, "2023-12-01", "2023-12-31"},  {"2024-01-31", 11, "2024-02-01", "2024-02-29"},
        {"2024-02-29", 10, "2024-02-01", "2024-02-29"}, {"2024-06-30", 12, "2022-01-01", "2022-12-31"},
        {"2024-06-30", 15, "2025-01-01", "2025-12-31"}, {"2024-01-01", 17, "2024-04-01", "2024-06-30"},
        {"2024-11-11", 19, "2024-10-01", "2024-12-31"}, {"2024-11-11", 20, "2024-01-01", "2024-06-30"},
        {"2024-11-11", 21, "2024-07-01", "2024-12-31"}, {"2024-03-31", 22, "2024-03-01", "2024-03-31"},
        {"2024-03-01", 26, "2023-03-02", "2024-03-01"}, {"2024-03-01", 25, "2023-09-03", "2024-03-01"},
    };
    for (const Case& c : cases) {
        const Period p = PresetPeriod(c.preset, D(c.today));
        // The preset number is in the message because several rows share the same today.
        EXPECT_EQ(DateText(p.from), QString::fromLatin1(c.from)) << c.today << " #" << c.preset;
        EXPECT_EQ(DateText(p.to), QString::fromLatin1(c.to)) << c.today << " #" << c.preset;
    }
}

TEST(DateRules, ShiftArrows)
{
    struct Case
    {
        const char* from;
        const char* to;
        int arrow;
        const char* newFrom;
        const char* newTo;
    };
    // Arrows 0, 1 and 3 move both ends by days. Arrows 4, 5 and 8 to 11 move both ends by one,
    // three or six months and then widen to whole months: 15 April to 20 May under arrow 4 becomes
    // 1 March to 30 April. Arrows 6 and 7 move by a year and do not widen; 29 February becomes 28
    // February in a common year.
    const Case cases[] = {
        {"2024-03-01", "2024-03-31", 0, "2024-02-29", "2024-03-30"},
        {"2024-12-31", "2024-12-31", 3, "2025-01-07", "2025-01-07"},
        {"2024-04-15", "2024-05-20", 4, "2024-03-01", "2024-04-30"},
        {"2024-04-15", "2024-05-20", 5, "2024-05-01", "2024-06-30"},
        {"2024-01-31", "2024-01-31", 5, "2024-02-01", "2024-02-29"},
        {"2024-02-10", "2024-02-10", 8, "2023-11-01", "2023-11-30"},
        {"2024-11-10", "2024-12-10", 9, "2025-02-01", "2025-03-31"},
        {"2024-02-29", "2024-02-29", 7, "2025-02-28", "2025-02-28"},
        {"2024-02-29", "2028-02-29", 6, "2023-02-28", "2027-02-28"},
        {"2024-08-20", "2024-09-05", 10, "2024-02-01", "2024-03-31"},
        {"2024-08-20", "2024-09-05", 11, "2025-02-01", "2025-03-31"},
        {"2024-05-20", "2024-04-15", 1, "2024-05-21", "2024-04-16"}, // nothing keeps from <= to
    };
    for (const Case& c : cases) {
        const Period p = ShiftPeriod(c.arrow, {D(c.from), D(c.to)});
        EXPECT_EQ(DateText(p.from), QString::fromLatin1(c.newFrom)) << c.from << " arrow " << c.arrow;
        EXPECT_EQ(DateText(p.to), QString::fromLatin1(c.newTo)) << c.from << " arrow " << c.arrow;
    }
}
