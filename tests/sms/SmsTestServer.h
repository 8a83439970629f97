#pragma once
// The SMS service database server the test command starts (sms-server.sh,
// a CTest fixture): how to reach it, an administrator connection over its
// socket, and a fixture that gives each test a clean database, one account
// and a program folder whose Setup.ini points at the server.
#include "platform/core/IniFile.h"
#include "shell/startup/modMain.h"
#include "sms/SmsSettings.h"
#include "sms/cMySQL.h"
#include "sms/modSMS_SK.h"
#include "tests/support/ScriptedMsgBox.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDeadlineTimer>
#include <QFile>
#include <QTextStream>
#include <QThread>

#include <memory>
#include <optional>

namespace sms_testing {

struct ServerInfo
{
    int port = 0;
    QString socket;
    QString password;    // of sms_enduser
    QString caFile;      // signed the server's certificate
    QString otherCaFile; // did not
};

// Reads server.env of the folder named by ORVANE_SMS_TEST_SERVER.
inline std::optional<ServerInfo> ReadServerInfo()
{
    QFile file(qEnvironmentVariable("ORVANE_SMS_TEST_SERVER") + QStringLiteral("/server.env"));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    ServerInfo info;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        const QString value = line.section(QLatin1Char('='), 1);
        if (line.startsWith(QLatin1String("SMS_TEST_PORT=")))
            info.port = value.toInt();
        else if (line.startsWith(QLatin1String("SMS_TEST_SOCKET=")))
            info.socket = value;
        else if (line.startsWith(QLatin1String("SMS_TEST_PASSWORD=")))
            info.password = value;
        else if (line.startsWith(QLatin1String("SMS_TEST_CA=")))
            info.caFile = value;
        else if (line.startsWith(QLatin1String("SMS_TEST_OTHER_CA=")))
            info.otherCaFile = value;
    }
    return info.port > 0 ? std::optional(info) : std::nullopt;
}

// root over the server's socket; every statement must succeed.
class Admin
{
public:
    explicit Admin(const ServerInfo& info)
    {
        connected =
            m_db.real_connect({}, QStringLiteral("root"), {}, QStringLiteral("sms_sk"), 3306, info.socket, 0, true);
    }
    bool connected = false;

    void exec(const QString& sql)
    {
        m_db.query(sql, quiet());
        EXPECT_GE(m_db.affected_rows(), 0) << sql.toStdString() << ": " << m_db.err_description().toStdString();
    }
    QString value(const QString& sql)
    {
        sms::RecordsetPtr rs = m_db.query(sql, quiet());
        EXPECT_TRUE(rs) << sql.toStdString() << ": " << m_db.err_description().toStdString();
        return rs && !rs->isEOF() ? rs->text(0) : QString();
    }
    long count(const QString& sql) { return value(sql).toLong(); }
    sms::RecordsetPtr rows(const QString& sql) { return m_db.query(sql, quiet()); }
    void kill(unsigned long thread) { exec(QStringLiteral("KILL %1").arg(thread)); }
    // Waits (polling the server's process list, at most 30 s) until the session
    // `thread` has ended; false when it is still there.
    bool waitSessionEnded(unsigned long thread)
    {
        QDeadlineTimer deadline(30000);
        const QString sql =
            QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID = %1").arg(thread);
        while (count(sql) != 0) {
            if (deadline.hasExpired())
                return false;
            QThread::msleep(50);
        }
        return true;
    }
    sms::cMySQL& db() { return m_db; }

private:
    static sms::QueryOptions quiet() { return {false, false, false}; }
    sms::cMySQL m_db;
};

// The box of a statement whose connection was lost (2026 on an encrypted one).
inline bool IsLostConnectionBox(const QString& text)
{
    return text.startsWith(QLatin1String("Error 2013 (")) || text.startsWith(QLatin1String("Error 2006 (")) ||
           text.startsWith(QLatin1String("Error 2026 ("));
}

inline constexpr char kUser[] = "tester";
inline constexpr char kUserPw[] = "pw1234";

// The server clock that accounts other than root see from their next connect on.
inline QString FixedClock(const QString& dateTime)
{
    return QStringLiteral("SET GLOBAL init_connect = \"SET @@timestamp = UNIX_TIMESTAMP('%1')\"").arg(dateTime);
}

class SmsServerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const std::optional<ServerInfo> found = ReadServerInfo();
        ASSERT_TRUE(found) << "no SMS test server (ORVANE_SMS_TEST_SERVER)";
        info = *found;
        env = std::make_unique<testing_support::TestEnv>(false);
        admin = std::make_unique<Admin>(info);
        ASSERT_TRUE(admin->connected) << admin->db().err_description().toStdString();
        resetDatabase();
        writeSettings(QStringLiteral("127.0.0.1"), info.port, info.password);
    }

    void TearDown() override
    {
        sms::cMySQL::SetStatementHookForTests({});
        sms::SMS_End();
        if (admin) {
            admin->exec(QStringLiteral("SET GLOBAL init_connect = ''"));
            admin->exec(QStringLiteral("SET GLOBAL sql_mode = DEFAULT"));
            admin->exec(QStringLiteral("SET GLOBAL wait_timeout = DEFAULT"));
        }
    }

    void resetDatabase()
    {
        for (const char* sql :
             {"SET GLOBAL init_connect = ''", "SET GLOBAL sql_mode = DEFAULT", "SET GLOBAL wait_timeout = DEFAULT",
              "DROP TRIGGER IF EXISTS fail_insert", "DROP TRIGGER IF EXISTS fail_update", "DELETE FROM dorori_sms",
              "DELETE FROM smsfill", "DELETE FROM smsuser"})
            admin->exec(QLatin1String(sql));
        lockAccount(false);
        addAccount(42, QLatin1String(kUser), QLatin1String(kUserPw), 1000, 500);
        // The service refuses work in its daily maintenance window (07:20 to 07:50 by its clock): a test that
        // sets no clock of its own sees today at noon, so it passes at whatever hour it runs.
        const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
        admin->exec(FixedClock(today + QStringLiteral(" 12:00:00")));
    }

    void addAccount(long seq, const QString& id, const QString& pw, long restcnt, long iwolcnt)
    {
        admin->exec(QStringLiteral("INSERT INTO smsuser (userseq, userid, userpw, restcnt, iwolcnt) VALUES "
                                   "(%1, '%2', '%3', %4, %5)")
                        .arg(seq)
                        .arg(admin->db().escape_string(id), admin->db().escape_string(pw))
                        .arg(restcnt)
                        .arg(iwolcnt));
    }

    // While locked, sms_enduser cannot connect: a reconnect fails (error 4151).
    void lockAccount(bool locked)
    {
        for (const char* host : {"127.0.0.1", "localhost"})
            admin->exec(QStringLiteral("ALTER USER 'sms_enduser'@'%1' ACCOUNT %2")
                            .arg(QLatin1String(host), locked ? QStringLiteral("LOCK") : QStringLiteral("UNLOCK")));
    }

    void writeSettings(const QString& host, int port, const QString& password)
    {
        QFile ini(env->programFolder() + QStringLiteral("/Setup.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(QStringLiteral("[SMS]\r\nHost=%1\r\nPort=%2\r\n").arg(host).arg(port).toLatin1());
        ini.close();
        ASSERT_TRUE(sms::SaveSmsPassword(env->programFolder(), password));
    }

    // Connects the link and logs in as the fixture's account.
    void startAndLogIn()
    {
        ASSERT_TRUE(sms::SMS_Start()) << boxes.texts().join(QLatin1Char('|')).toStdString();
        ASSERT_EQ(sms::SMS_LogIn(QLatin1String(kUser), QLatin1String(kUserPw)), sms::kLoginOk)
            << boxes.texts().join(QLatin1Char('|')).toStdString();
    }

    long restcnt(const QString& user = QLatin1String(kUser))
    {
        return admin->count(QStringLiteral("SELECT restcnt FROM smsuser WHERE userid = '%1'").arg(user));
    }
    long queued() { return admin->count(QStringLiteral("SELECT COUNT(*) FROM dorori_sms")); }
    // The thread id config.ini keeps for sms_enduser in section LPID or LPID2.
    QString lpid(const char* section)
    {
        return platform::ReadProfileString(shell::ProgramPath(QStringLiteral("config.ini")), QLatin1String(section),
                                           QStringLiteral("sms_enduser"), QStringLiteral("<none>"), 100);
    }

    ServerInfo info;
    std::unique_ptr<testing_support::TestEnv> env;
    std::unique_ptr<Admin> admin;
    testing_support::ScriptedMsgBox boxes;
};

} // namespace sms_testing
