#pragma once
// The local database layer: one connection to dbMain.mdb (an SQLCipher file
// keyed with the installation's database password), opened by the start-up
// and closed at the end. Values from users, files or other systems go into
// statements as bound parameters or through SqlQuote; table names and
// where-texts handed to the helpers come from program constants only.
#include "platform/core/Recordset.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVersionNumber>

#include <optional>

struct sqlite3;

namespace shell {

using platform::Recordset;
using platform::RecordsetPtr;

// One SQLite/SQLCipher connection. Also used for a second database file
// (OpenConnection).
class DbConnection
{
public:
    DbConnection() = default;
    ~DbConnection();
    DbConnection(const DbConnection&) = delete;
    DbConnection& operator=(const DbConnection&) = delete;

    // Opens an existing file (never creates one), keys it with `password`
    // (empty: not keyed) and checks the key with a first read. 30 s busy time-out.
    bool open(const QString& file, const QString& password, bool readOnly);
    void close();
    bool isOpen() const { return m_db != nullptr; }
    bool isReadOnly() const { return m_readOnly; }

    // Runs a statement that returns no rows: the number of rows changed, or -1.
    int exec(const QString& sql, const QVariantList& params = {});
    // Runs a query and fetches every row; nullptr on error.
    RecordsetPtr query(const QString& sql, const QVariantList& params = {});
    qint64 lastInsertId() const;

    int lastErrorCode() const { return m_errCode; }
    QString lastErrorText() const { return m_errText; }
    sqlite3* handle() const { return m_db; }

private:
    bool fail(int code, const QString& text);
    sqlite3* m_db = nullptr;
    bool m_readOnly = false;
    int m_errCode = 0;
    QString m_errText;
};

// The program's connection (g_oConn); nullptr while closed.
DbConnection* Conn();

// Minimum version of the database engine; below it OpenDB asks to install
// the data-access components and fails.
QString GetDataAccessVersion();
QVersionNumber MinimumDataAccessVersion();
bool DataAccessVersionSufficient(const QString& version);
// Tests pretend another engine version; std::nullopt restores the real one.
void SetDataAccessVersionOverride(std::optional<QString> version);

bool OpenDB(const QString& file, const QString& password, bool readOnly, bool sqlLog);
void DBTerminate();
// The options of the last OpenDB.
bool DBReadOnly();
bool DBSQLLog();

// Number of rows changed; -1 after an error (shown unless bQuiet).
int ExecSQL(const QString& sql, const QVariantList& params = {}, bool bQuiet = false);
// Opens a fully fetched recordset into rs (closing what it held): the record
// count, or -1 after the error message (rs is then empty).
int OpenRS(RecordsetPtr& rs, const QString& sql, const QVariantList& params = {});
// First column of the first row; "" for no row or NULL; an invalid QVariant after an error (reported).
QVariant GetSQLValue(const QString& sql, const QVariantList& params = {});
// SELECT COUNT(*) FROM table [WHERE where]; -1 after an error (reported).
long CountRows(const QString& table, const QString& where = {}, const QVariantList& params = {});
// True = a row with field = value (and `extra`) exists and the user does not want to save anyway.
bool DupCheck(const QString& table, const QString& field, const QString& value, const QString& extra, bool bAsk,
              const QString& label, const QString& shown = {});
QString SqlQuote(const QString& text);
// The key given by the last INSERT on the program's connection; -1 after an error.
long LastIdentity();
QString EncodeLogLine(const QString& line);
// "SQLLog_yymmdd.dat": the SQL log of that day, in the program folder.
QString SQLLogFileName(const QDate& day);

// modAdoDB: a second database file owned by the caller.
bool OpenConnection(DbConnection& conn, const QString& file, const QString& password);
bool OpenConnRS(DbConnection& conn, RecordsetPtr& rs, const QString& sql, const QVariantList& params = {});
void CloseRS(RecordsetPtr& rs);
void CloseRS(DbConnection& conn);

} // namespace shell
