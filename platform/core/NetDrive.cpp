/*
 * Connects drive letters to CIFS shares through mount points listed in fstab. addConnection finds
 * the entry for the share, has ensureMounted mount it and makes a symbolic link named after the
 * letter in the drives folder; localPath then leads drive paths through that link, and
 * cancelConnection removes it. mountFolder does the mounting alone, for a plain path. Connections
 * are not remembered in memory: the links and mount tables are looked up again when needed, so
 * changes made by other processes are seen.
 */
#include "platform/core/NetDrive.h"

#include "platform/core/PrivateFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTextStream>

#include <optional>

#include <sys/vfs.h>

namespace platform {
namespace {

constexpr qint64 kFuseMagic = 0x65735546;
constexpr qint64 kCifsMagic = 0xFF534D42;
constexpr qint64 kSmb2Magic = 0xFE534D42;

struct Share
{
    QString server;
    QString share;
};

// server and share of "smb://server/share" (also with backslashes or "//").
std::optional<Share> ParseShare(const QString& remote)
{
    QString rest = remote.trimmed();
    // Turning backslashes first lets one "//" test cover both spellings: "\\srv\db\" becomes
    // "//srv/db/", then "srv/db/", then "srv/db".
    rest.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (rest.startsWith(QLatin1String("smb://"), Qt::CaseInsensitive))
        rest = rest.mid(6);
    else if (rest.startsWith(QLatin1String("//")))
        rest = rest.mid(2);
    else
        return std::nullopt;
    while (rest.endsWith(QLatin1Char('/')))
        rest.chop(1);
    const QStringList parts = rest.split(QLatin1Char('/'));
    // Exactly a server and a share: "//srv" and "//srv/db/sub" are both refused.
    if (parts.size() != 2 || parts[0].isEmpty() || parts[1].isEmpty())
        return std::nullopt;
    return Share{parts[0], parts[1]};
}

bool IsCifsType(const QString& type)
{
    return type == QLatin1String("cifs") || type == QLatin1String("smb3");
}

// fstab and /proc/self/mounts write a blank as \040 (octal escapes).
QString Unescape(const QString& field)
{
    static const QRegularExpression octal(QStringLiteral("^[0-7]{3}$"));
    QString out;
    for (qsizetype i = 0; i < field.size(); ++i) {
        // Near the end of the field this is shorter than three characters, so the pattern fails
        // and the backslash is copied as it stands.
        const QString digits = field.mid(i + 1, 3);
        if (field[i] == QLatin1Char('\\') && octal.match(digits).hasMatch()) {
            // "My\040Docs": octal 040 is 32, a blank. Skipping 3 digits here and the loop's own
            // step pass the whole escape.
            out += QChar(digits.toInt(nullptr, 8));
            i += 3;
        } else {
            out += field[i];
        }
    }
    return out;
}

bool IsUnder(const QString& path, const QString& point)
{
    const QString p = QDir::cleanPath(path);
    const QString m = QDir::cleanPath(point);
    // The added slash keeps "/mnt/db2" from counting as under "/mnt/db". The root needs its own
    // test, since adding a slash to it would give "//".
    return p == m || m == QLatin1String("/") || p.startsWith(m + QLatin1Char('/'));
}

// The entry whose mount point holds `path` most closely.
std::optional<MountEntry> Holding(const QList<MountEntry>& table, const QString& path, bool cifsOnly)
{
    std::optional<MountEntry> best;
    for (const MountEntry& e : table) {
        if (cifsOnly && !IsCifsType(e.type))
            continue;
        // The longest mount point wins: for "/mnt/db/x", "/mnt/db" beats "/mnt". On equal length
        // the later line wins, as a later mount on the same point covers the earlier one.
        if (IsUnder(path, e.point) && (!best || e.point.size() >= best->point.size()))
            best = e;
    }
    return best;
}

} // namespace

QString DriveLetter(const QString& drive)
{
    // isLetter() also accepts letters such as "Ä", hence the ASCII limit.
    if (drive.isEmpty() || drive[0].unicode() > 127 || !drive[0].isLetter())
        return {};
    return drive.left(1).toUpper();
}

bool IsDrivePath(const QString& path)
{
    return path.size() >= 2 && path[1] == QLatin1Char(':') && !DriveLetter(path).isEmpty();
}

QString SmbUrl(const QString& remote)
{
    const auto share = ParseShare(remote);
    return share ? QStringLiteral("smb://%1/%2").arg(share->server, share->share) : QString();
}

QString DefaultDrivesFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir())
        return runtime + QStringLiteral("/orvane-drives");
    // Never a fixed name in the shared temp folder: another user could make it first.
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/orvane-drives");
}

QList<MountEntry> ReadMountTable(const QString& file)
{
    QList<MountEntry> table;
    QFile f(file);
    // An unreadable table looks the same to callers as an empty one.
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return table;
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList fields = line.split(blanks);
        if (fields.size() < 3)
            continue;
        MountEntry e;
        // Unescaped only after the split; done earlier, a blank inside a path would break it into
        // two fields.
        e.source = Unescape(fields[0]);
        e.point = Unescape(fields[1]);
        e.type = fields[2].toLower();
        if (fields.size() > 3)
            e.options = fields[3].split(QLatin1Char(','));
        table << e;
    }
    return table;
}

LockSupport LockSupportOf(qint64 fsType, const QStringList& options)
{
    // FUSE is decided by the type alone. "nobrl" counts only together with a CIFS or SMB2 type.
    if (fsType == kFuseMagic)
        return LockSupport::Fuse;
    if ((fsType == kCifsMagic || fsType == kSmb2Magic) && options.contains(QStringLiteral("nobrl")))
        return LockSupport::NoByteRangeLocks;
    return LockSupport::Carried;
}

CifsNetDrives::CifsNetDrives()
    : CifsNetDrives(DefaultDrivesFolder(), QStringLiteral("/etc/fstab"), QStringLiteral("/proc/self/mounts"),
                    QStringLiteral("mount"))
{
}

CifsNetDrives::CifsNetDrives(QString drivesFolder, QString fstabFile, QString mountsFile, QString mountProgram)
    : m_drivesFolder(std::move(drivesFolder)), m_fstab(std::move(fstabFile)), m_mounts(std::move(mountsFile)),
      m_mount(std::move(mountProgram))
{
}

bool CifsNetDrives::isFree(const QString& drive) const
{
    const QString letter = DriveLetter(drive);
    if (letter.isEmpty())
        return false;
    const QFileInfo entry(m_drivesFolder + QLatin1Char('/') + letter);
    // exists() follows links and is false for one whose target is gone; isSymLink() still sees it,
    // so such a drive counts as taken.
    return !entry.exists() && !entry.isSymLink();
}

QString CifsNetDrives::localPath(const QString& path) const
{
    static const QRegularExpression drivePath(QStringLiteral("^([A-Za-z]):(.*)$"));
    const QRegularExpressionMatch m = drivePath.match(path);
    if (!m.hasMatch())
        return path;
    // Links in a folder that another user could change would send the
    // database anywhere: the folder is checked before each use.
    if (!MakePrivateFolder(m_drivesFolder))
        return {};
    QString rest = m.captured(2);
    rest.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // "H:\DBS" and "H:DBS" both end as "<drives folder>/H/DBS"; "H:" alone gives the link itself.
    while (rest.startsWith(QLatin1Char('/')))
        rest.remove(0, 1);
    // Capitals, because addConnection names the link with the capital from DriveLetter and Linux
    // file names are case-sensitive.
    QString local = m_drivesFolder + QLatin1Char('/') + m.captured(1).toUpper();
    if (!rest.isEmpty())
        local += QLatin1Char('/') + rest;
    return local;
}

bool CifsNetDrives::isMounted(const QString& point) const
{
    const QString wanted = QDir::cleanPath(point);
    for (const MountEntry& e : ReadMountTable(m_mounts)) {
        // The mount point's folder exists even when nothing is mounted, so the table is asked
        // instead. The type test also passes over the autofs line of an automount that has not
        // been triggered yet.
        if (IsCifsType(e.type) && QDir::cleanPath(e.point) == wanted)
            return true;
    }
    return false;
}

bool CifsNetDrives::ensureMounted(const MountEntry& entry)
{
    if (isMounted(entry.point))
        return true;
    if (entry.options.contains(QStringLiteral("x-systemd.automount"))) {
        // The first look inside mounts it.
        QDir(entry.point).entryList();
        return isMounted(entry.point);
    }
    QProcess process;
    // Given only the point, mount takes the source and options from fstab.
    process.start(m_mount, {entry.point});
    process.closeWriteChannel(); // a password question fails at once instead of hanging
    if (!process.waitForStarted(5000))
        return false;
    if (!process.waitForFinished(m_timeoutMs)) {
        process.kill();
        // Gives the killed process a moment to end and be collected before the QProcess goes away.
        process.waitForFinished(1000);
        return false;
    }
    // The exit code is not looked at; the mount table decides, so a point that another process
    // mounted meanwhile also counts.
    return isMounted(entry.point);
}

bool CifsNetDrives::addConnection(const QString& drive, const QString& remote, const QString& password,
                                  const QString& user)
{
    // The credentials belong to the prepared mount (its credentials file);
    // password and user of the call are not used.
    const QString letter = DriveLetter(drive);
    const auto share = ParseShare(remote);
    // A taken drive is refused here, before any mounting is tried.
    if (letter.isEmpty() || !share || !isFree(drive))
        return false;
    std::optional<MountEntry> prepared;
    for (const MountEntry& e : ReadMountTable(m_fstab)) {
        // Sources that name no share, such as "UUID=..." of a local disk, give nothing here and
        // are passed over. The first matching line is used.
        const auto source = ParseShare(e.source);
        if (IsCifsType(e.type) && source && source->server.compare(share->server, Qt::CaseInsensitive) == 0 &&
            source->share.compare(share->share, Qt::CaseInsensitive) == 0) {
            prepared = e;
            break;
        }
    }
    // "nobrl" is tested before ensureMounted, so a share whose locks would not reach the server is
    // not mounted for this call.
    if (!prepared || prepared->options.contains(QStringLiteral("nobrl")) || !ensureMounted(*prepared))
        return false;
    if (!MakePrivateFolder(m_drivesFolder))
        return false;
    // link() fails when the name exists, so an entry made since the isFree check is not
    // overwritten. On failure the mount stays up.
    return QFile::link(prepared->point, m_drivesFolder + QLatin1Char('/') + letter);
}

bool CifsNetDrives::cancelConnection(const QString& drive)
{
    // Only the drive's link goes: the mount is the office's and may serve
    // other sessions of this PC.
    const QString letter = DriveLetter(drive);
    if (letter.isEmpty() || !MakePrivateFolder(m_drivesFolder))
        return false;
    const QString link = m_drivesFolder + QLatin1Char('/') + letter;
    if (!QFileInfo(link).isSymLink())
        return false; // nothing connected, or something that is not ours
    // Removes the link itself, not the folder it points to.
    return QFile::remove(link);
}

FolderMount CifsNetDrives::mountFolder(const QString& folder)
{
    // Only CIFS entries are considered; otherwise the line for "/" would hold every absolute path
    // and NoMountPoint would hardly occur.
    const auto prepared = Holding(ReadMountTable(m_fstab), folder, true);
    if (!prepared)
        return FolderMount::NoMountPoint;
    if (prepared->options.contains(QStringLiteral("nobrl")))
        return FolderMount::Failed;
    return ensureMounted(*prepared) ? FolderMount::Mounted : FolderMount::Failed;
}

LockSupport CifsNetDrives::lockSupport(const QString& folder) const
{
    struct statfs st = {};
    if (::statfs(QFile::encodeName(folder).constData(), &st) != 0)
        return LockSupport::Carried; // unreachable: the open itself will say so
    // The canonical path resolves the drive link; without that, the filesystem holding the drives
    // folder would be found instead of the share's mount.
    const auto mount = Holding(ReadMountTable(m_mounts), QFileInfo(folder).canonicalFilePath(), false);
    // The CIFS and SMB2 numbers have their top bit set; going through quint32 keeps them positive
    // where f_type is a signed 32-bit field, so they equal the constants.
    return LockSupportOf(qint64(quint32(st.f_type)), mount ? mount->options : QStringList());
}

namespace {
NetDrives* g_override = nullptr;
} // namespace

NetDrives& Drives()
{
    static CifsNetDrives real;
    return g_override ? *g_override : real;
}

void SetDrives(NetDrives* drives)
{
    // The caller keeps ownership, and the object must outlive its use through Drives().
    g_override = drives;
}

} // namespace platform
