#pragma once
// Short date input and weekday names.
#include <QDate>
#include <QLocale>
#include <QString>
#include <QTime>

#include <optional>

namespace shell {

// The date a typed text stands for: d or dd (this month; a day of 25 or more
// typed in the first 5 days of a month means the previous month), mdd or
// mmdd (this year), yymmdd (20yy), yyyymmdd, or a full date such as
// "2004-1-1" ("-", "/" or "."). Nothing when it stands for no real date.
std::optional<QDate> ReadTypedDate(const QString& text, const QDate& today);

// The help text shown when `typed` is not a date.
QString DateFormatHelp(const QString& typed);

// A date as the system stores and compares it: "YYYY-MM-DD".
QString DateText(const QDate& date);

// The Korean weekday name: "수" abbreviated, "수요일" in full.
QString GetWeekdayName(const QDate& day, bool abbreviate);

// The locale every date and time of the program is written in (weekday and
// month names, 오전/오후, weeks from Sunday), whatever the system's language.
// QDate/QTime::toString(format) ignore every locale and write English names:
// format through this instead.
QLocale KoreanLocale();

// The time as the status bar shows it: "오후 4:20".
QString ClockText(const QTime& time);

} // namespace shell
