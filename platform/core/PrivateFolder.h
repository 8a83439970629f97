#pragma once
// Folders that hold a user's private files (settings, the protection key,
// network-drive links): mode 0700 and owned by the user who runs the program;
// and files of the user's own (exports): mode 0600.
#include <QString>

namespace platform {

// Creates `folder` (and missing parents) with mode 0700, or checks the one
// that exists. True only when the folder is a real directory (not a symbolic
// link) owned by this user and closed to everybody else; a folder of ours
// whose mode is wider is narrowed first. `why` (if given) says what is wrong.
bool MakePrivateFolder(const QString& folder, QString* why = nullptr);

// Creates the empty file `file` with mode 0600, whatever the umask, for a
// writer that then truncates and fills it. False when it exists already
// (`exists` set, if given) or cannot be created (`why` says why).
bool CreatePrivateFile(const QString& file, bool* exists = nullptr, QString* why = nullptr);

} // namespace platform
