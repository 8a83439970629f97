/*
 * Keeps the login window's tick and its remembered password as two settings under the program
 * title, so g_sAppTitle must be set before any of these functions runs.
 */
#include "frame/RememberedLogin.h"

#include "platform/core/ProtectedData.h"
#include "platform/core/SettingsStore.h"
#include "shell/startup/modMain.h"

namespace shell {
namespace {

const QString kConfig = QStringLiteral("Config");
const QString kSavePwd = QStringLiteral("SavePWD");
const QString kPasswd = QStringLiteral("passwd");

} // namespace

bool SavePasswordTicked()
{
    // Only the exact text 1 counts as ticked; a missing setting reads as 0.
    return platform::GetSetting(g_sAppTitle, kConfig, kSavePwd, QStringLiteral("0")) == QLatin1String("1");
}

void SetSavePasswordTicked(bool ticked)
{
    platform::SaveSetting(g_sAppTitle, kConfig, kSavePwd, ticked ? QStringLiteral("1") : QStringLiteral("0"));
}

std::optional<RememberedPassword> ReadRememberedLoginPassword()
{
    const QString stored = platform::GetSetting(g_sAppTitle, kConfig, kPasswd);
    // An empty value is how RememberLoginPassword() clears the entry, so it reads the same as one
    // never stored.
    if (stored.isEmpty())
        return std::nullopt;
    return DecodeRememberedPassword(stored);
}

void RememberLoginPassword(const QString& password)
{
    // Never the text itself.
    platform::SaveSetting(g_sAppTitle, kConfig, kPasswd,
                          password.isEmpty() ? QString() : platform::ProtectForUser(password));
}

void LoginPasswordChanged(const QString& newPassword)
{
    // Unticked, the change stores nothing.
    if (SavePasswordTicked())
        RememberLoginPassword(newPassword);
}

} // namespace shell
