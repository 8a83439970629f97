#pragma once
// Settings-backup files: the list in the tool's DBS folder and the restore of
// a file's entries into the per-user settings store.
//
// A backup file is a text file whose first line is Base64 of a hex text; the
// hex text holds UTF-16 characters as groups of four digits, low byte first,
// CR LF as "0D0A". Decoded, line 0 is a header; then "&" TAB application,
// "#" TAB section and key TAB value lines.
#include <QString>
#include <QStringList>

namespace platform {
class SettingsStore;
}

namespace support {

// The date-and-time key (YYYYMMDDHHMM) of a backup file name; 0 when it has none.
qint64 GetBackupFileKey(const QString& name);
// Decodes groups of four hex digits into text.
QString HexToUniStr(const QString& hex);

struct BackupList
{
    QStringList names; // in the folder's name order
    QString newest;    // the name to preselect; empty when there is no file
};
// The files "환경설정*.mdb" of a folder (extension in any case) and the newest of them.
BackupList ListRegBackups(const QString& folder);
// The folder the tool keeps its backup files in: the program folder's DBS.
QString RegBackupFolder();
// A typed name must name a file inside the backup folder: no folder part, no "..".
bool IsPlainFileName(const QString& name);

struct RestoreResult
{
    bool readable = false; // the file was read and decoded; only then is the restore complete
    int written = 0;
    int skipped = 0; // key lines without an application and section to go into
    int failed = 0;  // refused names, damaged lines, writes the store refused
    QStringList errors;
};
// Writes every entry of the file into the store (nullptr: the user's store).
RestoreResult RegLogRead(const QString& filePath, platform::SettingsStore* store = nullptr);

} // namespace support
