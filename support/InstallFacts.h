#pragma once
// What the installer and the main program left in the settings store about
// the installation, read once when the tool starts.
#include <QString>

namespace support {

struct InstallFacts
{
    QString dbFolder;      // "BackUp"/"DB경로"/"경로", ends in a separator
    QString setupFile;     // Kestrun/"ASKey"/"SetupFile"
    QString processName;   // Kestrun/"ASKey"/"Exefile" + ".exe"
    QString dbPathSetting; // Kestrun/"ASKey"/"DBPath": section;key of the main program's database path
    QString displayName;   // Kestrun/"ASKey"/"Program"
    QString regiProgram;   // Kestrun/"ASKey"/"RegiProgram": the main program's settings application
    QString testTable;     // Kestrun/"ASKey"/"DBTable"
    QString dbFoldName;    // Kestrun/"ASKey"/"DBFold"
    QString dbName;        // Kestrun/"ASKey"/"DBName"
};

InstallFacts ReadInstallFacts();

} // namespace support
