#pragma once
// Network-drive helpers of the start-up: a client PC maps the server's shared
// folder to a drive again when its database folder cannot be reached.
#include <QString>

namespace shell {

// Connects `remote` to `drive` (the first free letter from H: when empty) and
// returns the drive, or "" after telling the user that it failed.
QString ConnectNetDrive(const QString& remote, const QString& password, const QString& drive, bool force);
bool AddNetConnection(const QString& drive, const QString& remote, const QString& password, const QString& user = {});
bool CancelNetConnection(const QString& drive);

} // namespace shell
