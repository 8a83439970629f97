#include "shell/db/DbTransaction.h"

#include "shell/db/DbConnection.h"
#include "shell/db/modMDB_Func.h"

#include <sqlcipher/sqlite3.h>

namespace shell {

DbTransaction::DbTransaction(bool bQuiet) : m_conn(Conn()), m_quiet(bQuiet)
{
    begin();
}

DbTransaction::DbTransaction(DbConnection& conn) : m_conn(&conn), m_quiet(true)
{
    begin();
}

DbTransaction::~DbTransaction()
{
    rollback();
}

QString DbTransaction::NestedText()
{
    return QStringLiteral("이미 진행 중인 트랜잭션 안에서 새 트랜잭션을 시작할 수 없습니다.");
}

void DbTransaction::begin()
{
    if (!m_conn || !m_conn->isOpen()) {
        if (!m_quiet)
            ShowExecError(m_conn);
        return;
    }
    if (m_conn->inTransaction()) {
        m_conn->fail(SQLITE_MISUSE, NestedText());
        report();
        return;
    }
    m_active = m_conn->exec(QStringLiteral("BEGIN IMMEDIATE")) >= 0;
    if (!m_active)
        report();
}

bool DbTransaction::commit()
{
    if (!m_active)
        return false;
    m_active = false;
    if (m_conn->exec(QStringLiteral("COMMIT")) >= 0)
        return true;
    report();
    // A failed COMMIT (a full disk, say) can leave the transaction open. Its
    // error stays the connection's last error.
    const int code = m_conn->lastErrorCode();
    const QString text = m_conn->lastErrorText();
    if (m_conn->inTransaction())
        m_conn->exec(QStringLiteral("ROLLBACK"));
    m_conn->fail(code, text);
    return false;
}

void DbTransaction::rollback()
{
    if (!m_active)
        return;
    m_active = false;
    // An error inside may have ended the transaction already. The error that
    // made the caller give up stays the connection's last error.
    const int code = m_conn->lastErrorCode();
    const QString text = m_conn->lastErrorText();
    if (m_conn->inTransaction())
        m_conn->exec(QStringLiteral("ROLLBACK"));
    m_conn->fail(code, text);
}

void DbTransaction::report() const
{
    if (!m_quiet)
        ShowExecError(m_conn);
}

} // namespace shell
