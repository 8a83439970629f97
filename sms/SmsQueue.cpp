#include "sms/SmsQueue.h"

#include "sms/modSMS_SK.h"

#include <optional>

namespace sms {
namespace {

enum class PairOutcome { Committed, Failed, Lost, LostAtCommit };

// One transaction: the queue row and the lowered count. Run without the
// class's own reconnect, so a lost connection never re-runs half of it.
PairOutcome QueueInTransaction(cMySQL& m, const QString& insert, const QString& update)
{
    const QueryOptions quiet{false, false, false};
    const auto step = [&](const QString& sql, bool atCommit) -> std::optional<PairOutcome> {
        m.query(sql, quiet);
        if (m.affected_rows() >= 0)
            return std::nullopt;
        if (m.connectionLost())
            return atCommit ? PairOutcome::LostAtCommit : PairOutcome::Lost;
        return PairOutcome::Failed;
    };
    if (auto o = step(QStringLiteral("START TRANSACTION"), false))
        return *o;
    if (auto o = step(insert, false))
        return *o;
    if (m.affected_rows() < 1)
        return PairOutcome::Failed;
    if (auto o = step(update, false))
        return *o;
    if (m.affected_rows() != 1) // the account is gone: its count cannot be lowered
        return PairOutcome::Failed;
    if (auto o = step(QStringLiteral("COMMIT"), true))
        return *o;
    return PairOutcome::Committed;
}

// After the answer to COMMIT was lost: did the row arrive? The share lock
// waits for a commit of the old connection that is still under way.
std::optional<bool> IsQueued(cMySQL& m, const QString& messageId)
{
    RecordsetPtr rs = m.query(QStringLiteral("SELECT COUNT(*) FROM dorori_sms WHERE CMP_MSG_ID = ") +
                                  SMS_QuotedText(messageId) + QStringLiteral(" LOCK IN SHARE MODE"),
                              QueryOptions{false, false, false});
    if (!rs || rs->isEOF())
        return std::nullopt;
    return CountFromText(rs->text(0)) > 0;
}

} // namespace

bool QueueMessage(cMySQL& m, const QString& messageId, const QString& insert, const QString& update)
{
    for (int attempt = 0;; ++attempt) {
        const PairOutcome outcome = QueueInTransaction(m, insert, update);
        if (outcome == PairOutcome::Committed)
            return true;
        const bool lost = outcome == PairOutcome::Lost || outcome == PairOutcome::LostAtCommit;
        if (!lost || attempt > 0) {
            if (m.err_no() != 0)
                m.showStatementError();
            if (!lost)
                m.query(QStringLiteral("ROLLBACK"), QueryOptions{false, false, false});
            return false;
        }
        if (!m.reconnect()) // ends the old server thread: an open transaction there rolls back
            return false;
        if (outcome == PairOutcome::LostAtCommit) {
            const std::optional<bool> queued = IsQueued(m, messageId);
            if (!queued) {
                m.showStatementError();
                return false;
            }
            if (*queued)
                return true;
        }
    }
}

} // namespace sms
