#pragma once
// One SQLite/SQLCipher connection: the program's database (see modMDB_Func)
// or a second database file its caller owns. Every call runs exactly one
// statement with bound values and returns a value; nothing here shows a box.
#include "platform/core/Recordset.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace shell {

using platform::Recordset;
using platform::RecordsetPtr;

// The texts of a column that repeats few values (dates, account names) as one
// shared string each, so a long listing converts and stores each value once.
// Past kMaxTexts distinct values it converts each text on its own.
class SharedTexts
{
public:
    QString get(std::string_view utf8);

private:
    static constexpr size_t kMaxTexts = 4096;
    struct Hash
    {
        using is_transparent = void;
        size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, QString, Hash, std::equal_to<>> m_texts;
};

// One row of a query that forEachRow is stepping, valid only inside its
// call: each column as query() would give it, read without a copy of the row.
class DbRow
{
public:
    explicit DbRow(sqlite3_stmt* st) : m_st(st) {}
    int columnCount() const;
    // The column named `name` (case-insensitive), or -1.
    int fieldIndex(const QString& name) const;
    QVariant value(int col) const;
    // value(col).toLongLong() and value(col).toString(), without the QVariant.
    qint64 integer(int col) const;
    QString text(int col) const;
    // The text a grid cell shows for the column, as a grid's record load
    // writes a value: integers in decimal, reals to 15 significant digits,
    // NULL empty.
    QString cellText(int col) const;
    // text(col), shared with the equal texts that `shared` handed out before.
    QString text(int col, SharedTexts& shared) const;

private:
    sqlite3_stmt* m_st;
};

class DbConnection
{
public:
    // How long a statement waits for another connection's (or PC's) write lock.
    static constexpr int kBusyTimeoutMs = 30000;

    DbConnection() = default;
    ~DbConnection();
    DbConnection(const DbConnection&) = delete;
    DbConnection& operator=(const DbConnection&) = delete;

    // Opens an existing file (never creates one), keys it with `password`
    // (empty: not keyed), pins the encrypted format and checks the key with a
    // first read. A writable connection keeps the rollback journal.
    bool open(const QString& file, const QString& password, bool readOnly);
    void close();
    bool isOpen() const { return m_db != nullptr; }
    bool isReadOnly() const { return m_readOnly; }
    QString fileName() const { return m_file; }

    // Runs one statement that returns no rows: the number of rows changed, or -1.
    int exec(const QString& sql, const QVariantList& params = {});
    // Runs one query and fetches every row; nullptr on error.
    RecordsetPtr query(const QString& sql, const QVariantList& params = {});
    // Runs one query and hands each row to `row` as it is stepped, for a
    // caller that keeps its own copy; false on error (rows already handed
    // out are then to be dropped).
    bool forEachRow(const QString& sql, const QVariantList& params, const std::function<void(const DbRow&)>& row);
    qint64 lastInsertId() const;
    // True while a transaction is open on this connection.
    bool inTransaction() const;

    int lastErrorCode() const { return m_errCode; }
    QString lastErrorText() const { return m_errText; }
    // Sets the error that the next lastErrorCode/lastErrorText report.
    bool fail(int code, const QString& text);
    sqlite3* handle() const { return m_db; }

private:
    // The prepared statement with its values bound; nullptr after fail().
    sqlite3_stmt* prepare(const QString& sql, const QVariantList& params);
    bool failFromHandle();

    sqlite3* m_db = nullptr;
    bool m_readOnly = false;
    QString m_file;
    int m_errCode = 0;
    QString m_errText;
};

// The error texts of the layer's own refusals.
QString NoStatementText();
QString SecondStatementText();

} // namespace shell
