// Start-up decisions: server and client PCs, the stored database folder and
// the re-mapping of a client's network drive.
#include "platform/core/NetDrive.h"
#include "platform/core/SettingsStore.h"
#include "shell/db/modMDB_Func.h"
#include "shell/startup/modMain.h"
#include "shell/startup/modNTDrv.h"
#include "tests/support/ScriptedMsgBox.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <QThread>

using testing_support::ScriptedMsgBox;
using testing_support::TestEnv;

namespace {

// Section names shared by the tests. CSType and the network path and drive live under the first,
// the stored database folder under the second. A start reads these same keys, so a test that wrote
// to the wrong section would prepare nothing.
const QString kEnv = QStringLiteral("환경설정");
const QString kConfig = QStringLiteral("Config");

// Drives that map to local folders; connecting succeeds only for remotes the
// test knows.
class FakeDrives final : public platform::NetDrives
{
public:
    // Looked up by exact text, so a remote must be spelled here as in the client's setting. One
    // that is not listed makes addConnection fail.
    QMap<QString, QString> remotes; // remote -> local folder
    // Keys are upper case with the colon, as "H:". A test that fills this directly must use that
    // form, because every lookup converts the drive to upper case first.
    QMap<QString, QString> mapped;  // drive -> local folder
    // Holds the add, cancel and mount attempts in call order. The const queries leave no entry, so
    // an empty list means that no connection was touched, not that the drives were never asked.
    QStringList calls;

    bool addConnection(const QString& drive, const QString& remote, const QString& password,
                       const QString& user) override
    {
        // Recorded before the remote is checked, so failed attempts show up in the list too.
        calls << QStringLiteral("add %1 %2").arg(drive, remote);
        if (!remotes.contains(remote))
            return false;
        mapped[drive.toUpper()] = remotes[remote];
        return true;
    }
    bool cancelConnection(const QString& drive) override
    {
        calls << QStringLiteral("cancel %1").arg(drive);
        // False when the drive was not mapped. The re-mapping test depends on this: its H: is not
        // mapped at first, yet the add must still follow the failed cancel.
        return mapped.remove(drive.toUpper()) > 0;
    }
    platform::FolderMount mountFolder(const QString& folder) override
    {
        // Only a result of Mounted creates the folder, with its parents. It starts empty, so a
        // start right after the mount reaches the folder but finds no database in it.
        calls << QStringLiteral("mount %1").arg(folder);
        if (mountResult == platform::FolderMount::Mounted)
            QDir().mkpath(folder);
        return mountResult;
    }
    platform::LockSupport lockSupport(const QString& folder) const override
    {
        // The check for an empty fuseFolder is needed because every string starts with the empty
        // string; without it all folders would count as FUSE. The comparison is by plain text
        // prefix.
        return folder.startsWith(fuseFolder) && !fuseFolder.isEmpty() ? platform::LockSupport::Fuse
                                                                      : platform::LockSupport::Carried;
    }
    platform::FolderMount mountResult = platform::FolderMount::NoMountPoint;
    QString fuseFolder; // folders below it lie on a FUSE mount
    bool isFree(const QString& drive) const override { return !mapped.contains(drive.toUpper()); }
    QString localPath(const QString& path) const override
    {
        // With H: mapped to /tmp/x/share, "H:/DBS" becomes "/tmp/x/share/DBS", since mid(2) keeps
        // the slash. An unmapped drive gives "/nonexistent/H:/DBS", which no test creates. Paths
        // without a drive letter come back unchanged.
        if (path.size() >= 2 && path[1] == QLatin1Char(':')) {
            const QString drive = path.left(2).toUpper();
            return mapped.contains(drive) ? mapped[drive] + path.mid(2) : QStringLiteral("/nonexistent/") + path;
        }
        return path;
    }
};

// Gives each test its own program folder, server folder, drives and message boxes. The drives
// pointer, the title and the connection are global to the process, so the constructor and
// destructor set them up and take them down around every test.
class StartupTest : public ::testing::Test
{
protected:
    StartupTest()
    {
        platform::SetDrives(&drives);
        shell::g_sAppTitle = QStringLiteral("Parlen");
    }
    ~StartupTest() override
    {
        // The destructor body runs before the members are destroyed. The connection is ended while
        // its folders still exist, and the global pointer is withdrawn before drives goes away.
        shell::DBTerminate();
        platform::SetDrives(nullptr);
    }

    QString setting(const QString& section, const QString& key)
    {
        // The marker as default lets a test tell a key that was never stored from one stored as an
        // empty string.
        return platform::GetSetting(shell::g_sAppTitle, section, key, QStringLiteral("<missing>"));
    }
    void set(const QString& section, const QString& key, const QString& value)
    {
        // A failed assertion leaves only this helper. The test is marked as failed but goes on
        // with its next line.
        ASSERT_TRUE(platform::SaveSetting(shell::g_sAppTitle, section, key, value));
    }
    // A client PC: its stored database folder and, when given, the network
    // path and drive it re-maps from.
    void setClient(const QString& dbPath, const QString& remote = {}, const QString& drive = {})
    {
        set(kEnv, QStringLiteral("CSType"), QStringLiteral("1"));
        set(kConfig, QStringLiteral("DB경로"), dbPath);
        // An empty argument writes nothing, so the key stays absent, or keeps the value an earlier
        // call stored.
        if (!remote.isEmpty())
            set(kEnv, QStringLiteral("네트웍경로"), remote);
        if (!drive.isEmpty())
            set(kEnv, QStringLiteral("네트웍드라이브"), drive);
    }
    // The server's share, holding the database, as a client reaches it.
    QString makeShare()
    {
        const QString share = server.path() + QStringLiteral("/share");
        QDir().mkpath(share + QStringLiteral("/DBS"));
        // Returns the folder above DBS, so that a drive mapped to it finds the file as
        // H:/DBS/dbMain.mdb. QFile::copy does not overwrite, so a second call in one test would
        // fail here.
        EXPECT_TRUE(QFile::copy(env.dbFile(), share + QStringLiteral("/DBS/dbMain.mdb")));
        return share;
    }

    // Declared first, so it is built before the other members and destroyed after them.
    TestEnv env;
    QTemporaryDir server;
    FakeDrives drives;
    ScriptedMsgBox boxes;
};

TEST_F(StartupTest, CsTypeReadsTheLeadingNumber)
{
    // The rules the table pins down: leading spaces and trailing text are ignored, text without a
    // number gives 0, halves round to the even number (2.5 gives 2, while 2.6 gives 3), and a
    // value beyond the range of a short, such as 99999, gives 0 instead of wrapping round.
    const struct
    {
        const char* text;
        short value;
    } cases[] = {
        {"", 0}, {"0", 0}, {"abc", 0}, {"1", 1}, {" 7x", 7}, {"2.6", 3}, {"2.5", 2}, {"-1", -1}, {"99999", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(shell::ParseCSType(QString::fromUtf8(c.text)), c.value);
    }
}

TEST_F(StartupTest, ServerOpensTheProgramFoldersDatabase)
{
    // The test stores no CSType, and the start must then act as a server: type 0, the DBS folder
    // below the program, no drive call and no message.
    ASSERT_TRUE(shell::InitApp());
    EXPECT_EQ(shell::g_iCSType, 0);
    EXPECT_EQ(shell::g_sDBPath, env.programFolder() + QStringLiteral("/DBS"));
    EXPECT_EQ(shell::g_sDBFile, env.dbFile());
    // The server's start also stores the folder it used, whatever was there before.
    EXPECT_EQ(setting(kConfig, QStringLiteral("DB경로")), shell::g_sDBPath);
    EXPECT_TRUE(shell::Conn() && shell::Conn()->isOpen());
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_TRUE(drives.calls.isEmpty());
}

// What a start leaves on the settings store's files: their sizes and times.
QStringList StoreFilesState()
{
    QStringList state;
    // SQLite keeps its side files next to the main file. A missing file is noted as -1, so one
    // that appears or vanishes changes the list just as a rewrite does.
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-journal")}) {
        const QFileInfo f(platform::SettingsFile() + suffix);
        state << QStringLiteral("%1 %2 %3")
                     .arg(suffix)
                     .arg(f.exists() ? f.size() : -1)
                     .arg(f.exists() ? f.lastModified().toMSecsSinceEpoch() : -1);
    }
    return state;
}

TEST_F(StartupTest, AStartWhereNothingChangedWritesNoSetting)
{
    // The client pass builds on the store the server pass left behind; setClient gives it the same
    // folder, so both passes can expect the same path at the end.
    for (const bool client : {false, true}) {
        SCOPED_TRACE(client ? "client" : "server");
        if (client)
            setClient(env.programFolder() + QStringLiteral("/DBS"));
        // The first start may still write. Only the second one is measured, and both snapshots are
        // taken after DBTerminate, so they compare the same state of the program.
        ASSERT_TRUE(shell::InitApp());
        shell::DBTerminate();
        const QStringList before = StoreFilesState();
        QThread::msleep(20); // a rewrite would show in the file times
        ASSERT_TRUE(shell::InitApp());
        shell::DBTerminate();
        EXPECT_EQ(StoreFilesState(), before);
        EXPECT_EQ(setting(kConfig, QStringLiteral("DB경로")), env.programFolder() + QStringLiteral("/DBS"));
    }
    // A changed value is still written.
    set(kConfig, QStringLiteral("DB경로"), QStringLiteral("/elsewhere"));
    set(kEnv, QStringLiteral("CSType"), QStringLiteral("0"));
    // Back to a server, whose folder is the program's own. It differs from the stored
    // "/elsewhere", so this start has to write.
    ASSERT_TRUE(shell::InitApp());
    EXPECT_EQ(setting(kConfig, QStringLiteral("DB경로")), env.programFolder() + QStringLiteral("/DBS"));
}

TEST_F(StartupTest, PrintPreviewHooksRunAtStartAndAtTheEnd)
{
    QStringList calls;
    // The hooks are global and hold a reference to the local list, so they must be replaced with
    // empty ones before the test returns.
    shell::SetPrintPreviewHooks([&] { calls << QStringLiteral("create"); },
                                [&] { calls << QStringLiteral("release"); });
    ASSERT_TRUE(shell::InitApp());
    EXPECT_EQ(calls, QStringList{QStringLiteral("create")});
    shell::DestroyApp();
    EXPECT_EQ(calls, (QStringList{QStringLiteral("create"), QStringLiteral("release")}));
    shell::SetPrintPreviewHooks({}, {});
}

TEST_F(StartupTest, ServerWithoutDatabaseFolderStopsAndStillStoresTheFolder)
{
    // All three values mean a server. The empty one must come first: it leaves CSType unstored,
    // and the later passes store a value that stays for the rest of the test.
    for (const char* csType : {"", "0", "text"}) {
        SCOPED_TRACE(csType);
        boxes.clear();
        if (*csType)
            set(kEnv, QStringLiteral("CSType"), QString::fromUtf8(csType));
        set(kConfig, QStringLiteral("DB경로"), QStringLiteral("elsewhere"));
        const QString folder = env.programFolder() + QStringLiteral("/DBS");
        // Without the folder the start must fail, name the folder in one message, and still
        // replace "elsewhere" in the settings with the folder it looked for.
        QDir(folder).removeRecursively();
        EXPECT_FALSE(shell::InitApp());
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.last().text, QStringLiteral("데이터베이스 파일을 찾을수 없습니다.\r\n") + folder);
        EXPECT_EQ(setting(kConfig, QStringLiteral("DB경로")), folder);
    }
}

TEST_F(StartupTest, ClientWithReachableFolderMakesNoNetworkCall)
{
    const QString share = makeShare();
    // Network path and drive are left out, and the folder is reachable as it stands, so the start
    // must open it without any attempt to map or mount.
    setClient(share + QStringLiteral("/DBS"));
    ASSERT_TRUE(shell::InitApp());
    EXPECT_EQ(shell::g_sDBFile, share + QStringLiteral("/DBS/dbMain.mdb"));
    EXPECT_TRUE(drives.calls.isEmpty());
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(StartupTest, ClientWithEmptyStoredFolderTakesTheProgramFolder)
{
    set(kEnv, QStringLiteral("CSType"), QStringLiteral("3"));
    set(kConfig, QStringLiteral("DB경로"), QString());
    // An empty stored folder is not an error for a client. The program's DBS folder takes its
    // place and is written back to the settings.
    ASSERT_TRUE(shell::InitApp());
    EXPECT_EQ(setting(kConfig, QStringLiteral("DB경로")), env.programFolder() + QStringLiteral("/DBS"));
}

TEST_F(StartupTest, ClientUnreachableWithoutNetworkSettingsDoesNotRemap)
{
    // The network path is stored but the drive is not, and re-mapping needs both. H: is unmapped,
    // so the open fails and its error is the only message.
    setClient(QStringLiteral("H:/DBS"), QStringLiteral("\\\\server\\parlen"));
    EXPECT_FALSE(shell::InitApp());
    EXPECT_TRUE(drives.calls.isEmpty());
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("DB 연결 실패\r\n")));
    EXPECT_EQ(boxes.last().title, QStringLiteral("오류"));
}

TEST_F(StartupTest, ClientRemapsItsDriveAndKeepsTheSameLetter)
{
    // The remote is known to the fake drives, so the add succeeds. H:/DBS then leads to the DBS
    // folder of the share, where the copied database lies.
    drives.remotes[QStringLiteral("\\\\server\\parlen")] = makeShare();
    setClient(QStringLiteral("H:/DBS"), QStringLiteral("\\\\server\\parlen"), QStringLiteral("H:"));
    ASSERT_TRUE(shell::InitApp());
    // The cancel comes first, to clear an old connection from the letter before it is used again.
    EXPECT_EQ(drives.calls, QStringList({QStringLiteral("cancel H:"), QStringLiteral("add H: \\\\server\\parlen")}));
    // The file keeps its drive letter here; the local folder behind it never reaches the globals
    // or the settings.
    EXPECT_EQ(shell::g_sDBFile, QStringLiteral("H:/DBS/dbMain.mdb"));
    EXPECT_EQ(setting(kConfig, QStringLiteral("DB경로")), QStringLiteral("H:/DBS"));
    EXPECT_EQ(setting(kEnv, QStringLiteral("네트웍드라이브")), QStringLiteral("H:"));
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(StartupTest, ClientRemapToAnotherLetterRewritesBothSettings)
{
    drives.remotes[QStringLiteral("\\\\server\\parlen")] = makeShare();
    // The stored folder is on K: while the drive setting says H:. The folder's letter decides: K:
    // is connected and the drive setting follows it, while the folder stays as it was.
    setClient(QStringLiteral("K:/DBS"), QStringLiteral("\\\\server\\parlen"), QStringLiteral("H:"));
    ASSERT_TRUE(shell::InitApp());
    EXPECT_EQ(setting(kConfig, QStringLiteral("DB경로")), QStringLiteral("K:/DBS"));
    EXPECT_EQ(setting(kEnv, QStringLiteral("네트웍드라이브")), QStringLiteral("K:"));
}

TEST_F(StartupTest, ClientWhoseReconnectionFailsNamesTheDriveThenTheServer)
{
    // This remote is unknown to the fake drives, so the add fails. The failed connection shows the
    // box about the drive, then the start shows the one about the server.
    setClient(QStringLiteral("H:/DBS"), QStringLiteral("\\\\gone\\parlen"), QStringLiteral("H:"));
    EXPECT_FALSE(shell::InitApp());
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("H:드라이브 연결이 실패되었습니다."));
    EXPECT_EQ(boxes.shown()[0].icon, shell::MsgIcon::None);
    // The server message is one text with CRLF between its lines. The count and three sample lines
    // guard its layout; the last line must carry the real program folder.
    const QStringList lines = boxes.shown()[1].text.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 22);
    EXPECT_EQ(lines[0], QStringLiteral("서버 컴퓨터를 찾을 수 없습니다."));
    EXPECT_EQ(lines[6], QStringLiteral("   서버컴퓨터는 항상 제일 먼저 켜야 하며,"));
    EXPECT_EQ(lines[21], QStringLiteral("[") + env.programFolder() +
                             QStringLiteral("]폴더안의 [Quenby.exe]를 실행하시면 됩니다."));
    // The folder stays stored after the failure, so the next start can try the same drive again.
    EXPECT_EQ(setting(kConfig, QStringLiteral("DB경로")), QStringLiteral("H:/DBS"));
}

TEST_F(StartupTest, ClientWithALinuxFolderMountsItsMountPoint)
{
    // The stored folder is below a mount point the administrator prepared.
    const QString folder = server.path() + QStringLiteral("/mnt/office/DBS");
    // Network path and drive are both stored, but the folder has no drive letter. The start must
    // therefore mount the folder and leave the letter H: alone.
    setClient(folder, QStringLiteral("\\\\server\\parlen"), QStringLiteral("H:"));
    drives.mountResult = platform::FolderMount::Mounted;
    EXPECT_FALSE(shell::InitApp()); // mounted, but the share holds no database yet
    EXPECT_EQ(drives.calls, QStringList{QStringLiteral("mount ") + folder});
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("DB 연결 실패\r\n14 : ")));

    ASSERT_TRUE(QFile::copy(env.dbFile(), folder + QStringLiteral("/dbMain.mdb")));
    // Cleared so that the checks below see only the second start.
    drives.calls.clear();
    boxes.clear();
    ASSERT_TRUE(shell::InitApp());
    EXPECT_TRUE(drives.calls.isEmpty()); // reachable now: nothing to mount
    EXPECT_EQ(setting(kConfig, QStringLiteral("DB경로")), folder);
}

TEST_F(StartupTest, ClientWithALinuxFolderThatCannotBeMountedNamesTheServerOnly)
{
    const QString folder = QStringLiteral("/mnt/parlen-office-test/DBS");
    setClient(folder, QStringLiteral("\\\\server\\parlen"), QStringLiteral("H:"));
    drives.mountResult = platform::FolderMount::Failed;
    EXPECT_FALSE(shell::InitApp());
    // A folder without a letter has no drive to name, so the box about the drive must not appear.
    ASSERT_EQ(boxes.shown().size(), 1); // no "/m드라이브" box before it
    EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("서버 컴퓨터를 찾을 수 없습니다.")));
    EXPECT_EQ(setting(kConfig, QStringLiteral("DB경로")), folder);
    EXPECT_EQ(setting(kEnv, QStringLiteral("네트웍드라이브")), QStringLiteral("H:"));

    // No prepared mount point holds it: nothing to re-map, the open says why.
    drives.mountResult = platform::FolderMount::NoMountPoint;
    boxes.clear();
    EXPECT_FALSE(shell::InitApp());
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("DB 연결 실패\r\n14 : ")));
}

TEST_F(StartupTest, ASharedDatabaseOnAFuseMountIsRefusedWithWhatToSetUp)
{
    const QString share = makeShare();
    // The folder is reachable and holds a database, so the lock support of its mount is the only
    // ground for refusing it.
    drives.fuseFolder = share;
    setClient(share + QStringLiteral("/DBS"));
    EXPECT_FALSE(shell::InitApp());
    EXPECT_EQ(shell::Conn(), nullptr);
    ASSERT_EQ(boxes.shown().size(), 1);
    const QString text = boxes.last().text;
    EXPECT_TRUE(text.contains(share + QStringLiteral("/DBS"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("FUSE")));
    EXPECT_TRUE(text.contains(QStringLiteral("/etc/fstab")));
    EXPECT_TRUE(text.contains(QStringLiteral("cifs")));

    // The server PC's own database is not shared through the mount: it opens.
    boxes.clear();
    set(kEnv, QStringLiteral("CSType"), QStringLiteral("0"));
    // Now the program folder itself counts as FUSE. The start succeeds all the same, which shows
    // that the refusal applies to clients only.
    drives.fuseFolder = env.programFolder();
    ASSERT_TRUE(shell::InitApp());
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(StartupTest, UnreadableSettingsStopTheStartWithoutTouchingTheStoredFolder)
{
    setClient(QStringLiteral("H:/DBS"));
    // Damage the store: the client must not fall back to being a server.
    const QString store = platform::SettingsFile();
    platform::UseSettingsFolder(platform::SettingsFolder());
    {
        // The inner block closes the file, so all the bytes are on disk before the next start
        // reads them.
        QFile f(store);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray(4096, 'x'));
    }
    platform::UseSettingsFolder(platform::SettingsFolder());
    EXPECT_FALSE(shell::InitApp());
    ASSERT_EQ(boxes.shown().size(), 1);
    // The message names the damaged file, so the user knows what to repair or remove.
    EXPECT_EQ(boxes.last().text, QStringLiteral("프로그램 설정을 읽을 수 없습니다.\r\n") + store +
                                     QStringLiteral("\r\n[환경설정] CSType"));
    // Either no connection or a closed one is accepted; the null check comes first because Conn()
    // may return null.
    EXPECT_FALSE(shell::Conn() && shell::Conn()->isOpen());
    QFile f(store);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The same bytes as written above: the failed start neither repaired nor replaced the store.
    EXPECT_EQ(f.readAll(), QByteArray(4096, 'x'));
}

TEST_F(StartupTest, ConnectNetDriveTakesTheFirstFreeLetterAndRetriesWhenForced)
{
    drives.remotes[QStringLiteral("\\\\server\\a")] = server.path();
    // H: is taken, so the search, which an empty drive argument asks for, moves on to I:.
    drives.mapped[QStringLiteral("H:")] = server.path();
    EXPECT_EQ(shell::ConnectNetDrive(QStringLiteral("\\\\server\\a"), QString(), QString(), false),
              QStringLiteral("I:"));

    drives.calls.clear();
    EXPECT_EQ(shell::ConnectNetDrive(QStringLiteral("\\\\nowhere\\a"), QString(), QStringLiteral("J:"), true),
              QString());
    // Forced, a failed add is followed by a cancel and one more add. Only then does the message
    // appear, and the result is an empty string.
    EXPECT_EQ(drives.calls, QStringList({QStringLiteral("add J: \\\\nowhere\\a"), QStringLiteral("cancel J:"),
                                         QStringLiteral("add J: \\\\nowhere\\a")}));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.last().text, QStringLiteral("J:드라이브 연결이 실패되었습니다."));
}

} // namespace
