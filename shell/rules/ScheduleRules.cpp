/*
 * Finds the day on which a schedule entry falls in a month, and from it whether the entry is due
 * on a given day. IsScheduleDue compares one-off entries as text and leaves the other codes to
 * ScheduleDateInMonth.
 */
#include "shell/rules/ScheduleRules.h"

#include <QStringView>

namespace shell {
namespace {

// Two decimal digits as a number; -1 for anything else.
int twoDigits(QStringView text)
{
    if (text.size() != 2)
        return -1;
    const auto digit = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9') ? c.unicode() - '0' : -1; };
    const int tens = digit(text[0]);
    const int ones = digit(text[1]);
    return tens < 0 || ones < 0 ? -1 : tens * 10 + ones;
}

// Values out of range are refused first, so the fallback meets only days the month lacks: day 31
// in April gives 30 April with LastDay and no date with Skip.
QDate dayOrFallback(int year, int month, int day, ShortMonth shortMonth)
{
    if (day < 1 || day > 31 || month < 1 || month > 12)
        return {};
    const QDate exact(year, month, day);
    if (exact.isValid())
        return exact;
    if (shortMonth == ShortMonth::Skip)
        return {};
    return QDate(year, month, 1).addMonths(1).addDays(-1);
}

} // namespace

QDate ScheduleDateInMonth(int cyclic, const QString& sdate, int year, int month, ShortMonth shortMonth,
                          bool* unknownCycle)
{
    if (unknownCycle)
        *unknownCycle = false;
    const QStringView text(sdate);
    switch (cyclic) {
    case kCycleOnce:
        return QDate::fromString(sdate, QStringLiteral("yyyy-MM-dd"));
    case kCycleMonthly:
        // Only the last two characters count; when they are not digits, twoDigits gives -1 and
        // dayOrFallback refuses it.
        return dayOrFallback(year, month, twoDigits(text.right(2)), shortMonth);
    case kCycleYearly: {
        // "MM-DD" at characters 6 to 10
        if (text.size() < 10 || text[7] != QLatin1Char('-') || twoDigits(text.mid(5, 2)) != month)
            return {};
        return dayOrFallback(year, month, twoDigits(text.mid(8, 2)), shortMonth);
    }
    default:
        if (unknownCycle)
            *unknownCycle = true;
        return {};
    }
}

bool IsScheduleDue(int cyclic, const QString& sdate, const QDate& day, bool* unknownCycle)
{
    if (unknownCycle)
        *unknownCycle = false;
    // Compared as text, as the statements compare the date column.
    if (cyclic == kCycleOnce)
        return day.isValid() && sdate == day.toString(QStringLiteral("yyyy-MM-dd"));
    // Kept in a local because the decision below needs it even when the caller passes no pointer.
    bool unknown = false;
    const QDate falls = ScheduleDateInMonth(cyclic, sdate, day.year(), day.month(), ShortMonth::Skip, &unknown);
    if (unknownCycle)
        *unknownCycle = unknown;
    if (unknown)
        return true;
    // The validity test keeps two invalid dates from counting as the same day.
    return falls.isValid() && falls == day;
}

} // namespace shell
