/*
 * Starts and ends the program: decides which database folder this PC uses, makes it reachable and
 * opens the database. InitApp reads the mode first. Mode 0 takes the DBS folder below the program
 * folder; other modes take the stored folder, mount or re-map it when it cannot be reached, and
 * check that its file locks reach the server. The chosen folder is shared through g_sDBPath. A
 * program folder other than the executable's has to be set before InitApp, which builds its
 * default path from it.
 */
#include "shell/startup/modMain.h"

#include "platform/core/NetDrive.h"
#include "platform/core/SettingsStore.h"
#include "shell/db/InstallSettings.h"
#include "shell/db/modMDB_Func.h"
#include "shell/rules/modString.h"
#include "shell/startup/modNTDrv.h"
#include "shell/ui/modMsgBox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cmath>

namespace shell {
namespace {

// Empty until it is set or first asked for.
QString g_programFolder;

const QString kEnvSection = QStringLiteral("환경설정");
const QString kConfigSection = QStringLiteral("Config");

QString serverNotFoundText()
{
    const QStringList lines = {
        QStringLiteral("서버 컴퓨터를 찾을 수 없습니다."),
        QStringLiteral("다음 사항을 확인바랍니다."),
        QString(),
        QStringLiteral("1. 서버컴퓨터가 켜져 있는지 확인하세요."),
        QString(),
        QStringLiteral("2. 서버컴퓨터를 현 컴퓨터보다 늦게 켰는지 확인하세요."),
        QStringLiteral("   서버컴퓨터는 항상 제일 먼저 켜야 하며,"),
        QStringLiteral("   완전히 부팅후 다른 컴퓨터를 켜야 합니다."),
        QString(),
        QStringLiteral("3. 서버컴퓨터의 이름이 바뀌었는지 확인하세요."),
        QString(),
        QStringLiteral("4. 서버컴퓨터를 다른 컴퓨터로 이전 했는지 확인하세요."),
        QString(),
        QStringLiteral("5. 위 모든 사항이 아니라면 윈도우탐색기에서"),
        QStringLiteral("   서버컴퓨터에 접근이 가능한지 확인하세요."),
        QStringLiteral("   서버컴퓨터를 찾을수 없거나 접근이 불가능하다면"),
        QStringLiteral("   네트워크 장애이므로 컴퓨터를 구매한 곳이나"),
        QStringLiteral("   네트워크 공사를 한 업체에 문의하셔서 장애를 복구하시면 됩니다."),
        QString(),
        QString(),
        QStringLiteral("※ 만약, 현 컴퓨터의 DB로 연결하고자 할 경우"),
        QStringLiteral("[") + ProgramFolder() + QStringLiteral("]폴더안의 [Quenby.exe]를 실행하시면 됩니다."),
    };
    return lines.join(QStringLiteral("\r\n"));
}

// What a message about the settings store says after its first line: the
// store's file, then the setting.
QString settingPlace(const QString& section, const QString& key)
{
    return QStringLiteral("\r\n") + QDir::toNativeSeparators(platform::SettingsFile()) + QStringLiteral("\r\n[") +
           section + QStringLiteral("] ") + key;
}

// A settings read at start that fails ends the start: taking the default
// would turn a client into a server and overwrite its stored folder.
bool readStartSetting(const QString& section, const QString& key, const QString& defaultValue, QString& out)
{
    const platform::SettingRead r = platform::UserSettings().read(g_sAppTitle, section, key);
    if (!r.ok) {
        MsgInfo(QStringLiteral("프로그램 설정을 읽을 수 없습니다.") + settingPlace(section, key));
        return false;
    }
    // The default stands in only for a setting that is absent; a setting stored as empty stays
    // empty.
    out = r.found ? r.value : defaultValue;
    return true;
}

// The callers here do not act on the result: a failed save shows its message and the start goes
// on.
bool saveStartSetting(const QString& section, const QString& key, const QString& value)
{
    if (platform::SaveSetting(g_sAppTitle, section, key, value))
        return true;
    MsgInfo(QStringLiteral("프로그램 설정을 저장할 수 없습니다.") + settingPlace(section, key));
    return false;
}

bool folderExists(const QString& folder)
{
    return QFileInfo(platform::Drives().localPath(folder)).isDir();
}

// What an office with several PCs must set up when a client's database
// folder cannot keep their writers apart.
QString unsafeShareText(const QString& folder, platform::LockSupport support)
{
    // Every value but Fuse is explained as the nobrl option, so a further kind of LockSupport
    // would need its own text, and Carried must not be passed in.
    const QString why =
        support == platform::LockSupport::Fuse
            ? QStringLiteral("이 폴더는 파일 잠금을 서버에 전달하지 못하는 연결(FUSE, 예: 파일 관리자의 "
                             "네트워크 연결)로 열려 있습니다.")
            : QStringLiteral("이 폴더는 파일 잠금을 끄는 nobrl 옵션으로 마운트되어 있습니다.");
    return QStringLiteral("공유 데이터베이스를 열지 않았습니다.\r\n[") + folder + QStringLiteral("]\r\n\r\n") + why +
           QStringLiteral("\r\n여러 PC가 이 연결로 함께 쓰면 데이터베이스가 손상될 수 있습니다.\r\n\r\n"
                          "관리자가 서버의 공유 폴더를 커널 CIFS로 마운트하도록 설정하세요:\r\n"
                          "/etc/fstab에 cifs 마운트 지점(user 또는 x-systemd.automount 옵션, nobrl 없이)을 두고,\r\n"
                          "그 아래의 DBS 폴더를 DB 경로로 지정합니다.");
}

// Re-maps the stored network drive on a client whose database folder cannot
// be reached. False after the user was told why.
bool remapClientDrive(const QString& remote, const QString& storedDrive)
{
    // The letter comes from the database path, "Z:" out of "Z:/DBS", so the path has to be a drive
    // path; InitApp checks this before calling.
    QString drive = g_sDBPath.left(2);
    // The old connection is cancelled before the same letter is asked for again.
    CancelNetConnection(drive);
    drive = ConnectNetDrive(remote, QString(), drive, false);
    if (drive.isEmpty()) {
        MsgInfo(serverNotFoundText());
        return false;
    }
    // The connection can come back under another letter. With "Z:" stored and "Y:" returned, the
    // path becomes "Y:/DBS", and path and drive are both saved so that the next start finds them
    // in agreement.
    if (drive.compare(storedDrive, Qt::CaseInsensitive) != 0) {
        SetDBPath(drive + QStringLiteral("/DBS"));
        saveStartSetting(kEnvSection, QStringLiteral("네트웍드라이브"), drive);
    }
    return true;
}

} // namespace

// Without a folder set, the first call asks QCoreApplication, which has to exist by then, and
// keeps the answer for later calls.
QString ProgramFolder()
{
    if (g_programFolder.isEmpty())
        g_programFolder = QCoreApplication::applicationDirPath();
    return g_programFolder;
}

void SetProgramFolder(const QString& folder)
{
    // cleanPath drops a trailing slash, so ProgramPath can add its own.
    g_programFolder = QDir::cleanPath(folder);
}

QString ProgramPath(const QString& relative)
{
    return ProgramFolder() + QLatin1Char('/') + relative;
}

short ParseCSType(const QString& text)
{
    // Rounded half to even: "2.5" reads 2, "2.6" reads 3.
    const std::optional<double> number = LeadingNumber(text);
    if (!number)
        return 0;
    const double value = std::nearbyint(*number);
    // A number outside the range of short reads as 0, like a text without a number. "40000"
    // therefore gives mode 0, while "-1" stays -1 and follows the shared-folder branch, since
    // InitApp tests only for 0.
    if (value < -32768 || value > 32767)
        return 0;
    return static_cast<short>(value);
}

// The folder changes in memory first, so this run uses it even when the save fails.
void SetDBPath(const QString& path)
{
    g_sDBPath = path;
    saveStartSetting(kConfigSection, QStringLiteral("DB경로"), path);
}

namespace {
std::function<void()> g_createPrintPreview, g_releasePrintPreview;
} // namespace

// Has to be called before InitApp for create to run at the start. Either function may be empty and
// is then skipped.
void SetPrintPreviewHooks(std::function<void()> create, std::function<void()> release)
{
    g_createPrintPreview = std::move(create);
    g_releasePrintPreview = std::move(release);
}

bool InitApp()
{
    g_sSMSLoginID.clear();
    g_lAmtDecPlace = 0;
    // Runs before the settings are read, so the preview has been created even when InitApp returns
    // false; releasing it is left to DestroyApp.
    if (g_createPrintPreview)
        g_createPrintPreview();
    g_bUseColorScheme = true;

    QString csType;
    // A PC with no stored CSType gets "0" and works on its own folder, whereas a failed read ends
    // the start.
    if (!readStartSetting(kEnvSection, QStringLiteral("CSType"), QStringLiteral("0"), csType))
        return false;
    g_iCSType = ParseCSType(csType);

    const QString defaultFolder = ProgramPath(QStringLiteral("DBS"));
    if (g_iCSType == 0) {
        // Overwrites the stored path at every start in this mode, so the setting follows the
        // program folder when that moves.
        SetDBPath(defaultFolder);
        if (!QFileInfo(defaultFolder).isDir()) {
            MsgInfo(QStringLiteral("데이터베이스 파일을 찾을수 없습니다.\r\n") + defaultFolder);
            return false;
        }
    } else {
        QString stored;
        if (!readStartSetting(kConfigSection, QStringLiteral("DB경로"), defaultFolder, stored))
            return false;
        g_sDBPath = stored;
        // Reached for a setting stored as empty. An absent one has already come back as the
        // default folder, which is used but not saved.
        if (stored.isEmpty())
            SetDBPath(defaultFolder);
        // A folder that can be reached skips the repair and goes straight to the lock check.
        if (!folderExists(g_sDBPath)) {
            // A path without a drive letter has no mapping to renew, so its mount is tried
            // instead. Only Failed ends the start here; any other outcome goes on to the lock
            // check.
            if (!platform::IsDrivePath(g_sDBPath)) {
                // A folder below a mount point: mounting that point is the re-mapping.
                if (platform::Drives().mountFolder(g_sDBPath) == platform::FolderMount::Failed) {
                    MsgInfo(serverNotFoundText());
                    return false;
                }
            } else {
                QString remote, drive;
                if (!readStartSetting(kEnvSection, QStringLiteral("네트웍경로"), QString(), remote) ||
                    !readStartSetting(kEnvSection, QStringLiteral("네트웍드라이브"), QString(), drive))
                    return false;
                // Re-mapping needs both the network path and the drive. When either is empty, the
                // start goes on with the folder as it stands and leaves the outcome to the lock
                // check and OpenDB.
                if (!remote.isEmpty() && !drive.isEmpty() && !remapClientDrive(remote, drive))
                    return false;
            }
        }
        // The database is shared: only a filesystem that carries the locks to the server may hold it.
        const QString folder = platform::Drives().localPath(g_sDBPath);
        // Comes after the repair because mounting or re-mapping can change what lies behind the
        // path, and the path itself. Mode 0 does not pass through this check.
        const platform::LockSupport locks = platform::Drives().lockSupport(folder);
        if (locks != platform::LockSupport::Carried) {
            // The message names the path as configured, not the local one that was tested.
            MsgInfo(unsafeShareText(g_sDBPath, locks));
            return false;
        }
    }

    const QString file = g_sDBPath + QStringLiteral("/dbMain.mdb");
    if (!OpenDB(platform::Drives().localPath(file), Install().dbPassword, false, false))
        return false;
    // Set only once the database is open, and in the configured form rather than the local path
    // handed to OpenDB.
    g_sDBFile = file;
    return true;
}

// The release hook runs after DBTerminate, so it must not count on an open database.
void DestroyApp()
{
    DBTerminate();
    if (g_releasePrintPreview)
        g_releasePrintPreview();
}

} // namespace shell
