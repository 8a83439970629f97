#pragma once
// The settings work of the support tool's main window without its messages:
// deleting the main program's settings and formatting a restore's outcome.
#include "support/modRegedit.h"

#include <QString>
#include <QStringList>

namespace support {

struct InstallFacts;

// Deletes the main program's database-path entry (the fact "section;key") and
// "환경설정"/"CSType". Returns the entries that existed and were deleted, as
// "[section] key".
QStringList DeleteDbPathEntries(const InstallFacts& facts);
// Deletes every section and key of the application; false when the store refused.
bool DeleteSettingsApp(const QString& app);

// The closing text of a restore: completion with the counts, or why it failed.
QString RestoreSummary(const RestoreResult& result);

} // namespace support
