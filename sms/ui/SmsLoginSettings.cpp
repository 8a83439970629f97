/*
 * Reads and writes the remembered SMS password and the automatic-login switch as text in one
 * settings section. The password is sealed before it is saved and decoded when read, so callers
 * pass and get plain text.
 */
#include "sms/ui/SmsLoginSettings.h"

#include "platform/core/ProtectedData.h"
#include "platform/core/SettingsStore.h"
#include "shell/startup/modMain.h"

namespace sms {
namespace {

const QString kLoginPW = QStringLiteral("LoginPW");
const QString kLoginAuto = QStringLiteral("LoginAuto");

} // namespace

RememberedPassword ReadRememberedPassword()
{
    const QString stored = platform::GetSetting(shell::g_sAppTitle, kSmsLoginSection, kLoginPW).trimmed();
    if (stored.isEmpty())
        return {};
    return shell::DecodeRememberedPassword(stored).value_or(RememberedPassword{});
}

bool StoreRememberedPassword(const QString& password)
{
    // An empty password is not sealed; the blank entry it leaves is read back as no password.
    if (password.isEmpty())
        return platform::SaveSetting(shell::g_sAppTitle, kSmsLoginSection, kLoginPW, QString());
    const QString sealed = platform::ProtectForUser(password);
    // When sealing fails, nothing is saved and the old entry stays.
    return !sealed.isEmpty() && platform::SaveSetting(shell::g_sAppTitle, kSmsLoginSection, kLoginPW, sealed);
}

bool AutoLoginOn()
{
    return platform::GetSetting(shell::g_sAppTitle, kSmsLoginSection, kLoginAuto, QStringLiteral("0")).toInt() == 1;
}

void SetAutoLogin(bool on)
{
    platform::SaveSetting(shell::g_sAppTitle, kSmsLoginSection, kLoginAuto,
                          on ? QStringLiteral("1") : QStringLiteral("0"));
}

} // namespace sms
