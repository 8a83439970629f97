#include "sms/SmsLocalLog.h"

#include "shell/db/DbTransaction.h"
#include "shell/db/modMDB_Func.h"
#include "shell/rules/modVerifyRule.h"

namespace sms {

void SmsLocalLog::fail(int messages)
{
    m_failures += messages;
    const shell::DbConnection* conn = shell::Conn();
    m_error = conn ? conn->lastErrorText() : QString();
}

bool SmsLocalLog::failedWrite()
{
    const shell::DbConnection* conn = shell::Conn();
    m_error = conn ? conn->lastErrorText() : QString();
    return false;
}

bool SmsLocalLog::log(const QString& number, const QString& sendDate, const QString& sendTime)
{
    if (m_noted.isEmpty())
        m_batchAge.start();
    m_noted << Noted{number, sendDate, sendTime};
    if (m_noted.size() < kBatchMessages && m_batchAge.elapsed() < kBatchMs)
        return true;
    return flush();
}

bool SmsLocalLog::finish()
{
    return m_noted.isEmpty() || flush();
}

bool SmsLocalLog::flush()
{
    const QList<Noted> batch = std::exchange(m_noted, {});
    shell::DbConnection* conn = shell::Conn();
    if (!conn || !conn->isOpen()) {
        fail(int(batch.size()));
        return false;
    }
    shell::DbTransaction tx(true);
    if (!tx.isActive()) {
        fail(int(batch.size()));
        return false;
    }
    int written = 0;
    int failed = 0;
    for (const Noted& message : batch) {
        if (write(message))
            ++written;
        else
            ++failed;
    }
    if (!tx.commit()) {
        fail(written + failed);
        return false;
    }
    m_failures += failed;
    return failed == 0;
}

bool SmsLocalLog::write(const Noted& message)
{
    shell::DbConnection* conn = shell::Conn();
    const QString hpno = shell::FormatTelNoEx(message.number);
    const platform::RecordsetPtr rs =
        conn->query(QStringLiteral("SELECT seq FROM customer WHERE hpno = ? ORDER BY seq LIMIT 1"), {hpno});
    if (!rs)
        return failedWrite();
    const qlonglong seq = rs->isEOF() ? 0 : rs->value(0).toLongLong();
    if (seq <= 0)
        return true; // not a customer: no trace
    if (shell::ExecSQL(QStringLiteral("SAVEPOINT sent_message"), {}, true) < 0)
        return failedWrite();
    const bool stored =
        shell::ExecSQL(QStringLiteral("INSERT INTO smslist (sdate, stime, ccode, hpno) VALUES (?, ?, ?, ?)"),
                       {message.sendDate, message.sendTime, seq, hpno}, true) >= 0 &&
        shell::ExecSQL(QStringLiteral("UPDATE customer SET lastsms = ? WHERE seq = ?"), {message.sendDate, seq},
                       true) >= 0;
    if (!stored) {
        failedWrite();
        shell::ExecSQL(QStringLiteral("ROLLBACK TO sent_message"), {}, true);
        shell::ExecSQL(QStringLiteral("RELEASE sent_message"), {}, true);
        return false;
    }
    shell::ExecSQL(QStringLiteral("RELEASE sent_message"), {}, true);
    return true;
}

} // namespace sms
