#include "platform/core/SharedFolder.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

bool refuse(QString* why, const QString& text)
{
    if (why)
        *why = text;
    return false;
}

QString SystemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Group and mode (and owner, as root) of an open file or folder; a group this
// user does not belong to cannot be given (EPERM), which is then the answer.
bool GiveRights(int fd, const struct stat& now, uid_t owner, gid_t group, mode_t mode)
{
    const uid_t newOwner = ::geteuid() == 0 && owner != now.st_uid ? owner : uid_t(-1);
    if ((newOwner != uid_t(-1) || group != now.st_gid) && ::fchown(fd, newOwner, group) != 0)
        return false;
    // After the change of owner or group: fchown clears the set-id bits.
    return ::fchmod(fd, mode) == 0;
}

} // namespace

bool KeepRightsOf(int fd, const QString& file, QString* why)
{
    struct stat now = {};
    if (::fstat(fd, &now) != 0)
        return refuse(why, QStringLiteral("%1: %2").arg(file, SystemError(errno)));
    struct stat folder = {};
    const bool folderKnown = ::stat(QFile::encodeName(QFileInfo(file).absolutePath()).constData(), &folder) == 0;
    struct stat old = {};
    if (::stat(QFile::encodeName(file).constData(), &old) != 0) {
        if (errno != ENOENT)
            return refuse(why, QStringLiteral("%1: %2").arg(file, SystemError(errno)));
        // A new file: the folder's group, where this user is in it, and the
        // rights to read it, and to write it where the group writes the folder.
        if (!folderKnown || (folder.st_gid != now.st_gid && ::fchown(fd, uid_t(-1), folder.st_gid) != 0))
            return true;
        mode_t group = 0;
        if (folder.st_mode & S_IRGRP)
            group |= S_IRGRP;
        if (folder.st_mode & S_IWGRP)
            group |= S_IRGRP | S_IWGRP;
        if (group != 0 && ::fchmod(fd, (now.st_mode & 07777) | group) != 0)
            return refuse(why, QStringLiteral("%1: %2").arg(file, SystemError(errno)));
        return true;
    }
    if (GiveRights(fd, now, old.st_uid, old.st_gid, old.st_mode & 07777))
        return true;
    if (errno != EPERM)
        return refuse(why, QStringLiteral("%1 cannot keep its group and rights: %2").arg(file, SystemError(errno)));
    // A group this user is not in (a file another user made with their own
    // group): the folder's group takes its place, the rights stay.
    if (folderKnown && GiveRights(fd, now, now.st_uid, folder.st_gid, old.st_mode & 07777))
        return true;
    if (::fchmod(fd, old.st_mode & 07777) != 0)
        return refuse(why, QStringLiteral("%1 cannot keep its rights: %2").arg(file, SystemError(errno)));
    return true;
}

bool MakeSharedFolder(const QString& folder, bool filesStayTheirOwners, QString* why)
{
    struct stat parent = {};
    if (::stat(QFile::encodeName(QFileInfo(folder).absolutePath()).constData(), &parent) != 0)
        return refuse(why, QStringLiteral("%1: %2").arg(QFileInfo(folder).absolutePath(), SystemError(errno)));
    const QByteArray path = QFile::encodeName(folder);
    // Made closed, then opened up through its descriptor: never open to others under another group.
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return refuse(why, QStringLiteral("%1 cannot be created: %2").arg(folder, SystemError(errno)));
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return refuse(why, QStringLiteral("%1 is not a folder: %2").arg(folder, SystemError(errno)));
    struct stat now = {};
    bool ok = ::fstat(fd, &now) == 0;
    if (ok && now.st_uid == ::geteuid()) {
        const mode_t group = parent.st_mode & S_IRWXG;
        mode_t mode = S_IRWXU | group | (parent.st_mode & (S_IROTH | S_IXOTH)) | (parent.st_mode & S_ISGID);
        if (filesStayTheirOwners && (group & S_IWGRP))
            mode |= S_ISVTX;
        // A group this user is not in is left as it is; the rights still follow.
        if (!GiveRights(fd, now, now.st_uid, parent.st_gid, mode) && errno == EPERM)
            ::fchmod(fd, mode);
    }
    ::close(fd);
    if (!ok || ::access(path.constData(), W_OK | X_OK) != 0)
        return refuse(why, QStringLiteral("%1 cannot be written: %2").arg(folder, SystemError(errno)));
    return true;
}

bool AlignReadRights(const QString& file, const QString& like, QString* why)
{
    struct stat model = {};
    if (::stat(QFile::encodeName(like).constData(), &model) != 0)
        return refuse(why, QStringLiteral("%1: %2").arg(like, SystemError(errno)));
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        // One we cannot open is not ours to change either (root opens everything).
        return errno == ENOENT || refuse(why, QStringLiteral("%1: %2").arg(file, SystemError(errno)));
    }
    struct stat now = {};
    bool ok = ::fstat(fd, &now) == 0 && S_ISREG(now.st_mode);
    const mode_t readers = S_IRGRP | S_IROTH;
    const mode_t mode = (now.st_mode & 07777 & ~(readers | S_IWGRP | S_IWOTH)) | (model.st_mode & readers);
    int error = errno;
    if (ok && (now.st_gid != model.st_gid || (now.st_mode & 07777) != mode)) {
        if (now.st_uid != ::geteuid() && ::geteuid() != 0)
            ok = false, error = EPERM;
        else if (!(ok = GiveRights(fd, now, now.st_uid, model.st_gid, mode)))
            error = errno;
    }
    ::close(fd);
    return ok || refuse(why, QStringLiteral("%1 cannot be changed: %2").arg(file, SystemError(error)));
}

} // namespace platform
