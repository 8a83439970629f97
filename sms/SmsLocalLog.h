#pragma once
// The local trace of one send: a row in smslist and the customer's
// last-message date for every message that went to a registered customer.
// The whole send is one transaction; within it each message's row and stamp
// are stored together or not at all.
#include "shell/db/DbTransaction.h"

#include <QString>

#include <memory>

namespace sms {

class SmsLocalLog
{
public:
    // Begins the send's transaction.
    SmsLocalLog();
    SmsLocalLog(const SmsLocalLog&) = delete;
    SmsLocalLog& operator=(const SmsLocalLog&) = delete;

    // Looks the number up among the customers (in the telephone form) and,
    // for the first customer that has it, writes the row and the stamp.
    // sendDate is "YYYY-MM-DD", sendTime "HH:MM". False after a failure.
    bool log(const QString& number, const QString& sendDate, const QString& sendTime);
    // Stores what was logged. False when nothing could be stored.
    bool finish();

    // Messages whose trace could not be stored, and the database's last word on it.
    int failures() const { return m_failures; }
    QString lastError() const { return m_error; }

private:
    bool fail();

    std::unique_ptr<shell::DbTransaction> m_tx;
    int m_logged = 0;
    int m_failures = 0;
    QString m_error;
};

} // namespace sms
