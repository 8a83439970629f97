#pragma once
// Queues one message: the queue row and the lowered count of the account in
// one transaction, both or neither. A connection lost on the way is
// reconnected once; the pair runs again only when it cannot have committed
// (after a lost answer to COMMIT the message id is looked up first), so no
// message is queued or counted twice.
#include "sms/cMySQL.h"

#include <QString>

namespace sms {

// False after a failure, which has been shown (the server's error, or the
// connect box of a failed reconnect).
bool QueueMessage(cMySQL& m, const QString& messageId, const QString& insert, const QString& update);

} // namespace sms
