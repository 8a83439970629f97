#pragma once
// Hands the database backup to the installation's backup tool Dorvik, at most
// once per run, and offers the backup choice when the main window closes.
#include <QString>

namespace shell {

// Backup kinds: 0 hard disk (menu), 1 server, 2 hand-in for support, 3 automatic hard disk.
// Starts the tool for `kind` after asking (unless skipQuestion). dbFolder, with
// its trailing separator, is handed to the tool through the setting
// "Backup"/"DB경로"/"경로"; an empty folder leaves the setting as it is.
// True when the tool was started (the caller then ends the program).
bool ExecBackUp(long kind, bool skipQuestion, const QString& dbFolder);
// The exit-time choice. True lets the close go on; false cancels it (the
// user chose cancel, or the chosen backup could not start).
bool ExecBackUpAuto(const QString& dbFolder);
// The tool's command-line text for a kind (with its leading blank); "" outside 0-3.
QString GetBackUpParam(long kind);

// True once the tool was started in this run.
bool BackupStarted();
// Tests only: forget that the tool was started.
void ResetBackupStartedForTests();

} // namespace shell
