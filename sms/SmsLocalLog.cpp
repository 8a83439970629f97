#include "sms/SmsLocalLog.h"

#include "shell/db/DbTransaction.h"
#include "shell/db/InstallSettings.h"
#include "shell/db/modMDB_Func.h"
#include "shell/rules/modVerifyRule.h"
#include "shell/startup/modMain.h"

#include <optional>

namespace sms {
namespace {

// The customer the number belongs to (the first one that has it, in the
// telephone form); 0 for none, nothing when the lookup failed.
std::optional<qlonglong> CustomerOf(shell::DbConnection& conn, const QString& hpno)
{
    const platform::RecordsetPtr rs =
        conn.query(QStringLiteral("SELECT seq FROM customer WHERE hpno = ? ORDER BY seq LIMIT 1"), {hpno});
    if (!rs)
        return std::nullopt;
    return rs->isEOF() ? 0 : std::max<qlonglong>(rs->value(0).toLongLong(), 0);
}

} // namespace

void SmsLocalLog::noteError()
{
    if (!m_error.isEmpty())
        return;
    const shell::DbConnection* conn = shell::Conn();
    m_error = conn ? conn->lastErrorText() : QString();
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
    const qsizetype missingBefore = m_missing.size();
    shell::DbConnection* conn = shell::Conn();
    if (!conn || !conn->isOpen())
        return missCustomers(batch, nullptr);
    shell::DbTransaction tx(true);
    if (!tx.isActive())
        return missCustomers(batch, conn);
    QStringList customers; // the batch's messages that leave a trace, in the order sent
    QStringList failed;
    bool batchLost = false;
    for (const Noted& message : batch) {
        const QString hpno = shell::FormatTelNoEx(message.number);
        // A read: it still works on a full disk, so the batch's other messages are told apart.
        const std::optional<qlonglong> seq = CustomerOf(*conn, hpno);
        if (seq && *seq == 0)
            continue; // not a customer: no trace
        customers << message.number;
        if (!seq) {
            noteError();
            failed << message.number;
        } else if (!batchLost && !write(message, hpno, *seq)) {
            failed << message.number;
            // SQLite ends the whole transaction on some errors (a full disk):
            // what follows would be written each on its own, so the batch stops.
            batchLost = !conn->inTransaction();
        }
    }
    if (!batchLost && !tx.commit()) {
        noteError();
        batchLost = true;
    }
    m_missing << (batchLost ? customers : failed);
    return m_missing.size() == missingBefore;
}

bool SmsLocalLog::missCustomers(const QList<Noted>& batch, shell::DbConnection* conn)
{
    if (conn)
        noteError();
    else if (m_error.isEmpty())
        m_error = QStringLiteral("Data Base MDB가 선언되지 않았습니다.");
    // Who is a customer is still known from a read: the program's connection
    // while it is open (another PC's write lock leaves reading), otherwise
    // one of its own. A number whose lookup fails counts as missing.
    const qsizetype missingBefore = m_missing.size();
    shell::DbConnection reader;
    if (!conn && reader.open(shell::g_sDBFile, shell::Install().dbPassword, true))
        conn = &reader;
    for (const Noted& message : batch) {
        const std::optional<qlonglong> seq =
            conn ? CustomerOf(*conn, shell::FormatTelNoEx(message.number)) : std::nullopt;
        if (!seq || *seq > 0)
            m_missing << message.number;
    }
    return m_missing.size() == missingBefore;
}

bool SmsLocalLog::write(const Noted& message, const QString& hpno, qlonglong seq)
{
    if (shell::ExecSQL(QStringLiteral("SAVEPOINT sent_message"), {}, true) < 0) {
        noteError();
        return false;
    }
    const bool stored =
        shell::ExecSQL(QStringLiteral("INSERT INTO smslist (sdate, stime, ccode, hpno) VALUES (?, ?, ?, ?)"),
                       {message.sendDate, message.sendTime, seq, hpno}, true) >= 0 &&
        shell::ExecSQL(QStringLiteral("UPDATE customer SET lastsms = ? WHERE seq = ?"), {message.sendDate, seq},
                       true) >= 0;
    if (!stored) {
        noteError();
        if (shell::Conn()->inTransaction()) {
            shell::ExecSQL(QStringLiteral("ROLLBACK TO sent_message"), {}, true);
            shell::ExecSQL(QStringLiteral("RELEASE sent_message"), {}, true);
        }
        return false;
    }
    shell::ExecSQL(QStringLiteral("RELEASE sent_message"), {}, true);
    return true;
}

} // namespace sms
