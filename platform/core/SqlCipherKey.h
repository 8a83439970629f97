#pragma once
// Keying an SQLCipher database: the one place that builds the key pragma.
#include <QString>

struct sqlite3;

namespace platform {

// Runs PRAGMA key with `password` on a freshly opened handle and pins the
// file format to SQLCipher 3, the format of every existing installation (a
// newer library would otherwise fail to open them). Every copy of the key
// text made here is wiped before returning; nothing is logged. An SQLite
// result code.
int KeyDatabase(sqlite3* db, const QString& password);

} // namespace platform
