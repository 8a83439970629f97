#pragma once
// The local trace of one send: a row in smslist and the customer's
// last-message date for every message that went to a registered customer.
// The database may be shared by several PCs, so it is written in short
// transactions of a few messages each, between the sends to the service and
// never across one: another PC waits a moment at most, and a process killed
// mid-send loses at most the rows of the last batch. Within a batch each
// message's row and stamp are stored together or not at all; a batch whose
// transaction fails (its commit, or SQLite ending it on a full disk) is
// stored not at all, and every message of it to a customer is counted
// missing (also when the batch cannot begin, or the database is not open).
#include <QElapsedTimer>
#include <QString>
#include <QStringList>

namespace shell {
class DbConnection;
}

namespace sms {

class SmsLocalLog
{
public:
    // Messages and time a batch collects before it is written.
    static constexpr int kBatchMessages = 20;
    static constexpr int kBatchMs = 1000;

    SmsLocalLog() = default;
    SmsLocalLog(const SmsLocalLog&) = delete;
    SmsLocalLog& operator=(const SmsLocalLog&) = delete;

    // Notes a queued message; the batch is written once it is full or old
    // enough. sendDate is "YYYY-MM-DD", sendTime "HH:MM". False after a
    // failure to write.
    bool log(const QString& number, const QString& sendDate, const QString& sendTime);
    // Writes what is still noted. False when some of it could not be stored.
    bool finish();

    // Messages whose trace could not be stored (their numbers as noted), and
    // the database's word on the first failure.
    int failures() const { return int(m_missing.size()); }
    QStringList missing() const { return m_missing; }
    QString lastError() const { return m_error; }

private:
    struct Noted
    {
        QString number, sendDate, sendTime;
    };
    // Writes the row and the stamp of customer `seq`, both or neither.
    bool write(const Noted& message, const QString& hpno, qlonglong seq);
    bool flush();
    // A batch none of which could be stored: its messages to customers are
    // missing. `conn` is the program's connection, or null when it is not open.
    bool missCustomers(const QList<Noted>& batch, shell::DbConnection* conn);
    void noteError(); // keeps the database's word on the first failure

    QList<Noted> m_noted;
    QElapsedTimer m_batchAge;
    QStringList m_missing;
    QString m_error;
};

} // namespace sms
