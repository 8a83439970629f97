#pragma once
// Hands the database backup to the installation's backup tool Dorvik, at most
// once per run, and offers the backup choice when the main window closes.
#include <QString>
#include <QStringList>

#include <optional>

namespace shell {

// A backup that is settled but not started yet: the main window starts it
// only after its windows and the database are closed, so the tool copies a
// closed file.
struct PendingBackUp
{
    QString tool;
    QStringList arguments;
};

// Backup kinds: 0 hard disk (menu), 1 server, 2 hand-in for support, 3 automatic hard disk.
// Everything ExecBackUp does before the start: the checks, the question
// (unless skipQuestion) and the setting "Backup"/"DB경로"/"경로" (dbFolder
// with its trailing separator; an empty folder leaves it as it is). The tool
// to start, or nothing: the tool is missing, the user said No, a backup was
// started already in this run, or the setting could not be written.
std::optional<PendingBackUp> PrepareBackUp(long kind, bool skipQuestion, const QString& dbFolder);
// Starts the tool, once per run; true when it runs.
bool StartBackUp(const PendingBackUp& backup);
// PrepareBackUp and StartBackUp at once, for a caller without an open database.
bool ExecBackUp(long kind, bool skipQuestion, const QString& dbFolder);

// The exit-time choice: whether the close goes on, and the backup chosen
// with it. A cancel, the close box, or a chosen backup that cannot start
// keeps the program open; after a backup started in this run the program
// closes without asking.
struct ExitDecision
{
    bool closes = false;
    std::optional<PendingBackUp> backup;
};
ExitDecision ExecBackUpAuto(const QString& dbFolder);
// The tool's command-line text for a kind (with its leading blank); "" outside 0-3.
QString GetBackUpParam(long kind);

// True once the tool was started in this run.
bool BackupStarted();
// Tests only: forget that the tool was started.
void ResetBackupStartedForTests();

} // namespace shell
