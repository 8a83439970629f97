/*
 * Checks how drive letters are tied to CIFS shares, using files in a temporary folder in place of
 * the system's mount tables and a shell script in place of the mount program. A connection looks
 * the share up in the fstab, mounts its prepared point unless the mount table already lists it,
 * and then holds the letter as a link in the drives folder. The tests watch the outside effects:
 * the script's log of arguments, the links, and the permissions and owner of that folder.
 */
#include "platform/core/NetDrive.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

using platform::CifsNetDrives;
using platform::FolderMount;
using platform::LockSupport;

namespace {

TEST(NetDrivePaths, DriveLetterAndShareUrl)
{
    // The letter comes back in upper case whatever follows the colon. Only A to Z count: a digit,
    // a Hangul syllable or an empty text gives an empty string.
    EXPECT_EQ(platform::DriveLetter(QStringLiteral("h:")), QStringLiteral("H"));
    EXPECT_EQ(platform::DriveLetter(QStringLiteral("H:\\DBS")), QStringLiteral("H"));
    EXPECT_EQ(platform::DriveLetter(QStringLiteral("")), QString());
    EXPECT_EQ(platform::DriveLetter(QStringLiteral("1:")), QString());
    EXPECT_EQ(platform::DriveLetter(QStringLiteral("가:")), QString());
    EXPECT_TRUE(platform::IsDrivePath(QStringLiteral("h:\\DBS")));
    EXPECT_FALSE(platform::IsDrivePath(QStringLiteral("/mnt/office/DBS")));
    EXPECT_FALSE(platform::IsDrivePath(QStringLiteral("H")));

    // An empty url means refused. A share needs exactly a server and one share name: "\\server"
    // has too little and "\\server\share\deeper" too much, while a single trailing backslash is
    // dropped. Slashes and an upper-case scheme are accepted and brought to one form.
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

// The nobrl option counts only together with the two CIFS types, where it keeps byte-range locks
// from reaching the server. On another file system the same word changes nothing, as the last case
// shows.
TEST(NetDrivePaths, LockSupportByFilesystemType)
{
    const QStringList plain = {QStringLiteral("rw"), QStringLiteral("vers=3.0")};
    const QStringList nobrl = {QStringLiteral("rw"), QStringLiteral("nobrl")};
    EXPECT_EQ(platform::LockSupportOf(0x65735546, plain), LockSupport::Fuse);    // GVfs and other FUSE bridges
    EXPECT_EQ(platform::LockSupportOf(0xFF534D42, plain), LockSupport::Carried); // kernel CIFS
    EXPECT_EQ(platform::LockSupportOf(0xFE534D42, plain), LockSupport::Carried); // kernel SMB2/3
    EXPECT_EQ(platform::LockSupportOf(0xFF534D42, nobrl), LockSupport::NoByteRangeLocks);
    EXPECT_EQ(platform::LockSupportOf(0xFE534D42, nobrl), LockSupport::NoByteRangeLocks);
    EXPECT_EQ(platform::LockSupportOf(0xEF53, nobrl), LockSupport::Carried); // a local disk
}

TEST(NetDrivePaths, MountTablesWithEscapesAndComments)
{
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("fstab")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Mount tables write a blank inside a field as the octal escape \040, because blanks separate
    // the fields. Of these four lines the comment and the empty one are skipped, so two entries
    // remain and the share is entry 1.
    f.write("# office share\n"
            "UUID=1 / ext4 defaults 0 1\n"
            "//srv/data\\040share /mnt/office\\040data cifs user,noauto,credentials=/etc/c 0 0\n"
            "\n");
    f.close();
    const auto table = platform::ReadMountTable(f.fileName());
    ASSERT_EQ(table.size(), 2);
    EXPECT_EQ(table[1].source, QStringLiteral("//srv/data share"));
    EXPECT_EQ(table[1].point, QStringLiteral("/mnt/office data"));
    EXPECT_EQ(table[1].type, QStringLiteral("cifs"));
    EXPECT_TRUE(table[1].options.contains(QStringLiteral("user")));
}

// A PC's mount tables in files and a stand-in for mount(8) that "mounts" a
// point by adding it to the table of mounted filesystems.
class NetDriveTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(QDir().mkpath(point()));
        // Three prepared shares, one for each outcome: data can be mounted, fast is CIFS but has
        // nobrl, and web isn't CIFS at all.
        writeFile(fstab(), QStringLiteral("//srv/data %1 cifs user,noauto,credentials=/etc/office 0 0\n"
                                          "//srv/fast %2 cifs user,noauto,nobrl 0 0\n"
                                          "//srv/web /mnt/web fuse.sshfs user 0 0\n")
                               .arg(point(), m_dir.filePath(QStringLiteral("fast"))));
        writeFile(mounts(), QStringLiteral("proc /proc proc rw 0 0\n"));
        // $1 is the mount point that the script is called with. Appending a line for it makes the
        // share count as mounted from then on, though nothing is really mounted.
        writeMount(QStringLiteral("echo \"//srv/data $1 cifs rw,vers=3.0 0 0\" >> '%1'").arg(mounts()));
    }

    QString drivesFolder() const { return m_dir.filePath(QStringLiteral("drives")); }
    QString point() const { return m_dir.filePath(QStringLiteral("mnt/office")); }
    QString fstab() const { return m_dir.filePath(QStringLiteral("fstab")); }
    QString mounts() const { return m_dir.filePath(QStringLiteral("mounts")); }
    QString argsLog() const { return m_dir.filePath(QStringLiteral("args.log")); }
    // Takes m_mount as it is now, so writeMount must have run before; SetUp does that.
    CifsNetDrives drives() const { return CifsNetDrives(drivesFolder(), fstab(), mounts(), m_mount); }

    static void writeFile(const QString& path, const QString& text)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
    }
    void writeMount(const QString& body)
    {
        m_mount = m_dir.filePath(QStringLiteral("fake-mount"));
        // The script logs its arguments first and then runs the body, so even a failing mount
        // leaves a trace. Both texts go into one arg() call, which doesn't look for place markers
        // inside the inserted body.
        writeFile(m_mount, QStringLiteral("#!/bin/sh\necho \"$@\" >> '%1'\n%2\n").arg(argsLog(), body));
        // The script can't be started without the execute bit, which a newly written file doesn't
        // have.
        QFile::setPermissions(m_mount, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    // Empty when the script has never run, which is how tests show that nothing was mounted.
    QString loggedArgs() const
    {
        QFile f(argsLog());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    QTemporaryDir m_dir;
    QString m_mount;
};

TEST_F(NetDriveTest, ConnectsByMountingTheAdministratorsMountPoint)
{
    CifsNetDrives d = drives();
    EXPECT_TRUE(d.isFree(QStringLiteral("H:")));
    // The share is given in other letter case and with backslashes, and must still match
    // //srv/data in the fstab.
    ASSERT_TRUE(d.addConnection(QStringLiteral("h:"), QStringLiteral("\\\\SRV\\Data"), QStringLiteral("pw"), {}));
    EXPECT_EQ(loggedArgs(), point() + u'\n'); // `mount <point>`: no password on any command line
    EXPECT_FALSE(d.isFree(QStringLiteral("H:")));
    EXPECT_TRUE(d.isFree(QStringLiteral("I:")));
    ASSERT_TRUE(QDir().mkpath(point() + QStringLiteral("/DBS")));
    // The folder was made inside the mount point but is found through the drive path, which shows
    // that letter H leads there.
    EXPECT_TRUE(QFileInfo(d.localPath(QStringLiteral("H:\\DBS"))).isDir());
    // These are Qt's permission flags, one hex digit for each class of user, so 0x0077 covers all
    // rights of group and others. None may be set.
    EXPECT_EQ(QFileInfo(drivesFolder()).permissions() & 0x0077, 0);
    // A letter in use is not connected again; a mounted point is not mounted twice.
    EXPECT_FALSE(d.addConnection(QStringLiteral("H:"), QStringLiteral("\\\\srv\\data"), {}, {}));
    ASSERT_TRUE(d.addConnection(QStringLiteral("J:"), QStringLiteral("//srv/data"), {}, {}));
    // Still a single line in the log: J got its own link to the point that was already mounted for
    // H.
    EXPECT_EQ(loggedArgs(), point() + u'\n');
}

TEST_F(NetDriveTest, RefusesSharesWithoutAPreparedLockCarryingMount)
{
    CifsNetDrives d = drives();
    const char* refused[] = {
        "\\\\srv\\other", // no mount point prepared
        "\\\\srv\\fast",  // prepared with nobrl: locks stay on this PC
        "\\\\srv\\web",   // not CIFS
        "not a share",
    };
    for (const char* remote : refused) {
        SCOPED_TRACE(remote);
        EXPECT_FALSE(d.addConnection(QStringLiteral("H:"), QString::fromLatin1(remote), {}, {}));
        // A refusal must not leave the letter taken, or the next attempt in this loop would fail
        // for the wrong reason.
        EXPECT_TRUE(d.isFree(QStringLiteral("H:")));
    }
    EXPECT_FALSE(d.addConnection(QStringLiteral("?:"), QStringLiteral("\\\\srv\\data"), {}, {}));
    // All refusals so far were decided from the letter and the fstab alone, before the mount
    // program was started.
    EXPECT_TRUE(loggedArgs().isEmpty());

    // Replaces the script with one that reports an error and exits with 1, so the share is found
    // but its mount fails.
    writeMount(QStringLiteral("echo 'mount: only root can do that' >&2; exit 1"));
    CifsNetDrives failing = drives();
    EXPECT_FALSE(failing.addConnection(QStringLiteral("H:"), QStringLiteral("\\\\srv\\data"), {}, {}));
    EXPECT_TRUE(failing.isFree(QStringLiteral("H:")));
    // Here the program can't even be started, which must count as a failed connection as well.
    CifsNetDrives missing(drivesFolder(), fstab(), mounts(), m_dir.filePath(QStringLiteral("no-such-mount")));
    EXPECT_FALSE(missing.addConnection(QStringLiteral("H:"), QStringLiteral("\\\\srv\\data"), {}, {}));
}

TEST_F(NetDriveTest, AStoredLinuxFolderIsMountedThroughItsMountPoint)
{
    CifsNetDrives d = drives();
    // The folder itself is no mount point; its parent is the one listed in the fstab, and that is
    // what gets mounted.
    EXPECT_EQ(d.mountFolder(point() + QStringLiteral("/DBS")), FolderMount::Mounted);
    EXPECT_EQ(loggedArgs(), point() + u'\n');
    EXPECT_EQ(d.mountFolder(point() + QStringLiteral("/DBS")), FolderMount::Mounted); // already: no second mount
    EXPECT_EQ(loggedArgs(), point() + u'\n');
    EXPECT_EQ(d.mountFolder(QStringLiteral("/srv/local/DBS")), FolderMount::NoMountPoint);
    // Failed differs from NoMountPoint: the fstab does have a point for this folder, but its nobrl
    // option rules it out.
    EXPECT_EQ(d.mountFolder(m_dir.filePath(QStringLiteral("fast/DBS"))), FolderMount::Failed);
    // The path is "mnt/officex/DBS", which begins with the text "mnt/office" without lying inside
    // it. The comparison has to respect whole folder names.
    EXPECT_EQ(d.mountFolder(point() + QStringLiteral("x/DBS")), FolderMount::NoMountPoint); // a prefix is no parent
}

TEST_F(NetDriveTest, CancelRemovesOnlyOurLink)
{
    ASSERT_TRUE(QDir().mkpath(drivesFolder()));
    // The links are made by hand before the object exists, so the connections must be read from
    // the folder and not from anything the object remembers.
    ASSERT_TRUE(QFile::link(point(), drivesFolder() + QStringLiteral("/H")));
    ASSERT_TRUE(QDir().mkpath(drivesFolder() + QStringLiteral("/K"))); // not a link: never removed
    ASSERT_TRUE(QFile::link(m_dir.filePath(QStringLiteral("gone")), drivesFolder() + QStringLiteral("/J")));
    CifsNetDrives d = drives();
    EXPECT_FALSE(d.isFree(QStringLiteral("K:")));
    EXPECT_FALSE(d.isFree(QStringLiteral("J:"))); // a dangling link still holds its letter

    EXPECT_TRUE(d.cancelConnection(QStringLiteral("h:")));
    EXPECT_TRUE(d.isFree(QStringLiteral("H:")));
    // Cancelling takes away the link only; the mount point behind it stays.
    EXPECT_TRUE(QFileInfo(point()).isDir());
    // The letter is free by now, so a second cancel has nothing to remove and reports false.
    EXPECT_FALSE(d.cancelConnection(QStringLiteral("H:")));
    EXPECT_FALSE(d.cancelConnection(QStringLiteral("K:")));
    EXPECT_TRUE(QFileInfo(drivesFolder() + QStringLiteral("/K")).isDir());
    EXPECT_TRUE(d.cancelConnection(QStringLiteral("J:")));
}

TEST_F(NetDriveTest, DriveLinksAreUsedOnlyFromAPrivateFolder)
{
    CifsNetDrives d = drives();
    // No link H exists here: localPath only works out the path and doesn't ask whether the drive
    // is connected. Backslashes become slashes in drive paths alone; "relative\name" below comes
    // back unchanged.
    EXPECT_EQ(d.localPath(QStringLiteral("h:\\DBS\\dbMain.mdb")), drivesFolder() + QStringLiteral("/H/DBS/dbMain.mdb"));
    EXPECT_EQ(d.localPath(QStringLiteral("H:\\")), drivesFolder() + QStringLiteral("/H"));
    EXPECT_EQ(d.localPath(QStringLiteral("/opt/Parlen/DBS")), QStringLiteral("/opt/Parlen/DBS"));
    EXPECT_EQ(d.localPath(QStringLiteral("relative\\name")), QStringLiteral("relative\\name"));
    // Nothing in this test has made the folder so far, so the localPath calls created it, closed
    // to group and others.
    EXPECT_EQ(QFileInfo(drivesFolder()).permissions() & 0x0077, 0);

    // A folder somebody else made (or a link to one) is never used.
    ASSERT_TRUE(QDir().rmdir(drivesFolder()));
    ASSERT_TRUE(QDir().mkpath(m_dir.filePath(QStringLiteral("theirs"))));
    ASSERT_TRUE(QFile::link(m_dir.filePath(QStringLiteral("theirs")), drivesFolder()));
    // An empty path tells the caller that the drive can't be used, even though the folder behind
    // the link belongs to the same user.
    EXPECT_EQ(d.localPath(QStringLiteral("H:\\DBS")), QString());
    EXPECT_FALSE(d.addConnection(QStringLiteral("H:"), QStringLiteral("\\\\srv\\data"), {}, {}));
    // Giving a folder to another user takes root, so this part is left out for other users. A real
    // folder with a foreign owner must be refused just like the link above.
    if (::geteuid() == 0) {
        ASSERT_TRUE(QFile::remove(drivesFolder()));
        ASSERT_TRUE(QDir().mkpath(drivesFolder()));
        ASSERT_EQ(::chown(QFile::encodeName(drivesFolder()).constData(), 65534, 65534), 0);
        EXPECT_EQ(d.localPath(QStringLiteral("H:\\DBS")), QString());
    }
}

TEST(NetDriveAccessor, SetDrivesReplacesAndRestores)
{
    QTemporaryDir dir;
    CifsNetDrives fake(dir.path(), QStringLiteral("/fstab"), QStringLiteral("/mounts"), QStringLiteral("mount"));
    platform::SetDrives(&fake);
    EXPECT_EQ(&platform::Drives(), &fake);
    // SetDrives works with the address of the object, so it has to be reset before fake goes out
    // of scope.
    platform::SetDrives(nullptr);
    EXPECT_NE(&platform::Drives(), &fake);
    // Without a runtime folder the links live in the user's own home, never
    // under a fixed name in the shared temporary folder.
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    // The variable belongs to the whole process, so its old value is saved first and put back
    // below for the tests that follow.
    qunsetenv("XDG_RUNTIME_DIR");
    EXPECT_TRUE(platform::DefaultDrivesFolder().startsWith(QDir::homePath() + u'/'))
        << platform::DefaultDrivesFolder().toStdString();
    if (!runtime.isEmpty())
        qputenv("XDG_RUNTIME_DIR", runtime);
    // A local folder carries its locks.
    EXPECT_EQ(platform::Drives().lockSupport(dir.path()), LockSupport::Carried);
}

} // namespace
