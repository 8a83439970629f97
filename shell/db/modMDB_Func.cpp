/*
 * Holds the program's single database connection and the helpers that run statements on it and
 * show their errors. OpenDB checks the engine version, opens the file, has PrepareSchema check its
 * tables and only then publishes the connection in g_oConn; until then Conn() gives nullptr and
 * the helpers report a missing connection. Reads go through queryOrReport or ForEachRow, writes
 * through ExecSQL, which also feeds the optional SQL log. DBTerminate closes the connection and
 * clears out old logs. The last functions do similar work on a connection that the caller owns.
 */
#include "shell/db/modMDB_Func.h"

#include "shell/db/DbErrors.h"
#include "shell/db/InstallSettings.h"
#include "shell/db/SchemaVersion.h"
#include "shell/rules/Clock.h"
#include "shell/startup/modMain.h"
#include "shell/ui/modGoURL.h"
#include "shell/ui/modMsgBox.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QVersionNumber>

#include <memory>
#include <optional>

#include <sqlcipher/sqlite3.h>

namespace shell {
namespace {

std::unique_ptr<DbConnection> g_oConn;
bool g_bDBReadOnly = false;
bool g_bSQLLog = false;
std::optional<QString> g_versionOverride;

// The information box of a failed read: description, CR and the statement.
void ShowReadError(const DbConnection* conn, const QString& sql)
{
    // Tested before anything is asked of the connection, so callers may pass nullptr or a closed
    // one.
    if (!conn || !conn->isOpen()) {
        MsgInfo(QStringLiteral("Data Base MDB가 선언되지 않았습니다.") + QLatin1Char('\r') + sql,
                QStringLiteral("MDB 오류"));
        return;
    }
    MsgInfo(conn->lastErrorText() + DbErrorDetail(*conn) + QLatin1Char('\r') + sql, QStringLiteral("ERROR"));
}

// Gives nullptr after a failure that the user has already been shown, so callers only pass the
// failure on and add no message of their own.
RecordsetPtr queryOrReport(const QString& sql, const QVariantList& params)
{
    DbConnection* conn = Conn();
    RecordsetPtr rs = (conn && conn->isOpen()) ? conn->query(sql, params) : nullptr;
    if (!rs)
        ShowReadError(conn, sql);
    return rs;
}

void AppendSQLLog(const QString& sql)
{
    // One reading of the clock serves both the file name and the time stamp, so a line written
    // around midnight lands in the log of its own day.
    const QDateTime now = Now();
    QFile f(ProgramPath(SQLLogFileName(now.date())));
    // A log that cannot be opened is skipped silently; the statement has already run and its
    // result stands.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    const QString line = now.toString(QStringLiteral("yyMMddHHmmss")) + QLatin1Char('\t') + sql + QLatin1Char(';');
    f.write(EncodeLogLine(line).toLatin1() + "\r\n");
}

// Keeps the logs of today and yesterday, so a run that passes midnight does not lose its first
// part. A file that cannot be removed is reported and the loop goes on with the next.
void PruneSQLLogs()
{
    const QDate today = Today();
    const QString keepToday = SQLLogFileName(today);
    const QString keepYesterday = SQLLogFileName(today.addDays(-1));
    QDir dir(ProgramFolder());
    const QStringList logs = dir.entryList({QStringLiteral("SQLLog_*")}, QDir::Files);
    for (const QString& name : logs) {
        if (name.compare(keepToday, Qt::CaseInsensitive) == 0 || name.compare(keepYesterday, Qt::CaseInsensitive) == 0)
            continue;
        if (!dir.remove(name))
            ReportRuntimeError(75, QStringLiteral("Path/File access error"), QStringLiteral("DBTerminate"),
                               ErrKind::Module, QStringLiteral("modMDB_Func"));
    }
}

void ShowConnectError(const DbConnection& conn)
{
    MsgWarn(QStringLiteral("DB 연결 실패\r\n") + QString::number(conn.lastErrorCode()) + QStringLiteral(" : ") +
                conn.lastErrorText() + DbErrorDetail(conn),
            QStringLiteral("오류"));
}

} // namespace

// ---------------------------------------------------------------- modMDB_Func

DbConnection* Conn()
{
    return g_oConn.get();
}

bool DBReadOnly()
{
    return g_bDBReadOnly;
}

bool DBSQLLog()
{
    return g_bSQLLog;
}

QVersionNumber MinimumDataAccessVersion()
{
    return QVersionNumber(3, 15, 0);
}

// Compares number by number, not as text: 3.9.2 is below 3.15.0 because 9 is less than 15. Text
// without a leading number gives a null version and is refused.
bool DataAccessVersionSufficient(const QString& version)
{
    const QVersionNumber v = QVersionNumber::fromString(version);
    return !v.isNull() && v >= MinimumDataAccessVersion();
}

QString GetDataAccessVersion()
{
    if (g_versionOverride)
        return *g_versionOverride;
    // The version of the library loaded at run time, which can differ from the header used for the
    // build.
    return QString::fromLatin1(sqlite3_libversion());
}

void SetDataAccessVersionOverride(std::optional<QString> version)
{
    g_versionOverride = std::move(version);
}

bool OpenDB(const QString& file, const QString& password, bool readOnly, bool sqlLog)
{
    const QString version = GetDataAccessVersion();
    if (!DataAccessVersionSufficient(version)) {
        const QString text = QStringLiteral("MDAC(Microsoft Data Access Components)가 설치 되어 있지 않거나 버전이 "
                                            "낮습니다.(현재Ver:") +
                             version +
                             QStringLiteral(")\r\n당사 홈페이지에서 다운로드하여 설치하세요.\r\n지금 "
                                            "다운로드 하시겠습니까?");
        // The answer only decides whether the download page opens; OpenDB fails either way, and a
        // connection opened earlier stays as it was.
        if (MsgYesNo(text, QStringLiteral("MDAC누락"), true) == vbYes)
            OpenURL(QStringLiteral("http://") + Install().webHost + QStringLiteral("/download/mdac.exe"));
        return false;
    }

    g_bDBReadOnly = readOnly;
    g_bSQLLog = sqlLog;
    // The old connection goes before the new one is tried, so after a failure below there is no
    // connection at all, while the two option flags already hold the new values.
    g_oConn.reset();
    auto conn = std::make_unique<DbConnection>();
    if (!conn->open(file, password, readOnly)) {
        ShowConnectError(*conn);
        return false;
    }
    const SchemaCheck schema = PrepareSchema(*conn);
    if (schema.state != SchemaState::Current) {
        MsgWarn(SchemaMessage(schema, *conn), QStringLiteral("오류"));
        return false;
    }
    // Handed over only after the schema check. On the earlier returns the local pointer destroys
    // the connection.
    g_oConn = std::move(conn);
    return true;
}

void DBTerminate()
{
    g_oConn.reset();
    if (g_bSQLLog)
        PruneSQLLogs();
}

// Zero changed rows is a success; only a negative result is an error. bQuiet suppresses the
// message, not the -1. The log gets failed statements too, with the placeholders as written and
// without the bound values.
int ExecSQL(const QString& sql, const QVariantList& params, bool bQuiet)
{
    DbConnection* conn = Conn();
    const int affected = (conn && conn->isOpen()) ? conn->exec(sql, params) : -1;
    if (affected < 0 && !bQuiet)
        ShowExecError(conn);
    if (g_bSQLLog)
        AppendSQLLog(sql);
    return affected;
}

int OpenRS(RecordsetPtr& rs, const QString& sql, const QVariantList& params)
{
    // Whatever rs held is released first, so a failed query cannot leave the caller with old rows.
    CloseRS(rs);
    rs = queryOrReport(sql, params);
    return rs ? rs->recordCount() : -1;
}

bool ForEachRow(const QString& sql, const QVariantList& params, const std::function<void(const DbRow&)>& row)
{
    DbConnection* conn = Conn();
    if (conn && conn->isOpen() && conn->forEachRow(sql, params, row))
        return true;
    ShowReadError(conn, sql);
    return false;
}

QVariant GetSQLValue(const QString& sql, const QVariantList& params)
{
    RecordsetPtr rs = queryOrReport(sql, params);
    if (!rs)
        return QVariant();
    if (rs->recordCount() == 0 || rs->fieldCount() == 0)
        return QString();
    const QVariant v = rs->value(0);
    // A database NULL is turned into a string value, so that an invalid QVariant keeps its one
    // meaning, a failed read.
    return v.isNull() ? QVariant(QString()) : v;
}

long CountRows(const QString& table, const QString& where, const QVariantList& params)
{
    QString sql = QStringLiteral("SELECT COUNT(*) FROM ") + table;
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    RecordsetPtr rs = queryOrReport(sql, params);
    // COUNT(*) gives one row even for an empty table, so a missing row is treated as a failure,
    // not as zero.
    if (!rs || rs->recordCount() == 0)
        return -1;
    return long(rs->value(0).toLongLong());
}

void ShowExecError(const DbConnection* conn)
{
    if (!conn || !conn->isOpen()) {
        MsgPlain(QStringLiteral("Error ") + QString::number(kErrObjectNotSet) + QStringLiteral(": ") +
                 ObjectNotSetText());
        return;
    }
    const int errCode = conn->lastErrorCode();
    // The low byte of an extended SQLite code is the primary code: 1032 & 0xff is 8,
    // SQLITE_READONLY. On a writable connection the same code gets the general message with its
    // number.
    if (conn->isReadOnly() && (errCode & 0xff) == SQLITE_READONLY) {
        MsgPlain(QStringLiteral("읽기전용으로 DB가 열렸기 때문에 쓰기를 할 수 없습니다."));
        return;
    }
    MsgPlain(QStringLiteral("Error ") + QString::number(errCode) + QStringLiteral(": ") + conn->lastErrorText() +
             DbErrorDetail(*conn));
}

// True tells the caller not to save. Without bAsk one match is enough for that; with it the user
// decides, and only the answer No gives true.
bool DupCheck(const QString& table, const QString& field, const QString& value, const QString& extra,
              const QVariantList& extraParams, bool bAsk, const QString& label, const QString& shown)
{
    // Compared like the value would be stored through SqlQuote: cut at a NUL.
    const qsizetype nul = value.indexOf(QChar(0));
    const QString stored = nul < 0 ? value : value.left(nul);
    // NOCASE folds only the ASCII letters: "abc" matches "ABC", other letters must be equal.
    QString condition = field + QStringLiteral(" = ? COLLATE NOCASE");
    QVariantList params{stored};
    if (!extra.isEmpty()) {
        // The parentheses keep an OR inside extra from escaping the field test. Its values are
        // added after the compared one, matching the order of the placeholders, and only when
        // extra itself is used.
        condition += QStringLiteral(" AND (") + extra + QLatin1Char(')');
        params += extraParams;
    }
    const long count = CountRows(table, condition, params);
    if (count < 0)
        return true; // the failure has been shown; saving now could make the duplicate
    if (count == 0)
        return false;
    if (!bAsk)
        return true;
    const QString who = shown.isEmpty() ? value : shown;
    const QString text = QStringLiteral("『") + who + QStringLiteral("』는 이미 등록된 ") + label +
                         QStringLiteral("입니다.\r\n\r\n그래도, 등록하시겠습니까?");
    return MsgYesNo(text, QStringLiteral("동일 ") + label + QStringLiteral(" 발견"), false) == vbNo;
}

// Doubles each apostrophe, so "it's" becomes "it''s"; the surrounding quotes are left to the
// caller. The text is cut at a NUL.
QString SqlQuote(const QString& text)
{
    const qsizetype nul = text.indexOf(QChar(0));
    QString s = nul < 0 ? text : text.left(nul);
    s.replace(QLatin1Char('\''), QLatin1String("''"));
    return s;
}

// Must be called before another INSERT on this connection replaces the key. The SELECT text only
// serves the error message and is not run.
long LastIdentity()
{
    DbConnection* conn = Conn();
    if (!conn || !conn->isOpen()) {
        ShowReadError(conn, QStringLiteral("SELECT @@Identity"));
        return -1;
    }
    return long(conn->lastInsertId());
}

QString SQLLogFileName(const QDate& day)
{
    return QStringLiteral("SQLLog_") + day.toString(QStringLiteral("yyMMdd")) + QStringLiteral(".dat");
}

// Writes four hex digits for each UTF-16 unit, so a character outside the basic plane takes eight.
QString EncodeLogLine(const QString& line)
{
    static const char hex[] = "0123456789ABCDEF";
    QString out;
    out.reserve(line.size() * 4);
    auto put = [&](unsigned byte) {
        out += QLatin1Char(hex[(byte >> 4) & 0xF]);
        out += QLatin1Char(hex[byte & 0xF]);
    };
    for (const QChar ch : line) {
        const unsigned u = ch.unicode();
        // The layout depends on the range: a tab (9) gives 0900, "A" (0x41) gives 0041, and
        // U+AC00, low byte first, gives 00AC.
        if (u < 0x10) {
            out += QLatin1Char('0');
            out += QLatin1Char(hex[u]);
            out += QLatin1String("00");
        } else if (u <= 0xFF) {
            out += QLatin1String("00");
            put(u);
        } else {
            put(u & 0xFF);
            put(u >> 8);
        }
    }
    return out;
}

// ---------------------------------------------------------------- modAdoDB

bool OpenConnection(DbConnection& conn, const QString& file, const QString& password)
{
    // Opened for writing and without the schema check of OpenDB; g_oConn is not touched.
    if (conn.open(file, password, false))
        return true;
    ShowConnectError(conn);
    return false;
}

bool OpenConnRS(DbConnection& conn, RecordsetPtr& rs, const QString& sql, const QVariantList& params)
{
    CloseRS(rs);
    rs = conn.isOpen() ? conn.query(sql, params) : nullptr;
    if (!rs)
        ShowReadError(&conn, sql);
    return rs != nullptr;
}

// Accepts a null or already closed recordset; rs is null afterwards.
void CloseRS(RecordsetPtr& rs)
{
    if (rs && rs->isOpen())
        rs->close();
    rs.reset();
}

void CloseRS(DbConnection& conn)
{
    conn.close();
}

} // namespace shell
