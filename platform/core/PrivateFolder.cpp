/*
 * Creates and checks folders and files meant for the current user alone, using POSIX calls so that
 * the mode is set at creation and links are not followed at the final name. MakePrivateFolder
 * creates first and then examines whatever is there, new or old. OpenPrivateFile yields a
 * descriptor that RemoveIfSame can later compare with the name.
 */
#include "platform/core/PrivateFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// Always false, so a caller can store the reason and fail in one return statement.
bool refuse(QString* why, const QString& text)
{
    if (why)
        *why = text;
    return false;
}

} // namespace

bool MakePrivateFolder(const QString& folder, QString* why)
{
    if (folder.isEmpty())
        return refuse(why, QStringLiteral("no folder given"));
    const QString parent = QFileInfo(folder).absolutePath();
    if (!QDir().mkpath(parent))
        return refuse(why, QStringLiteral("%1 cannot be created").arg(parent));
    const QByteArray path = QFile::encodeName(folder);
    // mkdir with the mode, not mkdir and chmod: no moment in which the folder is open.
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return refuse(
            why, QStringLiteral("%1 cannot be created: %2").arg(folder, QString::fromLocal8Bit(std::strerror(errno))));

    struct stat st = {};
    // lstat, not stat: a link to a folder shows up as a link and fails the next test.
    if (::lstat(path.constData(), &st) != 0)
        return refuse(why, QStringLiteral("%1 cannot be examined").arg(folder));
    if (!S_ISDIR(st.st_mode))
        return refuse(why, QStringLiteral("%1 is not a folder (or is a symbolic link)").arg(folder));
    if (st.st_uid != ::geteuid())
        return refuse(why, QStringLiteral("%1 belongs to another user").arg(folder));
    // Mode 0750 & 077 leaves 050, so the folder is narrowed to 0700; 0700 leaves 0 and chmod is
    // skipped.
    if ((st.st_mode & 077) != 0 && ::chmod(path.constData(), 0700) != 0)
        return refuse(why, QStringLiteral("%1 is open to other users and cannot be closed").arg(folder));
    return true;
}

int OpenPrivateFile(const QString& file, bool* exists, QString* why)
{
    const int fd =
        ::open(QFile::encodeName(file).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    // Saved at once, since later calls may change errno before the message is built.
    const int error = fd < 0 ? errno : 0;
    if (exists)
        *exists = error == EEXIST;
    if (fd < 0)
        refuse(why, QStringLiteral("%1 cannot be created: %2").arg(file, QString::fromLocal8Bit(std::strerror(error))));
    return fd;
}

bool CreatePrivateFile(const QString& file, bool* exists, QString* why)
{
    const int fd = OpenPrivateFile(file, exists, why);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

bool RemoveIfSame(const QString& file, int fd)
{
    const QByteArray path = QFile::encodeName(file);
    struct stat named = {}, open = {};
    // Device and inode together identify a file, and while fd is open its inode number cannot be
    // reused.
    if (::lstat(path.constData(), &named) != 0 || ::fstat(fd, &open) != 0 || named.st_dev != open.st_dev ||
        named.st_ino != open.st_ino)
        return false;
    return ::unlink(path.constData()) == 0;
}

} // namespace platform
