/*
 * Turns the register's filter values into checked month-days and one SELECT with bound values.
 * Typed text first has to become "MM-DD" or be refused, then the range is checked for order, and
 * then the statement is built; the builder itself checks neither form nor order. Month-days and
 * full dates are compared as text, which follows the calendar only because their parts have a
 * fixed width.
 */
#include "customers/CustomerQuery.h"

#include "shell/rules/modString.h"

#include <QRegularExpression>

namespace customers {
namespace {

// Pads a number to two digits, "5" to "05"; text that is no number, or a negative one, comes back
// unchanged so that the final pattern refuses it.
QString TwoDigits(const QString& part)
{
    bool ok = false;
    const int n = part.trimmed().toInt(&ok);
    return ok && n >= 0 ? QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')) : part;
}

// Both tables are indexed by the RegisterFilter value, so the enum's order must match; empty
// entries are filters that the other branches handle.
const char* const kMonthDayColumn[] = {"", "day1", "day2", "day3"};
const char* const kDateColumn[] = {"", "", "", "", "day4", "day5"};

} // namespace

std::optional<QString> MonthDayText(const QString& typed, const QDate& today)
{
    QString t = typed;
    const int dash = t.indexOf(QLatin1Char('-'));
    if (dash < 0) {
        if (t.isEmpty()) {
            t = today.toString(QStringLiteral("MM-dd"));
        } else if (t.size() > 2) {
            static const QRegularExpression digits(QStringLiteral("^\\d+$"));
            if (digits.match(t).hasMatch()) {
                // The last two digits are the day: "105" becomes "0105" and then "01-05". Five
                // digits such as "12345" give "123-45", which the pattern below refuses.
                const QString padded = t.rightJustified(4, QLatin1Char('0'));
                t = padded.left(padded.size() - 2) + QLatin1Char('-') + padded.right(2);
            }
        } else {
            t = today.toString(QStringLiteral("MM")) + QLatin1Char('-') + TwoDigits(t);
        }
    } else if (t.size() < 5) {
        t = TwoDigits(t.left(dash)) + QLatin1Char('-') + TwoDigits(t.mid(dash + 1));
    }
    static const QRegularExpression form(QStringLiteral("^(\\d\\d)-(\\d\\d)$"));
    const QRegularExpressionMatch m = form.match(t);
    if (!m.hasMatch())
        return std::nullopt;
    const QDate date(today.year(), m.captured(1).toInt(), m.captured(2).toInt());
    if (!date.isValid())
        return std::nullopt;
    return t;
}

QString MonthDayMessage(const QString& typed)
{
    return typed + QStringLiteral("은 잘못된 날짜형식이거나, 존재하지 않는 날짜입니다.") +
           QStringLiteral("\r\n\r\n 가능한 형식은 아래와 같습니다.(1월5일을 입력한 예)\r\n\r\n") +
           QStringLiteral(
               "   * 01-05\r\n   * 1-5\r\n   * 0105\r\n   * 105 (10월5일은 1005)\r\n   * 5 (이번달의 일자입력)");
}

QString ReversedRangeMessage(const RegisterQuery& query)
{
    // A range across the new year, "12-20" to "01-10", is refused too, since its end is the
    // smaller text.
    const int f = int(query.filter);
    if (f < 1 || f > 3 || query.to >= query.from)
        return {};
    return QStringLiteral("기간의 종료일자(") + query.to + QStringLiteral(")가 시작일자(") + query.from +
           QStringLiteral(")보다 작을경우 조회가 되지 않습니다.");
}

Statement BuildCustomerQuery(const RegisterQuery& query)
{
    // Each condition adds its ? and its value together, which keeps params in placeholder order.
    Statement st;
    st.sql = QStringLiteral(
        "SELECT c.name1, c.name2, g1.name AS gname1, g2.name AS gname2, c.lastsms, c.pserial, c.hpno,"
        " c.tel1, c.tel2, c.fax, c.email, c.day1, c.day2, c.day3, c.day4, c.day5, c.zipcode,"
        " c.addr1 || ' ' || c.addr2 AS addr, c.seq"
        " FROM customer c JOIN group1 g1 ON c.group1 = g1.seq JOIN group2 g2 ON c.group2 = g2.seq WHERE 1 = 1");
    if (query.group1 > 0) {
        st.sql += QStringLiteral(" AND c.group1 = ?");
        st.params << qlonglong(query.group1);
    }
    if (query.group2 > 0) {
        st.sql += QStringLiteral(" AND c.group2 = ?");
        st.params << qlonglong(query.group2);
    }
    const int f = int(query.filter);
    if (query.filter == RegisterFilter::Name) {
        if (!query.name.isEmpty()) {
            st.sql += QStringLiteral(" AND c.name1 LIKE ? ESCAPE '\\'");
            st.params << shell::LikeContains(query.name);
        }
    } else if (f <= 3) {
        // A date shorter than "YYYY-MM-DD" (an empty one) has no month-day.
        st.sql += QStringLiteral(" AND length(c.%1) >= 10 AND substr(c.%1, 6) BETWEEN ? AND ?")
                      .arg(QLatin1String(kMonthDayColumn[f]));
        // substr counts from 1, so position 6 of "2024-01-05" starts "01-05" and the year plays no
        // part.
        st.params << query.from << query.to;
    } else {
        st.sql += QStringLiteral(" AND c.%1 BETWEEN ? AND ?").arg(QLatin1String(kDateColumn[f]));
        st.params << query.from << query.to;
    }
    st.sql += QStringLiteral(" ORDER BY c.seq");
    return st;
}

} // namespace customers
