#include "platform/core/SqlCipherKey.h"

#include <QByteArray>

#include <sodium.h>
#include <sqlcipher/sqlite3.h>

namespace platform {

int KeyDatabase(sqlite3* db, const QString& password)
{
    QByteArray key = password.toUtf8();
    QByteArray pragma;
    pragma.reserve(key.size() * 2 + 16); // room for every quote doubled: no copy left behind by a reallocation
    pragma.append("PRAGMA key = '");
    for (const char c : std::as_const(key)) {
        pragma.append(c);
        // A quote inside the password would end the literal early: a'b is sent as 'a''b'.
        if (c == '\'')
            pragma.append('\'');
    }
    pragma.append('\'');
    const int rc = sqlite3_exec(db, pragma.constData(), nullptr, nullptr, nullptr);
    sodium_memzero(key.data(), size_t(key.size()));
    sodium_memzero(pragma.data(), size_t(pragma.size()));
    if (rc != SQLITE_OK)
        return rc;
    return sqlite3_exec(db, "PRAGMA cipher_compatibility = 3", nullptr, nullptr, nullptr);
}

} // namespace platform
