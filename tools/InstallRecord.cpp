/*
 * Writes a fixed set of installation facts to the settings store, then the database folder, and
 * stops at the first write that fails. Facts already written stay, and running it again stores the
 * same values. A client gets the facts too, but returns before its folder settings are touched.
 */
#include "tools/InstallRecord.h"

#include "platform/core/SettingsStore.h"
#include "shell/startup/modMain.h"

#include <QDir>
#include <utility>

namespace setup {

bool RecordInstallation(const QString& programFolder, QString* error)
{
    const QString program = QString::fromLatin1(shell::kProgramTitle);
    const QString installer = QStringLiteral("Kestrun");
    const QString askey = QStringLiteral("ASKey");
    // cleanPath drops a trailing slash: "/opt/orvane/" gives "/opt/orvane/DBS".
    const QString dbFolder = QDir::cleanPath(programFolder) + QStringLiteral("/DBS");
    const std::pair<const char*, QString> facts[] = {
        {"SetupFile", QStringLiteral("orvane-setup")},
        {"Exefile", QStringLiteral("orvane")},
        {"DBPath", QStringLiteral("Config;DB경로")},
        {"Program", program},
        {"RegiProgram", program},
        {"DBTable", QStringLiteral("options")},
        {"DBFold", QStringLiteral("DBS")},
        {"DBName", QStringLiteral("dbMain.mdb")},
    };
    // `where` names the setting that failed, as program/section/key.
    auto fail = [error](const QString& where) {
        if (error)
            *error = QStringLiteral("cannot write the settings store ") + platform::SettingsFile() +
                     QStringLiteral(": ") + where;
        return false;
    };
    for (const auto& [key, value] : facts) {
        if (!platform::SaveSetting(installer, askey, QString::fromLatin1(key), value))
            return fail(installer + QLatin1Char('/') + askey + QLatin1Char('/') + QString::fromLatin1(key));
    }
    // A client reaches the server's database through its own stored folder.
    const QString csType = platform::GetSetting(program, QStringLiteral("환경설정"), QStringLiteral("CSType"));
    // A missing or blank CSType counts like "0", so a first installation gets its folder stored.
    if (!csType.trimmed().isEmpty() && csType.trimmed() != QLatin1String("0"))
        return true;
    if (!platform::SaveSetting(program, QStringLiteral("Config"), QStringLiteral("DB경로"), dbFolder))
        return fail(program + QStringLiteral("/Config/DB경로"));
    // The support tool joins this folder and the file name without a separator.
    if (!platform::SaveSetting(QStringLiteral("Backup"), QStringLiteral("DB경로"), QStringLiteral("경로"),
                               dbFolder + QLatin1Char('/')))
        return fail(QStringLiteral("Backup/DB경로/경로"));
    return true;
}

} // namespace setup
