// The cash book's plain rules: amounts, search patterns, statements and the running balance.
#include "cashbook/CashBookRules.h"

#include <gtest/gtest.h>

#include <limits>

using namespace cashbook;

// Checks the cash book's calculations and statement builders as plain functions, with no window or
// database. Amounts go from text to 64-bit numbers and back, the builders return SQL together with
// the values to bind, which are compared without being run, and the balance functions work through
// rows in order. Results that do not fit 64 bits are reported as missing instead of wrapping
// round.
TEST(CashAmounts, ParseAcceptsWholeWonOnly)
{
    struct Case
    {
        const char* text;
        // std::nullopt marks a refused text, which differs from a blank one: that is a valid 0.
        std::optional<qint64> value;
    };
    const Case cases[] = {
        {"", 0},
        {"  ", 0},
        {"0", 0},
        {"1,234,567", 1234567},
        {"3000000000", 3000000000LL},
        {"-999,999,999,999", -999999999999LL},
        {"999999999999", 999999999999LL},
        {"1000000000000", 1000000000000LL}, // stored beyond what a cell takes
        {"9223372036854775807", std::numeric_limits<qint64>::max()},
        {"-9,223,372,036,854,775,808", std::numeric_limits<qint64>::min()},
        {"9223372036854775808", std::nullopt},
        {"-", std::nullopt},
        {"12.5", std::nullopt},
        {"1e3", std::nullopt},
        {"abc", std::nullopt},
        {"--5", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseAmount(QString::fromUtf8(c.text)), c.value) << c.text;
    EXPECT_EQ(AmountCellText(0), QString());
    EXPECT_EQ(AmountCellText(-3000000000LL), QStringLiteral("-3000000000"));
}

TEST(CashAmounts, AStoredAmountReadsAsItsCellWould)
{
    // 0 becomes an empty text and must come back as 0. The values one past kMaxAmount on either
    // side make sure that the limit for typing does not stop a stored amount from being read.
    for (const qint64 amount :
         {qint64(0), qint64(1), qint64(-1), kMaxAmount, -kMaxAmount, kMaxAmount + 1, -kMaxAmount - 1,
          std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min()})
        EXPECT_EQ(ParseAmount(AmountCellText(amount)), amount) << amount;
}

TEST(CashQueries, ContainsSearchesTakeWildcardsLiterally)
{
    CashFilter f{QStringLiteral("2026-03-01"), QStringLiteral("2026-03-31"), QStringLiteral("임대'료"),
                 QStringLiteral("10%"), GubunOutlay};
    const SqlQuery q = EntryListQuery(f);
    EXPECT_FALSE(q.sql.contains(QStringLiteral("임대"))) << "user text goes in bound values only";
    EXPECT_TRUE(q.sql.contains(QStringLiteral("outlay <> 0")));
    EXPECT_TRUE(q.sql.endsWith(QStringLiteral("ORDER BY sdate, code")));
    // The outer % signs make it a contains search, and the typed one is escaped: 10% becomes
    // %10\%%. The apostrophe needs no escape in a bound value.
    EXPECT_EQ(q.params, (QVariantList{f.from, f.to, QStringLiteral("%임대'료%"), QStringLiteral("%10\\%%")}));
    // Sorting by account first puts the entries of one account next to each other.
    EXPECT_TRUE(ReportQuery(f).sql.endsWith(QStringLiteral("ORDER BY acntname, sdate, code")));
}

TEST(CashQueries, BroughtForwardMatchesTheAccountExactlyAndIgnoresABlankOne)
{
    const QString d = QStringLiteral("2026-03-01");
    const SqlQuery all = PrevBalanceQuery(d, QStringLiteral("   "));
    EXPECT_FALSE(all.sql.contains(QStringLiteral("acntname")));
    // An account of spaces only drops the condition and its values, leaving the three dates.
    EXPECT_EQ(all.params, (QVariantList{d, d, d}));
    const SqlQuery one = PrevBalanceQuery(d, QStringLiteral(" 임대료"));
    const QString name = QStringLiteral(" 임대료"); // compared untrimmed
    // Values are bound by position, so the account has to stand after the first date and again
    // after the last.
    EXPECT_EQ(one.params, (QVariantList{d, name, d, d, name}));
}

TEST(CashQueries, AccountSearchByDigitsIsACode)
{
    const SqlQuery code = AccountListQuery(-1, QStringLiteral("7"));
    EXPECT_TRUE(code.sql.contains(QStringLiteral("code = ?")));
    // With -1 no section is bound and the code is the only value. With 0 or 1 the section comes
    // first, which moves the search value to index 1.
    EXPECT_EQ(code.params, QVariantList{qint64(7)});
    const SqlQuery huge = AccountListQuery(0, QStringLiteral("99999999999999999999"));
    EXPECT_EQ(huge.params.value(1), qint64(-1)) << "a code beyond 64 bits finds nothing";
    const SqlQuery name = AccountListQuery(1, QStringLiteral("7호"));
    EXPECT_TRUE(name.sql.contains(QStringLiteral("name LIKE ?")));
    EXPECT_EQ(name.params, (QVariantList{1, QStringLiteral("%7호%")}));
    EXPECT_TRUE(name.sql.endsWith(QStringLiteral("ORDER BY `section` DESC, name")));
}

TEST(CashBalance, RunningBalanceAndTotals)
{
    const std::vector<Amounts> rows = {{3000000000LL, 0}, {0, 500}, {1000, 250}, {0, 0}};
    // From -100: + 3000000000 = 2999999900, - 500 = 2999999400, + 1000 - 250 = 3000000150, and an
    // empty row repeats the balance.
    EXPECT_EQ(RunningBalances(-100, rows),
              (std::vector<qint64>{2999999900LL, 2999999400LL, 3000000150LL, 3000000150LL}));
    const Totals t = SumAmounts(rows);
    EXPECT_EQ(t.income, 3000001000LL);
    EXPECT_EQ(t.outlay, 750);
    EXPECT_TRUE(RunningBalances(5, {}).empty());
    // Balances and sums beyond 64 bits are not given.
    const qint64 max = std::numeric_limits<qint64>::max(), min = std::numeric_limits<qint64>::min();
    const std::vector<Amounts> huge = {{max - 10, 0}, {10, 0}, {1, 0}, {0, 5}};
    // 10 more reaches max exactly, 1 more overflows and ends the list. The last row's outlay of 5
    // does not resume it, so the result can be shorter than the rows.
    EXPECT_EQ(RunningBalances(0, huge), (std::vector<qint64>{max - 10, max}));
    // -1 - max is exactly min and still fits; taking off 1 more does not.
    EXPECT_EQ(RunningBalances(-1, {{0, max}, {0, 1}}), (std::vector<qint64>{min}));
    EXPECT_EQ(RunningBalances(0, {{0, min}}), std::vector<qint64>{}) << "0 - min";
    const Totals sums = SumAmounts(huge);
    // Each total overflows on its own: the income is missing while the outlay still adds up to 5.
    EXPECT_EQ(sums.income, std::nullopt);
    EXPECT_EQ(sums.outlay, 5);
}
