#pragma once
// "Today" and "now" for the whole program. Tests fix the clock so that rules
// depending on the date (short date input, the schedule reminder) are
// repeatable.
#include <QDate>
#include <QDateTime>

namespace shell {

QDate Today();
QDateTime Now();

// Fixes Now() at the given moment; an invalid value gives the system clock back.
void SetNowForTests(const QDateTime& now);
// Fixes Now() at midnight of the given day; an invalid date gives the system clock back.
void SetTodayForTests(const QDate& today);

} // namespace shell
