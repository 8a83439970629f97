#pragma once
// The cash book's rules without windows or database: amounts as whole won in
// 64-bit integers, the statements of the entry list, the report and the
// account list (texts of the user always bound), and the running balance.
#include <QString>
#include <QVariantList>

#include <optional>
#include <vector>

namespace cashbook {

// Largest amount a cell takes (and its negative).
inline constexpr qint64 kMaxAmount = 999'999'999'999LL;

// A statement with its bound values.
struct SqlQuery
{
    QString sql;
    QVariantList params;
};

// Income/outlay option of the entry list and the report: 0 income only,
// 1 outlay only, 2 all.
enum Gubun { GubunIncome = 0, GubunOutlay = 1, GubunAll = 2 };

struct CashFilter
{
    QString from; // "YYYY-MM-DD"
    QString to;
    QString account; // contained in acntname; "" = any
    QString detail;  // contained in detail; "" = any
    int gubun = GubunAll;
};

// An amount cell's raw text as whole won: "" is 0; digits with an optional
// leading "-" and thousands separators, as far as 64 bits hold them (a stored
// amount may lie beyond what a cell takes when typed); nothing for any other text.
std::optional<qint64> ParseAmount(const QString& text);
// The text an amount cell holds: "" for 0, else the plain digits.
QString AmountCellText(qint64 amount);

// The entries of the cash book window, ordered by date and code; fields
// code, sdate, ctype, subcode, acntname, detail, income, outlay.
SqlQuery EntryListQuery(const CashFilter& filter);
// The entries of the cash report, ordered by account, date and code; fields
// acntname, sdate, detail, income, outlay.
SqlQuery ReportQuery(const CashFilter& filter);
// The balance brought forward before `date`; an account name that is not
// blank restricts it to entries of exactly that name.
SqlQuery PrevBalanceQuery(const QString& date, const QString& account);
// The account list: section 0 or 1 (-1 = both), a code (a word of digits)
// or a part of the name; outlay accounts first, then by name.
SqlQuery AccountListQuery(int section, const QString& word);

struct Amounts
{
    qint64 income = 0;
    qint64 outlay = 0;
};

// Moves `balance` by the row's income less its outlay; false, and the
// balance unchanged, when the result is beyond 64 bits.
bool AddToBalance(qint64& balance, const Amounts& row);
// The balance after each row, starting from `start`, up to the first row
// whose balance 64 bits cannot hold (the list ends before it).
std::vector<qint64> RunningBalances(qint64 start, const std::vector<Amounts>& rows);

// The sums of the income and of the outlay column; nothing for a sum beyond 64 bits.
struct Totals
{
    std::optional<qint64> income = 0;
    std::optional<qint64> outlay = 0;
};
Totals SumAmounts(const std::vector<Amounts>& rows);

// Section texts: 0 "수입", otherwise "지출".
QString SectionText(int section);

} // namespace cashbook
