#pragma once
// Queues one message: the queue row and the lowered count of the account in
// one transaction, both or neither where the server's tables keep
// transactions. The count is only lowered while some is left, so PCs sending
// on one account at once never overdraw it. A connection lost on the way is
// reconnected once. Before the pair runs again the message id is looked up,
// and a row counts as ours only when its account, receiver, callback and
// message bytes match too (another PC, or another account whose number shares
// the id's digits, may hold the id). A queued row whose count was not lowered
// (tables without transactions) counts as sent, so no message is queued or
// charged twice.
#include "sms/cMySQL.h"

#include <QString>

#include <optional>

namespace sms {

struct QueuedMessage
{
    QString id; // 20 characters: yymmddhhmmss, account number, "0", counter
    QString userId;
    QString receiver;
    QString callback;
    QString message;
};

enum class QueueResult {
    Queued,    // the row is on the server
    Failed,    // it is not; the reason has been shown
    Duplicate, // the id is taken by another message: nothing was written, nothing shown
    Unknown,   // the connection was lost after the row may have been written and could not be made again
    NoCount,   // the account has no count left: nothing was queued or charged, nothing shown
    Busy,      // another session held the account's lock too long: nothing was queued or charged, nothing shown
};

QueueResult QueueMessage(cMySQL& m, const QueuedMessage& msg);

// Whether the server holds exactly this message under its id; nullopt when
// the lookup failed (the connection is lost). Waits for a commit of an older
// connection that is still under way. Connects again when `reconnect`.
std::optional<bool> IsQueued(cMySQL& m, const QueuedMessage& msg, bool reconnect);

// The text as it reaches a statement for the service: cut at its first NUL.
QString UpToNul(const QString& text);

} // namespace sms
