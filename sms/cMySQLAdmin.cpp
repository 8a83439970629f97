// The members of cMySQL the program itself does not call: thin calls into the
// client library that report failure through their result and error().
#include "sms/cMySQL.h"

#include "platform/core/Cp949.h"

#include <mysql.h>

namespace sms {
namespace {

// Gives m_error.source the form connectionLost() compares. As no member here passes "query", a TLS
// error 2026 from them does not count as a lost connection, while 2006 and 2013 do.
QString Source(const char* member)
{
    return QStringLiteral("cMysql::") + QLatin1String(member);
}

} // namespace

// Takes ownership of result: it replaces the one held in m_result and is freed with it. A null
// result without a client error, as after a statement that returns no rows, gives null and leaves
// m_error as it was.
RecordsetPtr cMySQL::listing(MYSQL_RES* result, const QString& source)
{
    free_result();
    if (!result) {
        if (m_mysql && mysql_errno(m_mysql) != 0)
            takeError(source);
        return nullptr;
    }
    m_result = result;
    return ResultToRecordset(result);
}

bool cMySQL::create_db(const QString& name)
{
    QByteArray quoted = platform::ToAnsi(name);
    // A backtick inside the name is doubled so that it cannot end the quoted name: a`b is sent as
    // `a``b`.
    const QByteArray statement = "CREATE DATABASE `" + quoted.replace('`', "``") + '`';
    if (m_mysql && mysql_real_query(m_mysql, statement.constData(), statement.size()) == 0)
        return true;
    takeError(Source("create_db"));
    return false;
}

bool cMySQL::select_db(const QString& name)
{
    // Kept for reconnect(), which opens the new connection with this database.
    db = name;
    if (m_mysql && mysql_select_db(m_mysql, platform::ToAnsi(name).constData()) == 0)
        return true;
    takeError(Source("select_db"));
    return false;
}

// Reports the state of the connection only; unlike query(), it does not call reconnect().
bool cMySQL::ping()
{
    if (m_mysql && mysql_ping(m_mysql) == 0)
        return true;
    takeError(Source("ping"));
    return false;
}

bool cMySQL::Refresh(unsigned refresh_options)
{
    if (m_mysql && mysql_refresh(m_mysql, refresh_options) == 0)
        return true;
    takeError(Source("refresh"));
    return false;
}

// Stops the whole server, not just this connection, and needs an account with that right.
bool cMySQL::shutdown()
{
    if (m_mysql && mysql_shutdown(m_mysql, SHUTDOWN_DEFAULT) == 0)
        return true;
    takeError(Source("shutdown"));
    return false;
}

bool cMySQL::dump_debug_info()
{
    if (m_mysql && mysql_dump_debug_info(m_mysql) == 0)
        return true;
    takeError(Source("dump_debug_info"));
    return false;
}

void cMySQL::debug_push(const QString& DBUG_PUSH)
{
    // The call takes no handle: the setting applies to the client library, not to this connection.
    mysql_debug(DBUG_PUSH.toLatin1().constData());
}

std::optional<QString> cMySQL::stat()
{
    // A text alone does not prove success: after a failure the library can return its error
    // message here, so the error number must be 0 as well.
    if (const char* text = m_mysql ? mysql_stat(m_mysql) : nullptr; text && mysql_errno(m_mysql) == 0)
        return platform::FromAnsi(QByteArray(text));
    takeError(Source("stat"));
    return std::nullopt;
}

std::optional<QString> cMySQL::Info()
{
    // The library has such a text only after certain statements, such as a multi-row INSERT.
    // Otherwise nullopt can come back with err_no() 0, which is no failure of the connection.
    if (const char* text = m_mysql ? mysql_info(m_mysql) : nullptr)
        return platform::FromAnsi(QByteArray(text));
    takeError(Source("info"));
    return std::nullopt;
}

QString cMySQL::get_client_info() const
{
    return QString::fromLatin1(mysql_get_client_info());
}

std::optional<QString> cMySQL::get_host_info()
{
    if (const char* text = m_connected ? mysql_get_host_info(m_mysql) : nullptr)
        return platform::FromAnsi(QByteArray(text));
    // Set by hand, because without a connection the client may hold no error of its own. With
    // 2006, connectionLost() becomes true.
    setError(2006, QStringLiteral("Server has gone away"), Source("get_host_info"));
    return std::nullopt;
}

std::optional<QString> cMySQL::get_proto_info()
{
    if (m_connected)
        return QString::number(mysql_get_proto_info(m_mysql));
    setError(2006, QStringLiteral("Server has gone away"), Source("get_proto_info"));
    return std::nullopt;
}

std::optional<QString> cMySQL::get_server_info()
{
    if (const char* text = m_connected ? mysql_get_server_info(m_mysql) : nullptr)
        return QString::fromLatin1(text);
    setError(2006, QStringLiteral("Server has gone away"), Source("get_server_info"));
    return std::nullopt;
}

unsigned cMySQL::thread_safe() const
{
    return mysql_thread_safe();
}

RecordsetPtr cMySQL::list_dbs(const QString& wild)
{
    const QByteArray pattern = platform::ToAnsi(wild);
    // An empty pattern goes as null and lists everything; otherwise % and _ act as wildcards. The
    // call runs before listing() frees the older result.
    return listing(m_connected ? mysql_list_dbs(m_mysql, wild.isEmpty() ? nullptr : pattern.constData()) : nullptr,
                   Source("list_dbs"));
}

RecordsetPtr cMySQL::list_fields(const QString& table, const QString& wild)
{
    // Named arrays, since their bytes must stay valid during the call. The table's columns come
    // back as the columns of the recordset.
    const QByteArray t = platform::ToAnsi(table), pattern = platform::ToAnsi(wild);
    return listing(m_connected
                       ? mysql_list_fields(m_mysql, t.constData(), wild.isEmpty() ? nullptr : pattern.constData())
                       : nullptr,
                   Source("list_fields"));
}

RecordsetPtr cMySQL::list_processes()
{
    return listing(m_connected ? mysql_list_processes(m_mysql) : nullptr, Source("list_processes"));
}

RecordsetPtr cMySQL::list_tables(const QString& wild)
{
    const QByteArray pattern = platform::ToAnsi(wild);
    return listing(m_connected ? mysql_list_tables(m_mysql, wild.isEmpty() ? nullptr : pattern.constData()) : nullptr,
                   Source("list_tables"));
}

RecordsetPtr cMySQL::real_query(const QByteArray& statement, long length)
{
    free_result();
    // The length is held within the bytes present: for a statement of 20 bytes, -1 becomes 0 and
    // 100 becomes 20.
    const qsizetype n = qBound(qsizetype(0), qsizetype(length), statement.size());
    // Does not pass through runStatement: no hook, no second try and no message box, and
    // affected_rows() keeps the value from query().
    if (!m_connected || mysql_real_query(m_mysql, statement.constData(), n) != 0) {
        if (m_mysql)
            takeError(Source("real_query"));
        return nullptr;
    }
    return listing(mysql_store_result(m_mysql), Source("real_query"));
}

} // namespace sms
