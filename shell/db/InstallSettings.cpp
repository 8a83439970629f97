/*
 * Reads the database password and host names from Setup.ini in the program folder and keeps them
 * in one shared copy, filled on first use and replaced on reload.
 */
#include "shell/db/InstallSettings.h"

#include "platform/core/IniFile.h"
#include "shell/startup/modMain.h"

#include <optional>

namespace shell {
namespace {

std::optional<InstallSettings> g_install;

} // namespace

InstallSettings LoadInstallSettings(const QString& programFolder)
{
    const QString file = programFolder + QStringLiteral("/Setup.ini");
    // A default-built object supplies the fallback passed with each read.
    const InstallSettings defaults;
    constexpr int kRoom = 256;
    InstallSettings s;
    s.dbPassword = platform::ReadProfileString(file, QStringLiteral("Database"), QStringLiteral("Password"),
                                               defaults.dbPassword, kRoom);
    s.webHost =
        platform::ReadProfileString(file, QStringLiteral("Web"), QStringLiteral("Host"), defaults.webHost, kRoom);
    s.supportHost = platform::ReadProfileString(file, QStringLiteral("Web"), QStringLiteral("SupportHost"),
                                                defaults.supportHost, kRoom);
    return s;
}

const InstallSettings& Install()
{
    // The file is read once; later edits to it show only after ReloadInstallSettings.
    if (!g_install)
        g_install = LoadInstallSettings(ProgramFolder());
    return *g_install;
}

void ReloadInstallSettings()
{
    // Once filled, the optional is assigned in place, so references from Install() stay valid and
    // see the new values.
    g_install = LoadInstallSettings(ProgramFolder());
}

} // namespace shell
