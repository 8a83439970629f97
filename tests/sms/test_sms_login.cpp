// Login, the maintenance window by the server's clock and the password change
// of the SMS service link, against the real server.
#include "tests/sms/SmsTestServer.h"

#include "sms/modSMS_SK.h"

#include <QRegularExpression>

using namespace sms;
using sms_testing::SmsServerTest;

namespace {

const QString kWrongLogin = QStringLiteral("사용자 아이디와 암호가 일치하지 않습니다.");

// Two connections meet in these tests: the SMS_ functions work over the link's own one, while
// admin sets up rows, changes server settings and ends the link's session from outside.
class SmsLoginTest : public SmsServerTest
{
protected:
    void SetUp() override
    {
        SmsServerTest::SetUp();
        // A failed assertion in the base SetUp only returns from that function, so this one has to
        // look for it before it uses admin.
        if (HasFatalFailure())
            return;
        // Outside the daily maintenance window, whatever the time of the run.
        admin->exec(sms_testing::FixedClock(QStringLiteral("2026-01-05 09:30:15")));
    }

    // Reads over the admin connection, so the result does not rest on the link under test. The
    // user id is escaped because the tests also store ids such as o'k\id.
    QString storedPassword(const QString& user)
    {
        return admin->value(
            QStringLiteral("SELECT userpw FROM smsuser WHERE userid = '%1'").arg(admin->db().escape_string(user)));
    }
};

TEST_F(SmsLoginTest, RightLoginFillsTheState)
{
    ASSERT_TRUE(SMS_Start());
    EXPECT_EQ(SMS_LogIn(QStringLiteral("tester"), QStringLiteral("pw1234")), kLoginOk);
    EXPECT_EQ(SMS_GetUserID(), QStringLiteral("tester"));
    EXPECT_EQ(SMS_GetUserSeq(), QStringLiteral("00042"));
    EXPECT_EQ(SMS_GetRestCnt(), 1000);
    EXPECT_EQ(SMS_GetMsgSeq(), 0);
    // Fourteen digits, year to second without separators: 2026-01-05 09:30:15 is 20260105093015.
    EXPECT_EQ(SMS_GetSvrDay().size(), 14);
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(SmsLoginTest, IdAndPasswordMatchExactly)
{
    addAccount(123456, QStringLiteral("o'k\\id"), QStringLiteral("p'w\\1"), 7, 0);
    ASSERT_TRUE(SMS_Start());
    // The stored id is o'k\id. The third row doubles its backslash and would match only if the
    // server folded it back; the fourth and fifth try to close the quoted text early; in the last,
    // the trailing backslash would swallow the closing quote of the id and turn the password into
    // SQL.
    struct Case
    {
        QString id, password;
        int result;
    } cases[] = {
        {QStringLiteral("o'k\\id"), QStringLiteral("p'w\\1"), kLoginOk},
        {QStringLiteral("tester"), QStringLiteral("wrong"), kLoginFailed},
        {QStringLiteral("o'k\\\\id"), QStringLiteral("p'w\\1"), kLoginFailed},
        {QStringLiteral("tester"), QStringLiteral("' OR '1'='1"), kLoginFailed},
        {QStringLiteral("tester' -- "), QString(), kLoginFailed},
        {QStringLiteral("tester\\"), QStringLiteral(" OR 1=1 -- "), kLoginFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id.toStdString() + " / " + c.password.toStdString());
        boxes.clear();
        EXPECT_EQ(SMS_LogIn(c.id, c.password), c.result);
        if (c.result == kLoginOk) {
            EXPECT_EQ(SMS_GetUserID(), c.id);
            EXPECT_EQ(SMS_GetUserSeq(), QStringLiteral("12345")); // a longer number is cut to 5 digits
            EXPECT_TRUE(boxes.shown().isEmpty());
        } else {
            ASSERT_EQ(boxes.shown().size(), 1);
            EXPECT_EQ(boxes.last().text, kWrongLogin);
            EXPECT_EQ(boxes.last().title, QStringLiteral("SMS 로그인"));
            EXPECT_EQ(boxes.last().icon, shell::MsgIcon::Information);
            EXPECT_EQ(SMS_GetUserID(), QString()); // the state was reset
            EXPECT_EQ(SMS_GetUserSeq(), QStringLiteral("00000"));
            EXPECT_EQ(SMS_GetRestCnt(), 0);
        }
    }
}

TEST_F(SmsLoginTest, QuotesAndBackslashesAlsoWithoutBackslashEscapes)
{
    addAccount(7, QStringLiteral("o'k\\id"), QStringLiteral("p'w\\1"), 7, 0);
    // A global mode holds for sessions opened afterwards, so it is set before SMS_Start. In this
    // mode a backslash is an ordinary character: escaping with backslashes would change the id,
    // and would leave a quote free to end the text.
    admin->exec(QStringLiteral("SET GLOBAL sql_mode = 'NO_BACKSLASH_ESCAPES'"));
    ASSERT_TRUE(SMS_Start());
    EXPECT_EQ(SMS_LogIn(QStringLiteral("o'k\\id"), QStringLiteral("p'w\\1")), kLoginOk);
    EXPECT_EQ(SMS_LogIn(QStringLiteral("tester"), QStringLiteral("x\\' OR 1=1 -- ")), kLoginFailed);
    const QString changed = QStringLiteral("n'e\\w");
    // The refused login just above has reset the state, and SMS_CngPWD takes no user id, so the
    // account has to be logged in again first.
    ASSERT_EQ(SMS_LogIn(QStringLiteral("o'k\\id"), QStringLiteral("p'w\\1")), kLoginOk);
    EXPECT_TRUE(SMS_CngPWD(changed));
    EXPECT_EQ(storedPassword(QStringLiteral("o'k\\id")), changed);
}

TEST_F(SmsLoginTest, ALostServerIsNotAWrongPassword)
{
    ASSERT_TRUE(SMS_Start());
    // The hook kills the link's session each time this query is about to be sent, so a repeat on a
    // new connection is lost as well.
    cMySQL::SetStatementHookForTests([&](cMySQL& c, const QByteArray& sql, cMySQL::Stage stage) {
        if (stage == cMySQL::Stage::Before && sql.startsWith("SELECT userseq"))
            admin->kill(c.thread_id());
        return true;
    });
    // The result code is the same as for a wrong password; only the text of the box tells the two
    // apart.
    EXPECT_EQ(SMS_LogIn(QStringLiteral("tester"), QStringLiteral("pw1234")), kLoginFailed);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(sms_testing::IsLostConnectionBox(boxes.last().text)) << boxes.last().text.toStdString();
    EXPECT_FALSE(boxes.texts().contains(kWrongLogin));
}

TEST_F(SmsLoginTest, MaintenanceWindowByTheServersClock)
{
    // The window runs from 07:20:00 to 07:50:59, so the whole minute 07:50 still belongs to it.
    // The cases stand on either side of both borders.
    struct Case
    {
        const char* clock;
        bool inside;
    } cases[] = {{"2026-01-05 07:19:59", false},
                 {"2026-01-05 07:20:00", true},
                 {"2026-01-05 07:50:59", true},
                 {"2026-01-05 07:51:00", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clock);
        admin->exec(sms_testing::FixedClock(QLatin1String(c.clock)));
        boxes.clear();
        ASSERT_TRUE(SMS_Start());
        EXPECT_EQ(SMS_LogIn(QStringLiteral("tester"), QStringLiteral("pw1234")),
                  c.inside ? kLoginInMaintenance : kLoginOk);
        EXPECT_EQ(SMS_GetUserID(), QStringLiteral("tester")); // filled in both cases
        EXPECT_EQ(SMS_IsCheckTime(false), c.inside);          // read afresh, as a send does
        EXPECT_EQ(SMS_GetSvrDay(), QString::fromLatin1(c.clock).remove(QRegularExpression(QStringLiteral("[- :]"))));
        // Inside the window SMS_LogIn and SMS_IsCheckTime show one box each, hence two.
        ASSERT_EQ(boxes.shown().size(), c.inside ? 2 : 0);
        if (c.inside) {
            EXPECT_EQ(boxes.last().title, QStringLiteral("서버점검시간"));
            EXPECT_EQ(boxes.last().icon, shell::MsgIcon::Warning);
            EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("죄송합니다. 지금은 서버점검 시간입니다.")));
        }
        // Closes the link so that the next round connects after its own clock has been set.
        SMS_End();
    }
}

TEST_F(SmsLoginTest, AnUnreadableServerClockStopsTheSend)
{
    startAndLogIn();
    cMySQL::SetStatementHookForTests([&](cMySQL& c, const QByteArray& sql, cMySQL::Stage stage) {
        if (stage == cMySQL::Stage::Before && sql == "SELECT NOW()+0")
            admin->kill(c.thread_id()); // twice: the retry fails as well
        return true;
    });
    // True means do not send: a clock that cannot be read counts as inside the window. The first
    // box names the lost connection, the second is the usual maintenance notice.
    EXPECT_TRUE(SMS_IsCheckTime(false));
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_TRUE(sms_testing::IsLostConnectionBox(boxes.shown()[0].text));
    EXPECT_EQ(boxes.last().title, QStringLiteral("서버점검시간"));
}

TEST_F(SmsLoginTest, PasswordChange)
{
    startAndLogIn();
    const QString changed = QStringLiteral("new'pw\\2");
    EXPECT_TRUE(SMS_CngPWD(changed));
    EXPECT_EQ(storedPassword(QStringLiteral("tester")), changed);
    // MySQL by default counts the rows changed, not the rows matched, and gives 0 here; success
    // must not depend on that count alone.
    EXPECT_TRUE(SMS_CngPWD(changed)); // the same value again still counts as changed
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_EQ(SMS_LogIn(QStringLiteral("tester"), changed), kLoginOk);

    admin->exec(QStringLiteral("DELETE FROM smsuser WHERE userid = 'tester'"));
    // Now no row matches at all, which has to be reported as a failure, unlike the matched but
    // unchanged row above.
    EXPECT_FALSE(SMS_CngPWD(QStringLiteral("another1")));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.last().text, QStringLiteral("암호변경을 실패했습니다."));
    EXPECT_EQ(boxes.last().icon, shell::MsgIcon::Critical);
}

TEST_F(SmsLoginTest, ErrorBoxesNeverShowAPassword)
{
    startAndLogIn();
    // The trigger puts the new password into its own error message, refused 'zz9secret', which the
    // server returns as error 1644.
    admin->exec(QStringLiteral("CREATE TRIGGER fail_update BEFORE UPDATE ON smsuser FOR EACH ROW BEGIN "
                               "DECLARE msg VARCHAR(120) DEFAULT CONCAT('refused ''', NEW.userpw, ''''); "
                               "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = msg; END"));
    const QString secret = QStringLiteral("zz9secret");
    EXPECT_FALSE(SMS_CngPWD(secret));
    ASSERT_EQ(boxes.shown().size(), 2);
    // The server's message must still reach the user; only the password inside it has to be
    // missing.
    EXPECT_TRUE(boxes.shown()[0].text.startsWith(QStringLiteral("Error 1644 (refused")))
        << boxes.shown()[0].text.toStdString();
    for (const shell::MsgBoxRequest& box : boxes.shown())
        EXPECT_FALSE(box.text.contains(secret)) << box.text.toStdString();
    EXPECT_EQ(storedPassword(QStringLiteral("tester")), QStringLiteral("pw1234"));
}

} // namespace
