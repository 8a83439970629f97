// Balances, lists and account statements against a real database file.
#include "cashbook/CashBookDb.h"
#include "shell/db/DbConnection.h"
#include "shell/db/modMDB_Func.h"
#include "tests/cashbook/CashTestData.h"
#include "tests/support/ScriptedMsgBox.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

using namespace cashbook;
using namespace cash_test;

namespace {

// Runs the cash book's storage functions against a database opened anew for the test, and checks
// both what they return and what is stored. Rows go in through AddEntry, AddAccount or the
// functions under test, and come back through the balance, the entry and account queries, or a
// direct read of one column. SetUp has to open the database first; a failure there keeps the test
// body from running. The last test changes entries in bulk and compares the balance brought
// forward with a plain SQL sum.
class CashDb : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(env.openDatabase()); }
    testing_support::TestEnv env;
    testing_support::ScriptedMsgBox boxes;
};

CashFilter March(const QString& account = {}, const QString& detail = {}, int gubun = GubunAll)
{
    return {QStringLiteral("2026-03-01"), QStringLiteral("2026-03-31"), account, detail, gubun};
}

} // namespace

TEST_F(CashDb, BroughtForwardBalance)
{
    // A sum over no rows must come out as 0, because "no value" is reserved for a query that
    // failed.
    EXPECT_EQ(GetCashBookPrevBaln(QStringLiteral("2026-03-01"), {}), 0) << "empty table";
    AddEntry(QStringLiteral("2026-02-10"), QStringLiteral("임대료"), 0, 500000);
    // Too big for 32 bits, and filed under a name that begins with the account above, so matching
    // by part of a name would mix the two sums.
    AddEntry(QStringLiteral("2026-02-11"), QStringLiteral("임대료수입"), 3000000000LL, 0);
    AddEntry(QStringLiteral("2026-02-28"), QStringLiteral("매출"), 70000, 20000); // both amounts
    AddEntry(QStringLiteral("2026-03-01"), QStringLiteral("매출"), 999, 0);       // on the bound day: excluded
    struct Case
    {
        QString account;
        qint64 balance;
    };
    // Over all accounts the balance is 3000000000 - 500000 + (70000 - 20000) = 2999550000. An
    // account of blanks counts as none given; 임대, just the start of two names, matches nothing.
    const Case cases[] = {
        {QString(), 3000000000LL - 500000 + 50000},
        {QStringLiteral("  "), 3000000000LL - 500000 + 50000},
        {QStringLiteral("임대료"), -500000}, // exact, not the longer name that contains it
        {QStringLiteral("임대료수입"), 3000000000LL},
        {QStringLiteral("임대"), 0},
        {QStringLiteral("매출"), 50000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetCashBookPrevBaln(QStringLiteral("2026-03-01"), c.account), c.balance) << c.account.toStdString();
    EXPECT_EQ(GetCashBookPrevBaln(QStringLiteral("2026-01-01"), {}), 0) << "before the first entry";
}

TEST_F(CashDb, BroughtForwardFailureIsNoBalance)
{
    // With the connection shut down the query cannot run. The result must be empty rather than 0,
    // or a failure would look like an empty book.
    shell::DBTerminate();
    EXPECT_EQ(GetCashBookPrevBaln(QStringLiteral("2026-03-01"), {}), std::nullopt);
    EXPECT_FALSE(boxes.shown().isEmpty()) << "the failure is shown";
}

TEST_F(CashDb, EntryListFiltersAndOrder)
{
    // Added first but dated after the next entry, so the front of the list tells date order from
    // insertion order.
    const qint64 b = AddEntry(QStringLiteral("2026-03-05"), QStringLiteral("매출"), 100, 0, QStringLiteral("50% 할인"));
    const qint64 a = AddEntry(QStringLiteral("2026-03-02"), QStringLiteral("임대료"), 0, 300, QStringLiteral("3월"));
    const qint64 c =
        AddEntry(QStringLiteral("2026-03-05"), QStringLiteral("임대료수입"), 10, 5, QStringLiteral("5x 할인"));
    AddEntry(QStringLiteral("2026-04-01"), QStringLiteral("매출"), 1, 0);
    AddEntry(QStringLiteral("2026-03-06"), QStringLiteral("O'Neil"), 0, 7);
    auto codes = [](const CashFilter& f) {
        std::vector<qint64> out;
        // Held in a local: a loop straight over the temporary's value() could read a list already
        // destroyed.
        const auto entries = QueryEntries(f);
        for (const CashEntry& e : entries.value())
            out.push_back(e.code);
        return out;
    };
    EXPECT_EQ(codes(March()).size(), 4u);
    EXPECT_EQ(codes(March()).front(), a);
    EXPECT_EQ(codes(March(QStringLiteral("임대료"))), (std::vector<qint64>{a, c})) << "contains";
    EXPECT_EQ(codes(March({}, QStringLiteral("50%"))), (std::vector<qint64>{b})) << "% taken literally";
    // As a wildcard, _ would match both "50% 할인" and "5x 할인"; taken as itself it matches neither.
    EXPECT_EQ(codes(March({}, QStringLiteral("5_"))), (std::vector<qint64>{})) << "_ taken literally";
    // c carries both amounts, so it belongs to the incomes and to the outlays; b and c share a
    // date and come in the order they were added.
    EXPECT_EQ(codes(March({}, {}, GubunIncome)), (std::vector<qint64>{b, c}));
    EXPECT_EQ(codes(March({}, {}, GubunOutlay)).size(), 3u);
    EXPECT_EQ(codes(March(QStringLiteral("O'N"))).size(), 1u);
    const CashEntry big = QueryEntries(March(QStringLiteral("임대료수입"))).value().front();
    EXPECT_EQ(big.income, 10);
    EXPECT_EQ(big.outlay, 5);
}

TEST_F(CashDb, EntriesStoreLargeAmountsExactly)
{
    const auto code = InsertEntry({0, QStringLiteral("2026-03-02"), QStringLiteral("매출"), {}, 3000000000LL, 0});
    ASSERT_TRUE(code);
    EXPECT_EQ(Column(QStringLiteral("income"), *code).toLongLong(), 3000000000LL);
    EXPECT_TRUE(UpdateEntryField(*code, EntryField::Outlay, qint64(999999999999LL)));
    EXPECT_TRUE(UpdateEntryField(*code, EntryField::Income, qint64(0)));
    // The quote must arrive as part of the text. Were it to end a string in the statement, the
    // rest would run as SQL; the reads below also need the table to be there still.
    EXPECT_TRUE(UpdateEntryField(*code, EntryField::Detail, QStringLiteral("x'); DROP TABLE cashbook; --")));
    EXPECT_EQ(Column(QStringLiteral("outlay"), *code).toLongLong(), 999999999999LL);
    EXPECT_EQ(Column(QStringLiteral("detail"), *code).toString(), QStringLiteral("x'); DROP TABLE cashbook; --"));
    EXPECT_EQ(GetCashBookPrevBaln(QStringLiteral("2026-04-01"), {}), -999999999999LL);
    EXPECT_TRUE(DelRecord(*code));
    EXPECT_FALSE(DelRecord(*code)) << "already gone";
    EXPECT_FALSE(UpdateEntryField(*code, EntryField::Detail, QStringLiteral("y")));
}

TEST_F(CashDb, AccountsSearchStoreAndDelete)
{
    const qint64 rent = AddAccount(QStringLiteral("임대료"), 1);
    const qint64 sales = AddAccount(QStringLiteral("매출"), 0);
    AddAccount(QStringLiteral("7번 계정"), 1);
    AddAccount(QStringLiteral("A'B"), 0);
    auto names = [](int section, const QString& word) {
        QStringList out;
        const auto accounts = QueryAccounts(section, word);
        for (const Account& a : accounts.value())
            out << a.name;
        return out;
    };
    // Section 1 sorts before section 0, and -1 asks for both.
    EXPECT_EQ(names(-1, {}), (QStringList{QStringLiteral("7번 계정"), QStringLiteral("임대료"), QStringLiteral("A'B"),
                                          QStringLiteral("매출")}))
        << "outlay first, then by name";
    EXPECT_EQ(names(-1, QString::number(sales)), QStringList{QStringLiteral("매출")}) << "digits are a code";
    // The 7 in the name 7번 계정 must not count: a word of digits is looked up as a code and not as
    // part of a name.
    EXPECT_EQ(names(-1, QStringLiteral("7")).size(), 0) << "no account has code 7";
    EXPECT_EQ(names(-1, QStringLiteral("임")), QStringList{QStringLiteral("임대료")});
    EXPECT_EQ(names(-1, QStringLiteral("A'")), QStringList{QStringLiteral("A'B")});
    EXPECT_EQ(names(0, {}), (QStringList{QStringLiteral("A'B"), QStringLiteral("매출")}));

    // A code already in the table renames that account and is returned unchanged, code 0 adds an
    // account, and an unknown code is refused rather than added.
    EXPECT_EQ(StoreAccount({rent, QStringLiteral("사무실 임대료"), 1}), rent);
    EXPECT_EQ(LoadAccount(rent)->name, QStringLiteral("사무실 임대료"));
    const auto added = StoreAccount({0, QStringLiteral("비품"), 1});
    ASSERT_TRUE(added);
    EXPECT_GT(*added, rent);
    EXPECT_FALSE(StoreAccount({*added + 100, QStringLiteral("없음"), 1})) << "no such account";
    EXPECT_EQ(AccountNames().value().size(), 5);
    EXPECT_TRUE(DeleteAccount(sales));
    EXPECT_FALSE(DeleteAccount(sales));
    EXPECT_FALSE(LoadAccount(sales));
}

TEST_F(CashDb, RenamingOrDeletingAnAccountLeavesEntriesUnderTheirName)
{
    const qint64 rent = AddAccount(QStringLiteral("임대료"), 1);
    AddEntry(QStringLiteral("2026-02-01"), QStringLiteral("임대료"), 0, 100);
    // Entries keep the account's name as text, so after the rename the outlay of 100 stays under
    // 임대료 and 월세 has a balance of 0.
    ASSERT_TRUE(StoreAccount({rent, QStringLiteral("월세"), 1}));
    EXPECT_EQ(GetCashBookPrevBaln(QStringLiteral("2026-03-01"), QStringLiteral("월세")), 0);
    EXPECT_EQ(GetCashBookPrevBaln(QStringLiteral("2026-03-01"), QStringLiteral("임대료")), -100);
    ASSERT_TRUE(DeleteAccount(rent));
    CashFilter f{QStringLiteral("2026-01-01"), QStringLiteral("2026-12-31"), QStringLiteral("임대료"), {}, GubunAll};
    EXPECT_EQ(QueryEntries(f).value().size(), 1u);
}

// The balance brought forward reads monthly balances kept by the database;
// after inserts, moves between months and accounts, amount changes and
// deletes it must still equal the plain sum over the entries.
TEST_F(CashDb, BroughtForwardEqualsThePlainSumAfterEveryKindOfChange)
{
    const QStringList accounts = {QStringLiteral("임대료"), QStringLiteral("매출"), QStringLiteral("임대료수입"),
                                  QString()};
    std::vector<qint64> codes;
    quint32 seed = 12345;
    // Yields 0 to n - 1 from a fixed seed, so a failure can be repeated. The unsigned product
    // wraps modulo 2^32, where the lowest bits repeat after few steps; the shift drops them before
    // the remainder is taken.
    auto next = [&seed](quint32 n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % n;
    };
    // Offsets 0 to 149 run from 2025-11-01 to 2026-03-30, so entries spread over five months.
    auto day = [&] { return QDate(2025, 11, 1).addDays(int(next(150))).toString(QStringLiteral("yyyy-MM-dd")); };
    auto check = [&](const char* step) {
        // Bounds are compared as text, so cut-off and odd ones count too: "2025-12" sorts after
        // the November dates and before 2025-12-01, and "2026-01-15x" takes in the 15th, which
        // "2026-01-15" leaves out. Nothing sorts below the empty bound.
        const QStringList dates = {QString(),
                                   QStringLiteral("2025"),
                                   QStringLiteral("2025-12"),
                                   QStringLiteral("2025-12-01"),
                                   QStringLiteral("2026-01-15"),
                                   QStringLiteral("2026-01-15x"),
                                   QStringLiteral("2026-03-31"),
                                   QStringLiteral("9999-12-31")};
        for (const QString& d : dates) {
            for (const QString& a : accounts) {
                QString sql = QStringLiteral("SELECT COALESCE(SUM(income - outlay), 0) FROM cashbook WHERE sdate < ?");
                QVariantList params{d};
                if (!a.isEmpty()) {
                    sql += QStringLiteral(" AND acntname = ?");
                    params << a;
                }
                // A failed ASSERT leaves just this lambda: the step stops at its first mismatch,
                // and the test goes on to the next step.
                ASSERT_EQ(GetCashBookPrevBaln(d, a), shell::GetSQLValue(sql, params).toLongLong())
                    << step << " " << d.toStdString() << " " << a.toStdString();
            }
        }
    };
    // Incomes reach 4999999000, past 32 bits. Either amount, or both, may be 0.
    for (int i = 0; i < 120; ++i)
        codes.push_back(AddEntry(day(), accounts[next(3)], next(2) ? qint64(next(5000000)) * 1000 : 0,
                                 next(2) ? qint64(next(900000)) : 0));
    // An empty date sorts before "2025", so this 11 counts for that bound but not for the empty
    // one.
    AddEntry(QString(), QStringLiteral("매출"), 11, 0); // a date left empty
    check("inserts");
    for (int i = 0; i < 40; ++i) {
        const qint64 code = codes[next(uint(codes.size()))];
        switch (next(4)) {
        case 0:
            // A new date can carry the entry into another month, and a new account into another
            // account's balance: the amount has to leave the old sum and join the new one.
            UpdateEntryField(code, EntryField::Date, day());
            break;
        case 1:
            UpdateEntryField(code, EntryField::Account, accounts[next(3)]);
            break;
        case 2:
            UpdateEntryField(code, EntryField::Income, qint64(next(3000000)));
            break;
        default:
            UpdateEntryField(code, EntryField::Outlay, qint64(next(3000000)));
        }
    }
    check("updates");
    // A code may be drawn twice; the second delete then finds nothing, so fewer than 30 entries
    // may go.
    for (int i = 0; i < 30; ++i)
        DelRecord(codes[next(uint(codes.size()))]);
    check("deletes");
}
