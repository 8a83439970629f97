/*
 * Turns filters and search words into SQL text with bound values, and does the won arithmetic with
 * overflow checks. Each question mark takes its value by position, so every condition must append
 * its text and its value in the same order. The entry list and the report share AddFilter and
 * differ in fields and sort order. RunningBalances moves row by row through AddToBalance and stops
 * where that refuses.
 */
#include "cashbook/CashBookRules.h"

#include "shell/rules/modString.h"

namespace cashbook {
namespace {

// The conditions shared by the entry list and the report.
void AddFilter(const CashFilter& filter, QString& sql, QVariantList& params)
{
    // BETWEEN takes in both end dates. This WHERE is written for every filter, so the optional
    // conditions below can each start with AND.
    sql += QStringLiteral(" WHERE sdate BETWEEN ? AND ?");
    params << filter.from << filter.to;
    if (!filter.account.isEmpty()) {
        sql += QStringLiteral(" AND acntname LIKE ? ESCAPE '\\'");
        params << shell::LikeContains(filter.account);
    }
    if (!filter.detail.isEmpty()) {
        sql += QStringLiteral(" AND detail LIKE ? ESCAPE '\\'");
        params << shell::LikeContains(filter.detail);
    }
    // Negative amounts count too, since the test is "not zero". Any value other than these two
    // adds no condition and lists everything.
    if (filter.gubun == GubunIncome)
        sql += QStringLiteral(" AND income <> 0");
    else if (filter.gubun == GubunOutlay)
        sql += QStringLiteral(" AND outlay <> 0");
}

// Accepts ASCII digits only and refuses an empty text, so a lone "-" is no amount once its sign is
// cut off.
bool AllDigits(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

} // namespace

std::optional<qint64> ParseAmount(const QString& text)
{
    QString t = text.trimmed();
    // Commas go wherever they stand: " -1,234 " becomes "-1234", and "1,2,3" reads as 123.
    t.remove(QLatin1Char(','));
    if (t.isEmpty())
        return 0;
    // Only one leading minus is skipped: "--5" leaves "-5" and is refused, as is "+5", which
    // toLongLong alone would accept.
    if (!AllDigits(t.startsWith(QLatin1Char('-')) ? t.mid(1) : t))
        return std::nullopt;
    bool ok = false;
    const qint64 value = t.toLongLong(&ok);
    // The text is known to be digits here, so a failed conversion means the number does not fit 64
    // bits.
    return ok ? std::optional(value) : std::nullopt;
}

QString AmountCellText(qint64 amount)
{
    return amount == 0 ? QString() : QString::number(amount);
}

SqlQuery EntryListQuery(const CashFilter& filter)
{
    SqlQuery q;
    q.sql = QStringLiteral("SELECT code, sdate, ctype, subcode, acntname, detail, income, outlay FROM cashbook");
    AddFilter(filter, q.sql, q.params);
    q.sql += QStringLiteral(" ORDER BY sdate, code");
    return q;
}

SqlQuery ReportQuery(const CashFilter& filter)
{
    SqlQuery q;
    q.sql = QStringLiteral("SELECT acntname, sdate, detail, income, outlay FROM cashbook");
    AddFilter(filter, q.sql, q.params);
    q.sql += QStringLiteral(" ORDER BY acntname, sdate, code");
    return q;
}

SqlQuery PrevBalanceQuery(const QString& date, const QString& account)
{
    // Whole months before the date's month from the monthly balances, the
    // rest of the sum from the entries of the date's month before the date.
    // For any texts s and d: s < d exactly when s's first 7 characters sort
    // before d's, or they are equal and s < d; so this is the same sum as
    // over all entries with sdate < d.
    const bool oneAccount = !account.trimmed().isEmpty();
    // The same condition fills %1 in both subqueries. For "2024-03-15" the first sums the months
    // before "2024-03", the second the entries from "2024-03" up to but not including the 15th;
    // "2024-03-01" sorts after its own prefix "2024-03" and so is included.
    const QString byAccount = oneAccount ? QStringLiteral(" AND acntname = ?") : QString();
    SqlQuery q;
    q.sql = QStringLiteral("SELECT (SELECT COALESCE(SUM(balance), 0) FROM cashbook_month WHERE ym < substr(?, 1, 7)%1)"
                           " + (SELECT COALESCE(SUM(income - outlay), 0) FROM cashbook"
                           " WHERE sdate >= substr(?, 1, 7) AND sdate < ?%1)")
                .arg(byAccount);
    // The values follow the question marks from left to right: date, account, date, date, account;
    // without an account just the three dates.
    q.params << date;
    if (oneAccount)
        q.params << account;
    q.params << date << date;
    if (oneAccount)
        q.params << account;
    return q;
}

SqlQuery AccountListQuery(int section, const QString& word)
{
    SqlQuery q;
    q.sql = QStringLiteral("SELECT code, name, `section` FROM accounts WHERE 1 = 1");
    if (section == 0 || section == 1) {
        q.sql += QStringLiteral(" AND `section` = ?");
        q.params << section;
    }
    if (!word.isEmpty()) {
        bool ok = false;
        const qint64 code = word.toLongLong(&ok);
        // The digit test decides, not the conversion: "-5" converts but is searched as part of a
        // name, while "007" finds code 7.
        if (AllDigits(word)) {
            // A code beyond 64 bits names no account.
            q.sql += QStringLiteral(" AND code = ?");
            q.params << (ok ? code : qint64(-1));
        } else {
            q.sql += QStringLiteral(" AND name LIKE ? ESCAPE '\\'");
            q.params << shell::LikeContains(word);
        }
    }
    q.sql += QStringLiteral(" ORDER BY `section` DESC, name");
    return q;
}

bool AddToBalance(qint64& balance, const Amounts& row)
{
    // Both steps work on a local copy, so a failure in either leaves the caller's balance as it
    // was.
    qint64 b = 0;
    if (__builtin_add_overflow(balance, row.income, &b) || __builtin_sub_overflow(b, row.outlay, &b))
        return false;
    balance = b;
    return true;
}

std::vector<qint64> RunningBalances(qint64 start, const std::vector<Amounts>& rows)
{
    std::vector<qint64> out;
    out.reserve(rows.size());
    qint64 b = start;
    // From 100, the rows (50, 0) and (0, 30) give 150 and 120. A result shorter than the rows
    // tells the caller that a balance overflowed.
    for (const Amounts& a : rows) {
        if (!AddToBalance(b, a))
            break;
        out.push_back(b);
    }
    return out;
}

Totals SumAmounts(const std::vector<Amounts>& rows)
{
    qint64 income = 0, outlay = 0;
    bool incomeKnown = true, outlayKnown = true;
    for (const Amounts& a : rows) {
        // Once a column overflows, the && skips its further additions and its sum stays unknown;
        // the other column goes on by itself.
        incomeKnown = incomeKnown && !__builtin_add_overflow(income, a.income, &income);
        outlayKnown = outlayKnown && !__builtin_add_overflow(outlay, a.outlay, &outlay);
    }
    Totals t;
    t.income = incomeKnown ? std::optional(income) : std::nullopt;
    t.outlay = outlayKnown ? std::optional(outlay) : std::nullopt;
    return t;
}

QString SectionText(int section)
{
    return section == 0 ? QStringLiteral("수입") : QStringLiteral("지출");
}

} // namespace cashbook
