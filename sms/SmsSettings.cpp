#include "sms/SmsSettings.h"

#include "platform/core/IniFile.h"
#include "platform/core/ProtectedData.h"

namespace sms {
namespace {

constexpr int kRoom = 1024;

QString SetupFile(const QString& programFolder)
{
    return programFolder + QStringLiteral("/Setup.ini");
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
    if (platform::IsProtectedText(stored)) {
        s.password = platform::UnprotectForUser(stored).value_or(QString());
    } else if (!stored.isEmpty()) {
        s.password = stored;
        SaveSmsPassword(programFolder, stored);
    }
    return s;
}

bool SaveSmsPassword(const QString& programFolder, const QString& password)
{
    const QString sealed = platform::ProtectForUser(password);
    return !sealed.isEmpty() && platform::WriteProfileString(SetupFile(programFolder), QStringLiteral("SMS"),
                                                             QStringLiteral("Password"), sealed);
}

} // namespace sms
