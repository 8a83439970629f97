#pragma once
// On which days a schedule entry falls. The table `schedules` keeps a base
// date per entry ("YYYY-MM-DD") and a repeat code; a repeating entry has no
// start and no end, so it falls on its days before its base date as well.
#include <QDate>
#include <QString>

namespace shell {

inline constexpr int kCycleOnce = 0;
inline constexpr int kCycleMonthly = 1;
inline constexpr int kCycleYearly = 2;

// What happens to a repeating day the month lacks (the 31st in a 30-day
// month, 29 February in a common year).
enum class ShortMonth {
    Skip,   // the entry does not fall in that month (day list, start reminder)
    LastDay // it falls on the month's last day (month view)
};

// The date on which the entry shows for month `month` of `year`: a one-off
// entry its own base date (wherever it lies; invalid when the text is no
// date), a monthly entry its day in that month, a yearly entry its day when
// its month is `month`. An invalid date means the entry does not fall in that
// month. A code other than 0, 1 and 2 gives an invalid date and sets
// *unknownCycle.
QDate ScheduleDateInMonth(int cyclic, const QString& sdate, int year, int month, ShortMonth shortMonth,
                          bool* unknownCycle = nullptr);

// The day rule: whether the entry is listed for `day`. One-off: its date is
// that day; monthly: same day of the month; yearly: same month and day; no
// fallback to a month's last day. An unknown code counts as listed and sets
// *unknownCycle.
bool IsScheduleDue(int cyclic, const QString& sdate, const QDate& day, bool* unknownCycle = nullptr);

} // namespace shell
