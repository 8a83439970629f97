// cMySQL against the real server: result shapes, connect failures, the
// reconnect after a lost connection and the thread ids it keeps.
#include "tests/sms/SmsTestServer.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpServer>

using namespace sms;
using sms_testing::SmsServerTest;

namespace {

// Runs cMySQL links against a live server and checks what callers get back: a recordset, a null
// pointer, an error number or a message box. Tests open their own link through real_connect, while
// the fixture's admin connection changes server settings or ends the link's session from outside.
// The recorded boxes are shared by all links of a test, so loops clear them before the next case.
// The lpid values show which thread ids a link has left behind, so a test reads thread_id before
// the loss and compares afterwards.
class CMySqlTest : public SmsServerTest
{
protected:
    // noErrMsg is the last parameter of real_connect, so the empty value and the 0 before it are
    // there to reach it. The result is the connect's own, which lets callers assert either
    // outcome.
    bool connectLink(cMySQL& link, bool noErrMsg = false)
    {
        return link.real_connect(QStringLiteral("127.0.0.1"), QStringLiteral("sms_enduser"), info.password,
                                 QStringLiteral("sms_sk"), info.port, {}, 0, noErrMsg);
    }
};

TEST_F(CMySqlTest, ResultsComeBackAsTextRecordsets)
{
    cMySQL& db = admin->db();
    // A SELECT without rows still yields a recordset, already at its end. A null pointer would
    // mean something else: a statement without a result set, or a failed one.
    RecordsetPtr rs = db.query(QStringLiteral("SELECT userid FROM smsuser WHERE userid = 'nobody'"));
    ASSERT_TRUE(rs);
    EXPECT_TRUE(rs->isEOF());
    EXPECT_EQ(db.affected_rows(), 0);

    // SUM over no rows is NULL, so s tests a NULL from an aggregate beside the literal one.
    // NOW()+0 turns the time into a number such as 20260105093015, hence the 14 characters checked
    // below.
    rs = db.query(QStringLiteral("SELECT NULL AS n, (SELECT SUM(casecnt) FROM smsfill) AS s, '  lead' AS l, "
                                 "'trail  ' AS t, 12 AS num, NOW()+0 AS clock"));
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->fieldNames(), QStringList({"n", "s", "l", "t", "num", "clock"}));
    EXPECT_EQ(rs->value(0), QVariant(QString())); // text, never a null value
    EXPECT_EQ(rs->text(QStringLiteral("s")), QString());
    // Leading blanks are dropped and trailing ones kept, so the two literals must not be expected
    // to behave alike.
    EXPECT_EQ(rs->text(QStringLiteral("l")), QStringLiteral("lead"));
    EXPECT_EQ(rs->text(QStringLiteral("t")), QStringLiteral("trail  "));
    EXPECT_EQ(rs->text(QStringLiteral("num")), QStringLiteral("12"));
    EXPECT_EQ(rs->text(QStringLiteral("clock")).size(), 14);
    EXPECT_EQ(db.affected_rows(), 1);

    // Temporary tables belong to the session that made them, so the join below has to run on
    // admin's own connection. One row in each table keeps the cross join at one row.
    for (const char* table : {"a", "b", "c"}) {
        admin->exec(QStringLiteral("CREATE OR REPLACE TEMPORARY TABLE %1 (x INT)").arg(QLatin1String(table)));
        admin->exec(QStringLiteral("INSERT INTO %1 VALUES (1)").arg(QLatin1String(table)));
    }
    rs = db.query(QStringLiteral("SELECT a.x, b.x, c.x, a.x AS y FROM a, b, c"));
    ASSERT_TRUE(rs);
    // Three columns are called x: the first two come back with their table's name in front and the
    // last one bare. The alias y is unique and stays as written.
    EXPECT_EQ(rs->fieldNames(), QStringList({"a.x", "b.x", "x", "y"}));

    // Null is the normal result of a statement that returns no rows. Success shows in
    // affected_rows and in the absence of a box.
    EXPECT_FALSE(db.query(QStringLiteral("INSERT INTO a VALUES (2), (3)")));
    EXPECT_EQ(db.affected_rows(), 2);
    // The rows 2 and 3 match and both change to 5, while the first row, 1, is left alone: two
    // affected.
    EXPECT_FALSE(db.query(QStringLiteral("UPDATE a SET x = 5 WHERE x > 1")));
    EXPECT_EQ(db.affected_rows(), 2);
    EXPECT_TRUE(boxes.shown().isEmpty());

    EXPECT_FALSE(db.query(QStringLiteral("SELECT * FROM no_such_table")));
    EXPECT_EQ(db.affected_rows(), -1);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("Error 1146 ("))) << boxes.last().text.toStdString();
    EXPECT_EQ(boxes.last().icon, shell::MsgIcon::None);
}

TEST_F(CMySqlTest, ConnectFailuresSayWhatHappened)
{
    QTcpServer probe; // a port nobody listens on once the probe is closed
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    // Read before close, because a QTcpServer that is not listening reports port 0.
    const int refusedPort = probe.serverPort();
    probe.close();
    const QString hint = QStringLiteral("인터넷이 연결되어 있는지 확인 해 주세요.");

    struct Case
    {
        const char* name;
        QString host;
        int port;
        QString password;
        unsigned error;
        // Expected when no server could be reached. A refused password came from a server that
        // answered, so advice about the internet connection would mislead there.
        bool hint;
    } cases[] = {
        {"refused port", QStringLiteral("127.0.0.1"), refusedPort, info.password, 2002, true},
        {"unknown host", QStringLiteral("no-such-host.invalid"), info.port, info.password, 2005, true},
        {"wrong password", QStringLiteral("127.0.0.1"), info.port, QStringLiteral("wrong"), 1045, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        cMySQL link;
        EXPECT_FALSE(
            link.real_connect(c.host, QStringLiteral("sms_enduser"), c.password, QStringLiteral("sms_sk"), c.port));
        EXPECT_EQ(link.err_no(), c.error);
        ASSERT_EQ(boxes.shown().size(), 1);
        const QString text = boxes.last().text;
        EXPECT_TRUE(text.startsWith(QStringLiteral("Error %1 ").arg(c.error))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("\n\n데이터베이스 서버에 접속할 수 없습니다.")));
        EXPECT_EQ(text.contains(hint), c.hint);

        boxes.clear();
        EXPECT_FALSE(link.real_connect({}, {}, {}, {}, c.port, {}, 0, true)); // NoErrMsg
        EXPECT_TRUE(boxes.shown().isEmpty());
    }
    EXPECT_EQ(lpid("LPID"), QStringLiteral("<none>")); // nothing recorded for failed connects
}

TEST_F(CMySqlTest, ASilentServerDoesNotHoldTheConnectForLong)
{
    QTcpServer silent; // takes the connection and never greets
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    cMySQL link;
    MySqlOptions options;
    // Options go in before the connect they limit. The kernel completes the TCP connection for a
    // listening socket, so the wait that matters here is the one for the server's greeting.
    options.connectTimeoutSec = 1;
    options.readTimeoutSec = 1;
    link.setOptions(options);
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(link.real_connect(QStringLiteral("127.0.0.1"), QStringLiteral("sms_enduser"), info.password,
                                   QStringLiteral("sms_sk"), silent.serverPort()));
    // Well above the one-second limits, to leave room for a slow machine, yet low enough to catch
    // a connect that ignores them.
    EXPECT_LT(timer.elapsed(), 8000);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.last().text.contains(QStringLiteral("데이터베이스 서버에 접속할 수 없습니다.")));
}

TEST_F(CMySqlTest, KilledConnectionIsReconnectedOnceOnTheKeptPort)
{
    cMySQL link;
    ASSERT_TRUE(connectLink(link));
    EXPECT_EQ(link.port, info.port);
    const unsigned long first = link.thread_id();
    EXPECT_EQ(lpid("LPID"), QString::number(first));
    EXPECT_EQ(lpid("LPID2"), QString());

    admin->kill(first);
    RecordsetPtr rs = link.query(QStringLiteral("SELECT userid FROM smsuser"));
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->text(0), QLatin1String(sms_testing::kUser));
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(QLatin1Char('|')).toStdString();
    const unsigned long second = link.thread_id();
    EXPECT_NE(second, first);
    // The reconnect moves the ids along: the new one takes LPID and the lost one goes to LPID2,
    // which was empty after the first connect.
    EXPECT_EQ(lpid("LPID"), QString::number(second));
    EXPECT_EQ(lpid("LPID2"), QString::number(first));
}

TEST_F(CMySqlTest, IdleTimeoutIsReconnectedAndTheOldThreadEnded)
{
    cMySQL link;
    ASSERT_TRUE(connectLink(link));
    // Only this session times out: the reconnected one keeps the server's
    // default, so a slow machine cannot lose it a second time.
    link.query(QStringLiteral("SET SESSION wait_timeout = 1"));
    // SET returns null even when it succeeds, so err_no has to tell whether the short timeout took
    // hold.
    ASSERT_EQ(link.err_no(), 0u) << link.err_description().toStdString();
    const unsigned long first = link.thread_id();
    // The server drops the idle session after a second; the link finds out at its next statement.
    ASSERT_TRUE(admin->waitSessionEnded(first));
    RecordsetPtr rs = link.query(QStringLiteral("SELECT 7"));
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->text(0), QStringLiteral("7"));
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_FALSE(admin->sessionAlive(first));
    EXPECT_EQ(lpid("LPID2"), QString::number(first));
}

TEST_F(CMySqlTest, ASecondLossInOneCallIsReported)
{
    cMySQL link;
    ASSERT_TRUE(connectLink(link));
    int kills = 0;
    // The hook is set on the class, not on this link, so it matches the exact statement text and
    // leaves other statements alone. Killing before both runs makes the retry fail like the first
    // attempt.
    cMySQL::SetStatementHookForTests([&](cMySQL& c, const QByteArray& sql, cMySQL::Stage stage) {
        if (stage == cMySQL::Stage::Before && sql == "SELECT 2") {
            admin->kill(c.thread_id());
            ++kills;
        }
        return true;
    });
    EXPECT_FALSE(link.query(QStringLiteral("SELECT 2")));
    EXPECT_EQ(kills, 2); // the first run and the one retry
    EXPECT_EQ(link.affected_rows(), -1);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(sms_testing::IsLostConnectionBox(boxes.last().text)) << boxes.last().text.toStdString();
}

TEST_F(CMySqlTest, ConnectWithoutArgumentsReusesTheKeptOnes)
{
    cMySQL link;
    ASSERT_TRUE(connectLink(link));
    // The port is passed again, while host, user, password and database are left empty. The query
    // below proves that the kept user and database were used.
    ASSERT_TRUE(link.real_connect({}, {}, {}, {}, info.port));
    RecordsetPtr rs = link.query(QStringLiteral("SELECT DATABASE(), CURRENT_USER()"));
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->text(0), QStringLiteral("sms_sk"));
    EXPECT_TRUE(rs->text(1).startsWith(QStringLiteral("sms_enduser@")));
}

TEST_F(CMySqlTest, EscapingFollowsTheServersQuoteRules)
{
    const QString text = QStringLiteral("it's a \\ back'slash \\' 똠 곞괃");
    // Normally a backslash must be doubled to survive; under NO_BACKSLASH_ESCAPES it is an
    // ordinary character, and doubling it would return two. DEFAULT is a keyword and goes
    // unquoted, whereas the mode's name carries its own quotes.
    for (const char* mode : {"DEFAULT", "'NO_BACKSLASH_ESCAPES'"}) {
        SCOPED_TRACE(mode);
        // A global sql_mode reaches sessions opened afterwards, so the link must be connected
        // after this line.
        admin->exec(QStringLiteral("SET GLOBAL sql_mode = %1").arg(QLatin1String(mode)));
        cMySQL link;
        ASSERT_TRUE(connectLink(link));
        RecordsetPtr rs = link.query(QStringLiteral("SELECT '%1'").arg(link.escape_string(text)));
        ASSERT_TRUE(rs);
        EXPECT_EQ(rs->text(0), text);
    }
}

TEST_F(CMySqlTest, TlsWhenOfferedAndVerifiedWhenRequired)
{
    // No options are set on this link: TLS is used because the server offers it, without being
    // required.
    cMySQL plain;
    ASSERT_TRUE(connectLink(plain));
    EXPECT_NE(plain.tlsCipher(), QString()); // the test server offers TLS

    struct Case
    {
        const char* name;
        QString caFile;
        bool connects;
    } cases[] = {
        {"the server's authority", info.caFile, true},
        {"another authority", info.otherCaFile, false},
        {"the system's authorities", QString(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        cMySQL link;
        MySqlOptions options;
        options.requireTls = true;
        options.tlsCaFile = c.caFile;
        link.setOptions(options);
        // With TLS required, a certificate that the chosen authority did not sign makes the
        // connect fail with one box, rather than falling back to an unencrypted link.
        EXPECT_EQ(connectLink(link), c.connects);
        EXPECT_EQ(boxes.shown().size(), c.connects ? 0 : 1);
        if (c.connects) {
            EXPECT_NE(link.tlsCipher(), QString());
        }
    }
}

} // namespace
