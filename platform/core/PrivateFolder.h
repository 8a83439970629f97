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
// The same create, handing over the file opened for writing (the caller
// closes it): a writer in a folder other users may write writes through it
// and never opens the name again. -1 on failure; any name already there, a
// link (dangling or not) included, counts as existing.
int OpenPrivateFile(const QString& file, bool* exists = nullptr, QString* why = nullptr);
// Removes `file` only while it is still the file open as `fd`: never what
// another user put in its place.
bool RemoveIfSame(const QString& file, int fd);

} // namespace platform
