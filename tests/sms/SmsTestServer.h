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

#include <QDeadlineTimer>
#include <QFile>
#include <QTextStream>
#include <QThread>

#include <memory>
#include <optional>
#include <utility>

namespace sms_testing {

struct ServerInfo
{
    int port = 0;
    QString socket;
    QString password;    // of sms_enduser
    QString caFile;      // signed the server's certificate
    QString otherCaFile; // did not
};

// The folder sms-server.sh started the server in (ORVANE_SMS_TEST_SERVER).
inline QString ServerFolder()
{
    return qEnvironmentVariable("ORVANE_SMS_TEST_SERVER");
}

// Reads server.env of the server's folder.
inline std::optional<ServerInfo> ReadServerInfo()
{
    QFile file(ServerFolder() + QStringLiteral("/server.env"));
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

// Empty while the server sms-server.sh started in `folder` runs; otherwise
// one line saying that it is gone and, when it crashed, how, for the test
// that finds out instead of a failure at every statement of every test that
// follows. A crash counts from the error log's "got signal" line on: the
// signal handler writes it first, and the dying server can take a while.
inline QString ServerGone(const QString& folder)
{
    QString crash; // since the server last started
    QFile log(folder + QStringLiteral("/error.log"));
    if (log.open(QIODevice::ReadOnly)) {
        while (!log.atEnd()) {
            const QString line = QString::fromUtf8(log.readLine()).trimmed();
            if (line.contains(QLatin1String("ready for connections")))
                crash.clear();
            else if (line.contains(QLatin1String("got signal")))
                crash = line;
        }
    }
    QFile pidFile(folder + QStringLiteral("/mariadbd.pid"));
    if (!pidFile.open(QIODevice::ReadOnly))
        return QStringLiteral("the SMS test server in %1 is not running (no mariadbd.pid)").arg(folder);
    const QString pid = QString::fromLatin1(pidFile.readAll().trimmed());
    if (!crash.isEmpty())
        return QStringLiteral("the SMS test server (pid %1) crashed (%2); see %3/error.log").arg(pid, crash, folder);
    // /proc/PID/stat reads "PID (name) state ...": a running (not a dead, not a reused) server process.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!pid.isEmpty() && stat.open(QIODevice::ReadOnly)) {
        const QByteArray line = stat.readAll();
        const qsizetype open = line.indexOf('('), close = line.lastIndexOf(')');
        const QByteArray name = line.mid(open + 1, close - open - 1);
        const char state = open > 0 && close + 2 < line.size() ? line[close + 2] : 'X';
        if ((name == "mariadbd" || name == "mysqld") && state != 'Z' && state != 'X')
            return {};
    }
    return QStringLiteral("the SMS test server (pid %1) has stopped; see %2/error.log").arg(pid, folder);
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
    // Whether the session `thread` is still on the server. SHOW PROCESSLIST
    // hands the list over as it is; a query of information_schema.PROCESSLIST
    // fills a temporary table first, and freeing it while a session timed out
    // has crashed MariaDB 10.11 (signal 11 in ha_maria::drop_table).
    bool sessionAlive(unsigned long thread)
    {
        sms::RecordsetPtr rs = rows(QStringLiteral("SHOW PROCESSLIST"));
        EXPECT_TRUE(rs) << m_db.err_description().toStdString();
        for (; rs && !rs->isEOF(); rs->moveNext()) {
            if (rs->text(QStringLiteral("Id")).toULong() == thread)
                return true;
        }
        return false;
    }
    // Waits (polling the server's process list, at most 30 s) until the session
    // `thread` has ended; false when it is still there.
    bool waitSessionEnded(unsigned long thread)
    {
        QDeadlineTimer deadline(30000);
        while (sessionAlive(thread)) {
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

// The clock of a test that sets none: a weekday morning outside the service's
// daily maintenance (07:20-07:50 by the server's clock, when a login is
// refused), so that no test depends on the time of day it runs at.
inline constexpr char kDefaultClock[] = "2026-01-05 09:30:15";

class SmsServerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const std::optional<ServerInfo> found = ReadServerInfo();
        ASSERT_TRUE(found) << "no SMS test server (ORVANE_SMS_TEST_SERVER)";
        info = *found;
        if (const QString gone = ServerGone(ServerFolder()); !gone.isEmpty())
            return sayServerGone(gone);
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
        if (!admin || s_serverGoneSaid)
            return;
        if (const QString gone = ServerGone(ServerFolder()); !gone.isEmpty())
            return sayServerGone(gone + QStringLiteral(" during this test"));
        admin->exec(QStringLiteral("SET GLOBAL init_connect = ''"));
        admin->exec(QStringLiteral("SET GLOBAL sql_mode = DEFAULT"));
        admin->exec(QStringLiteral("SET GLOBAL wait_timeout = DEFAULT"));
    }

    // Says once that the server is gone; the program's remaining tests do not
    // run (GoogleTest's fail-fast), as each would only fail at every statement.
    void sayServerGone(const QString& gone)
    {
        // Set once this test has ended: each test's own changes to the flags end with it.
        struct FailFast final : ::testing::EmptyTestEventListener
        {
            void OnTestEnd(const ::testing::TestInfo&) override { GTEST_FLAG_SET(fail_fast, true); }
        };
        if (!std::exchange(s_serverGoneSaid, true))
            ::testing::UnitTest::GetInstance()->listeners().Append(new FailFast);
        FAIL() << gone.toStdString();
    }

    void resetDatabase()
    {
        admin->exec(FixedClock(QLatin1String(kDefaultClock)));
        for (const char* sql : {"SET GLOBAL sql_mode = DEFAULT", "SET GLOBAL wait_timeout = DEFAULT",
                                "DROP TRIGGER IF EXISTS fail_insert", "DROP TRIGGER IF EXISTS fail_update",
                                "DELETE FROM dorori_sms", "DELETE FROM smsfill", "DELETE FROM smsuser"})
            admin->exec(QLatin1String(sql));
        lockAccount(false);
        addAccount(42, QLatin1String(kUser), QLatin1String(kUserPw), 1000, 500);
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

    static inline bool s_serverGoneSaid = false;
    ServerInfo info;
    std::unique_ptr<testing_support::TestEnv> env;
    std::unique_ptr<Admin> admin;
    testing_support::ScriptedMsgBox boxes;
};

} // namespace sms_testing
