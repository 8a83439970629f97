/*
 * Gathers the installation's settings into one plain struct, without checking or changing the
 * store; later steps work from this copy and don't see changes made afterwards.
 */
#include "support/InstallFacts.h"

#include "platform/core/SettingsStore.h"

namespace support {

InstallFacts ReadInstallFacts()
{
    using platform::GetSetting;
    const QString installer = QStringLiteral("Kestrun");
    const QString askey = QStringLiteral("ASKey");
    InstallFacts f;
    f.dbFolder = GetSetting(QStringLiteral("BackUp"), QStringLiteral("DB경로"), QStringLiteral("경로"));
    f.setupFile = GetSetting(installer, askey, QStringLiteral("SetupFile"));
    // The ending is added even to an empty setting, so a missing name gives ".exe" and never an
    // empty text.
    f.processName = GetSetting(installer, askey, QStringLiteral("Exefile")) + QStringLiteral(".exe");
    // Kept as one text; DeleteDbPathEntries splits it at the semicolon.
    f.dbPathSetting = GetSetting(installer, askey, QStringLiteral("DBPath"));
    f.displayName = GetSetting(installer, askey, QStringLiteral("Program"));
    f.regiProgram = GetSetting(installer, askey, QStringLiteral("RegiProgram"));
    f.testTable = GetSetting(installer, askey, QStringLiteral("DBTable"));
    // This setting and the next bring their own default for a missing entry.
    f.dbFoldName = GetSetting(installer, askey, QStringLiteral("DBFold"), QStringLiteral("DBS"));
    f.dbName = GetSetting(installer, askey, QStringLiteral("DBName"), QStringLiteral("dbMain.mdb"));
    return f;
}

} // namespace support
