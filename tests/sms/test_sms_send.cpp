// Sending through the SMS service link against the real server: queue rows,
// message ids, the account's count, Korean text, and what a failed or lost
// statement leaves behind.
#include "tests/sms/SmsTestServer.h"

#include "platform/core/Cp949.h"
#include "sms/modSMS_SK.h"

#include <QSet>

using namespace sms;
using sms_testing::SmsServerTest;

namespace {

const QString kSendFailed = QStringLiteral("메시지 전송을 실패했습니다.");
const QString kCallback = QStringLiteral("02-123-4567");

// 40 Hangul syllables: 80 bytes in the Korean code page, the longest message.
QString EightyByteText()
{
    QString text;
    // Hangul syllables begin at 0xAC00; the step of 37 spreads the picks, and the last, 0xAC00 +
    // 39 * 37 = 0xB1A3, is still inside the block.
    for (int i = 0; i < 40; ++i)
        text += QChar(0xAC00 + i * 37);
    return text;
}

const QStringList& Messages()
{
    // Three difficult cases: the syllable 똠, which lies outside the older KS X 1001 set; the full
    // length; and quotes, a backslash and a percent sign that have to pass through SQL unchanged.
    static const QStringList texts = {QStringLiteral("안녕하세요 똠방각하, 예약 확인 바랍니다."), EightyByteText(),
                                      QStringLiteral("it's 50% \\ off, \"today\"")};
    return texts;
}

QString Receiver(int i)
{
    // The numbers all have one length, so sorting them as text gives the order of i: 0 is
    // 010-10000000, 249 is 010-10000249.
    return QStringLiteral("010-%1").arg(10000000 + i);
}

class SmsSendTest : public SmsServerTest
{
protected:
    void SetUp() override
    {
        SmsServerTest::SetUp();
        if (HasFatalFailure())
            return;
        // Outside the maintenance window, and fixed, so that the times in the queue rows are known
        // beforehand.
        admin->exec(sms_testing::FixedClock(QStringLiteral("2026-01-05 09:30:15")));
        startAndLogIn();
    }

    // Kills the link's connection once, when `when` matches a statement.
    void killOnce(std::function<bool(const QByteArray&, cMySQL::Stage)> when, bool loseAnswer = false)
    {
        // done belongs to the lambda, and mutable lets it change, so a new call of killOnce starts
        // afresh. when is copied in because the hook outlives this call.
        cMySQL::SetStatementHookForTests(
            [this, when, loseAnswer, done = false](cMySQL& c, const QByteArray& sql, cMySQL::Stage stage) mutable {
                // Once done is set, when is not called any more, so the references it captured are
                // not used after their round.
                if (done || !when(sql, stage))
                    return true;
                done = true;
                killedThread = c.thread_id();
                admin->kill(killedThread);
                // False makes the link treat the answer as lost, although at stage After the
                // server has carried out the statement.
                return !loseAnswer;
            });
    }

    unsigned long killedThread = 0;
};

class SmsSendCountTest : public SmsSendTest, public ::testing::WithParamInterface<int>
{
};

TEST_P(SmsSendCountTest, EveryMessageIsOneRowAndOneFromTheCount)
{
    const int n = GetParam();
    for (int i = 0; i < n; ++i)
        ASSERT_TRUE(SMS_Send(Receiver(i), Messages()[i % 3], kCallback)) << i;
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(restcnt(), 1000 - n);
    EXPECT_EQ(SMS_GetRestCnt(), 1000 - n);
    // The number runs from 0 to 99 and then starts over: 250 sends leave 50.
    EXPECT_EQ(SMS_GetMsgSeq(), n % 100);

    RecordsetPtr rs = admin->rows(QStringLiteral("SELECT CMP_MSG_ID, WRT_DTTM, SND_DTTM, SND_PHN_ID, RCV_PHN_ID, "
                                                 "CALLBACK, HEX(SND_MSG) FROM dorori_sms ORDER BY RCV_PHN_ID"));
    ASSERT_TRUE(rs);
    ASSERT_EQ(rs->recordCount(), n);
    QSet<QString> ids;
    for (int i = 0; !rs->isEOF(); rs->moveNext(), ++i) {
        const QString id = rs->text(0);
        // An id has 12 + 6 + 2 characters. The six are the account's 00042 and a 0; the last two
        // are the running number. Row 100 has 00 again like row 0, so the first twelve have to
        // keep them apart.
        EXPECT_EQ(id.size(), 20);
        EXPECT_EQ(id.mid(12, 6), QStringLiteral("000420"));
        EXPECT_EQ(id.right(2), QStringLiteral("%1").arg(i % 100, 2, 10, QLatin1Char('0')));
        ids.insert(id);
        EXPECT_EQ(rs->text(1), QStringLiteral("20260105093015")); // the server's clock, not the PC's
        EXPECT_EQ(rs->text(2), rs->text(1));
        EXPECT_EQ(rs->text(3), QStringLiteral("tester"));
        EXPECT_EQ(rs->text(4), Receiver(i));
        EXPECT_EQ(rs->text(5), kCallback);
        // Comparing the stored bytes in hex leaves out the character set of the reading
        // connection.
        EXPECT_EQ(rs->text(6), QString::fromLatin1(platform::ToAnsi(Messages()[i % 3]).toHex().toUpper()));
    }
    EXPECT_EQ(ids.size(), n); // more than 100 in one second wait for the next second
}

// 3 sends one of each message; 250 passes the end of the running number twice.
INSTANTIATE_TEST_SUITE_P(Counts, SmsSendCountTest, ::testing::Values(3, 250));

TEST_F(SmsSendTest, KoreanTextRoundTripsInTheKoreanCodePage)
{
    const QString text = Messages()[0];
    // The lead byte 8C lies below A1, where the older set begins, so this needs the extended code
    // page.
    ASSERT_EQ(platform::ToAnsi(QStringLiteral("똠")).toHex(), QByteArray("8c63"));
    ASSERT_TRUE(SMS_Send(Receiver(1), text, kCallback));
    RecordsetPtr rs;
    ASSERT_GT(SMS_OpenRS(rs, QStringLiteral("SELECT SND_MSG FROM dorori_sms WHERE SND_PHN_ID = '%1'")
                                 .arg(SMS_SqlQuote(SMS_GetUserID()))),
              0);
    EXPECT_EQ(rs->text(0), text);
}

TEST_F(SmsSendTest, AFailedInsertStopsTheSendAndKeepsWhatWasSent)
{
    // The trigger lets two rows in and refuses the third.
    admin->exec(QStringLiteral("CREATE TRIGGER fail_insert BEFORE INSERT ON dorori_sms FOR EACH ROW "
                               "IF (SELECT COUNT(*) FROM dorori_sms) >= 2 THEN "
                               "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'queue full'; END IF"));
    EXPECT_TRUE(SMS_Send(Receiver(0), Messages()[0], kCallback));
    EXPECT_TRUE(SMS_Send(Receiver(1), Messages()[1], kCallback));
    EXPECT_FALSE(SMS_Send(Receiver(2), Messages()[2], kCallback));
    EXPECT_EQ(boxes.texts(), QStringList({QStringLiteral("Error 1644 (queue full)"), kSendFailed}));
    EXPECT_EQ(queued(), 2);
    EXPECT_EQ(restcnt(), 998);
    EXPECT_EQ(SMS_GetRestCnt(), 998);
    // A failed send uses up no running number.
    EXPECT_EQ(SMS_GetMsgSeq(), 2);
}

TEST_F(SmsSendTest, AFailedCountUpdateLeavesNoQueueRow)
{
    // A send inserts the queue row first and then lowers the count, both in one transaction; when
    // the count fails, the row already inserted has to be rolled back.
    admin->exec(QStringLiteral("CREATE TRIGGER fail_update BEFORE UPDATE ON smsuser FOR EACH ROW "
                               "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'count locked'"));
    EXPECT_FALSE(SMS_Send(Receiver(0), Messages()[0], kCallback));
    EXPECT_EQ(boxes.texts(), QStringList({QStringLiteral("Error 1644 (count locked)"), kSendFailed}));
    EXPECT_EQ(queued(), 0);
    EXPECT_EQ(restcnt(), 1000);
    EXPECT_EQ(SMS_GetRestCnt(), 1000);
    EXPECT_EQ(SMS_GetMsgSeq(), 0);
}

TEST_F(SmsSendTest, AGoneAccountIsNotSentFor)
{
    admin->exec(QStringLiteral("DELETE FROM smsuser"));
    EXPECT_FALSE(SMS_Send(Receiver(0), Messages()[0], kCallback));
    // There is no SQL error here, only no account row left to lower the count in; hence one box,
    // without a message from the server.
    EXPECT_EQ(boxes.texts(), QStringList({kSendFailed}));
    EXPECT_EQ(queued(), 0);
}

TEST_F(SmsSendTest, AConnectionLostMidSendIsResumedWithoutDoubles)
{
    using Stage = cMySQL::Stage;
    // In the first four cases nothing was committed: the server rolls back with the dead session,
    // and the whole transaction has to run again. In the last the row is in already and only the
    // answer is missing, so a plain repeat would queue the message twice.
    struct Case
    {
        const char* name;
        const char* statement;
        Stage stage;
        bool loseAnswer;
    } cases[] = {
        {"before the transaction", "START TRANSACTION", Stage::Before, false},
        {"before the insert", "INSERT", Stage::Before, false},
        {"before the count update", "UPDATE", Stage::Before, false},
        {"before the commit", "COMMIT", Stage::Before, false},
        {"the commit's answer lost", "COMMIT", Stage::After, true},
    };
    // Counts on over the cases, so a round adds one row and takes one from the count, down to 995.
    int sent = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        const QString before = lpid("LPID");
        killOnce([&](const QByteArray& sql, Stage stage) { return stage == c.stage && sql.startsWith(c.statement); },
                 c.loseAnswer);
        EXPECT_TRUE(SMS_Send(Receiver(sent), Messages()[sent % 3], kCallback));
        ++sent;
        EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(queued(), sent);
        EXPECT_EQ(restcnt(), 1000 - sent);
        EXPECT_EQ(SMS_GetRestCnt(), 1000 - sent);
        // After a reconnect the id of the lost session has moved from LPID to LPID2, and LPID
        // holds the new one.
        EXPECT_EQ(lpid("LPID2"), QString::number(killedThread));
        EXPECT_EQ(lpid("LPID2"), before);
        EXPECT_NE(lpid("LPID"), before);
    }
    EXPECT_EQ(admin->count(QStringLiteral("SELECT COUNT(DISTINCT CMP_MSG_ID) FROM dorori_sms")), sent);
}

TEST_F(SmsSendTest, ASecondLossIsReportedAndNothingIsQueued)
{
    QList<unsigned long> killed;
    // No flag here, unlike killOnce: the first INSERT and its repeat on the new connection are
    // both killed.
    cMySQL::SetStatementHookForTests([this, &killed](cMySQL& c, const QByteArray& sql, cMySQL::Stage stage) {
        if (stage == cMySQL::Stage::Before && sql.startsWith("INSERT")) {
            killed << c.thread_id();
            admin->kill(c.thread_id());
        }
        return true;
    });
    EXPECT_FALSE(SMS_Send(Receiver(0), Messages()[0], kCallback));
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_TRUE(sms_testing::IsLostConnectionBox(boxes.shown()[0].text));
    EXPECT_EQ(boxes.last().text, kSendFailed);
    // The hook refers to the local list killed, so it is removed before the test ends.
    cMySQL::SetStatementHookForTests({});
    for (unsigned long thread : killed) // the killed sessions have ended (and rolled back)
        EXPECT_TRUE(admin->waitSessionEnded(thread));
    EXPECT_EQ(queued(), 0);
    EXPECT_EQ(restcnt(), 1000);
    EXPECT_EQ(SMS_GetRestCnt(), 1000);
}

TEST_F(SmsSendTest, AnIdleTimeoutIsReconnectedOnce)
{
    // Starts a new session for the short timeout; the login made in SetUp stays, so no second
    // SMS_LogIn is needed.
    SMS_End();
    ASSERT_TRUE(SMS_Start());
    // Only this session times out: the reconnected one keeps the server's
    // default, so a slow machine cannot lose it a second time.
    ASSERT_GE(SMS_ExecSQL(QStringLiteral("SET SESSION wait_timeout = 1")), 0);
    const QString first = lpid("LPID");
    // The server drops the idle session after a second; the link finds out at its next statement.
    ASSERT_TRUE(admin->waitSessionEnded(first.toULong()));
    EXPECT_TRUE(SMS_Send(Receiver(0), Messages()[0], kCallback));
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(queued(), 1);
    EXPECT_EQ(restcnt(), 999);
    EXPECT_EQ(lpid("LPID2"), first);
}

TEST_F(SmsSendTest, TheLoginOutlivesTheConnection)
{
    ASSERT_TRUE(SMS_Send(Receiver(0), Messages()[0], kCallback));
    SMS_End();
    EXPECT_EQ(SMS_GetUserID(), QStringLiteral("tester"));
    ASSERT_TRUE(SMS_Start());
    EXPECT_TRUE(SMS_Send(Receiver(1), Messages()[1], kCallback));
    // Running number and count go on from the first send: 2 and 1000 - 2.
    EXPECT_EQ(SMS_GetMsgSeq(), 2);
    EXPECT_EQ(SMS_GetRestCnt(), 998);
    EXPECT_EQ(queued(), 2);
}

} // namespace
