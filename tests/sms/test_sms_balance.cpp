// The remaining count at the start of a day, from purchases and queued
// messages on both sides of day, month and year boundaries.
#include "tests/sms/SmsTestServer.h"

#include "sms/modSMSLink.h"
#include "sms/modSMS_SK.h"

using namespace sms;
using sms_testing::SmsServerTest;

namespace {

class SmsBalanceTest : public SmsServerTest
{
protected:
    void SetUp() override
    {
        SmsServerTest::SetUp();
        if (HasFatalFailure())
            return;
        // Outside the daily maintenance window, whatever the time of the run.
        admin->exec(sms_testing::FixedClock(QStringLiteral("2026-01-05 09:30:15")));
        // iwolcnt 500; purchases and messages of tester, plus another account's.
        const char* fills[][3] = {{"tester", "20241231235959", "100"},
                                  {"tester", "20250101000000", "40"},
                                  {"tester", "20250131120000", "7"},
                                  {"tester", "20250201000000", "1000"},
                                  {"other", "20240101000000", "9999"}};
        for (const auto& f : fills)
            admin->exec(QStringLiteral("INSERT INTO smsfill (userid, regtime, regtype, casecnt, bigo) "
                                       "VALUES ('%1', '%2', '0', %3, '')")
                            .arg(QLatin1String(f[0]), QLatin1String(f[1]), QLatin1String(f[2])));
        const char* sent[][2] = {{"tester", "20241231235959"}, {"tester", "20241231235959"},
                                 {"tester", "20250101000000"}, {"tester", "20250131235959"},
                                 {"tester", "20250201000001"}, {"other", "20240601000000"}};
        int n = 0;
        for (const auto& s : sent)
            admin->exec(QStringLiteral("INSERT INTO dorori_sms (CMP_MSG_ID, WRT_DTTM, SND_DTTM, SND_PHN_ID, "
                                       "RCV_PHN_ID, CALLBACK, SND_MSG) VALUES ('id%1', '%2', '%2', '%3', "
                                       "'010', '02', 'x')")
                            .arg(n++)
                            .arg(QLatin1String(s[1]), QLatin1String(s[0])));
        startAndLogIn();
    }
};

TEST_F(SmsBalanceTest, RemainingCountAtTheStartOfADay)
{
    struct Case
    {
        const char* day;
        long expected;
    } cases[] = {
        {"20241231", 500},                // before any purchase and any message: iwolcnt itself
        {"20250101", 500 + 100 - 2},      // a year boundary: the last second of the old year counts
        {"20250102", 500 + 100 + 40 - 3}, // the midnight purchase and message belong to the new day
        {"20250131", 500 + 140 - 3},      // the day's own purchase and messages do not count yet
        {"20250201", 500 + 147 - 4},      // a month boundary
        {"20250202", 500 + 1147 - 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.day);
        EXPECT_EQ(SMS_GetPrevRestCnt(QLatin1String(c.day)), c.expected);
    }
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST(SmsLinkRules, MobileNumbers)
{
    for (const char* yes : {"01012345678", "010-1234-5678", "01", "011 123"})
        EXPECT_TRUE(IsMobileNo(QLatin1String(yes))) << yes;
    for (const char* no : {"0212345678", "1012345678", "0", "", " 010"})
        EXPECT_FALSE(IsMobileNo(QLatin1String(no))) << no;
}

TEST(SmsLinkRules, QuoteWithoutAConnectionDoublesQuotesAndBackslashes)
{
    SMS_End();
    const QString text = QStringLiteral("a'b\\c") + QChar(u'\0') + QStringLiteral("dropped");
    const QString copy = text;
    EXPECT_EQ(SMS_SqlQuote(text), QStringLiteral("a''b\\\\c"));
    EXPECT_EQ(text, copy);
}

TEST(SmsLinkRules, CountsFromText)
{
    struct Case
    {
        const char* text;
        long count;
    } cases[] = {{"", 0},    {"abc", 0}, {"42", 42},    {"  17 left", 17},          {"-3", -3},
                 {"2.5", 2}, {"3.5", 4}, {"1e3", 1000}, {"99999999999", 2147483647}};
    for (const Case& c : cases)
        EXPECT_EQ(CountFromText(QLatin1String(c.text)), c.count) << c.text;
}

} // namespace
