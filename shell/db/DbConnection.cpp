/*
 * Sends SQL through prepare, which compiles one statement, refuses a second one or a wrong number
 * of values, and binds the rest. The methods exec, query and forEachRow then step that statement
 * to its end and finalize it before they return. A failure shows in the return value, while its
 * code and text stay in the connection until a later call replaces or clears them. A successful
 * open has to come first, since prepare refuses a closed connection. DbRow reads columns straight
 * from the statement being stepped, and SharedTexts lets equal texts share one QString.
 */
#include "shell/db/DbConnection.h"

#include "platform/core/SqlCipherKey.h"
#include "shell/ui/modMsgBox.h"

#include <QFile>

#include <sqlcipher/sqlite3.h>

namespace shell {
namespace {

// SQLCipher decrypts a page each time it is read into the page cache. The
// default cache (2,000 pages of 1 KiB) is smaller than a register of some
// 100,000 customers, so every full listing decrypted the whole table again.
// 32 MiB holds such a register; it is filled only as pages are read.
constexpr const char* kCacheSizePragma = "PRAGMA cache_size = -32768";

// Stops at the first value SQLite refuses and leaves the statement to the caller, who must
// finalize it.
bool bindAll(sqlite3_stmt* st, const QVariantList& params)
{
    for (int i = 0; i < params.size(); ++i) {
        const QVariant& v = params[i];
        // SQLite numbers parameters from 1, the list from 0: params[0] fills the first
        // placeholder.
        const int idx = i + 1;
        int rc;
        // Only a QVariant without a value becomes NULL. In Qt 6 one that holds a null QString is
        // not null itself, so it goes on to the text branch and is stored as an empty string.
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
                // SQLITE_TRANSIENT makes SQLite take its own copy. The byte array dies at the end
                // of this block, before the statement is stepped; the text branch below relies on
                // the same copy.
                rc = sqlite3_bind_blob64(st, idx, b.constData(), sqlite3_uint64(b.size()), SQLITE_TRANSIENT);
                break;
            }
            // Other types go in as the text QVariant gives them, for example a QDate as
            // yyyy-MM-dd.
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

// Reads the column through its value object: one call that takes the
// connection's lock per cell instead of one per accessor.
QVariant columnValue(sqlite3_stmt* st, int col)
{
    sqlite3_value* v = sqlite3_column_value(st, col);
    // The type is that of the stored value, not of the column's declaration, so one column can
    // give different QVariant types from row to row.
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_value_int64(v)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_value_double(v));
    case SQLITE_TEXT: {
        const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
        return QVariant(QString::fromUtf8(p, sqlite3_value_bytes(v)));
    }
    case SQLITE_BLOB: {
        const auto* p = static_cast<const char*>(sqlite3_value_blob(v));
        return QVariant(QByteArray(p, sqlite3_value_bytes(v)));
    }
    // NULL ends here and becomes an invalid QVariant, which bindAll would write back as NULL.
    default:
        return QVariant();
    }
}

// True when nothing but blanks, semicolons and comments stands in [p, end).
// Scanned by hand: preparing the rest would already act on some pragmas.
bool OnlyBlanksAndComments(const char* p, const char* end)
{
    while (p < end) {
        const char c = *p;
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v' || c == ';') {
            ++p;
        } else if (c == '-' && p + 1 < end && p[1] == '-') {
            while (p < end && *p != '\n')
                ++p;
        } else if (c == '/' && p + 1 < end && p[1] == '*') {
            p += 2;
            while (p + 1 < end && !(p[0] == '*' && p[1] == '/'))
                ++p;
            // A block comment that is never closed runs to the end of the text, as it does in
            // SQLite, and still counts as a comment.
            p = p + 1 < end ? p + 2 : end;
        } else {
            return false;
        }
    }
    return true;
}

// A shared file must keep the rollback journal: WAL needs shared memory,
// which does not reach across PCs.
int KeepRollbackJournal(sqlite3* db)
{
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &st, nullptr);
    bool wal = false;
    if (rc == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        wal = qstricmp(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "wal") == 0;
    sqlite3_finalize(st);
    if (rc != SQLITE_OK || !wal)
        return rc;
    rc = sqlite3_prepare_v2(db, "PRAGMA journal_mode = DELETE", -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(st);
        const bool changed =
            rc == SQLITE_ROW && qstricmp(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "delete") == 0;
        rc = changed ? SQLITE_OK : SQLITE_BUSY;
    }
    sqlite3_finalize(st);
    return rc;
}

} // namespace

QString NoStatementText()
{
    return QStringLiteral("실행할 SQL 문이 없습니다.");
}

QString SecondStatementText()
{
    return QStringLiteral("SQL 문은 한 번에 하나만 실행할 수 있습니다.");
}

DbConnection::~DbConnection()
{
    close();
}

// Returns false in every case, so a caller can record the error and leave with one return
// statement.
bool DbConnection::fail(int code, const QString& text)
{
    m_errCode = code;
    m_errText = text;
    return false;
}

// Must run before another SQLite call on this handle, which could replace the code and message
// read here.
bool DbConnection::failFromHandle()
{
    return fail(sqlite3_errcode(m_db), QString::fromUtf8(sqlite3_errmsg(m_db)));
}

bool DbConnection::open(const QString& file, const QString& password, bool readOnly)
{
    close();
    m_errCode = 0;
    m_errText.clear();
    // Set before any check, so that after a failed open fileName still tells which file was meant.
    m_file = file;

    // An empty name would give a temporary database instead of an error.
    if (file.isEmpty())
        return fail(SQLITE_CANTOPEN, QString::fromUtf8(sqlite3_errstr(SQLITE_CANTOPEN)));
    // No SQLITE_OPEN_CREATE: a missing file must stay missing.
    const int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    // Kept local until every step has passed: m_db is set only at the end, so after a failure
    // isOpen stays false. SQLite can hand out a handle even when opening fails, hence the close in
    // the error branch.
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(file).constData(), &db, flags, nullptr);
    // Before the first read: a start while another PC writes waits for it.
    if (db)
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
    if (rc == SQLITE_OK && !password.isEmpty())
        rc = platform::KeyDatabase(db, password);
    // A wrong key is only noticed at the first read.
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK && !readOnly)
        rc = KeepRollbackJournal(db);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, kCacheSizePragma, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        const int code = db ? sqlite3_errcode(db) : rc;
        // The handle may hold no error although a step failed, as when KeepRollbackJournal returns
        // SQLITE_BUSY by its own decision; the text then comes from rc. It is copied into a
        // QString before the close frees the handle's message.
        const QString text = QString::fromUtf8(db && code != SQLITE_OK ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        sqlite3_close(db);
        return fail(code != SQLITE_OK ? code : rc, text);
    }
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

// On success the caller owns the statement and must finalize it; on each refusal it is finalized
// here if it exists.
sqlite3_stmt* DbConnection::prepare(const QString& sql, const QVariantList& params)
{
    if (!m_db) {
        fail(int(kErrObjectNotSet), ObjectNotSetText());
        return nullptr;
    }
    const QByteArray text = sql.toUtf8();
    const char* const end = text.constData() + text.size();
    sqlite3_stmt* st = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &st, &tail) != SQLITE_OK) {
        failFromHandle();
        return nullptr;
    }
    // SQLite reports success but gives no statement for text that is empty or holds only comments.
    if (!st) {
        fail(SQLITE_MISUSE, NoStatementText());
        return nullptr;
    }
    // SQLite compiles only up to the first semicolon. "SELECT 1; -- x" passes, while "SELECT 1;
    // SELECT 2" is refused before anything has run.
    if (!OnlyBlanksAndComments(tail, end)) {
        sqlite3_finalize(st);
        fail(SQLITE_MISUSE, SecondStatementText());
        return nullptr;
    }
    const int wanted = sqlite3_bind_parameter_count(st);
    // SQLite would treat a missing value as NULL without an error: "a = ? AND b = ?" with one
    // value gives wanted 2 against 1 and stops here.
    if (wanted != params.size()) {
        sqlite3_finalize(st);
        fail(SQLITE_RANGE,
             QStringLiteral("SQL 문의 매개변수는 %1개인데 값은 %2개입니다.").arg(wanted).arg(params.size()));
        return nullptr;
    }
    if (!bindAll(st, params)) {
        // Read before the finalize, which may reset the error on the handle.
        failFromHandle();
        sqlite3_finalize(st);
        return nullptr;
    }
    return st;
}

int DbConnection::exec(const QString& sql, const QVariantList& params)
{
    sqlite3_stmt* st = prepare(sql, params);
    if (!st)
        return -1;
    const int before = sqlite3_total_changes(m_db);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    }
    // finalize leaves the statement's own error on the handle
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) {
        failFromHandle();
        return -1;
    }
    m_errCode = 0;
    m_errText.clear();
    // The rows of this statement itself: rows that its triggers wrote do not
    // count. sqlite3_changes alone would still hold an earlier statement's
    // count after a statement that changed nothing.
    return sqlite3_total_changes(m_db) == before ? 0 : sqlite3_changes(m_db);
}

RecordsetPtr DbConnection::query(const QString& sql, const QVariantList& params)
{
    sqlite3_stmt* st = prepare(sql, params);
    if (!st)
        return nullptr;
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
    sqlite3_finalize(st);
    // Rows fetched before an error are thrown away, so a caller never takes part of a result for
    // the whole.
    if (rc != SQLITE_DONE) {
        failFromHandle();
        return nullptr;
    }
    m_errCode = 0;
    m_errText.clear();
    return std::make_unique<Recordset>(std::move(names), std::move(rows));
}

bool DbConnection::forEachRow(const QString& sql, const QVariantList& params,
                              const std::function<void(const DbRow&)>& row)
{
    sqlite3_stmt* st = prepare(sql, params);
    if (!st)
        return false;
    // One DbRow serves all rows: it holds only the statement pointer, and each step changes what
    // it reads.
    const DbRow current(st);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        row(current);
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE)
        return failFromHandle();
    m_errCode = 0;
    m_errText.clear();
    return true;
}

int DbRow::columnCount() const
{
    return sqlite3_column_count(m_st);
}

int DbRow::fieldIndex(const QString& name) const
{
    // When two columns share a name, as in a join, the leftmost one wins.
    for (int c = 0; c < columnCount(); ++c)
        if (QString::fromUtf8(sqlite3_column_name(m_st, c)).compare(name, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

QVariant DbRow::value(int col) const
{
    return columnValue(m_st, col);
}

// The readers below take the connection's mutex once, in sqlite3_column_value,
// as columnValue does, and read the value without it.
qint64 DbRow::integer(int col) const
{
    sqlite3_value* v = sqlite3_column_value(m_st, col);
    if (sqlite3_value_type(v) == SQLITE_INTEGER)
        return sqlite3_value_int64(v);
    // Other types take the QVariant route to match query(): NULL gives 0, text "12" gives 12, and
    // 2.6 is rounded to 3, where SQLite's own conversion would cut it to 2.
    return value(col).toLongLong();
}

QString DbRow::text(int col) const
{
    sqlite3_value* v = sqlite3_column_value(m_st, col);
    if (sqlite3_value_type(v) == SQLITE_TEXT)
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
    return value(col).toString();
}

QString DbRow::cellText(int col) const
{
    sqlite3_value* v = sqlite3_column_value(m_st, col);
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return QString::number(sqlite3_value_int64(v));
    case SQLITE_FLOAT:
        // Fifteen digits hide binary rounding: the sum 0.1 + 0.2 shows as 0.3, not
        // 0.30000000000000004.
        return QString::number(sqlite3_value_double(v), 'g', 15);
    case SQLITE_TEXT:
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
    case SQLITE_NULL:
        return {};
    default:
        return value(col).toString();
    }
}

QString DbRow::text(int col, SharedTexts& shared) const
{
    sqlite3_value* v = sqlite3_column_value(m_st, col);
    if (sqlite3_value_type(v) != SQLITE_TEXT)
        return value(col).toString();
    const char* utf8 = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return shared.get(std::string_view(utf8, size_t(sqlite3_value_bytes(v))));
}

QString SharedTexts::get(std::string_view utf8)
{
    // Looks up by the view itself, so a hit allocates no std::string.
    if (const auto it = m_texts.find(utf8); it != m_texts.end())
        return it->second;
    QString text = QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
    // A full map still serves the texts it holds; only new ones are no longer added. The key is a
    // copy, because SQLite's bytes do not outlive the row.
    if (m_texts.size() < kMaxTexts)
        m_texts.emplace(std::string(utf8), text);
    return text;
}

qint64 DbConnection::lastInsertId() const
{
    return m_db ? sqlite3_last_insert_rowid(m_db) : -1;
}

bool DbConnection::inTransaction() const
{
    // SQLite turns autocommit off from BEGIN until COMMIT or ROLLBACK, including a rollback it
    // makes itself after an error.
    return m_db && sqlite3_get_autocommit(m_db) == 0;
}

} // namespace shell
