#pragma once
// One connection to a MySQL/MariaDB server through MariaDB Connector/C. Every
// result comes back fully fetched as a disconnected, all-text Recordset (the
// kind the local database layer hands out). All text crosses the client
// library in the Korean ANSI code page.
//
// real_connect and query report their own failures in a message box and return
// a failure value; query reconnects once when the connection was lost (client
// errors 2006 and 2013), ends the old server thread and runs the statement
// again. The other members report failure through their result and err_no /
// err_description / error().
#include "platform/core/Recordset.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

struct st_mysql;
struct st_mysql_res;

namespace sms {

using platform::Recordset;
using platform::RecordsetPtr;

inline constexpr int kDefaultMySqlPort = 3306;
inline constexpr unsigned kClientFoundRows = 2; // CLIENT_FOUND_ROWS
inline constexpr unsigned kServerGoneError = 2006;
inline constexpr unsigned kServerLostError = 2013;
inline constexpr unsigned kTlsConnectionError = 2026;
inline constexpr unsigned kLockWaitTimeout = 1205; // ER_LOCK_WAIT_TIMEOUT

// Connection settings beyond the classic connect parameters.
struct MySqlOptions
{
    QString charset = QStringLiteral("euckr"); // the server's name for the Korean code page
    unsigned connectTimeoutSec = 10;
    // A statement whose answer takes longer counts as a lost connection.
    // Row-lock waits of the session end well before it (at two thirds of it),
    // as error 1205: a lock another session holds is not a lost connection.
    unsigned readTimeoutSec = 30;
    unsigned writeTimeoutSec = 30;
    bool requireTls = false; // otherwise TLS is used when the server offers it
    QString tlsCaFile;       // certificate authority for the server's certificate (requireTls)
};

// The failure of a member that does not show its own message.
struct MySqlError
{
    unsigned number = 0;
    QString description;
    QString source; // "cMysql::<member>"
};

// How one statement is run. The defaults are those of query().
struct QueryOptions
{
    bool reconnect = true;          // reconnect once after 2006/2013 and run again
    bool showError = true;          // show "Error n (text)" on failure
    bool statementIsSecret = false; // the error box leaves out what the server quotes of the statement
};

class cMySQL
{
public:
    cMySQL();
    ~cMySQL();
    cMySQL(const cMySQL&) = delete;
    cMySQL& operator=(const cMySQL&) = delete;

    // False when the client library could not set up a connection structure
    // (the creator reports error 512, "Cannot Initialize a mysql record::Fatal").
    bool initialised() const { return m_mysql != nullptr; }

    void setOptions(const MySqlOptions& options) { m_options = options; }
    const MySqlOptions& options() const { return m_options; }

    bool real_connect(const QString& host = {}, const QString& user = {}, const QString& passwd = {},
                      const QString& db = {}, int port = kDefaultMySqlPort, const QString& unix_socket = {},
                      unsigned clientflag = 0, bool NoErrMsg = false);
    bool isConnected() const { return m_connected; }

    RecordsetPtr query(const QString& SQL);
    RecordsetPtr query(const QString& SQL, const QueryOptions& how);
    // Closes the connection, connects again with the kept parameters and ends
    // the old server thread. False after a failed connect (its box was shown).
    bool reconnect();

    long affected_rows() const;
    unsigned err_no() const { return m_error.number; }
    QString err_description() const { return m_error.description; }
    const MySqlError& error() const { return m_error; }
    // The box query() shows for a failed statement: "Error n (text)".
    void showStatementError(bool statementIsSecret = false) const;
    // The same box for an error kept from an earlier statement.
    static void ShowStatementError(const MySqlError& error, bool statementIsSecret = false);
    // The last failure was the loss of the connection (2006 or 2013; 2026 for
    // a statement on an encrypted connection).
    bool connectionLost() const;

    QString escape_string(const QString& from) const;
    // Bytes in the connection's code page, escaped for a string literal.
    QByteArray escapeBytes(const QByteArray& from) const;
    void free_result();
    bool eof() const;
    unsigned num_fields() const;
    long num_rows() const;
    long insert_id() const;
    void Kill(unsigned long PID);
    unsigned long thread_id();

    bool create_db(const QString& db);
    bool select_db(const QString& db);
    bool ping();
    bool Refresh(unsigned refresh_options);
    bool shutdown();
    bool dump_debug_info();
    void debug_push(const QString& DBUG_PUSH);
    std::optional<QString> stat();
    std::optional<QString> Info();
    QString get_client_info() const;
    std::optional<QString> get_host_info();
    std::optional<QString> get_proto_info();
    std::optional<QString> get_server_info();
    unsigned thread_safe() const;
    // The cipher of the connection, "" when it is not encrypted.
    QString tlsCipher() const;

    RecordsetPtr list_dbs(const QString& wild = {});
    RecordsetPtr list_fields(const QString& table = {}, const QString& wild = {});
    RecordsetPtr list_processes();
    RecordsetPtr list_tables(const QString& wild = {});
    RecordsetPtr real_query(const QByteArray& query, long length);

    // Kept connection parameters.
    QString host, user, password, db, unix_socket;
    int port = 0; // kept only when a connect names a port other than 3306
    unsigned ClientFlags = 0;
    bool NoErrMsg = false;

    // Tests watch the statements: called before each one is sent; a hook that
    // returns false makes the statement fail as if its answer were lost (2013)
    // after it ran (stage After) or before it was sent (stage Before).
    enum class Stage { Before, After };
    using StatementHook = std::function<bool(cMySQL&, const QByteArray& sql, Stage stage)>;
    static void SetStatementHookForTests(StatementHook hook);

private:
    void closeConnection();
    bool applyOptions();
    void limitLockWait();
    RecordsetPtr listing(st_mysql_res* result, const QString& source);
    bool runStatement(const QByteArray& sql, const QueryOptions& how, RecordsetPtr& out);
    void takeError(const QString& source);
    void setError(unsigned number, const QString& description, const QString& source);
    void recordThreadId();
    void showConnectError() const;

    st_mysql* m_mysql = nullptr;
    st_mysql_res* m_result = nullptr;
    bool m_connected = false;
    bool m_failedStatement = false;
    long m_affected = -1;
    unsigned long m_lastThreadId = 0; // server thread of the last connect
    MySqlOptions m_options;
    MySqlError m_error;
};

// A result as a disconnected recordset: duplicate column names get their
// table's name in front; NULL reads as "", leading blanks are dropped.
RecordsetPtr ResultToRecordset(st_mysql_res* result);
// A value from the client: "" for NULL, the bytes up to the first zero byte
// converted from the ANSI code page, leading blanks removed.
QString TextFromClient(const char* bytes, unsigned long length);

} // namespace sms
