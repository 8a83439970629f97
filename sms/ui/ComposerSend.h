#pragma once
// The composer's send command: the checks in their order (maintenance window,
// balance read afresh from the server, text, callback, characters the Korean
// code page lacks, numbers that are not mobile numbers, an empty list), then
// one message per recipient, each logged locally for registered customers.
// The send stops at the first message the service does not take, or for
// which no count is left (other PCs of the account may have used it since the
// check): then with the check's own refusal. The
// recipients already served leave the list, so a second send never repeats them.
// A recipient whose message may or may not have been queued (the connection
// was lost and could not be made again) leaves the list too and is named; the
// next send looks it up on the server before anything else goes out.
#include <QString>
#include <QStringList>

#include <functional>

namespace sms {

enum class SendFocus { None, Message, Callback, Recipients };

struct SendOutcome
{
    bool complete = false;   // every recipient was sent to
    int sent = 0;            // messages queued by this send
    QStringList recipients;  // the recipient list afterwards
    int selectRow = -1;      // the entry to select afterwards (the failed one)
    QStringList unconfirmed; // taken off the list: not known whether queued
    SendFocus focus = SendFocus::None;
};

// Called after each recipient: done of total.
using SendProgress = std::function<void(int done, int total)>;

// `message` holds line breaks as "\n" or "\r\n"; the service gets CR LF.
SendOutcome SendToRecipients(const QStringList& recipients, const QString& message, const QString& callback,
                             const SendProgress& progress = {});

// The text with every line break as CR LF, as it is sent and counted.
QString ToCrLf(const QString& text);
// The first character the Korean code page cannot hold; "" when none.
QString FirstUnencodable(const QString& text);

} // namespace sms
