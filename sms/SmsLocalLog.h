#pragma once
// The local trace of a message sent to a registered customer: one row in
// smslist and the customer's last-message date, written together.
#include <QString>

namespace sms {

struct LocalLogResult
{
    bool ok = true;    // false: the lookup or the writes failed (nothing written)
    long customer = 0; // seq of the customer logged, 0 for a number of no customer
    QString error;     // the database's text after a failure
};

// Looks the number up among the customers (in the telephone form) and, for
// the first customer that has it, writes the smslist row and customer.lastsms
// in one transaction. sendDate is "YYYY-MM-DD", sendTime "HH:MM".
LocalLogResult LogSentMessage(const QString& number, const QString& sendDate, const QString& sendTime);

} // namespace sms
