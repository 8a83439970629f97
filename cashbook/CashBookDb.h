#pragma once
// The cash book's statements on the program's database: entries, the
// brought-forward balance and accounts. Failures have been shown to the user
// by the database layer when these return their failure value.
#include "cashbook/CashBookRules.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace cashbook {

struct CashEntry
{
    qint64 code = 0;
    QString sdate;
    QString acntname;
    QString detail;
    qint64 income = 0;
    qint64 outlay = 0;
};

struct Account
{
    qint64 code = 0;
    QString name;
    int section = 1;
};

// The balance brought forward before `date`; nothing when the query failed.
std::optional<qint64> GetCashBookPrevBaln(const QString& date, const QString& account);
// The entries of the list (or of the report, with `report`); nothing on failure.
std::optional<std::vector<CashEntry>> QueryEntries(const CashFilter& filter, bool report = false);
// The same entries handed to `entry` one at a time as the statement steps
// (its texts may be moved out); false on failure.
bool ForEachEntry(const CashFilter& filter, bool report, const std::function<void(CashEntry&)>& entry);

// Inserts the entry; its new code, or nothing.
std::optional<qint64> InsertEntry(const CashEntry& entry);
// The columns an entry row edits, by grid column: 2 sdate, 3 acntname,
// 4 detail, 5 outlay, 6 income.
enum class EntryField { Date, Account, Detail, Outlay, Income };
// True when one entry was changed. Amount fields take a number text.
bool UpdateEntryField(qint64 code, EntryField field, const QVariant& value);
// True when the entry was deleted.
bool DelRecord(qint64 code);

std::optional<std::vector<Account>> QueryAccounts(int section, const QString& word);
std::optional<Account> LoadAccount(qint64 code);
// Inserts (code 0) or updates the account; the stored code, or nothing.
std::optional<qint64> StoreAccount(const Account& account);
bool DeleteAccount(qint64 code);
// Every account name in name order; nothing on failure.
std::optional<QStringList> AccountNames();

} // namespace cashbook
