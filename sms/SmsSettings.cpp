#include "sms/SmsSettings.h"

#include "platform/core/IniFile.h"
#include "platform/core/ProtectedData.h"

#include <QDir>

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

} // namespace

SmsSettings LoadSmsSettings(const QString& programFolder)
{
    const QString file = SetupFile(programFolder);
    SmsSettings s;
    s.host = Read(file, "Host", {});
    bool ok = false;
    const int port = Read(file, "Port", {}).toInt(&ok);
    if (ok && port > 0 && port < 65536)
        s.port = port;
    s.charset = Read(file, "Charset", s.charset);
    s.requireTls = Read(file, "RequireTLS", QStringLiteral("0")) == QLatin1String("1");
    s.tlsCaFile = Read(file, "TlsCaFile", {});
    const QString stored = Read(file, "Password", {});
    const QString where = QDir::toNativeSeparators(file);
    std::optional<QString> plain;
    bool replace = false;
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
        s.unreadable = QStringLiteral("설치 설정 파일의 [SMS] Password 값을 읽을 수 없습니다.\n") + where +
                       QStringLiteral("\n\n다른 사용자의 키로 보호되었거나 손상되었습니다. 관리자가 [SMS] Password에 "
                                      "SMS 서버 암호를 다시 입력해 주세요.");
        return s;
    }
    s.password = *plain;
    if (replace && !SaveSmsPassword(programFolder, s.password) && !platform::IsProtectedText(stored))
        s.keptPlain = QStringLiteral("설치 설정 파일에 쓸 수 없어 [SMS] Password를 보호된 형태로 바꾸지 못했습니다. "
                                     "암호가 평문 그대로 남아 있습니다.\n") +
                      where;
    return s;
}

bool SaveSmsPassword(const QString& programFolder, const QString& password)
{
    const QString sealed = platform::ProtectForInstallation(KeyFile(programFolder), SetupFile(programFolder), password);
    return !sealed.isEmpty() && platform::WriteProfileString(SetupFile(programFolder), QStringLiteral("SMS"),
                                                             QStringLiteral("Password"), sealed);
}

} // namespace sms
