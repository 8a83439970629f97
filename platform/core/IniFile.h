#pragma once
// Private-profile ("ini") files: [section] and key=value lines, names compared
// case-insensitively, the file kept in the Korean ANSI code page.
#include <QString>

class QSaveFile;

namespace platform {

// Like GetPrivateProfileString: the value, cut to bufferSize - 1 characters,
// trimmed; `defaultValue` when the file, section or key is missing.
QString ReadProfileString(const QString& file, const QString& section, const QString& key, const QString& defaultValue,
                          int bufferSize);
// Like WritePrivateProfileString for one key: creates the file (not its
// folder) when missing and keeps every other line. The rewritten file keeps
// the group and rights of the old one (KeepRightsOf); a new one takes its
// folder's group. False when it cannot write; the old file then stays as it
// was (a full disk included).
bool WriteProfileString(const QString& file, const QString& section, const QString& key, const QString& value);

// Commits a QSaveFile only when every byte written so far reached the file;
// otherwise discards the new file, keeps the old one and gives false.
// Callers still check the result of each write().
bool CommitWhole(QSaveFile& out);

} // namespace platform
