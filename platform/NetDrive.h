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

NetDrives& Drives();
// Replaces the implementation (tests); nullptr restores the real one.
void SetDrives(NetDrives* drives);

} // namespace platform
