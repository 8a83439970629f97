#include "sms/SmsLocalLog.h"

#include "shell/db/DbTransaction.h"
#include "shell/db/modMDB_Func.h"
#include "shell/rules/modVerifyRule.h"

namespace sms {
namespace {

LocalLogResult Failed(const shell::DbConnection* conn)
{
    return {false, 0, conn ? conn->lastErrorText() : QStringLiteral("database not open")};
}

} // namespace

LocalLogResult LogSentMessage(const QString& number, const QString& sendDate, const QString& sendTime)
{
    shell::DbConnection* conn = shell::Conn();
    if (!conn || !conn->isOpen())
        return Failed(conn);
    const QString hpno = shell::FormatTelNoEx(number);
    const platform::RecordsetPtr rs =
        conn->query(QStringLiteral("SELECT seq FROM customer WHERE hpno = ? ORDER BY seq LIMIT 1"), {hpno});
    if (!rs)
        return Failed(conn);
    const long seq = rs->isEOF() ? 0 : rs->value(0).toLongLong();
    if (seq <= 0)
        return {};
    shell::DbTransaction tx(true);
    if (!tx.isActive())
        return Failed(conn);
    if (shell::ExecSQL(QStringLiteral("INSERT INTO smslist (sdate, stime, ccode, hpno) VALUES (?, ?, ?, ?)"),
                       {sendDate, sendTime, qlonglong(seq), hpno}, true) < 0 ||
        shell::ExecSQL(QStringLiteral("UPDATE customer SET lastsms = ? WHERE seq = ?"), {sendDate, qlonglong(seq)},
                       true) < 0 ||
        !tx.commit())
        return Failed(conn);
    return {true, seq, {}};
}

} // namespace sms
