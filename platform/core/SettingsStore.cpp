/*
 * Keeps the settings of one user in a single SQLite file, as two tables: sections named by
 * application and section, and entries that refer to a section by its id. A call that touches the
 * database locks the store's mutex, gets the connection from open(), which makes it on first use,
 * and runs its SQL through Statement. Writes and section deletes take several statements, so they
 * share a Transaction whose destructor rolls back what was not committed. Reads and deletes leave
 * a missing file missing; write() and createSection() make it. The free functions at the end work
 * on one process-wide store, which UseSettingsFolder() replaces.
 */
#include "platform/core/SettingsStore.h"

#include "platform/core/PrivateFolder.h"

#include <sqlcipher/sqlite3.h>

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <memory>
#include <mutex>

namespace platform {
namespace {

// How long a statement may wait for a lock held by another connection before it fails. The store's
// mutex stays held meanwhile, so other threads using the store wait as well.
constexpr int kBusyTimeoutMs = 5000;

// Names are stored as first typed and compared with NOCASE (ASCII folding),
// so "BackUp" finds "Backup" while Korean names compare exactly.
constexpr char kSchema[] = "CREATE TABLE IF NOT EXISTS sections ("
                           " id INTEGER PRIMARY KEY AUTOINCREMENT,"
                           " app TEXT NOT NULL COLLATE NOCASE,"
                           " name TEXT NOT NULL COLLATE NOCASE,"
                           " UNIQUE (app, name));"
                           "CREATE TABLE IF NOT EXISTS entries ("
                           " id INTEGER PRIMARY KEY AUTOINCREMENT,"
                           " section INTEGER NOT NULL,"
                           " name TEXT NOT NULL COLLATE NOCASE,"
                           " value TEXT NOT NULL,"
                           " UNIQUE (section, name));";

// One prepared statement, finalized with the object. The first failure clears m_ok; after that
// bind() does nothing and step() returns SQLITE_ERROR, so callers can chain the binds and check
// only the result of step().
class Statement
{
public:
    Statement(sqlite3* db, const char* sql) { m_ok = sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr) == SQLITE_OK; }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool ok() const { return m_ok; }
    // Values go to ?1, ?2 and so on in the order of the calls, not in the order the SQL mentions
    // them: deleteKey() uses ?3 first in its text, yet binds the key last. SQLITE_TRANSIENT makes
    // SQLite copy the bytes, which is needed because utf8 is gone when this call returns.
    Statement& bind(const QString& text)
    {
        const QByteArray utf8 = text.toUtf8();
        if (m_ok)
            m_ok =
                sqlite3_bind_text(m_stmt, ++m_index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT) == SQLITE_OK;
        return *this;
    }
    Statement& bind(sqlite3_int64 number)
    {
        if (m_ok)
            m_ok = sqlite3_bind_int64(m_stmt, ++m_index, number) == SQLITE_OK;
        return *this;
    }
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int step()
    {
        if (!m_ok)
            return SQLITE_ERROR;
        const int rc = sqlite3_step(m_stmt);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            m_ok = false;
        return rc;
    }
    QString text(int column) const
    {
        // The pointer is fetched before the byte count and holds only until the next step, so the
        // text is copied at once. An empty value comes back as a null QString, which still
        // compares equal to an empty one.
        const auto* data = static_cast<const char*>(sqlite3_column_blob(m_stmt, column));
        return QString::fromUtf8(data, sqlite3_column_bytes(m_stmt, column));
    }
    sqlite3_int64 number(int column) const { return sqlite3_column_int64(m_stmt, column); }

private:
    sqlite3_stmt* m_stmt = nullptr;
    int m_index = 0;
    bool m_ok = false;
};

bool Exec(sqlite3* db, const char* sql)
{
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// One transaction; rolled back unless commit() succeeded.
class Transaction
{
public:
    // IMMEDIATE takes the write lock at the start, so waiting for another writer happens here and
    // not halfway through, when a read would have to turn into a write.
    explicit Transaction(sqlite3* db) : m_db(db) { m_open = Exec(db, "BEGIN IMMEDIATE"); }
    ~Transaction()
    {
        if (m_open)
            Exec(m_db, "ROLLBACK");
    }
    bool ok() const { return m_open; }
    bool commit()
    {
        if (!m_open)
            return false;
        // Cleared before COMMIT, because a failed one is rolled back right below and the
        // destructor must not do it a second time.
        m_open = false;
        if (Exec(m_db, "COMMIT"))
            return true;
        Exec(m_db, "ROLLBACK");
        return false;
    }

private:
    sqlite3* m_db;
    bool m_open = false;
};

QString StoreFile(const QString& folder)
{
    return folder + QStringLiteral("/registry.db");
}

class SqliteSettingsStore final : public SettingsStore
{
public:
    explicit SqliteSettingsStore(QString folder) : m_folder(std::move(folder)) {}
    ~SqliteSettingsStore() override { close(); }

    QString folder() const { return m_folder; }

    SettingRead read(const QString& app, const QString& section, const QString& key) const override
    {
        std::lock_guard lock(m_mutex);
        SettingRead result;
        sqlite3* db = open(false);
        if (!db) {
            result.ok = !m_broken; // no store yet: nothing is set
            return result;
        }
        Statement q(db, "SELECT e.value FROM entries e JOIN sections s ON s.id = e.section"
                        " WHERE s.app = ?1 AND s.name = ?2 AND e.name = ?3");
        q.bind(app).bind(section).bind(key);
        const int rc = q.step();
        // SQLITE_DONE means the query ran and matched nothing: ok without found. Any other code
        // than these two, a failed prepare or bind included, leaves ok false.
        result.ok = rc == SQLITE_ROW || rc == SQLITE_DONE;
        result.found = rc == SQLITE_ROW;
        if (result.found)
            result.value = q.text(0);
        return result;
    }

    bool write(const QString& app, const QString& section, const QString& key, const QString& value) override
    {
        std::lock_guard lock(m_mutex);
        sqlite3* db = open(true);
        if (!db)
            return false;
        // A value that is already stored is not written again: a start that
        // changed nothing leaves the store's files (and their syncs) alone.
        const SettingRead current = read(app, section, key);
        // The value is compared exactly, but the key was looked up without regard to ASCII case,
        // so a write that differs only in the key's spelling changes nothing.
        if (current.ok && current.found && current.value == value)
            return true;
        // Declared before the statements below, so that on an early return they are finalized
        // first and the rollback runs last.
        Transaction tx(db);
        const sqlite3_int64 id = ensureSection(db, app, section);
        if (!tx.ok() || id < 0)
            return false;
        // UPDATE first so a rewritten key keeps its place in the order.
        Statement update(db, "UPDATE entries SET value = ?1 WHERE section = ?2 AND name = ?3");
        if (update.bind(value).bind(id).bind(key).step() != SQLITE_DONE)
            return false;
        // No row changed means the key is new. An UPDATE that matches counts its row, and it
        // leaves the name as first typed: writing "BackUp" over "Backup" keeps "Backup".
        if (sqlite3_changes(db) == 0) {
            Statement insert(db, "INSERT INTO entries (section, name, value) VALUES (?1, ?2, ?3)");
            if (insert.bind(id).bind(key).bind(value).step() != SQLITE_DONE)
                return false;
        }
        return tx.commit();
    }

    bool createSection(const QString& app, const QString& section) override
    {
        std::lock_guard lock(m_mutex);
        sqlite3* db = open(true);
        if (!db)
            return false;
        Transaction tx(db);
        return tx.ok() && ensureSection(db, app, section) >= 0 && tx.commit();
    }

    bool sectionExists(const QString& app, const QString& section) const override
    {
        std::lock_guard lock(m_mutex);
        sqlite3* db = open(false);
        if (!db)
            return false;
        Statement q(db, "SELECT 1 FROM sections WHERE app = ?1 AND name = ?2");
        return q.bind(app).bind(section).step() == SQLITE_ROW;
    }

    bool deleteKey(const QString& app, const QString& section, const QString& key) override
    {
        std::lock_guard lock(m_mutex);
        sqlite3* db = open(false);
        if (!db)
            return !m_broken;
        Statement q(db, "DELETE FROM entries WHERE name = ?3 AND section IN"
                        " (SELECT id FROM sections WHERE app = ?1 AND name = ?2)");
        // A key that is not there also ends in SQLITE_DONE, so deleting it succeeds. The section
        // stays, even when this was its last key.
        return q.bind(app).bind(section).bind(key).step() == SQLITE_DONE;
    }

    bool deleteSection(const QString& app, const QString& section) override
    {
        return deleteWhere("app = ?1 AND name = ?2", app, section);
    }

    bool deleteApp(const QString& app) override { return deleteWhere("app = ?1", app, {}); }

    QStringList apps() const override
    {
        std::lock_guard lock(m_mutex);
        QStringList names;
        sqlite3* db = open(false);
        if (!db)
            return names;
        // Lists applications by their oldest section: with ids 1 for A, 2 for B and 3 for A, the
        // smallest ids are 1 and 2, giving A, B.
        Statement q(db, "SELECT app FROM sections GROUP BY app ORDER BY MIN(id)");
        while (q.step() == SQLITE_ROW)
            names.append(q.text(0));
        return names;
    }

    QStringList sections(const QString& app) const override
    {
        std::lock_guard lock(m_mutex);
        QStringList names;
        sqlite3* db = open(false);
        if (!db)
            return names;
        // AUTOINCREMENT never hands out an id twice, so the order of ids is the order of creation,
        // also after deletions. A section deleted and made again moves to the end.
        Statement q(db, "SELECT name FROM sections WHERE app = ?1 ORDER BY id");
        q.bind(app);
        while (q.step() == SQLITE_ROW)
            names.append(q.text(0));
        return names;
    }

    QList<QPair<QString, QString>> entries(const QString& app, const QString& section) const override
    {
        std::lock_guard lock(m_mutex);
        QList<QPair<QString, QString>> list;
        sqlite3* db = open(false);
        if (!db)
            return list;
        Statement q(db, "SELECT e.name, e.value FROM entries e JOIN sections s ON s.id = e.section"
                        " WHERE s.app = ?1 AND s.name = ?2 ORDER BY e.id");
        q.bind(app).bind(section);
        while (q.step() == SQLITE_ROW)
            list.append({q.text(0), q.text(1)});
        return list;
    }

    void close()
    {
        std::lock_guard lock(m_mutex);
        if (m_db)
            sqlite3_close(m_db);
        m_db = nullptr;
    }

private:
    QString filePath() const { return StoreFile(m_folder); }

    // The open connection, or nullptr. Without `create`, a store that does not
    // exist yet is not made (reads of a fresh profile must leave no file).
    sqlite3* open(bool create) const
    {
        if (m_db)
            return m_db;
        // Tells the two reasons for a nullptr apart: it stays false when there is just no file
        // yet, which read() and the deletes treat as success, and is set below when the store
        // cannot be used. A failed open is not remembered as final; the next call tries again.
        m_broken = false;
        const QString path = filePath();
        const QByteArray native = QFile::encodeName(path);
        const bool exists = QFileInfo::exists(path);
        if (!exists && !create)
            return nullptr;
        // The folder is checked before every first use, not only when it is made.
        // The store holds remembered values: owner only, whatever the umask. SQLite
        // gives its journal files the permissions of the database file.
        bool raced = false; // another start made it in the meantime
        if (!MakePrivateFolder(m_folder) || (!exists && !CreatePrivateFile(path, &raced) && !raced)) {
            m_broken = true;
            return nullptr;
        }
        sqlite3* db = nullptr;
        // Without SQLITE_OPEN_CREATE, SQLite never makes the file itself, so a new one has the
        // permissions that CreatePrivateFile() gave it. An empty file is a valid empty database,
        // which the schema then fills.
        const int rc = sqlite3_open_v2(native.constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        bool ok = rc == SQLITE_OK;
        if (ok) {
            // Set before the first statements, since these can already meet the lock of another
            // program.
            sqlite3_busy_timeout(db, kBusyTimeoutMs);
            // The first statements touch the file: a damaged or foreign file fails here.
            ok = Exec(db, "PRAGMA journal_mode=WAL") && Exec(db, kSchema);
        }
        if (!ok) {
            // A failed sqlite3_open_v2() usually still hands out a connection that must be closed;
            // closing a null one does nothing.
            sqlite3_close(db);
            m_broken = true;
            return nullptr;
        }
        m_db = db;
        return m_db;
    }

    sqlite3_int64 ensureSection(sqlite3* db, const QString& app, const QString& section)
    {
        // An existing section makes the insert do nothing and still end in SQLITE_DONE. The id is
        // therefore read back with a query, as the last inserted row id would be wrong in that
        // case. The section keeps its first spelling.
        Statement insert(db, "INSERT OR IGNORE INTO sections (app, name) VALUES (?1, ?2)");
        if (insert.bind(app).bind(section).step() != SQLITE_DONE)
            return -1;
        Statement q(db, "SELECT id FROM sections WHERE app = ?1 AND name = ?2");
        if (q.bind(app).bind(section).step() != SQLITE_ROW)
            return -1;
        return q.number(0);
    }

    // The condition is pasted into the SQL, so it must be a fixed text with ?1 for the application
    // and, where used, ?2 for the section; the names themselves are bound.
    bool deleteWhere(const char* condition, const QString& app, const QString& section)
    {
        std::lock_guard lock(m_mutex);
        sqlite3* db = open(false);
        if (!db)
            return !m_broken;
        const QByteArray entriesSql =
            QByteArray("DELETE FROM entries WHERE section IN (SELECT id FROM sections WHERE ") + condition + ")";
        const QByteArray sectionsSql = QByteArray("DELETE FROM sections WHERE ") + condition;
        Transaction tx(db);
        if (!tx.ok())
            return false;
        // Entries go first: they are found through their section's row, and the schema has no
        // foreign key that would remove them along with it.
        for (const QByteArray& sql : {entriesSql, sectionsSql}) {
            Statement q(db, sql.constData());
            q.bind(app);
            // deleteApp() passes a null section, as its condition has no ?2; binding one would
            // fail and stop the delete.
            if (!section.isNull())
                q.bind(section);
            if (q.step() != SQLITE_DONE)
                return false;
        }
        return tx.commit();
    }

    QString m_folder;
    // Recursive because write() calls read() while it holds the lock. Mutable, like the two fields
    // below, because the const reads lock and may open the connection.
    mutable std::recursive_mutex m_mutex;
    mutable sqlite3* m_db = nullptr;
    mutable bool m_broken = false;
};

QString DefaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Velsa");
}

std::unique_ptr<SqliteSettingsStore>& Store()
{
    static std::unique_ptr<SqliteSettingsStore> store;
    return store;
}

} // namespace

SettingsStore& UserSettings()
{
    // Creating the store opens no file yet; that waits for the first read or write. The mutex
    // inside a store does not cover this creation or a replacement.
    auto& store = Store();
    if (!store)
        store = std::make_unique<SqliteSettingsStore>(DefaultFolder());
    return *store;
}

void UseSettingsFolder(const QString& folder)
{
    // The old store closes its connection and is destroyed here, so a reference obtained earlier
    // from UserSettings() must not be used afterwards.
    Store() = std::make_unique<SqliteSettingsStore>(folder);
}

QString SettingsFolder()
{
    auto& store = Store();
    // Answers without creating a store, so asking for the folder has no side effect.
    return store ? store->folder() : DefaultFolder();
}

QString SettingsFile()
{
    return StoreFile(SettingsFolder());
}

QString GetSetting(const QString& app, const QString& section, const QString& key, const QString& defaultValue)
{
    const SettingRead r = UserSettings().read(app, section, key);
    // A key stored with an empty value counts as found and gives the empty text, not the default.
    return r.ok && r.found ? r.value : defaultValue;
}

bool SaveSetting(const QString& app, const QString& section, const QString& key, const QString& value)
{
    return UserSettings().write(app, section, key, value);
}

} // namespace platform
