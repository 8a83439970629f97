#include "sms/SmsLocalLog.h"

#include "shell/db/modMDB_Func.h"
#include "shell/rules/modVerifyRule.h"

namespace sms {

SmsLocalLog::SmsLocalLog()
{
    if (shell::Conn() && shell::Conn()->isOpen())
        m_tx = std::make_unique<shell::DbTransaction>(true);
}

bool SmsLocalLog::fail()
{
    ++m_failures;
    const shell::DbConnection* conn = shell::Conn();
    m_error = conn ? conn->lastErrorText() : QString();
    return false;
}

bool SmsLocalLog::log(const QString& number, const QString& sendDate, const QString& sendTime)
{
    if (!m_tx || !m_tx->isActive())
        return fail();
    shell::DbConnection* conn = shell::Conn();
    const QString hpno = shell::FormatTelNoEx(number);
    const platform::RecordsetPtr rs =
        conn->query(QStringLiteral("SELECT seq FROM customer WHERE hpno = ? ORDER BY seq LIMIT 1"), {hpno});
    if (!rs)
        return fail();
    const qlonglong seq = rs->isEOF() ? 0 : rs->value(0).toLongLong();
    if (seq <= 0)
        return true; // not a customer: no trace
    if (shell::ExecSQL(QStringLiteral("SAVEPOINT sent_message"), {}, true) < 0)
        return fail();
    if (shell::ExecSQL(QStringLiteral("INSERT INTO smslist (sdate, stime, ccode, hpno) VALUES (?, ?, ?, ?)"),
                       {sendDate, sendTime, seq, hpno}, true) < 0 ||
        shell::ExecSQL(QStringLiteral("UPDATE customer SET lastsms = ? WHERE seq = ?"), {sendDate, seq}, true) < 0) {
        fail();
        shell::ExecSQL(QStringLiteral("ROLLBACK TO sent_message"), {}, true);
        shell::ExecSQL(QStringLiteral("RELEASE sent_message"), {}, true);
        return false;
    }
    shell::ExecSQL(QStringLiteral("RELEASE sent_message"), {}, true);
    ++m_logged;
    return true;
}

bool SmsLocalLog::finish()
{
    if (!m_tx || !m_tx->isActive())
        return m_logged == 0;
    if (m_tx->commit())
        return true;
    m_failures += m_logged; // none of them was stored
    m_logged = 0;
    const shell::DbConnection* conn = shell::Conn();
    m_error = conn ? conn->lastErrorText() : QString();
    return false;
}

} // namespace sms
