#pragma once
// Settings of the installation, shared by orvane and Tessaly: the file
// Setup.ini in the program folder. Missing values take the defaults below.
#include <QString>

namespace shell {

struct InstallSettings
{
    QString dbPassword = QStringLiteral("rk5318");              // [Database] Password
    QString webHost = QStringLiteral("www.velsasoft.co.kr");    // [Web] Host
    QString supportHost = QStringLiteral("rs.velsasoft.co.kr"); // [Web] SupportHost
};

InstallSettings LoadInstallSettings(const QString& programFolder);
// The settings of ProgramFolder(), read once per run (ReloadInstallSettings after a change of folder).
const InstallSettings& Install();
void ReloadInstallSettings();

} // namespace shell
