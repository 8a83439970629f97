// The send history's "today" comes from the server's clock as last read: a
// reading that fails keeps the last good time, and without any good time the
// history asks the server nothing rather than listing every day.
#include "tests/sms/SmsWindowTest.h"

#include "grid/fpSpread.h"
#include "sms/ui/SmsHistoryPanel.h"

using namespace sms;
using sms_testing::SmsWindowTest;

namespace {

class HistoryClockTest : public SmsWindowTest
{
protected:
    void SetUp() override
    {
        SmsWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        int n = 0;
        for (const char* day : {"20260105", "20260104", "20251220"})
            admin->exec(QStringLiteral("INSERT INTO dorori_sms (CMP_MSG_ID, WRT_DTTM, SND_DTTM, SND_PHN_ID, "
                                       "RCV_PHN_ID, CALLBACK, SND_MSG, RSLT_VAL) VALUES ('h%1', '%2080000', "
                                       "'%2080000', 'tester', '01012345678', '02', 'x', -100)")
                            .arg(n++)
                            .arg(QLatin1String(day)));
    }

    // The days the result summary lists (its total row left out).
    static QStringList listedDays(SmsHistoryPanel& panel)
    {
        QStringList days;
        grid::fpSpread* g = panel.resultGrid();
        for (int r = 1; r < g->MaxRows(); ++r)
            days << g->Text(7, r);
        return days;
    }
};

TEST_F(HistoryClockTest, AFailedClockReadingKeepsTheLastGoodServerTime)
{
    logIn(); // server time 2026-01-05 09:30:15
    cMySQL::SetStatementHookForTests([this](cMySQL& c, const QByteArray& sql, cMySQL::Stage stage) {
        if (stage == cMySQL::Stage::Before && sql == "SELECT NOW()+0")
            admin->kill(c.thread_id()); // the retry is lost as well
        return true;
    });
    EXPECT_TRUE(SMS_IsCheckTime(false)); // the send stops
    cMySQL::SetStatementHookForTests({});
    EXPECT_EQ(boxes.last().text, QStringLiteral("서버의 시각을 확인할 수 없습니다.\n\n잠시후 이용 바랍니다."));
    EXPECT_EQ(SMS_GetSvrDay(), QStringLiteral("20260105093015"));

    SmsHistoryPanel panel(nullptr);
    panel.Query(); // "오늘"
    EXPECT_EQ(listedDays(panel), QStringList{QStringLiteral("20260105")});
}

TEST_F(HistoryClockTest, WithoutAnyServerTimeTheHistoryAsksNothing)
{
    ASSERT_TRUE(SMS_Start());
    EXPECT_EQ(SMS_LogIn(QLatin1String(sms_testing::kUser), QStringLiteral("wrong")), kLoginFailed);
    ASSERT_TRUE(SMS_GetSvrDay().isEmpty());
    QList<QByteArray> asked;
    cMySQL::SetStatementHookForTests([&asked](cMySQL&, const QByteArray& sql, cMySQL::Stage stage) {
        if (stage == cMySQL::Stage::Before)
            asked << sql;
        return true;
    });
    SmsHistoryPanel panel(nullptr);
    panel.Query();
    cMySQL::SetStatementHookForTests({});
    for (const QByteArray& sql : asked)
        EXPECT_FALSE(sql.contains("dorori_sms") || sql.contains("smsfill")) << sql.toStdString();
    EXPECT_TRUE(listedDays(panel).isEmpty());
}

} // namespace
