/*
 * Runs the cash book's SQL through the shared database layer and turns rows into entries and
 * accounts. Filtered reads take their SQL and parameters from the query builders, while single-row
 * statements are written here with bound values. Entry listings are streamed row by row, and the
 * collecting variant is built on that stream; account reads go through a recordset that is closed
 * after copying. Inserts read the new key inside the same transaction and hand it out only after
 * the commit. An empty optional means failure, whereas a list without rows is a valid, empty
 * result.
 */
#include "cashbook/CashBookDb.h"

#include "shell/db/DbTransaction.h"
#include "shell/db/modMDB_Func.h"

#include <QStringList>

namespace cashbook {

std::optional<qint64> GetCashBookPrevBaln(const QString& date, const QString& account)
{
    const SqlQuery q = PrevBalanceQuery(date, account);
    const QVariant v = shell::GetSQLValue(q.sql, q.params);
    if (!v.isValid())
        return std::nullopt;
    // A valid value with empty text, such as an SQL NULL, means a balance of 0. It is tested
    // before the conversion, which would reject empty text and report a failure.
    if (v.toString().isEmpty())
        return 0;
    bool ok = false;
    const qint64 sum = v.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return sum;
}

bool ForEachEntry(const CashFilter& filter, bool report, const std::function<void(CashEntry&)>& entry)
{
    const SqlQuery q = report ? ReportQuery(filter) : EntryListQuery(filter);
    // A code of -2 means the columns have not been looked up yet. The first row resolves the
    // positions by name and later rows reuse them.
    int code = -2, sdate = 0, acnt = 0, detail = 0, income = 0, outlay = 0;
    // A listing repeats its dates and accounts: each is kept once.
    shell::SharedTexts dates, accounts;
    // One entry serves all rows. Every field is assigned again for each row, so the callback may
    // move texts out, but it must not keep a reference to the entry.
    CashEntry e;
    return shell::ForEachRow(q.sql, q.params, [&](const shell::DbRow& row) {
        if (code == -2) {
            code = row.fieldIndex(QStringLiteral("code"));
            sdate = row.fieldIndex(QStringLiteral("sdate"));
            acnt = row.fieldIndex(QStringLiteral("acntname"));
            detail = row.fieldIndex(QStringLiteral("detail"));
            income = row.fieldIndex(QStringLiteral("income"));
            outlay = row.fieldIndex(QStringLiteral("outlay"));
        }
        // A result without a code column gives its rows code 0.
        e.code = code >= 0 ? row.integer(code) : 0;
        e.sdate = row.text(sdate, dates);
        e.acntname = row.text(acnt, accounts);
        e.detail = row.text(detail);
        e.income = row.integer(income);
        e.outlay = row.integer(outlay);
        entry(e);
    });
}

std::optional<std::vector<CashEntry>> QueryEntries(const CashFilter& filter, bool report)
{
    std::vector<CashEntry> out;
    // Moving is allowed because the entry is refilled before the next call. If the statement fails
    // midway, the rows collected so far are dropped.
    if (!ForEachEntry(filter, report, [&](CashEntry& e) { out.push_back(std::move(e)); }))
        return std::nullopt;
    return out;
}

// The code in the given entry is ignored; the database assigns the new one.
std::optional<qint64> InsertEntry(const CashEntry& e)
{
    // The insert and the read of its key must not interleave with another insert.
    shell::DbTransaction tx;
    if (!tx.isActive())
        return std::nullopt;
    if (shell::ExecSQL(QStringLiteral("INSERT INTO cashbook (sdate, acntname, detail, income, outlay) "
                                      "VALUES (?, ?, ?, ?, ?)"),
                       {e.sdate, e.acntname, e.detail, e.income, e.outlay}) < 1)
        return std::nullopt;
    const long code = shell::LastIdentity();
    // The key is returned only once the commit has succeeded, so a caller never receives the code
    // of an entry that was not stored.
    if (code <= 0 || !tx.commit())
        return std::nullopt;
    return code;
}

bool UpdateEntryField(qint64 code, EntryField field, const QVariant& value)
{
    // The order must match EntryField, since the enum value is the index: Outlay is 3 and picks
    // "outlay", ahead of income, unlike the column order in InsertEntry. A column name cannot be a
    // bound parameter, so it comes from this fixed table.
    static const char* const kColumns[] = {"sdate", "acntname", "detail", "outlay", "income"};
    const QString sql =
        QStringLiteral("UPDATE cashbook SET %1 = ? WHERE code = ?").arg(QLatin1String(kColumns[int(field)]));
    return shell::ExecSQL(sql, {value, code}) > 0;
}

bool DelRecord(qint64 code)
{
    // False covers both a failed statement and a code that matches no entry.
    return shell::ExecSQL(QStringLiteral("DELETE FROM cashbook WHERE code = ?"), {code}) > 0;
}

std::optional<std::vector<Account>> QueryAccounts(int section, const QString& word)
{
    const SqlQuery q = AccountListQuery(section, word);
    shell::RecordsetPtr rs;
    if (shell::OpenRS(rs, q.sql, q.params) < 0)
        return std::nullopt;
    std::vector<Account> out;
    out.reserve(rs->recordCount());
    // Columns are read by position, so AccountListQuery must select code, name and section in that
    // order.
    for (const QVector<QVariant>& row : rs->rows())
        out.push_back({row[0].toLongLong(), row[1].toString(), row[2].toInt()});
    shell::CloseRS(rs);
    return out;
}

std::optional<Account> LoadAccount(qint64 code)
{
    shell::RecordsetPtr rs;
    // Fewer than one row covers both failure and an unknown code, so the caller gets nothing in
    // either case.
    if (shell::OpenRS(rs, QStringLiteral("SELECT code, name, `section` FROM accounts WHERE code = ?"), {code}) < 1)
        return std::nullopt;
    Account a{rs->value(0).toLongLong(), rs->value(1).toString(), rs->value(2).toInt()};
    shell::CloseRS(rs);
    return a;
}

// Entries hold the account's name as text, and this statement changes accounts only, so a rename
// here does not rewrite them.
std::optional<qint64> StoreAccount(const Account& a)
{
    shell::DbTransaction tx;
    if (!tx.isActive())
        return std::nullopt;
    qint64 code = a.code;
    if (code == 0) {
        if (shell::ExecSQL(QStringLiteral("INSERT INTO accounts (name, `section`) VALUES (?, ?)"),
                           {a.name, a.section}) < 1)
            return std::nullopt;
        code = shell::LastIdentity();
    } else if (shell::ExecSQL(QStringLiteral("UPDATE accounts SET name = ?, `section` = ? WHERE code = ?"),
                              {a.name, a.section, code}) < 1) {
        // An update that reaches no row, for instance because the account was deleted meanwhile,
        // returns nothing instead of inserting it again.
        return std::nullopt;
    }
    if (code <= 0 || !tx.commit())
        return std::nullopt;
    return code;
}

bool DeleteAccount(qint64 code)
{
    return shell::ExecSQL(QStringLiteral("DELETE FROM accounts WHERE code = ?"), {code}) > 0;
}

std::optional<QStringList> AccountNames()
{
    shell::RecordsetPtr rs;
    // Only a negative result is a failure; a table without accounts gives an empty list.
    if (shell::OpenRS(rs, QStringLiteral("SELECT name FROM accounts order by name")) < 0)
        return std::nullopt;
    QStringList names;
    for (const QVector<QVariant>& row : rs->rows())
        names << row[0].toString();
    shell::CloseRS(rs);
    return names;
}

} // namespace cashbook
