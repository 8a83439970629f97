// The SMS test server's fixture notices a server that is gone and says so in
// one line, with the crash the server logged.
#include "tests/sms/SmsTestServer.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

using sms_testing::ServerGone;

namespace {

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

TEST(SmsTestServerGone, AStoppedServerIsSaidInOneLineWithItsCrash)
{
    QProcess ended; // a process id that no longer runs
    ended.start(QStringLiteral("true"));
    ASSERT_TRUE(ended.waitForStarted());
    const qint64 endedPid = ended.processId();
    ASSERT_TRUE(ended.waitForFinished());

    struct Case
    {
        const char* name;
        QByteArray pidFile; // empty: none
        QByteArray errorLog;
        QString says;
    } cases[] = {
        {"crashed", QByteArray::number(endedPid),
         "2026-12-18  7:01:02 0 [Note] mariadbd: ready for connections.\n"
         "261218  7:02:03 [ERROR] mysqld got signal 11 ;\n"
         "Sorry, we probably made a mistake, and this is a bug.\n",
         QStringLiteral("the SMS test server (pid %1) has stopped (261218  7:02:03 [ERROR] mysqld got signal 11 ;)")
             .arg(endedPid)},
        {"ended without a crash line", QByteArray::number(endedPid), "[Note] mariadbd: Shutdown complete\n",
         QStringLiteral("the SMS test server (pid %1) has stopped;").arg(endedPid)},
        {"its id now another program's", QByteArray::number(QCoreApplication::applicationPid()), "",
         QStringLiteral("the SMS test server (pid %1) has stopped;").arg(QCoreApplication::applicationPid())},
        {"never started", {}, "", QStringLiteral("is not running (no mariadbd.pid)")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        if (!c.pidFile.isEmpty())
            WriteFile(folder.filePath(QStringLiteral("mariadbd.pid")), c.pidFile + '\n');
        WriteFile(folder.filePath(QStringLiteral("error.log")), c.errorLog);
        const QString gone = ServerGone(folder.path());
        EXPECT_TRUE(gone.contains(c.says)) << gone.toStdString();
        EXPECT_TRUE(gone.contains(folder.path())) << gone.toStdString();
        EXPECT_FALSE(gone.contains(QLatin1Char('\n'))) << gone.toStdString();
    }
}

} // namespace
