#pragma once
// The local trace of one send: a row in smslist and the customer's
// last-message date for every message that went to a registered customer.
// The database may be shared by several PCs, so it is written in short
// transactions of a few messages each, between the sends to the service and
// never across one: another PC waits a moment at most, and a process killed
// mid-send loses at most the rows of the last batch. Within a batch each
// message's row and stamp are stored together or not at all.
#include <QElapsedTimer>
#include <QString>
#include <QStringList>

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

    // Messages whose trace could not be stored, and the database's last word on it.
    int failures() const { return m_failures; }
    QString lastError() const { return m_error; }

private:
    struct Noted
    {
        QString number, sendDate, sendTime;
    };
    // Looks the number up among the customers (in the telephone form) and,
    // for the first customer that has it, writes the row and the stamp.
    bool write(const Noted& message);
    bool flush();
    void fail(int messages);
    bool failedWrite(); // keeps the database's word on a failed write

    QList<Noted> m_noted;
    QElapsedTimer m_batchAge;
    int m_failures = 0;
    QString m_error;
};

} // namespace sms
