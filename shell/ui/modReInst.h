#pragma once
// Hands the program's update to the installation's reinstall tool Kestrun:
// the tool and what it needs are copied out of the program folder (which the
// tool empties) into a private staging folder, the tool's settings are
// written, and the copy is started with the argument "0".
// Shared by orvane (menu "최신버전 업데이트") and Tessaly (its update command).
#include <QString>

namespace shell {

enum class ReInstVariant {
    MainProgram, // Kestrun and the MySQL client library
    SupportTool, // as above, plus the auto-download tool Fetchwold
};

// Asks first (the reinstall deletes the program folder's files except the
// database). True when the tool was started: the caller then closes the program.
// False when a file is missing, the user said No, or a copy, settings write or
// the start failed (each reported in a message box).
// Settings written: "Kestrun"/"Config"/"FileURL" = setupFile,
// "DestAppPath" = the program folder, "DBFoldName" = dbFolderName.
bool GoReInst(const QString& dbFolderName, const QString& setupFile,
              ReInstVariant variant = ReInstVariant::MainProgram);

// Where the tools are staged: the folder "ZOZara" in the user's settings folder (mode 0700).
QString ReInstStagingFolder();

} // namespace shell
