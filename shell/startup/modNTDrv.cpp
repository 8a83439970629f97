/*
 * Maps a shared folder to a drive letter through platform::Drives(), with ConnectNetDrive choosing
 * the letter, repeating the attempt when forced, and reporting failure by a message and an empty
 * result.
 */
#include "shell/startup/modNTDrv.h"

#include "platform/core/NetDrive.h"
#include "shell/ui/modMsgBox.h"

namespace shell {
namespace {

// "h", "H:" and "h:\data" all become "H:".
QString driveOf(const QString& text)
{
    return text.left(1).toUpper() + QLatin1Char(':');
}

QString firstFreeDrive()
{
    for (char letter = 'H'; letter <= 'Z'; ++letter) {
        const QString drive = QLatin1Char(letter) + QStringLiteral(":");
        if (platform::Drives().isFree(drive))
            return drive;
    }
    return {};
}

} // namespace

QString ConnectNetDrive(const QString& remote, const QString& password, const QString& drive, bool force)
{
    // Given "z:\data", the caller gets "z:" back, while the connection itself is made for "Z:".
    const QString target = drive.isEmpty() ? firstFreeDrive() : drive.left(2);
    if (target.isEmpty()) {
        MsgPlain(QStringLiteral("연결할 수 있는 드라이브가 없습니다."));
        return {};
    }
    if (AddNetConnection(target, remote, password))
        return target;
    // The letter may already be in use, so its connection is dropped and the attempt repeated
    // once; only that second attempt decides the result.
    if (force) {
        CancelNetConnection(target);
        if (AddNetConnection(target, remote, password))
            return target;
    }
    MsgPlain(target + QStringLiteral("드라이브 연결이 실패되었습니다."));
    return {};
}

bool AddNetConnection(const QString& drive, const QString& remote, const QString& password, const QString& user)
{
    return platform::Drives().addConnection(driveOf(drive), remote, password, user);
}

bool CancelNetConnection(const QString& drive)
{
    return platform::Drives().cancelConnection(driveOf(drive));
}

} // namespace shell
