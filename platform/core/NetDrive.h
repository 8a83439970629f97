#pragma once
// Network drives. A client PC reaches the server's database folder through a
// "drive": a letter and a colon ("H:") standing for a mount point of the
// server's shared folder. Paths that start with a drive ("H:/DBS") are turned
// into local paths below the folder that holds the drive mount points.
#include <QString>

namespace platform {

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
    // The local path for a path that may start with a drive.
    virtual QString localPath(const QString& path) const = 0;
};

// The drive's letter in capitals ("h:" -> "H"), or empty when `drive` does
// not start with a letter.
QString DriveLetter(const QString& drive);
// "\\server\share", "//server/share" or "smb://server/share" as
// "smb://server/share"; empty when `remote` names no share.
QString SmbUrl(const QString& remote);
// Where the drive mount points live: $XDG_RUNTIME_DIR/orvane-drives, or a
// per-user folder in the temp folder when there is no runtime folder.
QString DefaultDrivesFolder();

// Drives as symlinks in `drivesFolder` to GVfs mounts made with `gio mount`.
class GvfsNetDrives final : public NetDrives
{
public:
    GvfsNetDrives();
    // Tests point it at their own folders and a stand-in for gio.
    GvfsNetDrives(QString drivesFolder, QString gvfsFolder, QString gioProgram);

    bool addConnection(const QString& drive, const QString& remote, const QString& password,
                       const QString& user) override;
    bool cancelConnection(const QString& drive) override;
    bool isFree(const QString& drive) const override;
    QString localPath(const QString& path) const override;

    QString drivesFolder() const { return m_drivesFolder; }
    void setMountTimeoutMs(int ms) { m_timeoutMs = ms; }

private:
    QString mountPointFor(const QString& url) const;

    QString m_drivesFolder;
    QString m_gvfsFolder;
    QString m_gio;
    int m_timeoutMs = 30000;
};

NetDrives& Drives();
// Replaces the implementation (tests); nullptr restores the real one.
void SetDrives(NetDrives* drives);

} // namespace platform
