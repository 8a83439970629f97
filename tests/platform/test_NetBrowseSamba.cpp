// The SMB browser against a real Samba server that the test starts on
// loopback (skipped where smbd is not installed or cannot start here; in CI such a skip fails).
#include "platform/core/NetBrowse.h"
#include "tests/support/MissingSetUp.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include <cerrno>
#include <sys/prctl.h>
#include <sys/wait.h>

namespace {

// Port 0 lets the system pick an unused port. The probe closes on return, which frees the port for
// smbd to bind. A result of 0 means that listening failed.
int freeLoopbackPort()
{
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
}

// One smbd for the test suite: a disk share with a Korean comment and a printer share.
class SambaOnLoopback
{
public:
    SambaOnLoopback()
    {
        const QString smbd = QStandardPaths::findExecutable(QStringLiteral("smbd"), {QStringLiteral("/usr/sbin")});
        if (smbd.isEmpty() || !m_dir.isValid()) {
            m_why = "smbd is not installed";
            return;
        }
        m_port = freeLoopbackPort();
        const QString d = m_dir.path();
        const QString conf = d + QStringLiteral("/smb.conf");
        QFile f(conf);
        if (!f.open(QIODevice::WriteOnly)) {
            m_why = "cannot write smb.conf";
            return;
        }
        // The first arg() puts the port in %1; the second replaces %2 with the guest account and
        // every %3 with the temporary folder. All of smbd's state, locks and logs stay there,
        // apart from any Samba set up on this machine. The text is UTF-8 because of the Korean
        // share comment.
        f.write(QStringLiteral("[global]\n"
                               "workgroup = TESTGRP\nnetbios name = ORVTEST\nserver role = standalone server\n"
                               "smb ports = %1\ninterfaces = lo\nbind interfaces only = yes\ndisable netbios = yes\n"
                               "map to guest = bad user\nguest account = %2\n"
                               "lock directory = %3\nstate directory = %3\ncache directory = %3\n"
                               "private dir = %3\npid directory = %3\nncalrpc dir = %3/ncalrpc\nlog file = %3/log\n"
                               "load printers = no\nprintcap name = /dev/null\n"
                               "[docs]\npath = %3\nguest ok = yes\ncomment = 고객 문서\n"
                               "[Laser]\npath = %3\nprintable = yes\nguest ok = yes\nprinting = bsd\n"
                               "print command = true\n")
                    .arg(m_port)
                    .arg(qEnvironmentVariable("USER", QStringLiteral("root")), d)
                    .toUtf8());
        // Closing flushes the file, which smbd must find complete when it starts.
        f.close();
        // smbd's own helpers outlive it; as their reaper the test collects them at the end.
        ::prctl(PR_SET_CHILD_SUBREAPER, 1);
        m_smbd.setProgram(smbd);
        // In the foreground smbd stays a direct child of m_smbd, so its state can be watched and
        // terminate() reaches it.
        m_smbd.setArguments({QStringLiteral("--foreground"), QStringLiteral("-s"), conf});
        // Error output is merged in, so that readAll() below also catches start-up errors.
        m_smbd.setProcessChannelMode(QProcess::MergedChannels);
        m_smbd.start();
        m_smbd.waitForStarted(5000);
        QDeadlineTimer deadline(15000);
        // A started process doesn't accept connections yet, so readiness means that a TCP
        // connection succeeds. The loop gives up after 15 seconds, or at once when smbd has
        // exited.
        while (!deadline.hasExpired() && m_smbd.state() == QProcess::Running) {
            QTcpSocket s;
            s.connectToHost(QHostAddress::LocalHost, quint16(m_port));
            if (s.waitForConnected(200)) {
                m_up = true;
                return;
            }
            QThread::msleep(100);
        }
        m_why = "smbd did not start on loopback";
        m_output = QString::fromLocal8Bit(m_smbd.readAll());
    }
    // smbd's output and log, to say why it did not start.
    QString log() const
    {
        QFile f(m_dir.path() + QStringLiteral("/log"));
        return m_output + (f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString());
    }
    ~SambaOnLoopback()
    {
        // Also covers an object whose constructor gave up before starting smbd.
        if (m_smbd.state() == QProcess::NotRunning)
            return;
        m_smbd.terminate();
        // Asks politely first and kills only after 5 seconds. QProcess collects smbd itself here,
        // before the loop below takes whatever children remain.
        if (!m_smbd.waitForFinished(5000))
            m_smbd.kill();
        m_smbd.waitForFinished(2000);
        QDeadlineTimer deadline(5000);
        while (!deadline.hasExpired()) {
            // As subreaper the process inherits smbd's orphaned helpers, and -1 collects whichever
            // has ended. ECHILD means that none is left; 0 means that some still run, so the loop
            // pauses and retries for up to 5 seconds. Since it takes any child, no other child
            // process of the test may be in use at this point.
            const pid_t pid = ::waitpid(-1, nullptr, WNOHANG);
            if (pid < 0 && errno == ECHILD)
                break;
            if (pid <= 0)
                QThread::msleep(20);
        }
    }

    bool up() const { return m_up; }
    const char* why() const { return m_why; }
    // The port is part of the name, so that browsing reaches this smbd and not one on the standard
    // port.
    QString serverName() const { return QStringLiteral("\\\\127.0.0.1:%1").arg(m_port); }

private:
    // Declared before m_smbd so that the folder is removed last, after the process object using
    // it.
    QTemporaryDir m_dir;
    QProcess m_smbd;
    int m_port = 0;
    bool m_up = false;
    const char* m_why = "";
    QString m_output;
};

TEST(NetBrowseSamba, ServerListsItsDiskAndPrinterShares)
{
    SambaOnLoopback samba;
    // The server is a local object, so the skip and every failed ASSERT still run its destructor
    // and stop smbd.
    if (!samba.up())
        SKIP_FOR_MISSING_SET_UP() << samba.why() << samba.log().toStdString();

    platform::NetResourceRecord server;
    server.remoteName = samba.serverName();
    server.displayType = platform::kNetDisplayServer;

    // The type argument filters the listing: the same server yields only docs for disks and only
    // Laser for printers.
    const auto disks = platform::NetBrowsing().enumerate(server, platform::kNetTypeDisk);
    ASSERT_TRUE(disks);
    ASSERT_EQ(disks->size(), 1); // IPC$ is not part of the neighbourhood
    EXPECT_EQ(disks->first().remoteName, samba.serverName() + QStringLiteral("\\docs"));
    EXPECT_EQ(disks->first().comment, QStringLiteral("고객 문서"));
    EXPECT_EQ(disks->first().displayType, platform::kNetDisplayShare);
    EXPECT_EQ(disks->first().usage, platform::kNetUsageConnectable);

    const auto printers = platform::NetBrowsing().enumerate(server, platform::kNetTypePrint);
    ASSERT_TRUE(printers);
    ASSERT_EQ(printers->size(), 1);
    EXPECT_EQ(printers->first().remoteName, samba.serverName() + QStringLiteral("\\Laser"));
    EXPECT_EQ(printers->first().type, platform::kNetTypePrint);

    platform::NetResourceRecord share = disks->first();
    const auto inside = platform::NetBrowsing().enumerate(share, platform::kNetTypeDisk);
    // Both outcomes are accepted: a failed listing (no value) and a successful one without
    // entries.
    EXPECT_TRUE(!inside || inside->isEmpty()); // a share holds files, no resources

    platform::NetResourceRecord missing;
    // Another loopback address, where nothing answers (libsmbclient keeps its connections by host).
    missing.remoteName = QStringLiteral("\\\\127.0.0.2:%1").arg(freeLoopbackPort());
    EXPECT_FALSE(platform::NetBrowsing().enumerate(missing, platform::kNetTypeDisk));
}

} // namespace
