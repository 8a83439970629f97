/*
 * Loads the SMS connection settings from Setup.ini and keeps the password there sealed with a key
 * file beside it. LoadSmsSettings checks that the file can be read, takes the plain values, then
 * opens the password according to the form it is stored in. A password in an older form is sealed
 * anew through SaveSmsPassword, so loading may write to the file. Problems come back as text in
 * the result: `unreadable` ends the loading before a password is set, while `keptPlain`
 * accompanies settings that are complete.
 */
#include "sms/SmsSettings.h"

#include "platform/core/IniFile.h"
#include "platform/core/ProtectedData.h"
#include "platform/core/SharedFolder.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sms {
namespace {

constexpr int kRoom = 1024;

QString SetupFile(const QString& programFolder)
{
    return programFolder + QStringLiteral("/Setup.ini");
}

QString KeyFile(const QString& programFolder)
{
    return programFolder + QStringLiteral("/Setup.key");
}

QString Read(const QString& file, const char* key, const QString& defaultValue)
{
    return platform::ReadProfileString(file, QStringLiteral("SMS"), QLatin1String(key), defaultValue, kRoom);
}

// Why `file` cannot be opened for reading ("" when it can, or is missing).
QString CannotRead(const QString& file)
{
    // Really opening the file also takes in the rights on the folders above it, which the file's
    // own mode bits would not show.
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        return {};
    }
    // A missing file is no error here: loading goes on with the default values.
    return errno == ENOENT ? QString() : QString::fromLocal8Bit(std::strerror(errno));
}

// What the administrator does so that the key is read by whoever reads Setup.ini.
QString KeyRightsAdvice(const QString& setupFile, const QString& keyFile)
{
    struct stat setup = {};
    if (::stat(QFile::encodeName(setupFile).constData(), &setup) != 0)
        return {};
    const struct group* g = ::getgrgid(setup.st_gid);
    // A group without a name is given by its number, which chgrp accepts too.
    const QString group = g ? QString::fromLocal8Bit(g->gr_name) : QString::number(setup.st_gid);
    // Others get read access to the key only where Setup.ini already grants it, so the advice does
    // not widen the circle of readers.
    const QString readers = (setup.st_mode & S_IROTH) ? QStringLiteral("g+r,o+r") : QStringLiteral("g+r");
    return QStringLiteral("\n\n암호를 여는 키 파일을 읽을 수 없습니다:\n") + QDir::toNativeSeparators(keyFile) +
           QStringLiteral("\n관리자가 Setup.key에 Setup.ini와 같은 그룹(") + group +
           QStringLiteral(")과 읽기 권한을 주어야 합니다.\n예: chgrp ") + group + QStringLiteral(" Setup.key; chmod ") +
           readers + QStringLiteral(" Setup.key");
}

} // namespace

SmsSettings LoadSmsSettings(const QString& programFolder)
{
    const QString file = SetupFile(programFolder);
    SmsSettings s;
    if (const QString why = CannotRead(file); !why.isEmpty()) {
        s.unreadable = QStringLiteral("설치 설정 파일(Setup.ini)을 읽을 수 없습니다.\n") +
                       QDir::toNativeSeparators(file) + QStringLiteral("\n(") + why +
                       QStringLiteral(")\n\n관리자가 프로그램을 쓰는 사용자(그룹)에게 이 파일의 읽기 권한을 주어야 "
                                      "합니다.");
        return s;
    }
    // Setup.ini's readers may have changed since the key was made: whoever
    // may change the key gives it the same ones.
    platform::AlignReadRights(KeyFile(programFolder), file);
    s.host = Read(file, "Host", {});
    bool ok = false;
    const int port = Read(file, "Port", {}).toInt(&ok);
    // Text that is no number, or one outside 1 to 65535 such as 70000, leaves the default port in
    // place.
    if (ok && port > 0 && port < 65536)
        s.port = port;
    s.charset = Read(file, "Charset", s.charset);
    // Only the exact text "1" turns this on; "true" or "yes" reads as off.
    s.requireTls = Read(file, "RequireTLS", QStringLiteral("0")) == QLatin1String("1");
    s.tlsCaFile = Read(file, "TlsCaFile", {});
    const QString stored = Read(file, "Password", {});
    const QString where = QDir::toNativeSeparators(file);
    std::optional<QString> plain;
    bool replace = false;
    // The installation form is the target and stays as it is; the other two are marked for
    // replacement. An empty password is not marked, so a missing entry causes no write.
    if (platform::IsInstallationProtectedText(stored)) {
        plain = platform::UnprotectForInstallation(KeyFile(programFolder), stored);
    } else if (platform::IsProtectedText(stored)) {
        // An earlier version protected it for the user who first ran the program.
        plain = platform::UnprotectForUser(stored);
        replace = true;
    } else {
        plain = stored;
        replace = !stored.isEmpty();
    }
    if (!plain) {
        s.unreadable = QStringLiteral("설치 설정 파일의 [SMS] Password 값을 읽을 수 없습니다.\n") + where;
        // Only a key file that exists but cannot be opened leads to the advice on rights. A
        // missing key, or one that does not fit, leads to the request to enter the password again.
        if (platform::IsInstallationProtectedText(stored) && !CannotRead(KeyFile(programFolder)).isEmpty())
            s.unreadable += KeyRightsAdvice(file, KeyFile(programFolder));
        else
            s.unreadable += QStringLiteral("\n\n다른 사용자의 키로 보호되었거나 손상되었습니다. 관리자가 [SMS] "
                                           "Password에 SMS 서버 암호를 다시 입력해 주세요.");
        return s;
    }
    s.password = *plain;
    // The save happens inside this condition. When it fails the password just read is still used,
    // and the note appears only if the stored text was plain; one protected for the user stays as
    // it was without a message.
    if (replace && !SaveSmsPassword(programFolder, s.password) && !platform::IsProtectedText(stored))
        s.keptPlain = QStringLiteral("설치 설정 파일에 쓸 수 없어 [SMS] Password를 보호된 형태로 바꾸지 못했습니다. "
                                     "암호가 평문 그대로 남아 있습니다.\n") +
                      where;
    return s;
}

bool SaveSmsPassword(const QString& programFolder, const QString& password)
{
    // An empty result counts as a failure to seal and skips the write, so the stored Password is
    // kept.
    const QString sealed = platform::ProtectForInstallation(KeyFile(programFolder), SetupFile(programFolder), password);
    return !sealed.isEmpty() && platform::WriteProfileString(SetupFile(programFolder), QStringLiteral("SMS"),
                                                             QStringLiteral("Password"), sealed);
}

} // namespace sms
