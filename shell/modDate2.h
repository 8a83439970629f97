#pragma once
// Short date input and weekday names. "Today" comes from shell::Today().
#include <QDate>
#include <QString>

namespace shell {

// Turns a typed date (d, dd, mdd, mmdd, yymmdd, yyyymmdd or a full date such
// as "2004-01-01") into "YYYY-MM-DD". Otherwise shows the format help, leaves
// the text unchanged and returns false.
bool MyFormatDate(QString& text);

// The Korean weekday name: "수" abbreviated, "수요일" in full.
QString GetWeekdayName(const QDate& day, bool abbreviate);

} // namespace shell
