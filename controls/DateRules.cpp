/*
 * Turns date texts into dates from 100-01-01 to 9999-12-31 and works out day steps, preset periods
 * and shifted periods. BoxDate accepts one strict form and MoveDay builds on it, while
 * ReadDateValue takes looser texts through shell::ReadTypedDate. PresetPeriod and ShiftPeriod
 * calculate on QDate values alone and do no range check, so a caller has to test the result before
 * showing it. No function here keeps state between calls.
 */
#include "controls/DateRules.h"

#include "shell/rules/DateInput.h"

namespace controls {
namespace {

const QDate kFirstDay(100, 1, 1);
const QDate kLastDay(9999, 12, 31);

QDate FirstOfMonth(const QDate& day, int monthsLater)
{
    // Going to day 1 before adding months keeps addMonths from shortening the day: 31 January plus
    // one month gives 1 February.
    return QDate(day.year(), day.month(), 1).addMonths(monthsLater);
}

QDate LastOfMonth(const QDate& day, int monthsLater)
{
    const QDate first = FirstOfMonth(day, monthsLater);
    return first.addDays(first.daysInMonth() - 1);
}

} // namespace

std::optional<QDate> BoxDate(const QString& text)
{
    if (text.size() != 10 || text[4] != u'-' || text[7] != u'-')
        return std::nullopt;
    // toInt alone would also accept signs and blanks, so each position must hold a plain digit
    // first.
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (text[i] < u'0' || text[i] > u'9')
            return std::nullopt;
    const QDate date(text.left(4).toInt(), text.mid(5, 2).toInt(), text.mid(8, 2).toInt());
    // Four digits cannot pass 9999, so only the lower limit needs a test; 2023-02-30 fails
    // isValid.
    if (!date.isValid() || date < kFirstDay)
        return std::nullopt;
    return date;
}

std::optional<QDate> ReadDateValue(const QString& text)
{
    const QString datePart = text.trimmed().section(u' ', 0, 0);
    // Only full dates: a lone day or month-day is a typing short cut, not a value.
    if (!datePart.contains(u'-') && !datePart.contains(u'/') && !datePart.contains(u'.'))
        return std::nullopt;
    const std::optional<QDate> date = shell::ReadTypedDate(datePart, QDate(2000, 1, 1));
    if (!date || *date < kFirstDay || *date > kLastDay)
        return std::nullopt;
    return date;
}

std::optional<QString> MoveDay(const QString& boxText, int days, const QDate& today)
{
    // With no date in the box the step count is ignored: the first step lands on today itself.
    if (boxText == kEmptyDateMask || boxText.isEmpty())
        return DateText(today);
    const std::optional<QDate> date = BoxDate(boxText);
    if (!date)
        return std::nullopt;
    const QDate moved = date->addDays(days);
    if (moved < kFirstDay || moved > kLastDay)
        return std::nullopt;
    return DateText(moved);
}

Period PresetPeriod(int index, const QDate& today)
{
    const QDate& d = today;
    const int y = d.year();
    const int w = d.dayOfWeek() % 7; // days since the last Sunday
    auto day = [](const QDate& x) { return Period{x, x}; };
    auto month = [&](int m) { return Period{FirstOfMonth(d, m), LastOfMonth(d, m)}; };
    auto year = [](int yy) { return Period{QDate(yy, 1, 1), QDate(yy, 12, 31)}; };
    auto months = [&](int first, int last) {
        const QDate end(y, last, 1);
        return Period{QDate(y, first, 1), end.addDays(end.daysInMonth() - 1)};
    };
    switch (index) {
    case 0:
        return day(d.addDays(-2));
    case 1:
        return day(d.addDays(-1));
    case 2:
        return day(d);
    case 3:
        return day(d.addDays(1));
    case 4:
    case 5:
    case 6:
    case 7: {
        // On a Wednesday w is 3: index 4 moves by -3 - 14 = -17 days, to the Sunday two weeks
        // before this week's, and index 6 by -3, to this week's.
        const QDate sunday = d.addDays(-w + 7 * (index - 6));
        return {sunday, sunday.addDays(6)};
    }
    case 8:
    case 9:
    case 10:
    case 11:
        return month(index - 10);
    case 12:
    case 13:
    case 14:
    case 15:
        return year(y + index - 14);
    case 16:
    case 17:
    case 18:
    case 19: {
        // Index 18 gives first = 7, so July to September of today's year.
        const int first = 1 + 3 * (index - 16);
        return months(first, first + 2);
    }
    case 20:
        return months(1, 6);
    case 21:
        return months(7, 12);
    case 22:
        // Both ends belong to the period, so 30 days back covers 31 days.
        return {d.addDays(-30), d};
    case 23:
        return {d.addDays(-60), d};
    case 24:
        return {d.addDays(-90), d};
    case 25:
        return {d.addDays(-180), d};
    default:
        return {d.addDays(-365), d};
    }
}

Period ShiftPeriod(int arrow, const Period& p)
{
    // Arrow 5 gives sign 1 and case 2, one month forward: 2024-01-15 to 2024-02-20 becomes
    // 2024-02-01 to 2024-03-31.
    const int sign = arrow % 2 == 0 ? -1 : 1;
    switch (arrow / 2) {
    case 0:
        return {p.from.addDays(sign), p.to.addDays(sign)};
    case 1:
        return {p.from.addDays(7 * sign), p.to.addDays(7 * sign)};
    case 2:
        return {FirstOfMonth(p.from, sign), LastOfMonth(p.to, sign)};
    case 3:
        return {p.from.addYears(sign), p.to.addYears(sign)}; // 29 February becomes the 28th
    case 4:
        // Counts three months from the month each end lies in; the period is not aligned to
        // calendar quarters.
        return {FirstOfMonth(p.from, 3 * sign), LastOfMonth(p.to, 3 * sign)};
    default:
        return {FirstOfMonth(p.from, 6 * sign), LastOfMonth(p.to, 6 * sign)};
    }
}

} // namespace controls
