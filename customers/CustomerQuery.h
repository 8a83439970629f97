#pragma once
// The register's filters as plain data, the month-day input rule and the
// customer query they make. Values travel as bound parameters.
#include <QDate>
#include <QString>
#include <QVariantList>

#include <optional>

namespace customers {

// The six exclusive filters of the register, in the order of their option buttons.
enum class RegisterFilter { Name = 0, Birthday, Anniversary1, Anniversary2, StartDate, EndDate };

struct RegisterQuery
{
    RegisterFilter filter = RegisterFilter::Name;
    QString name;                // Name: part of name1
    QString from, to;            // month-day "MM-DD" (filters 1-3) or "YYYY-MM-DD" (4-5)
    long group1 = 0, group2 = 0; // 0: any group
};

struct Statement
{
    QString sql;
    QVariantList params;
};

// The typed month-day text as "MM-DD" for the year of `today`; nullopt when
// it names no date of that year (04-31, 02-29 in a common year, letters).
std::optional<QString> MonthDayText(const QString& typed, const QDate& today);
// The message for a refused month-day text (as typed).
QString MonthDayMessage(const QString& typed);

// The refusal of a reversed month-day range; "" when the range may be queried.
QString ReversedRangeMessage(const RegisterQuery& query);

// The list query: columns 2 to 20 of the register's grid in order (name1,
// name2, gname1, gname2, lastsms, pserial, hpno, tel1, tel2, fax, email,
// day1-day5, zipcode, address, seq), inner-joined to both group tables,
// ordered by seq.
Statement BuildCustomerQuery(const RegisterQuery& query);

} // namespace customers
