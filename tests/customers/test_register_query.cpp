// The month-day input rule, the register's query over a small register, and
// the customer row's reading and writing.
#include "customers/CustomerQuery.h"
#include "tests/customers/CustomerFixture.h"

#include <QStringList>

using namespace customers;

namespace {

// Checks the customers module from three sides: pure text rules for month-day and resident-number
// input, the statement built from a RegisterQuery, and saving, loading and deleting one customer.
// The text rules run as plain tests without a database. The query tests add rows through the
// fixture, build a statement, run it and compare names in the order returned, so both the rows and
// their order count. Exact totals such as 7 or 4 hold only if each test starts with no customers.
struct MonthDayCase
{
    const char* typed;
    // Supplies the parts left out: with 15 March 2024, "5" takes the month and becomes 03-05, and
    // empty input takes both and becomes 03-15. Its year also decides whether 02-29 exists.
    QDate today;
    const char* expected; // nullptr: refused
};

TEST(MonthDayRule, ShortFormsBecomeMonthAndDay)
{
    const QDate march(2024, 3, 15);
    const QDate common(2025, 3, 15);
    // Three digits are read as one for the month and two for the day, so "105" is 01-05. 02-29
    // passes in 2024, a leap year, and is refused in 2025.
    const MonthDayCase cases[] = {
        {"0105", march, "01-05"},   {"105", march, "01-05"},   {"1-5", march, "01-05"},   {"01-05", march, "01-05"},
        {"1005", march, "10-05"},   {"12-5", march, "12-05"},  {"5", march, "03-05"},     {"", march, "03-15"},
        {"31", march, "03-31"},     {"04-31", march, nullptr}, {"02-30", march, nullptr}, {"02-29", march, "02-29"},
        {"02-29", common, nullptr}, {"0229", common, nullptr}, {"ab", march, nullptr},    {"12345", march, nullptr},
        {"13-01", march, nullptr},  {"1-", march, nullptr},    {"00-10", march, nullptr},
    };
    for (const MonthDayCase& c : cases) {
        const std::optional<QString> got = MonthDayText(QString::fromUtf8(c.typed), c.today);
        if (c.expected) {
            // Must stop the test on a refusal, because the next line dereferences the optional.
            ASSERT_TRUE(got) << c.typed;
            EXPECT_EQ(*got, QString::fromUtf8(c.expected)) << c.typed;
        } else {
            EXPECT_FALSE(got) << c.typed << " gave " << got.value_or(QString()).toStdString();
        }
    }
}

TEST(MonthDayRule, MessageShowsTheTextAsTyped)
{
    const QString text = MonthDayMessage(QStringLiteral("04-31"));
    EXPECT_TRUE(text.startsWith(QStringLiteral("04-31은 잘못된 날짜형식이거나, 존재하지 않는 날짜입니다.")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("   * 5 (이번달의 일자입력)")));
}

TEST(RegisterQueryRules, ReversedMonthDayRangeIsRefusedEqualIsNot)
{
    RegisterQuery q;
    q.filter = RegisterFilter::Birthday;
    q.from = QStringLiteral("12-20");
    q.to = QStringLiteral("01-10");
    EXPECT_EQ(ReversedRangeMessage(q),
              QStringLiteral("기간의 종료일자(01-10)가 시작일자(12-20)보다 작을경우 조회가 되지 않습니다."));
    // Equal ends are a valid range of one day, so the message must be empty.
    q.to = q.from;
    EXPECT_TRUE(ReversedRangeMessage(q).isEmpty());
    // The periods are the period control's business.
    q.filter = RegisterFilter::StartDate;
    q.from = QStringLiteral("2024-05-01");
    q.to = QStringLiteral("2024-01-01");
    EXPECT_TRUE(ReversedRangeMessage(q).isEmpty());
}

class RegisterQueryTest : public customers_test::CustomerFixture
{
protected:
    // Runs the query and returns field 0, the name, of every row in recordset order. The open is
    // checked with EXPECT because ASSERT cannot be used in a function that returns a value.
    QStringList names(const RegisterQuery& q)
    {
        const Statement st = BuildCustomerQuery(q);
        shell::RecordsetPtr rs;
        EXPECT_GE(shell::OpenRS(rs, st.sql, st.params), 0);
        QStringList out;
        for (rs->moveFirst(); !rs->isEOF(); rs->moveNext())
            out << rs->text(0);
        return out;
    }
};

TEST_F(RegisterQueryTest, EachFilterWithInclusiveBoundsInSeqOrder)
{
    add(QStringLiteral("김철수"), 2, 1, QStringLiteral("1980-03-01"), QStringLiteral("2024-01-01"));
    add(QStringLiteral("이영희"), 3, 2, QStringLiteral("1975-03-15"), QStringLiteral("2024-02-10"));
    add(QStringLiteral("O'Brien"), 1, 3, QStringLiteral("1990-12-31"));
    add(QStringLiteral("100% 상회"), 1, 1);
    add(QStringLiteral("a_b 상사"), 2, 2, QStringLiteral("2000-03-16"), QStringLiteral("2024-01-31"));
    add(QStringLiteral("axb 상사"), 2, 2);
    add(QStringLiteral("박철수"), 3, 3, QStringLiteral("1999-03-01"));

    RegisterQuery q;
    EXPECT_EQ(names(q).size(), 7);
    q.name = QStringLiteral("철수");
    EXPECT_EQ(names(q), (QStringList{QStringLiteral("김철수"), QStringLiteral("박철수")}));
    // The quote would end an SQL literal if the name were pasted into the statement.
    q.name = QStringLiteral("O'B");
    EXPECT_EQ(names(q), QStringList{QStringLiteral("O'Brien")});
    // The typed % must match itself: as a wildcard it would list all seven customers.
    q.name = QStringLiteral("%");
    EXPECT_EQ(names(q), QStringList{QStringLiteral("100% 상회")});
    // Likewise for the underscore, which as a wildcard would also find "axb 상사".
    q.name = QStringLiteral("a_b");
    EXPECT_EQ(names(q), QStringList{QStringLiteral("a_b 상사")});

    // Starts afresh, so that the last name cannot narrow the results below.
    q = {};
    q.filter = RegisterFilter::Birthday;
    q.from = QStringLiteral("03-01");
    q.to = QStringLiteral("03-15");
    // The birth year plays no part: 1980-03-01, 1975-03-15 and 1999-03-01 match, while 2000-03-16
    // is one day too late.
    EXPECT_EQ(names(q), (QStringList{QStringLiteral("김철수"), QStringLiteral("이영희"), QStringLiteral("박철수")}));
    q.to = QStringLiteral("03-01");
    EXPECT_EQ(names(q), (QStringList{QStringLiteral("김철수"), QStringLiteral("박철수")}));
    // Customers without a birthday are never in a month-day range, not even the widest.
    q.from = QStringLiteral("00-00");
    q.to = QStringLiteral("99-99");
    EXPECT_EQ(names(q).size(), 5);

    q = {};
    q.filter = RegisterFilter::StartDate;
    q.from = QStringLiteral("2024-01-01");
    q.to = QStringLiteral("2024-01-31");
    // Both end days are included; 2024-02-10 and the customers without a start date are left out.
    EXPECT_EQ(names(q), (QStringList{QStringLiteral("김철수"), QStringLiteral("a_b 상사")}));
}

TEST_F(RegisterQueryTest, GroupsCombineWithTheFilterAndMissingGroupsAreNotListed)
{
    add(QStringLiteral("김철수"), 2, 2);
    add(QStringLiteral("김영수"), 2, 3);
    add(QStringLiteral("김민수"), 3, 2);
    const long orphan = add(QStringLiteral("김고아"), 1, 1);
    // Written straight to the table to leave the customer with a group that does not exist. Four
    // customers are stored but only three are listed.
    ASSERT_EQ(shell::ExecSQL(QStringLiteral("UPDATE customer SET group2 = 99 WHERE seq = ?"), {qlonglong(orphan)}), 1);

    RegisterQuery q;
    q.name = QStringLiteral("김");
    EXPECT_EQ(names(q).size(), 3);
    q.group1 = 2;
    EXPECT_EQ(names(q), (QStringList{QStringLiteral("김철수"), QStringLiteral("김영수")}));
    // Both groups must match: 김민수 also has group2 2 but fails on group1.
    q.group2 = 2;
    EXPECT_EQ(names(q), QStringList{QStringLiteral("김철수")});
    // The count of all customers ignores filters and groups.
    EXPECT_EQ(CustomerCount(), 4);
}

TEST_F(RegisterQueryTest, ListRowsCarryTheGridColumnsInOrder)
{
    Customer c;
    c.name1 = QStringLiteral("홍길동");
    c.name2 = QStringLiteral("길동");
    c.addr1 = QStringLiteral("서울 종로구 관훈동");
    c.addr2 = QStringLiteral("12번지");
    c.group1 = 2;
    // Saving a new customer also puts its seq into c, which the last check relies on.
    ASSERT_EQ(SaveCustomer(c), 1);
    const Statement st = BuildCustomerQuery({});
    shell::RecordsetPtr rs;
    ASSERT_EQ(shell::OpenRS(rs, st.sql, st.params), 1);
    ASSERT_EQ(rs->fieldCount(), 19); // grid columns 2 to 20
    // Field n feeds grid column n + 2, so a reordered select list would shift the grid. The group
    // appears by name, not number.
    EXPECT_EQ(rs->text(2), QStringLiteral("VIP"));
    EXPECT_EQ(rs->text(17), QStringLiteral("서울 종로구 관훈동 12번지"));
    EXPECT_EQ(rs->value(18).toLongLong(), c.seq);
}

TEST_F(RegisterQueryTest, SaveLoadAndTheStoredForms)
{
    Customer c;
    c.name1 = QStringLiteral("O'Neil");
    c.zipcode = QStringLiteral("가나다라마"); // 10 bytes: cut to 3 syllables and a blank
    c.group1 = -1;                            // no group chosen: the default group
    c.group2 = 3;
    ASSERT_EQ(SaveCustomer(c), 1);
    ASSERT_GT(c.seq, 0);
    Customer back;
    ASSERT_TRUE(LoadCustomer(c.seq, back));
    EXPECT_EQ(back.name1, QStringLiteral("O'Neil"));
    // Three two-byte syllables and the blank make seven bytes; the blank stands where the fourth
    // syllable would have been split.
    EXPECT_EQ(back.zipcode, QStringLiteral("가나다 "));
    EXPECT_EQ(back.group1, kDefaultGroup);
    EXPECT_EQ(back.group2, 3);
    EXPECT_TRUE(back.lastsms.isEmpty());

    back.name1 = QStringLiteral("O'Neil 2");
    // The loaded seq makes this save update the existing row.
    EXPECT_EQ(SaveCustomer(back), 1);
    EXPECT_EQ(DeleteCustomer(back.seq), 1);
    EXPECT_EQ(SaveCustomer(back), 0); // the row is gone: nothing written
    EXPECT_FALSE(LoadCustomer(back.seq, back));
}

TEST_F(RegisterQueryTest, MobileLookupTakesTheLowestSeq)
{
    const long first = add(QStringLiteral("가"), 1, 1, {}, {}, QStringLiteral("010-1234-5678"));
    add(QStringLiteral("나"), 1, 1, {}, {}, QStringLiteral("010-1234-5678"));
    EXPECT_EQ(CustomerSeqByMobile(QStringLiteral("010-1234-5678")), first);
    // Zero means no customer has the number, which works because stored seqs are above 0.
    EXPECT_EQ(CustomerSeqByMobile(QStringLiteral("010-0000-0000")), 0);
}

TEST(ResidentNumber, ThirteenCharactersGetTheDash)
{
    EXPECT_EQ(ResidentNumberForm(QStringLiteral("8001011234567")), QStringLiteral("800101-1234567"));
    EXPECT_EQ(ResidentNumberForm(QStringLiteral("800101-1234567")), QStringLiteral("800101-1234567"));
    // Text of another length comes back unchanged rather than refused.
    EXPECT_EQ(ResidentNumberForm(QStringLiteral("12345")), QStringLiteral("12345"));
}

} // namespace
