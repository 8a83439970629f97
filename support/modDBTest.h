#pragma once
// The database connection test of the support tool: the main program's
// database opened the way the main program opens it, one table read, and the
// check of the installed database engine.
#include <QString>

namespace support {

// True when the file opens with the password and the table can be read. The
// file is opened read-only and never created; nothing stays open afterwards.
bool ProbeDatabase(const QString& file, const QString& table, const QString& password);

// ProbeDatabase with the installation's database password as Setup.ini holds
// it now; a failure shows the components message and gives false.
bool TestDBConnect(const QString& file, const QString& table);

// True when the installed database engine is recent enough or the main
// program's setting "Config"/"MDAC_SKIP" is "1"; otherwise tells the
// engine's version and the least version, and gives false.
bool CheckMDAC(const QString& settingsApp);

} // namespace support
