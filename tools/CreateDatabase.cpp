/*
 * Builds a new SQLite database from a schema script compiled in as a Qt resource. CreateDatabase
 * loads the script before touching the disk, claims the file name, keys the empty file if there is
 * a password, and runs the script as one transaction. A failure after the claim removes the file,
 * so a retry does not find the name taken.
 */
#include "tools/CreateDatabase.h"

#include "platform/core/PrivateFolder.h"
#include "platform/core/SqlCipherKey.h"

#include <QFile>

#include <sqlcipher/sqlite3.h>

// Q_INIT_RESOURCE must be used outside any namespace, hence this global helper.
static void initSchemaResource()
{
    Q_INIT_RESOURCE(schema);
}

namespace setup {
namespace {

// Returns false so that callers can report and leave in one statement.
bool setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

QString sqliteError(sqlite3* db)
{
    return QStringLiteral("%1 : %2").arg(sqlite3_errcode(db)).arg(QString::fromUtf8(sqlite3_errmsg(db)));
}

} // namespace

QString SchemaText()
{
    initSchemaResource();
    QFile f(QStringLiteral(":/setup/schema.sql"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

bool CreateDatabase(const QString& file, const QString& password, QString* error)
{
    const QString schema = SchemaText();
    if (schema.isEmpty())
        return setError(error, QStringLiteral("the schema is missing from the tool"));

    // Claiming the name with an exclusive create is what keeps an existing
    // database from being overwritten, even by a second setup running now.
    // Owner only: the journal SQLite writes beside it takes the same mode.
    bool exists = false;
    QString why;
    if (!platform::CreatePrivateFile(file, &exists, &why)) {
        if (exists)
            return setError(error, QStringLiteral("%1 exists already; it was left unchanged").arg(file));
        return setError(error, why);
    }

    sqlite3* db = nullptr;
    QString failure;
    int rc = sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    // The key has to be set before the first statement reads or writes the file.
    if (rc == SQLITE_OK && !password.isEmpty())
        rc = platform::KeyDatabase(db, password);
    if (rc == SQLITE_OK) {
        const QByteArray script = QStringLiteral("BEGIN;\n%1\nCOMMIT;").arg(schema).toUtf8();
        char* msg = nullptr;
        rc = sqlite3_exec(db, script.constData(), nullptr, nullptr, &msg);
        if (rc != SQLITE_OK) {
            failure = QStringLiteral("%1 : %2").arg(rc).arg(QString::fromUtf8(msg ? msg : sqlite3_errstr(rc)));
            sqlite3_free(msg);
        }
    } else {
        failure = db ? sqliteError(db) : QStringLiteral("%1 : %2").arg(rc).arg(QString::fromUtf8(sqlite3_errstr(rc)));
    }
    // Closing rolls back a half-run script and releases the file before it is removed.
    sqlite3_close(db);

    if (rc != SQLITE_OK) {
        QFile::remove(file);
        QFile::remove(file + QStringLiteral("-journal"));
        return setError(error, QStringLiteral("%1 could not be created (%2)").arg(file, failure));
    }
    return true;
}

} // namespace setup
