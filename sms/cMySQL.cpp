/*
 * Runs statements over one MySQL connection and hands their results out as text recordsets.
 * real_connect builds a fresh handle, sets its options before connecting, then limits lock waits
 * and records the server thread. A statement goes from query through runStatement, which may be
 * tried a second time after reconnect. The caller gets its own copy of the rows, while the raw
 * result stays in m_result for num_rows and num_fields until it is freed. Failures collect in
 * m_error, which connectionLost reads to decide whether a second try makes sense.
 */
#include "sms/cMySQL.h"

#include "platform/core/Cp949.h"
#include "platform/core/IniFile.h"
#include "shell/startup/modMain.h"
#include "shell/ui/modMsgBox.h"

#include <QFile>

#include <algorithm>

#include <mysql.h>

namespace sms {
namespace {

// Shared by all connections; an empty function means no hook.
cMySQL::StatementHook g_statementHook;

// The pointer is into bytes, so the caller's array must outlive its use; real_connect keeps named
// arrays for that reason.
const char* OrNull(const QByteArray& bytes)
{
    return bytes.isEmpty() ? nullptr : bytes.constData();
}

// Connect failures the user can do something about: the server is down, the
// address is wrong or the line is cut.
bool IsUnreachableError(unsigned number)
{
    return number == 2002 || number == 2003 || number == 2005;
}

// What the server quotes of a statement starts at its first apostrophe.
QString WithoutQuotedParts(const QString& text)
{
    const qsizetype quote = text.indexOf(QLatin1Char('\''));
    return quote < 0 ? text : text.left(quote).trimmed();
}

} // namespace

QString TextFromClient(const char* bytes, unsigned long length)
{
    if (!bytes)
        return {};
    QByteArray raw(bytes, qsizetype(length));
    // Cut before the conversion, so that nothing behind a zero byte reaches the text.
    const qsizetype nul = raw.indexOf('\0');
    if (nul >= 0)
        raw.truncate(nul);
    QString text = platform::FromAnsi(raw);
    // Only blanks at the front go, not tabs or trailing blanks: "  12 " becomes "12 ".
    qsizetype lead = 0;
    while (lead < text.size() && text[lead] == QLatin1Char(' '))
        ++lead;
    return text.mid(lead);
}

RecordsetPtr ResultToRecordset(MYSQL_RES* result)
{
    const unsigned count = mysql_num_fields(result);
    MYSQL_FIELD* fields = mysql_fetch_fields(result);
    QStringList names;
    QStringList tables;
    QVector<bool> prefixed;
    // Two columns "id" from tables a and b: at the second one the clash renames the stored first
    // to "a.id", and the new one is added as "b.id". prefixed keeps a stored name from getting its
    // table in front twice.
    for (unsigned i = 0; i < count; ++i) {
        QString name = TextFromClient(fields[i].name, fields[i].name_length);
        const QString table = TextFromClient(fields[i].table, fields[i].table_length);
        bool clash = false;
        for (unsigned j = 0; j < i; ++j) {
            if (names[j] != name)
                continue;
            clash = true;
            if (!prefixed[j]) {
                names[j] = tables[j] + QLatin1Char('.') + names[j];
                prefixed[j] = true;
            }
        }
        if (clash)
            name = table + QLatin1Char('.') + name;
        names << name;
        tables << table;
        prefixed << clash;
    }
    QVector<QVector<QVariant>> rows;
    rows.reserve(qsizetype(mysql_num_rows(result)));
    // The rows are read from the first one, wherever the result's cursor stood.
    mysql_data_seek(result, 0);
    while (MYSQL_ROW row = mysql_fetch_row(result)) {
        // The lengths belong to the row just fetched and must be asked for again after each fetch.
        // They carry the full size of values that contain zero bytes.
        const unsigned long* lengths = mysql_fetch_lengths(result);
        QVector<QVariant> values(count);
        for (unsigned i = 0; i < count; ++i)
            values[i] = TextFromClient(row[i], lengths[i]);
        rows << std::move(values);
    }
    return std::make_unique<Recordset>(names, std::move(rows));
}

cMySQL::cMySQL() : m_mysql(mysql_init(nullptr))
{
}

cMySQL::~cMySQL()
{
    // The result is released while its connection still exists, the same order as in real_connect.
    free_result();
    closeConnection();
}

void cMySQL::SetStatementHookForTests(StatementHook hook)
{
    g_statementHook = std::move(hook);
}

void cMySQL::setError(unsigned number, const QString& description, const QString& source)
{
    m_error = {number, description, source};
}

void cMySQL::takeError(const QString& source)
{
    // The handle holds only the error of its latest call, so this must run before anything else is
    // sent on it.
    setError(mysql_errno(m_mysql), platform::FromAnsi(QByteArray(mysql_error(m_mysql))), source);
}

bool cMySQL::connectionLost() const
{
    // A 2026 from real_connect carries another source and does not count: there the TLS setup
    // itself failed, and connecting again for it would gain nothing.
    if (m_error.number == kServerGoneError || m_error.number == kServerLostError)
        return true;
    // On an encrypted connection a connection cut by the server shows as a TLS
    // error of the statement rather than as 2013.
    return m_error.number == kTlsConnectionError && m_error.source == QLatin1String("cMysql::query");
}

void cMySQL::closeConnection()
{
    if (m_mysql)
        mysql_close(m_mysql);
    // With the handle cleared, a second close does nothing, and runStatement answers 2006 instead
    // of using a freed handle.
    m_mysql = nullptr;
    m_connected = false;
}

bool cMySQL::applyOptions()
{
    // Options belong to the handle and take effect at connect time, so each new handle needs them
    // before mysql_real_connect.
    const QByteArray charset = m_options.charset.toLatin1();
    mysql_options(m_mysql, MYSQL_SET_CHARSET_NAME, charset.constData());
    unsigned timeout = m_options.connectTimeoutSec;
    mysql_options(m_mysql, MYSQL_OPT_CONNECT_TIMEOUT, &timeout);
    timeout = m_options.readTimeoutSec;
    mysql_options(m_mysql, MYSQL_OPT_READ_TIMEOUT, &timeout);
    timeout = m_options.writeTimeoutSec;
    mysql_options(m_mysql, MYSQL_OPT_WRITE_TIMEOUT, &timeout);
    if (!m_options.requireTls) // TLS when the server offers it, plain otherwise
        return mysql_ssl_set(m_mysql, nullptr, nullptr, nullptr, nullptr, nullptr) == 0;
    const my_bool on = 1;
    mysql_options(m_mysql, MYSQL_OPT_SSL_ENFORCE, &on);
    mysql_options(m_mysql, MYSQL_OPT_SSL_VERIFY_SERVER_CERT, &on);
    if (!m_options.tlsCaFile.isEmpty()) {
        const QByteArray ca = QFile::encodeName(m_options.tlsCaFile);
        mysql_options(m_mysql, MYSQL_OPT_SSL_CA, ca.constData());
    }
    return true;
}

bool cMySQL::real_connect(const QString& host_, const QString& user_, const QString& passwd_, const QString& db_,
                          int port_, const QString& unix_socket_, unsigned clientflag, bool NoErrMsg_)
{
    // An empty argument keeps the value of an earlier connect. reconnect() passes the members
    // themselves, which these assignments leave unchanged.
    if (!host_.isEmpty())
        host = host_;
    if (!user_.isEmpty())
        user = user_;
    if (!passwd_.isEmpty())
        password = passwd_;
    if (!db_.isEmpty())
        db = db_;
    if (!unix_socket_.isEmpty())
        unix_socket = unix_socket_;
    if (clientflag != 0)
        ClientFlags = clientflag;
    if (port_ != kDefaultMySqlPort)
        port = port_;
    NoErrMsg = NoErrMsg_;

    // The old session ends here, even if the new connect then fails; its temporary tables and open
    // transaction do not carry over.
    free_result();
    closeConnection();
    m_mysql = mysql_init(nullptr);
    if (!m_mysql) {
        setError(512, QStringLiteral("Cannot Initialize a mysql record::Fatal"), QStringLiteral("cMysql::Initialize"));
        if (!NoErrMsg)
            showConnectError();
        return false;
    }
    applyOptions();
    const QByteArray h = platform::ToAnsi(host), u = platform::ToAnsi(user), p = platform::ToAnsi(password),
                     d = platform::ToAnsi(db), s = QFile::encodeName(unix_socket);
    m_connected = mysql_real_connect(m_mysql, OrNull(h), OrNull(u), p.constData(), OrNull(d), unsigned(port_),
                                     OrNull(s), ClientFlags) != nullptr;
    if (!m_connected) {
        takeError(QStringLiteral("cMysql::real_connect"));
        if (!NoErrMsg)
            showConnectError();
        return false;
    }
    m_error = {};
    // Set only after a successful connect, so after a failed one the number of the older thread is
    // still there for the next reconnect().
    m_lastThreadId = mysql_thread_id(m_mysql);
    limitLockWait();
    recordThreadId();
    return true;
}

// A server that cannot set it keeps its own wait; the connection is made all the same.
void cMySQL::limitLockWait()
{
    // With the default 30 seconds this gives 20. A read timeout of 1 would give 0, hence the lower
    // bound of 1. The result of the statement is not looked at, and m_error stays clear.
    const unsigned wait = std::max(1u, m_options.readTimeoutSec * 2 / 3);
    const QByteArray sql = "SET SESSION innodb_lock_wait_timeout = " + QByteArray::number(wait);
    mysql_real_query(m_mysql, sql.constData(), sql.size());
}

void cMySQL::showConnectError() const
{
    // The description goes in last, so a "%1" inside the server's text is not taken for a
    // placeholder.
    QString text = QStringLiteral("Error %1 %2\n\n데이터베이스 서버에 접속할 수 없습니다.")
                       .arg(m_error.number)
                       .arg(m_error.description);
    if (IsUnreachableError(m_error.number))
        text += QStringLiteral("\n\n인터넷이 연결되어 있는지 확인 해 주세요.\n\n"
                               "인터넷이 연결되어 있다면 방화벽이나 각종 스파이웨어 차단 프로그램이 가동중인지 "
                               "확인해 주세요.\n관련 프로그램이 데이터베이스 접속을 방해하는 경우 일 수도 있습니다.");
    shell::MsgPlain(text);
}

// config.ini keeps the server thread of this connection and of the one
// before it. A failed write does not fail the connect.
void cMySQL::recordThreadId()
{
    const QString file = shell::ProgramPath(QStringLiteral("config.ini"));
    // The previous number is read before it is overwritten: with LPID 41 and a new thread 57, the
    // file ends with LPID2=41 and LPID=57, each under the user's name as key.
    const QString previous = platform::ReadProfileString(file, QStringLiteral("LPID"), user, {}, 100);
    platform::WriteProfileString(file, QStringLiteral("LPID2"), user, previous);
    platform::WriteProfileString(file, QStringLiteral("LPID"), user, QString::number(mysql_thread_id(m_mysql)));
}

bool cMySQL::reconnect()
{
    // Saved first, because a successful real_connect overwrites m_lastThreadId.
    const unsigned long oldThread = m_lastThreadId;
    if (!real_connect(host, user, password, db, port != 0 ? port : kDefaultMySqlPort, unix_socket, ClientFlags,
                      NoErrMsg))
        return false;
    // The server may not have noticed the cut and may still hold the old session's locks; ending
    // that thread releases them before the statement runs again.
    if (oldThread != 0)
        Kill(oldThread);
    return true;
}

RecordsetPtr cMySQL::query(const QString& SQL)
{
    return query(SQL, QueryOptions{});
}

RecordsetPtr cMySQL::query(const QString& SQL, const QueryOptions& how)
{
    const QByteArray statement = platform::ToAnsi(SQL);
    RecordsetPtr out;
    m_failedStatement = false;
    // A statement without a result set also returns null when it succeeds; err_no() is 0 then, and
    // affected_rows() is not -1.
    if (runStatement(statement, how, out))
        return out;
    // A statement whose answer was lost may already have taken effect, and it is sent again here.
    // A caller that cannot accept this passes reconnect = false.
    if (how.reconnect && connectionLost()) {
        if (!reconnect()) {
            // No statement box here: real_connect has dealt with the message, and m_error now
            // describes the connect failure.
            m_failedStatement = true;
            return nullptr;
        }
        if (runStatement(statement, how, out))
            return out;
    }
    m_failedStatement = true;
    if (how.showError)
        showStatementError(how.statementIsSecret);
    return nullptr;
}

void cMySQL::showStatementError(bool statementIsSecret) const
{
    ShowStatementError(m_error, statementIsSecret);
}

void cMySQL::ShowStatementError(const MySqlError& error, bool statementIsSecret)
{
    const QString text = statementIsSecret ? WithoutQuotedParts(error.description) : error.description;
    shell::MsgPlain(QStringLiteral("Error %1 (%2)").arg(error.number).arg(text));
}

bool cMySQL::runStatement(const QByteArray& sql, const QueryOptions& how, RecordsetPtr& out)
{
    free_result();
    out.reset();
    // Reset before any early return, so a failure cannot leave the count of an earlier statement.
    m_affected = -1;
    const QString source = QStringLiteral("cMysql::query");
    if (g_statementHook && !g_statementHook(*this, sql, Stage::Before)) {
        setError(kServerLostError, QStringLiteral("Lost connection to server during query"), source);
        return false;
    }
    if (!m_connected || !m_mysql) {
        setError(kServerGoneError, QStringLiteral("Server has gone away"), source);
        return false;
    }
    if (mysql_real_query(m_mysql, sql.constData(), sql.size()) != 0) {
        takeError(source);
        return false;
    }
    MYSQL_RES* result = mysql_store_result(m_mysql);
    // No result is normal for an INSERT or UPDATE. A field count other than 0 means rows were due
    // but could not be fetched.
    if (!result && mysql_field_count(m_mysql) != 0) {
        takeError(source);
        return false;
    }
    // Read after the result is stored, since for a SELECT the count is known only then.
    m_affected = long(qint32(mysql_affected_rows(m_mysql)));
    if (g_statementHook && !g_statementHook(*this, sql, Stage::After)) {
        // The result has not reached m_result yet, so it must be freed here.
        if (result)
            mysql_free_result(result);
        setError(kServerLostError, QStringLiteral("Lost connection to server during query"), source);
        m_affected = -1;
        return false;
    }
    m_error = {};
    if (result) {
        m_result = result;
        out = ResultToRecordset(result);
    }
    return true;
}

long cMySQL::affected_rows() const
{
    return m_failedStatement ? -1 : m_affected;
}

// Byte by byte, not with the connection's character set: the client library's
// euckr table refuses the cp949 extension syllables (똠 and 8,821 others) and
// would mangle them. Safe, because no second byte of a cp949 character is an
// ASCII quote, backslash or control character.
QByteArray cMySQL::escapeBytes(const QByteArray& from) const
{
    unsigned status = 0;
    // The server reports its sql_mode in this status. Without a connection it stays 0 and the
    // backslash form is used, so text should be escaped on the connection that will run it.
    if (m_connected)
        mariadb_get_infov(m_mysql, MARIADB_CONNECTION_SERVER_STATUS, &status);
    if (status & SERVER_STATUS_NO_BACKSLASH_ESCAPES) {
        QByteArray to = from;
        return to.replace('\'', "''");
    }
    // Room for every byte escaped plus the closing zero: "it's" gets 9 bytes and uses 5, as it\'s.
    // In the other mode it becomes it''s.
    QByteArray to(from.size() * 2 + 1, '\0');
    to.truncate(qsizetype(mysql_escape_string(to.data(), from.constData(), from.size())));
    return to;
}

QString cMySQL::escape_string(const QString& from) const
{
    return platform::FromAnsi(escapeBytes(platform::ToAnsi(from)));
}

void cMySQL::free_result()
{
    if (m_result)
        mysql_free_result(m_result);
    // Cleared so that a repeated call does not free the result twice.
    m_result = nullptr;
}

bool cMySQL::eof() const
{
    // Without a held result this reads as the end, in line with 0 fields and 0 rows.
    return !m_result || mysql_eof(m_result);
}

unsigned cMySQL::num_fields() const
{
    return m_result ? mysql_num_fields(m_result) : 0;
}

long cMySQL::num_rows() const
{
    return m_result ? long(qint32(mysql_num_rows(m_result))) : 0;
}

long cMySQL::insert_id() const
{
    return m_mysql ? long(qint32(mysql_insert_id(m_mysql))) : 0;
}

void cMySQL::Kill(unsigned long PID)
{
    // Failures stay silent and leave m_error alone: the thread has often ended by itself before it
    // is killed.
    if (!m_connected)
        return;
    const QByteArray statement = "KILL " + QByteArray::number(qulonglong(PID));
    if (mysql_real_query(m_mysql, statement.constData(), statement.size()) == 0) {
        // A pending result would block the next statement on this connection.
        if (MYSQL_RES* r = mysql_store_result(m_mysql))
            mysql_free_result(r);
    }
}

unsigned long cMySQL::thread_id()
{
    const unsigned long id = m_mysql ? mysql_thread_id(m_mysql) : 0;
    // A handle that never connected has thread number 0, which is reported as a lost server.
    if (id == 0)
        setError(2006, QStringLiteral("Server has gone away"), QStringLiteral("cMysql::thread_id"));
    return id;
}

QString cMySQL::tlsCipher() const
{
    const char* cipher = m_connected ? mysql_get_ssl_cipher(m_mysql) : nullptr;
    return cipher ? QString::fromLatin1(cipher) : QString();
}

} // namespace sms
