// The SMS test server's fixture notices a server that is gone and says so in
// one line, with the crash the server logged.
#include "tests/sms/SmsTestServer.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

using sms_testing::ServerGone;

namespace {

// ASSERT_TRUE leaves only this helper, which must therefore return void: after a failed open the
// test is marked as failed, but the calling loop goes on. The file is closed, and so flushed, at
// the end of the scope, before ServerGone() looks at the folder.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

TEST(SmsTestServerGone, ARunningServerIsNotGone)
{
    EXPECT_EQ(ServerGone(sms_testing::ServerFolder()), QString());
}

TEST(SmsTestServerGone, AStoppedOrCrashingServerIsSaidInOneLine)
{
    QProcess ended; // a process id that no longer runs
    ended.start(QStringLiteral("true"));
    ASSERT_TRUE(ended.waitForStarted());
    // Read before waitForFinished(), because processId() returns 0 once QProcess has seen the end.
    // That wait also reaps the child, so its id does not linger as a zombie's.
    const QByteArray endedPid = QByteArray::number(ended.processId());
    ASSERT_TRUE(ended.waitForFinished());
    QFile serverPidFile(sms_testing::ServerFolder() + QStringLiteral("/mariadbd.pid"));
    ASSERT_TRUE(serverPidFile.open(QIODevice::ReadOnly));
    const QByteArray serverPid = serverPidFile.readAll().trimmed(); // a running server
    // An id that is alive but belongs to this test program, so a check that merely finds a living
    // process would take it for the server.
    const QByteArray thisPid = QByteArray::number(QCoreApplication::applicationPid());
    const QByteArray ready = "2026-12-18  7:01:02 0 [Note] mariadbd: ready for connections.\n";
    // Joined with the ready line in both orders below. With the same living id, a crash followed
    // by a ready line counts as running, and a ready line followed by a crash counts as crashed.
    const QByteArray crashed = "261218  7:02:03 [ERROR] mysqld got signal 11 ;\n"
                               "Sorry, we probably made a mistake, and this is a bug.\n";

    struct Case
    {
        const char* name;
        QByteArray pid; // empty: no pid file
        QByteArray errorLog;
        QString says; // empty: not gone
    } cases[] = {
        {"running", serverPid, ready, {}},
        {"running again after a crash", serverPid, crashed + ready, {}},
        {"still there while it crashes", serverPid, ready + crashed,
         QStringLiteral("the SMS test server (pid %1) crashed (261218  7:02:03 [ERROR] mysqld got signal 11 ;)")
             .arg(QLatin1String(serverPid))},
        {"ended after a crash", endedPid, ready + crashed,
         QStringLiteral("(pid %1) crashed (261218  7:02:03 [ERROR] mysqld got signal 11 ;)")
             .arg(QLatin1String(endedPid))},
        {"ended without a crash", endedPid, ready,
         QStringLiteral("the SMS test server (pid %1) has stopped;").arg(QLatin1String(endedPid))},
        {"its id now another program's", thisPid, ready,
         QStringLiteral("the SMS test server (pid %1) has stopped;").arg(QLatin1String(thisPid))},
        {"never started", {}, {}, QStringLiteral("is not running (no mariadbd.pid)")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        if (!c.pid.isEmpty())
            WriteFile(folder.filePath(QStringLiteral("mariadbd.pid")), c.pid + '\n');
        WriteFile(folder.filePath(QStringLiteral("error.log")), c.errorLog);
        const QString gone = ServerGone(folder.path());
        if (c.says.isEmpty()) {
            EXPECT_EQ(gone, QString());
            continue;
        }
        EXPECT_TRUE(gone.contains(c.says)) << gone.toStdString();
        EXPECT_TRUE(gone.contains(folder.path())) << gone.toStdString();
        // The crash text in the log spans two lines, so this catches a message that copies more
        // than the first.
        EXPECT_FALSE(gone.contains(QLatin1Char('\n'))) << gone.toStdString();
    }
}

} // namespace
