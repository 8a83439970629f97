#pragma once
// Network drives. A client PC reaches the server's database folder through a
// "drive": a letter and a colon ("H:") standing for the mount point of the
// server's shared folder. Paths that start with a drive ("H:/DBS") are turned
// into local paths below a private folder that holds one link per drive.
//
// SQLite keeps the PCs' writers apart with byte-range locks, which must reach
// the server: only a kernel CIFS mount carries them (a user-space bridge such
// as a GVfs FUSE mount keeps them on one PC). The administrator prepares the
// mount point in /etc/fstab (type cifs, option `user` or
// `x-systemd.automount`); a drive is connected by mounting that point and
// linking the drive to it.
#include <QList>
#include <QString>

namespace platform {

// Whether the filesystem that holds a folder keeps writers on several PCs apart.
enum class LockSupport {
    Carried,          // local, or a network filesystem that sends the locks to the server
    Fuse,             // a user-space (FUSE) mount: locks stay on this PC
    NoByteRangeLocks, // a CIFS mount made with `nobrl`
};

// A folder given by the user (a stored setting) that a mount point holds.
enum class FolderMount {
    NoMountPoint, // no prepared mount point holds the folder
    Mounted,      // it is mounted (now or already)
    Failed,       // it could not be mounted
};

class NetDrives
{
public:
    virtual ~NetDrives() = default;
    // Connects `remote` ("\\server\share" or "smb://server/share") to `drive`.
    // An empty password means none; an empty user means the current user.
    virtual bool addConnection(const QString& drive, const QString& remote, const QString& password,
                               const QString& user) = 0;
    virtual bool cancelConnection(const QString& drive) = 0;
    // True when nothing is connected to the drive (its root does not exist).
    virtual bool isFree(const QString& drive) const = 0;
    // The local path for a path that may start with a drive; empty when the
    // folder of the drive links cannot be trusted.
    virtual QString localPath(const QString& path) const = 0;
    // Mounts the prepared mount point that holds `folder` (a Linux path).
    virtual FolderMount mountFolder(const QString& folder) = 0;
    virtual LockSupport lockSupport(const QString& folder) const = 0;
};

// The drive's letter in capitals ("h:" -> "H"), or empty when `drive` does
// not start with a letter.
QString DriveLetter(const QString& drive);
// True for "H:", "h:\DBS" and the like; false for Linux paths.
bool IsDrivePath(const QString& path);
// "\\server\share", "//server/share" or "smb://server/share" as
// "smb://server/share"; empty when `remote` names no share.
QString SmbUrl(const QString& remote);
// Where the drive links live: $XDG_RUNTIME_DIR/orvane-drives, or the user's
// cache folder when there is no runtime folder; created 0700 on use.
QString DefaultDrivesFolder();

// One line of an fstab or of /proc/self/mounts.
struct MountEntry
{
    QString source; // "//server/share"
    QString point;
    QString type;
    QStringList options;
};
QList<MountEntry> ReadMountTable(const QString& file);
// What a filesystem of statfs type `fsType`, mounted with `options`, does with locks.
LockSupport LockSupportOf(qint64 fsType, const QStringList& options);

class CifsNetDrives final : public NetDrives
{
public:
    CifsNetDrives();
    // Tests point it at their own folder, tables and a stand-in for mount.
    CifsNetDrives(QString drivesFolder, QString fstabFile, QString mountsFile, QString mountProgram);

    bool addConnection(const QString& drive, const QString& remote, const QString& password,
                       const QString& user) override;
    bool cancelConnection(const QString& drive) override;
    bool isFree(const QString& drive) const override;
    QString localPath(const QString& path) const override;
    FolderMount mountFolder(const QString& folder) override;
    LockSupport lockSupport(const QString& folder) const override;

    QString drivesFolder() const { return m_drivesFolder; }
    void setMountTimeoutMs(int ms) { m_timeoutMs = ms; }

private:
    bool isMounted(const QString& point) const;
    bool ensureMounted(const MountEntry& entry);

    QString m_drivesFolder;
    QString m_fstab;
    QString m_mounts;
    QString m_mount;
    int m_timeoutMs = 30000;
};

NetDrives& Drives();
// Replaces the implementation (tests); nullptr restores the real one.
void SetDrives(NetDrives* drives);

} // namespace platform
