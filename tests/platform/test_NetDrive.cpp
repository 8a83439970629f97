#include "platform/core/NetDrive.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using platform::GvfsNetDrives;

namespace {

TEST(NetDrivePaths, DriveLetterAndShareUrl)
{
    EXPECT_EQ(platform::DriveLetter(QStringLiteral("h:")), QStringLiteral("H"));
    EXPECT_EQ(platform::DriveLetter(QStringLiteral("H:\\DBS")), QStringLiteral("H"));
    EXPECT_EQ(platform::DriveLetter(QStringLiteral("")), QString());
    EXPECT_EQ(platform::DriveLetter(QStringLiteral("1:")), QString());
    EXPECT_EQ(platform::DriveLetter(QStringLiteral("가:")), QString());

    const struct
    {
        const char* remote;
        const char* url;
    } cases[] = {
        {"\\\\SERVER\\DBShare", "smb://SERVER/DBShare"},
        {"\\\\server\\share\\", "smb://server/share"},
        {"//server/share", "smb://server/share"},
        {"smb://server/share", "smb://server/share"},
        {"SMB://server/공유", "smb://server/공유"},
        {"\\\\server", ""},
        {"\\\\server\\share\\deeper", ""},
        {"server\\share", ""},
        {"C:\\share", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.remote);
        EXPECT_EQ(platform::SmbUrl(QString::fromUtf8(c.remote)), QString::fromUtf8(c.url));
    }
}

TEST(NetDrivePaths, LocalPathTranslatesOnlyDrivePaths)
{
    const GvfsNetDrives drives(QStringLiteral("/run/drives"), QStringLiteral("/run/gvfs"), QStringLiteral("gio"));
    const struct
    {
        const char* path;
        const char* local;
    } cases[] = {
        {"H:/DBS", "/run/drives/H/DBS"},
        {"h:\\DBS\\dbMain.mdb", "/run/drives/H/DBS/dbMain.mdb"},
        {"H:", "/run/drives/H"},
        {"H:\\", "/run/drives/H"},
        {"/opt/Parlen/DBS", "/opt/Parlen/DBS"},
        {"relative\\name", "relative\\name"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(drives.localPath(QString::fromUtf8(c.path)), QString::fromUtf8(c.local));
    }
}

// A stand-in for gio: asks for a password like `gio mount` does, "mounts" by
// making the GVfs folder, and records its arguments.
class NetDriveTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(QDir().mkpath(gvfs()));
        m_gio = m_dir.filePath(QStringLiteral("fake-gio"));
        writeGio(QStringLiteral("printf 'Password: '; read pw; if [ \"$pw\" = pw1 ]; then mkdir -p "
                                "'%1/smb-share:server=srv,share=data'; "
                                "exit 0; fi; echo 'gio: refused' >&2; exit 2")
                     .arg(gvfs()));
    }

    QString drivesFolder() const { return m_dir.filePath(QStringLiteral("drives")); }
    QString gvfs() const { return m_dir.filePath(QStringLiteral("gvfs")); }
    QString argsLog() const { return m_dir.filePath(QStringLiteral("args.log")); }
    GvfsNetDrives drives() const { return GvfsNetDrives(drivesFolder(), gvfs(), m_gio); }

    void writeGio(const QString& body) const
    {
        QFile f(m_gio);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("#!/bin/sh\necho \"$@\" >> '%1'\n%2\n").arg(argsLog(), body).toUtf8());
        f.close();
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    QString loggedArgs() const
    {
        QFile f(argsLog());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    QTemporaryDir m_dir;
    QString m_gio;
};

TEST_F(NetDriveTest, ConnectsThroughGioWithThePasswordOnStdin)
{
    GvfsNetDrives d = drives();
    EXPECT_TRUE(d.isFree(QStringLiteral("H:")));
    ASSERT_TRUE(d.addConnection(QStringLiteral("h:"), QStringLiteral("\\\\SRV\\Data"), QStringLiteral("pw1"), {}));
    EXPECT_EQ(loggedArgs(), QStringLiteral("mount smb://SRV/Data\n")); // no password on the command line
    EXPECT_FALSE(d.isFree(QStringLiteral("H:")));
    EXPECT_TRUE(d.isFree(QStringLiteral("I:")));
    // The drive path reaches the mounted share.
    ASSERT_TRUE(QDir().mkpath(gvfs() + QStringLiteral("/smb-share:server=srv,share=data/DBS")));
    EXPECT_TRUE(QFileInfo(d.localPath(QStringLiteral("H:\\DBS"))).isDir());
    EXPECT_EQ(QFileInfo(drivesFolder()).permissions() & 0x0077, 0);
    // A letter in use is not connected again.
    EXPECT_FALSE(d.addConnection(QStringLiteral("H:"), QStringLiteral("\\\\srv\\data"), QStringLiteral("pw1"), {}));
}

TEST_F(NetDriveTest, FailsCleanlyWhenGioRefusesOrIsMissing)
{
    GvfsNetDrives d = drives();
    EXPECT_FALSE(d.addConnection(QStringLiteral("H:"), QStringLiteral("\\\\srv\\data"), QStringLiteral("wrong"), {}));
    EXPECT_TRUE(d.isFree(QStringLiteral("H:")));
    EXPECT_FALSE(d.addConnection(QStringLiteral("H:"), QStringLiteral("not a share"), QStringLiteral("pw1"), {}));
    EXPECT_FALSE(d.addConnection(QStringLiteral("?:"), QStringLiteral("\\\\srv\\data"), QStringLiteral("pw1"), {}));

    GvfsNetDrives missing(drivesFolder(), gvfs(), m_dir.filePath(QStringLiteral("no-such-gio")));
    EXPECT_FALSE(missing.addConnection(QStringLiteral("H:"), QStringLiteral("\\\\srv\\data"), {}, {}));
    EXPECT_TRUE(missing.isFree(QStringLiteral("H:")));
}

TEST_F(NetDriveTest, ARefusedPasswordAskedAgainEndsTheAttempt)
{
    // gio asks again after a wrong password; answering nothing more, the attempt fails without waiting it out.
    writeGio(QStringLiteral("while true; do printf 'Password: '; read pw || exit 3; done"));
    GvfsNetDrives d = drives();
    d.setMountTimeoutMs(20000);
    EXPECT_FALSE(d.addConnection(QStringLiteral("H:"), QStringLiteral("//srv/data"), QStringLiteral("bad"), {}));
    EXPECT_TRUE(d.isFree(QStringLiteral("H:")));
}

TEST_F(NetDriveTest, CancelRemovesOnlyOurLinkAndUnmounts)
{
    ASSERT_TRUE(QDir().mkpath(gvfs() + QStringLiteral("/smb-share:server=srv,share=data")));
    ASSERT_TRUE(QDir().mkpath(drivesFolder()));
    ASSERT_TRUE(QFile::link(gvfs() + QStringLiteral("/smb-share:server=srv,share=data"),
                            drivesFolder() + QStringLiteral("/H")));
    ASSERT_TRUE(QDir().mkpath(drivesFolder() + QStringLiteral("/K"))); // not a link: never removed
    GvfsNetDrives d = drives();
    EXPECT_FALSE(d.isFree(QStringLiteral("K:")));

    EXPECT_TRUE(d.cancelConnection(QStringLiteral("h:")));
    EXPECT_TRUE(d.isFree(QStringLiteral("H:")));
    EXPECT_EQ(loggedArgs(), QStringLiteral("mount -u smb://srv/data\n"));
    EXPECT_FALSE(d.cancelConnection(QStringLiteral("H:")));
    EXPECT_FALSE(d.cancelConnection(QStringLiteral("K:")));
    EXPECT_TRUE(QFileInfo(drivesFolder() + QStringLiteral("/K")).isDir());
}

TEST_F(NetDriveTest, DanglingLinkCountsAsUsedAndCanBeCancelled)
{
    ASSERT_TRUE(QDir().mkpath(drivesFolder()));
    ASSERT_TRUE(
        QFile::link(gvfs() + QStringLiteral("/smb-share:server=gone,share=x"), drivesFolder() + QStringLiteral("/J")));
    GvfsNetDrives d = drives();
    EXPECT_FALSE(d.isFree(QStringLiteral("J:")));
    EXPECT_TRUE(d.cancelConnection(QStringLiteral("J:")));
    EXPECT_TRUE(d.isFree(QStringLiteral("J:")));
}

TEST(NetDriveAccessor, SetDrivesReplacesAndRestores)
{
    GvfsNetDrives fake(QStringLiteral("/fake"), QStringLiteral("/gvfs"), QStringLiteral("gio"));
    platform::SetDrives(&fake);
    EXPECT_EQ(&platform::Drives(), &fake);
    platform::SetDrives(nullptr);
    EXPECT_NE(&platform::Drives(), &fake);
    EXPECT_TRUE(platform::Drives().localPath(QStringLiteral("H:/DBS")).startsWith(platform::DefaultDrivesFolder()));
}

} // namespace
