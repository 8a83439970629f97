#include "sms/SmsQueue.h"

#include "platform/core/Cp949.h"
#include "sms/modSMS_SK.h"

namespace sms {
namespace {

constexpr unsigned kDuplicateKey = 1062;

const QueryOptions kQuiet{false, false, false};

// How far one run of the pair got.
struct PairRun
{
    enum Outcome { Committed, Failed, Duplicate, Lost, NoCount, Busy } outcome = Failed;
    bool insertSent = false; // the row may be on the server
};

// One transaction: the queue row and the lowered count. Run without the
// class's own reconnect, so a lost connection never re-runs half of it.
PairRun RunPair(cMySQL& m, const QueuedMessage& msg)
{
    const QString insert =
        QStringLiteral("INSERT INTO dorori_sms (CMP_MSG_ID, WRT_DTTM, SND_DTTM, SND_PHN_ID, RCV_PHN_ID, CALLBACK, "
                       "SND_MSG) VALUES (") +
        SMS_QuotedText(msg.id) + QStringLiteral(", NOW()+0, NOW()+0, ") + SMS_QuotedText(msg.userId) +
        QStringLiteral(", ") + SMS_QuotedText(msg.receiver) + QStringLiteral(", ") + SMS_QuotedText(msg.callback) +
        QStringLiteral(", ") + SMS_QuotedText(msg.message) + QStringLiteral(")");
    // Several PCs on one account: the account's row is locked and its count
    // checked before the message is queued, so the second PC waits for the
    // first and never drives the count below 0. Without transactions the
    // guard on the update is what is left.
    const QString account = QStringLiteral("SELECT restcnt FROM smsuser WHERE userid = ") + SMS_QuotedText(msg.userId) +
                            QStringLiteral(" FOR UPDATE");
    const QString update = QStringLiteral("UPDATE smsuser SET restcnt = restcnt - 1 WHERE userid = ") +
                           SMS_QuotedText(msg.userId) + QStringLiteral(" AND restcnt > 0");
    PairRun run;
    // Another session holding the account's lock past the session's lock
    // wait (a PC that died mid-send) is not a lost connection: the server
    // answered, and nothing of this transaction stays.
    const auto failure = [&] {
        if (m.connectionLost())
            return PairRun::Lost;
        return m.err_no() == kLockWaitTimeout ? PairRun::Busy : PairRun::Failed;
    };
    const auto step = [&](const QString& sql) {
        m.query(sql, kQuiet);
        if (m.affected_rows() >= 0)
            return true;
        run.outcome = failure();
        return false;
    };
    if (!step(QStringLiteral("START TRANSACTION")))
        return run;
    const RecordsetPtr left = m.query(account, kQuiet);
    if (!left) {
        run.outcome = failure();
        return run;
    }
    if (left->isEOF()) // the account is gone
        return run;
    if (CountFromText(left->text(0)) <= 0) {
        run.outcome = PairRun::NoCount;
        return run;
    }
    run.insertSent = true;
    if (!step(insert)) {
        if (run.outcome == PairRun::Failed || run.outcome == PairRun::Busy)
            run.insertSent = false; // the server refused it: no row
        if (run.outcome == PairRun::Failed && m.err_no() == kDuplicateKey)
            run.outcome = PairRun::Duplicate;
        return run;
    }
    if (m.affected_rows() < 1) {
        run.insertSent = false;
        return run;
    }
    if (!step(update))
        return run;
    if (m.affected_rows() != 1) // the account is gone, or its count was used meanwhile (no transactions)
        return run;
    if (!step(QStringLiteral("COMMIT")))
        return run;
    run.outcome = PairRun::Committed;
    return run;
}

QString Hex(const QString& text)
{
    return QString::fromLatin1(platform::ToAnsi(UpToNul(text)).toHex().toUpper());
}

} // namespace

QString UpToNul(const QString& text)
{
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    return nul >= 0 ? text.left(nul) : text;
}

std::optional<bool> IsQueued(cMySQL& m, const QueuedMessage& msg, bool reconnect)
{
    // The bytes decide: the server's comparison ignores letter case and trailing blanks.
    RecordsetPtr rs = m.query(QStringLiteral("SELECT HEX(RCV_PHN_ID), HEX(CALLBACK), HEX(SND_MSG), HEX(SND_PHN_ID) "
                                             "FROM dorori_sms WHERE CMP_MSG_ID = ") +
                                  SMS_QuotedText(msg.id) + QStringLiteral(" LOCK IN SHARE MODE"),
                              QueryOptions{reconnect, false, false});
    if (!rs)
        return std::nullopt;
    return !rs->isEOF() && rs->text(0) == Hex(msg.receiver) && rs->text(1) == Hex(msg.callback) &&
           rs->text(2) == Hex(msg.message) && rs->text(3) == Hex(msg.userId);
}

QueueResult QueueMessage(cMySQL& m, const QueuedMessage& msg)
{
    for (int attempt = 0;; ++attempt) {
        const PairRun run = RunPair(m, msg);
        switch (run.outcome) {
        case PairRun::Committed:
            return QueueResult::Queued;
        case PairRun::Duplicate:
            m.query(QStringLiteral("ROLLBACK"), kQuiet);
            return QueueResult::Duplicate;
        case PairRun::NoCount:
            m.query(QStringLiteral("ROLLBACK"), kQuiet);
            return QueueResult::NoCount;
        case PairRun::Busy:
            if (!run.insertSent) {
                m.query(QStringLiteral("ROLLBACK"), kQuiet);
                return QueueResult::Busy;
            }
            [[fallthrough]]; // the row went out before the wait: settled as any failure
        case PairRun::Failed: {
            const MySqlError error = m.error();
            m.query(QStringLiteral("ROLLBACK"), kQuiet);
            // Without transactions the row stays although the count could not be lowered.
            const std::optional<bool> kept = run.insertSent ? IsQueued(m, msg, false) : std::optional<bool>(false);
            if (error.number != 0)
                cMySQL::ShowStatementError(error);
            if (!kept)
                return QueueResult::Unknown;
            return *kept ? QueueResult::Queued : QueueResult::Failed;
        }
        case PairRun::Lost:
            break;
        }
        const MySqlError lostError = m.error();
        if (!m.reconnect()) // its box has been shown; the old thread lives on until the server ends it
            return run.insertSent ? QueueResult::Unknown : QueueResult::Failed;
        // Reconnecting ended the old server thread: a transaction open there has rolled back.
        if (run.insertSent) {
            const std::optional<bool> queued = IsQueued(m, msg, false);
            if (!queued) {
                m.showStatementError();
                return QueueResult::Unknown;
            }
            if (*queued)
                return QueueResult::Queued;
        }
        if (attempt > 0) {
            cMySQL::ShowStatementError(lostError);
            return QueueResult::Failed;
        }
    }
}

} // namespace sms
