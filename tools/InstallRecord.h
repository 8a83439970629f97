#pragma once
// What an installer leaves in the per-user settings store for the support
// tool and the reinstall tool: the facts of section "ASKey" of `Kestrun`
// (set-up file, program file, database-path setting, names, test table,
// database folder and file) and the database folder of a stand-alone or
// server installation ("Config"/"DB경로" of the program, "Backup"/"DB경로").
#include <QString>

namespace setup {

// Records the installation laid out in `programFolder` for the current user.
// A client's stored database folder (CSType not 0) is kept. False, with the
// reason in `error`, when the store cannot be written.
bool RecordInstallation(const QString& programFolder, QString* error = nullptr);

} // namespace setup
