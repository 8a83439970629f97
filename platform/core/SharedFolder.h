#pragma once
// The program folder is shared by every user of an installation (an office
// gives their group access to it). What the program writes there stays usable
// by them: a file it rewrites keeps its group and rights, and what it makes
// takes the folder's group (a folder its group rights too).
#include <QString>

namespace platform {

// Gives the new file behind `fd` (the temporary file of a save-and-rename of
// `file`) the group and mode of `file`, and its owner where this process may
// keep it (as root). Where this user is not in that group (a file another
// user made with a group of their own) the group of the folder takes its
// place; a file made new takes the folder's group, and the group may read
// it (and write it where the group may write the folder). False (`why` says why)
// only when the new file's group or mode cannot be set at all.
bool KeepRightsOf(int fd, const QString& file, QString* why = nullptr);

// Creates `folder` (its parent must exist) with the parent's group, the
// parent's group rights and its others' read and search rights (never their
// write). With `filesStayTheirOwners` (a folder of files no one else is to
// touch, such as exports) it also gets the sticky bit where the group may
// write: users of the group add files but do not remove or replace each
// other's. A folder that exists and belongs to this user is brought in line
// the same way. False (`why` says why) when it is not a folder or this user
// cannot write it.
bool MakeSharedFolder(const QString& folder, bool filesStayTheirOwners, QString* why = nullptr);

// Brings the group and read rights of `file` in line with those of `like`,
// when this user may (owner of `file`, or root): its group becomes that of
// `like`, and group and others may read it exactly when they may read `like`.
// Nothing when `file` is missing. False when it cannot be done.
bool AlignReadRights(const QString& file, const QString& like, QString* why = nullptr);

} // namespace platform
