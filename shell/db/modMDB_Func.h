#pragma once
// The local database layer: one connection to dbMain.mdb (an SQLCipher file
// keyed with the installation's database password), opened by the start-up
// and closed at the end. Values from users, files or other systems go into
// statements as bound parameters; table names and where-texts handed to the
// helpers come from program constants only. Each call runs one statement;
// several writes of one user action go into a DbTransaction.
#include "shell/db/DbConnection.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVersionNumber>

#include <optional>

namespace shell {

// The program's connection (g_oConn); nullptr while closed.
DbConnection* Conn();

// Minimum version of the database engine; below it OpenDB asks to install
// the data-access components and fails.
QString GetDataAccessVersion();
QVersionNumber MinimumDataAccessVersion();
bool DataAccessVersionSufficient(const QString& version);
// Tests pretend another engine version; std::nullopt restores the real one.
void SetDataAccessVersionOverride(std::optional<QString> version);

// Opens the program's database and brings its tables up to this program's
// version (SchemaVersion.h); refuses an empty, foreign or newer file.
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
// Runs a query on the program's connection and hands each row to `row` as
// it is read, for a caller that fills its own list; false after the error
// message (as OpenRS's -1).
bool ForEachRow(const QString& sql, const QVariantList& params, const std::function<void(const DbRow&)>& row);
// First column of the first row; "" for no row or NULL; an invalid QVariant after an error (reported).
QVariant GetSQLValue(const QString& sql, const QVariantList& params = {});
// SELECT COUNT(*) FROM table [WHERE where]; -1 after an error (reported).
long CountRows(const QString& table, const QString& where = {}, const QVariantList& params = {});
// True = a row with field = value (and the condition `extra`, whose values
// come bound from extraParams) exists and the user does not want to save anyway.
bool DupCheck(const QString& table, const QString& field, const QString& value, const QString& extra,
              const QVariantList& extraParams, bool bAsk, const QString& label, const QString& shown = {});
QString SqlQuote(const QString& text);
// The plain box of a failed statement (ExecSQL's): the read-only text, or
// "Error <number>: <description>".
void ShowExecError(const DbConnection* conn);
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
