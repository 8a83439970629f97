// Several PCs on one SMS account, and servers that lose answers or keep no
// transactions: every message is queued and charged exactly once. Checked on
// the real server: the queue rows, their ids and the account's count.
#include "tests/sms/SmsTestServer.h"

#include "platform/core/Cp949.h"
#include "shell/rules/Clock.h"
#include "sms/modSMS_SK.h"

#include <QElapsedTimer>
#include <QSet>

using namespace sms;
using sms_testing::SmsServerTest;

namespace {

const QString kCallback = QStringLiteral("02-123-4567");
const QString kText = QStringLiteral("예약 확인 바랍니다. hi");
// The PC's clock while a test runs: every id of these tests starts with it.
const QDateTime kPcTime(QDate(2026, 1, 5), QTime(9, 30, 15));
const QString kStamp = QStringLiteral("260105093015");

QString Receiver(int i)
{
    return QStringLiteral("010-%1").arg(10000000 + i);
}

// The message id an INSERT into the queue carries.
QString IdOf(const QByteArray& insert)
{
    const qsizetype at = insert.indexOf("VALUES ('");
    return at < 0 ? QString() : QString::fromLatin1(insert.mid(at + 9, 20));
}

class SharedAccountTest : public SmsServerTest
{
protected:
    void SetUp() override
    {
        SmsServerTest::SetUp();
        if (HasFatalFailure())
            return;
        admin->exec(sms_testing::FixedClock(QStringLiteral("2026-01-05 09:30:15")));
        shell::SetNowForTests(kPcTime);
        startAndLogIn();
    }

    void TearDown() override
    {
        cMySQL::SetStatementHookForTests({});
        SMS_SelectPcForTests(1);
        SMS_End();
        SMS_SelectPcForTests(0);
        shell::SetNowForTests({});
        if (admin) {
            lockAccount(false);
            admin->exec(QStringLiteral("ALTER TABLE dorori_sms ENGINE = InnoDB"));
            admin->exec(QStringLiteral("ALTER TABLE smsuser ENGINE = InnoDB"));
        }
        SmsServerTest::TearDown();
    }

    // Another PC's queue row, written straight into the queue.
    void otherPcRow(const QString& id, const QString& receiver, const QString& callback, const QString& message,
                    const QString& sender = QLatin1String(sms_testing::kUser))
    {
        admin->exec(QStringLiteral("INSERT INTO dorori_sms (CMP_MSG_ID, WRT_DTTM, SND_DTTM, SND_PHN_ID, RCV_PHN_ID, "
                                   "CALLBACK, SND_MSG) VALUES ('%1', '20260105093015', '20260105093015', '%5', "
                                   "'%2', '%3', '%4')")
                        .arg(id, receiver, callback, admin->db().escape_string(message), sender));
    }

    // id -> receiver of every queue row.
    QMap<QString, QString> rows()
    {
        QMap<QString, QString> out;
        RecordsetPtr rs = admin->rows(QStringLiteral("SELECT CMP_MSG_ID, RCV_PHN_ID FROM dorori_sms"));
        for (; rs && !rs->isEOF(); rs->moveNext())
            out.insert(rs->text(0), rs->text(1));
        return out;
    }
    long rowsTo(const QString& receiver)
    {
        return admin->count(QStringLiteral("SELECT COUNT(*) FROM dorori_sms WHERE RCV_PHN_ID = '%1'").arg(receiver));
    }
    QString boxTexts() const { return boxes.texts().join(QLatin1Char('|')); }
};

TEST_F(SharedAccountTest, TwoPcsSendingInTheSameSecondTakeTheNextFreeIds)
{
    SMS_SelectPcForTests(1);
    startAndLogIn();
    // Both counters start at 00 in the same second; the PCs take turns.
    for (int i = 0; i < 10; ++i) {
        SMS_SelectPcForTests(i % 2);
        ASSERT_TRUE(SMS_Send(Receiver(i), kText, kCallback)) << i << ": " << boxTexts().toStdString();
    }
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxTexts().toStdString();
    const QMap<QString, QString> queued = rows();
    ASSERT_EQ(queued.size(), 10);
    QSet<QString> receivers;
    int n = 0;
    for (auto it = queued.cbegin(); it != queued.cend(); ++it, ++n) {
        EXPECT_EQ(it.key(), kStamp + QStringLiteral("000420") + QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')));
        receivers.insert(it.value());
    }
    EXPECT_EQ(receivers.size(), 10);
    EXPECT_EQ(restcnt(), 990);
    EXPECT_EQ(SMS_GetRestCnt(), 995);
    SMS_SelectPcForTests(0);
    EXPECT_EQ(SMS_GetRestCnt(), 995);
}

TEST_F(SharedAccountTest, ASecondWhoseHundredIdsAreTakenGivesWayToTheNextSecond)
{
    for (int i = 0; i < 100; ++i)
        otherPcRow(kStamp + QStringLiteral("000420%1").arg(i, 2, 10, QLatin1Char('0')), Receiver(900), kCallback,
                   QStringLiteral("other"));
    // The clock moves on while the last id of the second is tried.
    cMySQL::SetStatementHookForTests([](cMySQL&, const QByteArray& sql, cMySQL::Stage stage) {
        if (stage == cMySQL::Stage::Before && sql.startsWith("INSERT") && IdOf(sql).endsWith(QLatin1String("99")))
            shell::SetNowForTests(kPcTime.addSecs(1));
        return true;
    });
    ASSERT_TRUE(SMS_Send(Receiver(1), kText, kCallback)) << boxTexts().toStdString();
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxTexts().toStdString();
    EXPECT_EQ(rows().value(QStringLiteral("26010509301600042000")), Receiver(1));
    EXPECT_EQ(queued(), 101);
    EXPECT_EQ(restcnt(), 999);
}

TEST_F(SharedAccountTest, ThreeSecondsOfTakenIdsSayTheServiceIsBusyAndSendNothing)
{
    // Other PCs hold every id of this second and the next two.
    for (int second = 0; second < 3; ++second)
        for (int i = 0; i < 100; ++i)
            otherPcRow(kPcTime.addSecs(second).toString(QStringLiteral("yyMMddHHmmss")) +
                           QStringLiteral("000420%1").arg(i, 2, 10, QLatin1Char('0')),
                       Receiver(900), kCallback, QStringLiteral("other"));
    // The clock moves on while the last id of a second is tried.
    cMySQL::SetStatementHookForTests([second = 0](cMySQL&, const QByteArray& sql, cMySQL::Stage stage) mutable {
        if (stage == cMySQL::Stage::Before && sql.startsWith("INSERT") && IdOf(sql).endsWith(QLatin1String("99")))
            shell::SetNowForTests(kPcTime.addSecs(++second));
        return true;
    });
    EXPECT_FALSE(SMS_Send(Receiver(1), kText, kCallback));
    cMySQL::SetStatementHookForTests({});
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("문자전송 서비스가 혼잡하여 메시지를 보내지 못했습니다.\r\n"
                                                        "잠시후 다시 보내 주세요.")});
    EXPECT_EQ(rowsTo(Receiver(1)), 0);
    EXPECT_EQ(queued(), 300);
    EXPECT_EQ(restcnt(), 1000);
    EXPECT_EQ(SMS_GetRestCnt(), 1000);
}

TEST_F(SharedAccountTest, ALostCommitAnswerCountsOnlyARowOfTheSameMessageAsOurs)
{
    struct Case
    {
        const char* name;
        QString receiver, callback, message; // of the other PC's row under our id
        QString sender = QLatin1String(sms_testing::kUser);
    } cases[] = {
        {"another receiver", Receiver(9), kCallback, kText},
        {"another callback", Receiver(0), QStringLiteral("02-999-9999"), kText},
        {"the text in other letter case", Receiver(0), kCallback, kText.toUpper()},
        {"the text with a trailing blank", Receiver(0), kCallback, kText + QLatin1Char(' ')},
        // An account whose number shares the id's digits, sending the same text to the same receiver.
        {"another account", Receiver(0), kCallback, kText, QStringLiteral("tester2")},
    };
    int sent = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        admin->exec(QStringLiteral("DELETE FROM dorori_sms"));
        admin->exec(QStringLiteral("UPDATE smsuser SET restcnt = 1000"));
        QString inFlight;
        // Our transaction dies before its COMMIT arrives; another PC then takes the id.
        cMySQL::SetStatementHookForTests(
            [&, done = false](cMySQL& m, const QByteArray& sql, cMySQL::Stage stage) mutable {
                if (stage != cMySQL::Stage::Before || done)
                    return true;
                if (sql.startsWith("INSERT"))
                    inFlight = IdOf(sql);
                if (!sql.startsWith("COMMIT"))
                    return true;
                done = true;
                admin->kill(m.thread_id());
                otherPcRow(inFlight, c.receiver, c.callback, c.message, c.sender);
                return false;
            });
        ASSERT_TRUE(SMS_Send(Receiver(0), kText, kCallback)) << boxTexts().toStdString();
        cMySQL::SetStatementHookForTests({});
        ++sent;
        EXPECT_TRUE(boxes.shown().isEmpty()) << boxTexts().toStdString();
        ASSERT_FALSE(inFlight.isEmpty());
        const QMap<QString, QString> queued = rows();
        EXPECT_EQ(queued.size(), 2);
        EXPECT_EQ(queued.value(inFlight), c.receiver);
        EXPECT_EQ(admin->count(QStringLiteral("SELECT COUNT(*) FROM dorori_sms WHERE RCV_PHN_ID = '%1' AND "
                                              "CALLBACK = '%2' AND CMP_MSG_ID <> '%3' AND HEX(SND_MSG) = '%4'")
                                   .arg(Receiver(0), kCallback, inFlight,
                                        QString::fromLatin1(platform::ToAnsi(kText).toHex().toUpper()))),
                  1);
        EXPECT_EQ(restcnt(), 999); // ours, once
    }
    EXPECT_EQ(SMS_GetRestCnt(), 1000 - sent);
}

TEST_F(SharedAccountTest, AnOutcomeThatCannotBeKnownIsResolvedOnTheNextConnectionBeforeAnythingIsSent)
{
    struct Case
    {
        const char* name;
        cMySQL::Stage stage; // the connection dies before COMMIT arrives, or after it ran
        bool committed;
    } cases[] = {{"committed", cMySQL::Stage::After, true}, {"not committed", cMySQL::Stage::Before, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        admin->exec(QStringLiteral("DELETE FROM dorori_sms"));
        admin->exec(QStringLiteral("UPDATE smsuser SET restcnt = 1000"));
        ASSERT_TRUE(SMS_Start());
        cMySQL::SetStatementHookForTests(
            [&, done = false](cMySQL& m, const QByteArray& sql, cMySQL::Stage stage) mutable {
                if (done || stage != c.stage || !sql.startsWith("COMMIT"))
                    return true;
                done = true;
                admin->kill(m.thread_id());
                lockAccount(true);
                return false;
            });
        EXPECT_FALSE(SMS_Send(Receiver(0), kText, kCallback));
        cMySQL::SetStatementHookForTests({});
        ASSERT_FALSE(boxes.shown().isEmpty());
        EXPECT_TRUE(boxes.shown().first().text.startsWith(QStringLiteral("Error 4151"))) << boxTexts().toStdString();
        ASSERT_EQ(SMS_Unconfirmed().size(), 1);
        EXPECT_EQ(SMS_Unconfirmed().first().receiver, Receiver(0));

        // Still no connection: nothing else goes out, the send stays unresolved.
        EXPECT_FALSE(SMS_Send(Receiver(1), kText, kCallback));
        EXPECT_EQ(SMS_Unconfirmed().size(), 1);
        EXPECT_EQ(rowsTo(Receiver(1)), 0);

        // The next connection resolves it first.
        lockAccount(false);
        SMS_End();
        ASSERT_TRUE(SMS_Start());
        boxes.clear();
        const QList<UnconfirmedSend> resolved = SMS_ResolveUnconfirmed();
        ASSERT_EQ(resolved.size(), 1);
        EXPECT_EQ(resolved.first().receiver, Receiver(0));
        EXPECT_EQ(resolved.first().queued, c.committed);
        EXPECT_TRUE(SMS_Unconfirmed().isEmpty());
        EXPECT_TRUE(SMS_Send(Receiver(1), kText, kCallback)) << boxTexts().toStdString();
        EXPECT_TRUE(boxes.shown().isEmpty()) << boxTexts().toStdString();
        EXPECT_EQ(rowsTo(Receiver(0)), c.committed ? 1 : 0);
        EXPECT_EQ(rowsTo(Receiver(1)), 1);
        EXPECT_EQ(restcnt(), c.committed ? 998 : 999);
        EXPECT_EQ(queued(), admin->count(QStringLiteral("SELECT COUNT(DISTINCT CMP_MSG_ID) FROM dorori_sms")));
    }
}

TEST_F(SharedAccountTest, AMessageForWhichNoCountIsLeftIsNeitherQueuedNorCharged)
{
    struct Case
    {
        const char* engine;
        long left; // other PCs may have driven it below 0
    } cases[] = {{"InnoDB", 0}, {"InnoDB", -2}, {"MyISAM", 0}, {"MyISAM", -2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1, %2 left").arg(QLatin1String(c.engine)).arg(c.left).toStdString());
        boxes.clear();
        for (const char* table : {"dorori_sms", "smsuser"})
            admin->exec(
                QStringLiteral("ALTER TABLE %1 ENGINE = %2").arg(QLatin1String(table), QLatin1String(c.engine)));
        admin->exec(QStringLiteral("DELETE FROM dorori_sms"));
        admin->exec(QStringLiteral("UPDATE smsuser SET restcnt = 1"));
        ASSERT_EQ(SMS_SendMessage(Receiver(0), kText, kCallback), SendResult::Queued) << boxTexts().toStdString();
        admin->exec(QStringLiteral("UPDATE smsuser SET restcnt = %1").arg(c.left));
        EXPECT_EQ(SMS_SendMessage(Receiver(1), kText, kCallback), SendResult::NoCount);
        EXPECT_TRUE(boxes.shown().isEmpty()) << boxTexts().toStdString(); // the composer says it
        EXPECT_EQ(rowsTo(Receiver(0)), 1);
        EXPECT_EQ(rowsTo(Receiver(1)), 0);
        EXPECT_EQ(restcnt(), c.left);
        EXPECT_EQ(SMS_GetRestCnt(), c.left);
    }
}

TEST_F(SharedAccountTest, QueueTablesWithoutTransactionsNeverDoubleAMessage)
{
    admin->exec(QStringLiteral("ALTER TABLE dorori_sms ENGINE = MyISAM"));
    admin->exec(QStringLiteral("ALTER TABLE smsuser ENGINE = MyISAM"));
    using Stage = cMySQL::Stage;
    struct Case
    {
        const char* name;
        std::function<void()> arrange; // sets the fault up
        const char* killAt;            // the statement before which the connection dies, or none
        Stage stage;
        QStringList boxes;
        long serverCount; // restcnt afterwards: a queued row whose count was not lowered still counts as sent
    } cases[] = {
        {"the count update fails",
         [this] {
             admin->exec(QStringLiteral("CREATE TRIGGER fail_update BEFORE UPDATE ON smsuser FOR EACH ROW "
                                        "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'count locked'"));
         },
         nullptr, Stage::Before, QStringList{QStringLiteral("Error 1644 (count locked)")}, 1000},
        {"the connection dies before the count update", {}, "UPDATE", Stage::Before, {}, 1000},
        {"the connection dies before the insert", {}, "INSERT", Stage::Before, {}, 999},
        {"the commit's answer is lost", {}, "COMMIT", Stage::After, {}, 999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        admin->exec(QStringLiteral("DROP TRIGGER IF EXISTS fail_update"));
        admin->exec(QStringLiteral("DELETE FROM dorori_sms"));
        admin->exec(QStringLiteral("UPDATE smsuser SET restcnt = 1000"));
        if (c.arrange)
            c.arrange();
        if (c.killAt) {
            cMySQL::SetStatementHookForTests(
                [&, done = false](cMySQL& m, const QByteArray& sql, cMySQL::Stage stage) mutable {
                    if (done || stage != c.stage || !sql.startsWith(c.killAt))
                        return true;
                    done = true;
                    admin->kill(m.thread_id());
                    return stage == Stage::Before; // an answer after the statement ran is lost
                });
        }
        const long before = SMS_GetRestCnt();
        EXPECT_TRUE(SMS_Send(Receiver(0), kText, kCallback)) << boxTexts().toStdString();
        cMySQL::SetStatementHookForTests({});
        EXPECT_EQ(boxes.texts(), c.boxes);
        EXPECT_EQ(rowsTo(Receiver(0)), 1);
        EXPECT_EQ(restcnt(), c.serverCount);
        EXPECT_EQ(SMS_GetRestCnt(), before - 1);
    }
}

// A PC whose connection died in the middle of a send leaves the account row
// locked until the server ends its session. Another PC's send waits less
// than its connection's read timeout for that lock, then says the service is
// busy: no reconnect, nothing queued, nothing charged.
TEST_F(SharedAccountTest, APcThatDiedHoldingTheAccountLeavesOthersBusyNotCutOff)
{
    sms_testing::Admin deadPc(info);
    ASSERT_TRUE(deadPc.connected);
    deadPc.exec(QStringLiteral("START TRANSACTION"));
    deadPc.value(QStringLiteral("SELECT restcnt FROM smsuser WHERE userid = 'tester' FOR UPDATE"));
    // A short read timeout keeps the test short; the rule is the same at 30 s.
    cMySQL* link = SMS_Connection();
    ASSERT_TRUE(link);
    MySqlOptions options = link->options();
    options.readTimeoutSec = 9;
    link->setOptions(options);
    ASSERT_TRUE(link->reconnect());
    const unsigned long thread = link->thread_id();
    int sent = 0;
    cMySQL::SetStatementHookForTests([&](cMySQL&, const QByteArray&, cMySQL::Stage stage) {
        sent += stage == cMySQL::Stage::Before;
        return true;
    });
    QElapsedTimer waited;
    waited.start();
    EXPECT_EQ(SMS_SendMessage(Receiver(1), kText, kCallback), SendResult::Failed);
    EXPECT_LT(waited.elapsed(), 9000); // the lock wait (6 s) ends it, not the read timeout
    cMySQL::SetStatementHookForTests({});
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("문자전송 서비스가 혼잡하여 메시지를 보내지 못했습니다.\r\n"
                                                        "잠시후 다시 보내 주세요.")});
    EXPECT_EQ(SMS_Connection(), link);
    EXPECT_EQ(link->thread_id(), thread); // the same connection: not made again
    EXPECT_LE(sent, 3);                   // START TRANSACTION, the locking read, ROLLBACK: nothing sent again
    EXPECT_TRUE(SMS_Unconfirmed().isEmpty());
    EXPECT_EQ(queued(), 0);
    EXPECT_EQ(restcnt(), 1000);
    EXPECT_EQ(SMS_GetRestCnt(), 1000);

    // Once the server has ended the dead session, the message goes out once.
    deadPc.exec(QStringLiteral("ROLLBACK"));
    boxes.clear();
    ASSERT_TRUE(SMS_Send(Receiver(1), kText, kCallback)) << boxTexts().toStdString();
    EXPECT_EQ(rowsTo(Receiver(1)), 1);
    EXPECT_EQ(restcnt(), 999);
}

} // namespace
