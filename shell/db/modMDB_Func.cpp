#include "shell/db/modMDB_Func.h"

#include "platform/core/Shell.h"
#include "shell/db/InstallSettings.h"
#include "shell/rules/Clock.h"
#include "shell/startup/modMain.h"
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

// What VB reported when the connection object was never set.
constexpr int kErrNoObject = 91;
const char kNoObjectText[] = "Object variable or With block variable not set";

QString quoteForPragma(const QString& text)
{
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

bool bindAll(sqlite3_stmt* st, const QVariantList& params)
{
    for (int i = 0; i < params.size(); ++i) {
        const QVariant& v = params[i];
        const int idx = i + 1;
        int rc;
        if (!v.isValid() || v.isNull()) {
            rc = sqlite3_bind_null(st, idx);
        } else {
            switch (v.typeId()) {
            case QMetaType::Bool:
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::Long:
            case QMetaType::ULong:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
            case QMetaType::Short:
            case QMetaType::UShort:
            case QMetaType::Char:
            case QMetaType::SChar:
            case QMetaType::UChar:
                rc = sqlite3_bind_int64(st, idx, v.toLongLong());
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                rc = sqlite3_bind_double(st, idx, v.toDouble());
                break;
            case QMetaType::QByteArray: {
                const QByteArray b = v.toByteArray();
                rc = sqlite3_bind_blob64(st, idx, b.constData(), sqlite3_uint64(b.size()), SQLITE_TRANSIENT);
                break;
            }
            default: {
                const QByteArray t = v.toString().toUtf8();
                rc = sqlite3_bind_text64(st, idx, t.constData(), sqlite3_uint64(t.size()), SQLITE_TRANSIENT,
                                         SQLITE_UTF8);
                break;
            }
            }
        }
        if (rc != SQLITE_OK)
            return false;
    }
    return true;
}

QVariant columnValue(sqlite3_stmt* st, int col)
{
    switch (sqlite3_column_type(st, col)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(st, col)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(st, col));
    case SQLITE_TEXT: {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
        return QVariant(QString::fromUtf8(p, sqlite3_column_bytes(st, col)));
    }
    case SQLITE_BLOB: {
        const auto* p = static_cast<const char*>(sqlite3_column_blob(st, col));
        return QVariant(QByteArray(p, sqlite3_column_bytes(st, col)));
    }
    default:
        return QVariant();
    }
}

// The information box of a failed read: description, CR and the statement.
void ShowReadError(const DbConnection* conn, const QString& sql)
{
    if (!conn || !conn->isOpen()) {
        MsgInfo(QStringLiteral("Data Base MDB가 선언되지 않았습니다.") + QLatin1Char('\r') + sql,
                QStringLiteral("MDB 오류"));
        return;
    }
    MsgInfo(conn->lastErrorText() + QLatin1Char('\r') + sql, QStringLiteral("ERROR"));
}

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
    const QDateTime now = Now();
    QFile f(ProgramPath(SQLLogFileName(now.date())));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    const QString line = now.toString(QStringLiteral("yyMMddHHmmss")) + QLatin1Char('\t') + sql + QLatin1Char(';');
    f.write(EncodeLogLine(line).toLatin1() + "\r\n");
}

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
                conn.lastErrorText(),
            QStringLiteral("오류"));
}

} // namespace

// ---------------------------------------------------------------- DbConnection

DbConnection::~DbConnection()
{
    close();
}

bool DbConnection::fail(int code, const QString& text)
{
    m_errCode = code;
    m_errText = text;
    return false;
}

bool DbConnection::open(const QString& file, const QString& password, bool readOnly)
{
    close();
    m_errCode = 0;
    m_errText.clear();

    // No SQLITE_OPEN_CREATE: a missing file must stay missing.
    const int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(file).constData(), &db, flags, nullptr);
    if (rc == SQLITE_OK && !password.isEmpty()) {
        const QByteArray pragma = (QStringLiteral("PRAGMA key = ") + quoteForPragma(password)).toUtf8();
        rc = sqlite3_exec(db, pragma.constData(), nullptr, nullptr, nullptr);
    }
    // A wrong key is only noticed at the first read.
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        const QString text = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        const int code = db ? sqlite3_errcode(db) : rc;
        sqlite3_close(db);
        return fail(code, text);
    }
    sqlite3_busy_timeout(db, 30000);
    m_db = db;
    m_readOnly = readOnly;
    return true;
}

void DbConnection::close()
{
    if (m_db) {
        sqlite3_close(m_db);
        m_db = nullptr;
    }
}

int DbConnection::exec(const QString& sql, const QVariantList& params)
{
    if (!m_db) {
        fail(kErrNoObject, QString::fromLatin1(kNoObjectText));
        return -1;
    }
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &st, nullptr) != SQLITE_OK) {
        fail(sqlite3_errcode(m_db), QString::fromUtf8(sqlite3_errmsg(m_db)));
        return -1;
    }
    if (!bindAll(st, params)) {
        fail(sqlite3_errcode(m_db), QString::fromUtf8(sqlite3_errmsg(m_db)));
        sqlite3_finalize(st);
        return -1;
    }
    const int before = sqlite3_total_changes(m_db);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
        // finalize leaves the statement's own error on the handle
        sqlite3_finalize(st);
        fail(sqlite3_errcode(m_db), QString::fromUtf8(sqlite3_errmsg(m_db)));
        return -1;
    }
    sqlite3_finalize(st);
    m_errCode = 0;
    m_errText.clear();
    return sqlite3_total_changes(m_db) - before;
}

RecordsetPtr DbConnection::query(const QString& sql, const QVariantList& params)
{
    if (!m_db) {
        fail(kErrNoObject, QString::fromLatin1(kNoObjectText));
        return nullptr;
    }
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &st, nullptr) != SQLITE_OK || !st) {
        fail(sqlite3_errcode(m_db), QString::fromUtf8(sqlite3_errmsg(m_db)));
        sqlite3_finalize(st);
        return nullptr;
    }
    if (!bindAll(st, params)) {
        fail(sqlite3_errcode(m_db), QString::fromUtf8(sqlite3_errmsg(m_db)));
        sqlite3_finalize(st);
        return nullptr;
    }
    const int cols = sqlite3_column_count(st);
    QStringList names;
    for (int c = 0; c < cols; ++c)
        names << QString::fromUtf8(sqlite3_column_name(st, c));
    QVector<QVector<QVariant>> rows;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        QVector<QVariant> row;
        row.reserve(cols);
        for (int c = 0; c < cols; ++c)
            row << columnValue(st, c);
        rows << std::move(row);
    }
    if (rc != SQLITE_DONE) {
        sqlite3_finalize(st);
        fail(sqlite3_errcode(m_db), QString::fromUtf8(sqlite3_errmsg(m_db)));
        return nullptr;
    }
    sqlite3_finalize(st);
    m_errCode = 0;
    m_errText.clear();
    return std::make_unique<Recordset>(std::move(names), std::move(rows));
}

qint64 DbConnection::lastInsertId() const
{
    return m_db ? sqlite3_last_insert_rowid(m_db) : -1;
}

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

bool DataAccessVersionSufficient(const QString& version)
{
    const QVersionNumber v = QVersionNumber::fromString(version);
    return !v.isNull() && v >= MinimumDataAccessVersion();
}

QString GetDataAccessVersion()
{
    if (g_versionOverride)
        return *g_versionOverride;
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
        if (MsgYesNo(text, QStringLiteral("MDAC누락"), true) == vbYes)
            platform::Shell().openDocument(QStringLiteral("http://") + Install().webHost +
                                           QStringLiteral("/download/mdac.exe"));
        return false;
    }

    g_bDBReadOnly = readOnly;
    g_bSQLLog = sqlLog;
    g_oConn.reset();
    auto conn = std::make_unique<DbConnection>();
    if (!conn->open(file, password, readOnly)) {
        ShowConnectError(*conn);
        return false;
    }
    g_oConn = std::move(conn);
    return true;
}

void DBTerminate()
{
    g_oConn.reset();
    if (g_bSQLLog)
        PruneSQLLogs();
}

int ExecSQL(const QString& sql, const QVariantList& params, bool bQuiet)
{
    DbConnection* conn = Conn();
    int affected = -1;
    int errCode = kErrNoObject;
    QString errText = QString::fromLatin1(kNoObjectText);
    if (conn && conn->isOpen()) {
        affected = conn->exec(sql, params);
        errCode = conn->lastErrorCode();
        errText = conn->lastErrorText();
    }
    if (affected < 0 && !bQuiet) {
        const bool readOnlyRefusal = conn && conn->isReadOnly() && (errCode & 0xff) == SQLITE_READONLY;
        MsgPlain(readOnlyRefusal
                     ? QStringLiteral("읽기전용으로 DB가 열렸기 때문에 쓰기를 할 수 없습니다.")
                     : QStringLiteral("Error ") + QString::number(errCode) + QStringLiteral(": ") + errText);
    }
    if (g_bSQLLog)
        AppendSQLLog(sql);
    return affected;
}

int OpenRS(RecordsetPtr& rs, const QString& sql, const QVariantList& params)
{
    CloseRS(rs);
    rs = queryOrReport(sql, params);
    return rs ? rs->recordCount() : -1;
}

QVariant GetSQLValue(const QString& sql, const QVariantList& params)
{
    RecordsetPtr rs = queryOrReport(sql, params);
    if (!rs)
        return QVariant();
    if (rs->recordCount() == 0 || rs->fieldCount() == 0)
        return QString();
    const QVariant v = rs->value(0);
    return v.isNull() ? QVariant(QString()) : v;
}

long CountRows(const QString& table, const QString& where, const QVariantList& params)
{
    QString sql = QStringLiteral("SELECT COUNT(*) FROM ") + table;
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    RecordsetPtr rs = queryOrReport(sql, params);
    if (!rs || rs->recordCount() == 0)
        return -1;
    return long(rs->value(0).toLongLong());
}

bool DupCheck(const QString& table, const QString& field, const QString& value, const QString& extra, bool bAsk,
              const QString& label, const QString& shown)
{
    // Compared like the value would be stored through SqlQuote: cut at a NUL.
    const qsizetype nul = value.indexOf(QChar(0));
    const QString stored = nul < 0 ? value : value.left(nul);
    QString condition = field + QStringLiteral(" = ? COLLATE NOCASE");
    if (!extra.isEmpty())
        condition += QStringLiteral(" AND ") + extra;
    const long count = CountRows(table, condition, {stored});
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

QString SqlQuote(const QString& text)
{
    const qsizetype nul = text.indexOf(QChar(0));
    QString s = nul < 0 ? text : text.left(nul);
    s.replace(QLatin1Char('\''), QLatin1String("''"));
    return s;
}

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
