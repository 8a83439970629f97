/*
 * Talks to the SMS service database over the connection held in the current LinkState. SMS_Start
 * opens the connection, SMS_LogIn fills in the account, its counts and the server time, and the
 * sending and balance calls then read and update those values. Statements built here run through
 * OpenRS or ExecSQL, while queueing a message and looking one up hand the cMySQL object to
 * QueueMessage and IsQueued. SMS_End drops only the connection, so sends left unconfirmed can be
 * resolved after the next start. The state has no locking, so the calls must not overlap on
 * different threads.
 */
#include "sms/modSMS_SK.h"

#include "shell/db/modMDB_Func.h"
#include "shell/rules/Clock.h"
#include "shell/startup/modMain.h"
#include "shell/ui/RulePrompts.h"
#include "shell/ui/modMsgBox.h"
#include "sms/SmsQueue.h"
#include "sms/SmsSettings.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSet>
#include <QThread>

#include <cmath>
#include <limits>
#include <memory>

namespace sms {
namespace {

const QString kModule = QStringLiteral("modSMS_SK");

// The login state lives for the whole run; only SMS_LogIn clears it.
struct LinkState
{
    // Owned here; pointers given out by Link and SMS_Connection dangle once SMS_End or another
    // SMS_Start replaces it.
    std::unique_ptr<cMySQL> mysql;
    QString userId;
    QString userSeq = QStringLiteral("00000");
    long restCnt = 0;
    long iwolCnt = 0;
    QString svrDay;
    // Runs from 0 to 99, because the message id has room for two digits of it.
    int msgSeq = 0;
    // Counters already used with the local second `usedStamp`: an id is never
    // handed out twice, even when more than 100 messages fall into one second.
    QString usedStamp;
    // Holds counters of `usedStamp` only; UseId empties it when the second changes.
    QSet<int> usedSeqs;
    // Sends whose outcome is still to be looked up; they outlive the connection.
    QList<UnconfirmedSend> unconfirmed;
};

// Two states: tests play a second PC on the same account with the second.
LinkState g_states[2];
int g_currentPc = 0;

LinkState& State()
{
    return g_states[g_currentPc];
}

// Guards the operations that need a connection: without one it reports runtime error 91 under the
// given procedure name and returns nullptr, so callers have to test the result.
cMySQL* Link(const char* procedure)
{
    if (cMySQL* m = State().mysql.get())
        return m;
    shell::ReportRuntimeError(91, QStringLiteral("Object variable or With block variable not set"),
                              QLatin1String(procedure), shell::ErrKind::Module, kModule);
    return nullptr;
}

// Closes whatever `rs` still holds before the new query runs. The return value is the connection's
// affected_rows() right after the query, or -1 without a connection; callers treat a negative
// number as a failure and 0 as "no rows".
long OpenRS(RecordsetPtr& rs, const QString& sql, const QueryOptions& how, const char* procedure)
{
    SMS_CloseRS(rs);
    cMySQL* m = Link(procedure);
    if (!m)
        return -1;
    rs = m->query(sql, how);
    return m->affected_rows();
}

// For statements whose rows nobody reads: any result is closed at once, and the count is taken
// before that.
long ExecSQL(const QString& sql, const QueryOptions& how, const char* procedure)
{
    RecordsetPtr rs;
    const long n = OpenRS(rs, sql, how, procedure);
    SMS_CloseRS(rs);
    return n;
}

// Other PCs of the account took every id tried: the message did not go out,
// and the user is to send it again knowingly.
const QString kServiceBusyText = QStringLiteral("문자전송 서비스가 혼잡하여 메시지를 보내지 못했습니다.\r\n"
                                                "잠시후 다시 보내 주세요.");

void ShowSendFailed()
{
    shell::MsgPlain(QStringLiteral("메시지 전송을 실패했습니다."));
}

// Guards the fixed-position cuts made from a server time: without exactly 14 digits, the hour and
// minute would be read from the wrong places.
bool IsServerTime(const QString& text)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]{14}$"));
    return digits.match(text).hasMatch();
}

// Waits (at most a little over a second) until the message id with the
// current counter is one not handed out before. False when the clock stands still.
bool WaitForFreshId(LinkState& s, QString& stamp)
{
    // The limit is measured by elapsed time and not by shell::Now(), so the wait ends even when
    // that clock stands still.
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        stamp = shell::Now().toString(QStringLiteral("yyMMddHHmmss"));
        // In a new second any counter will do. Within the same second the counter must be unused:
        // after 100 ids it has come round to a used value, and the loop sleeps until the stamp
        // changes.
        if (stamp != s.usedStamp || !s.usedSeqs.contains(s.msgSeq))
            return true;
        if (waited.elapsed() > 1500)
            return false;
        QThread::msleep(5);
    }
}

// Marks the id just tried as used and moves the counter on.
void UseId(LinkState& s, const QString& stamp)
{
    // The used counters belong to one second, so a new stamp empties the set before the insert;
    // the other order would lose the id just used.
    if (stamp != s.usedStamp) {
        s.usedStamp = stamp;
        s.usedSeqs.clear();
    }
    s.usedSeqs.insert(s.msgSeq);
    // The counter is not reset with the second: it runs on 98, 99, 0, 1 across stamps.
    s.msgSeq = s.msgSeq >= 99 ? 0 : s.msgSeq + 1;
}

} // namespace

long CountFromText(const QString& text)
{
    // Takes the longest number at the start and ignores what follows: " 12abc" gives 12, ".5" is
    // accepted, and "abc" has no match and gives 0.
    static const QRegularExpression leading(QStringLiteral("^\\s*([+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?)"));
    const QRegularExpressionMatch match = leading.match(text);
    if (!match.hasMatch())
        return 0;
    // With the default rounding mode 12.5 becomes 12 and 13.5 becomes 14.
    const double value = std::nearbyint(match.captured(1).toDouble()); // halves to even
    constexpr double lo = std::numeric_limits<qint32>::min(), hi = std::numeric_limits<qint32>::max();
    // Clamping happens while the value is still a double, since converting one outside the range
    // of long is undefined; "1e20" ends as 2147483647.
    return long(qBound(lo, value, hi));
}

// Prepares a new connection object, reads the settings from the program folder and connects. Each
// failed check before the connect shows its own message and returns false.
bool SMS_Start()
{
    LinkState& s = State();
    s.mysql = std::make_unique<cMySQL>();
    if (!s.mysql->initialised()) {
        s.mysql.reset();
        shell::ReportRuntimeError(512, QStringLiteral("Cannot Initialize a mysql record::Fatal"),
                                  QStringLiteral("SMS_Start"), shell::ErrKind::Module, kModule);
        return false;
    }
    const SmsSettings settings = LoadSmsSettings(shell::ProgramFolder());
    if (!settings.unreadable.isEmpty()) {
        shell::MsgWarn(settings.unreadable);
        return false;
    }
    if (settings.host.isEmpty()) {
        shell::MsgWarn(QStringLiteral("SMS 서버 주소가 설정되어 있지 않습니다.\n\n설치 설정(Setup.ini)의 [SMS] Host를 "
                                      "확인해 주세요."));
        return false;
    }
    // The flag is static, so this notice appears once per process however often the composer
    // connects. It is set only when there is a notice to show, and it does not stop the connect.
    static bool keptPlainTold = false;
    if (!settings.keptPlain.isEmpty() && !std::exchange(keptPlainTold, true))
        shell::MsgWarn(settings.keptPlain);
    MySqlOptions options;
    options.charset = settings.charset;
    options.requireTls = settings.requireTls;
    options.tlsCaFile = settings.tlsCaFile;
    // Character set and TLS choices have to be in place before real_connect opens the session.
    s.mysql->setOptions(options);
    // Found rows: a password "changed" to the value it already has still counts as changed.
    return s.mysql->real_connect(settings.host, QLatin1String(kSmsAccount), settings.password,
                                 QLatin1String(kSmsDatabase), settings.port, {}, kClientFoundRows);
}

// Harmless without a connection. Account, counts, server time and the unconfirmed sends stay in
// LinkState for the next SMS_Start.
void SMS_End()
{
    LinkState& s = State();
    if (s.mysql)
        s.mysql->free_result();
    s.mysql.reset();
}

// Clears the account's state before asking the server, so a failed login leaves no earlier user
// behind. A row that matches both id and password fills it again; the server time comes from the
// same row.
int SMS_LogIn(const QString& userId, const QString& password)
{
    LinkState& s = State();
    s.restCnt = 0;
    s.iwolCnt = 0;
    s.userId.clear();
    s.svrDay.clear();
    s.msgSeq = 0;
    s.usedStamp.clear(); // an id of this second already on the server is skipped when tried
    s.usedSeqs.clear();
    s.userSeq = QStringLiteral("00000");

    const QString sql = QStringLiteral("SELECT userseq, userid, restcnt, iwolcnt, NOW()+0 AS svrday FROM smsuser") +
                        QStringLiteral(" WHERE userid = ") + SMS_QuotedText(userId) + QStringLiteral(" AND userpw = ") +
                        SMS_QuotedText(password);
    RecordsetPtr rs;
    const long found = OpenRS(rs, sql, QueryOptions{true, true, true}, "SMS_LogIn");
    if (found < 0) // the connection or the server failed and has said so: not a wrong password
        return kLoginFailed;
    if (found == 0 || !rs || rs->isEOF()) {
        SMS_CloseRS(rs);
        shell::MsgInfo(QStringLiteral("사용자 아이디와 암호가 일치하지 않습니다."), QStringLiteral("SMS 로그인"));
        return kLoginFailed;
    }
    // The account number takes five places in each message id: "123" becomes "00123".
    s.userSeq = shell::LPad(rs->text(QStringLiteral("userseq")), 5, QStringLiteral("0"));
    s.userId = rs->text(QStringLiteral("userid"));
    s.restCnt = CountFromText(rs->text(QStringLiteral("restcnt")));
    s.iwolCnt = CountFromText(rs->text(QStringLiteral("iwolcnt")));
    // NOW()+0 yields the time as a number such as 20240305071500, on some servers with a fraction
    // behind it; the first 14 characters are the part used.
    s.svrDay = rs->text(QStringLiteral("svrday")).left(14);
    SMS_CloseRS(rs);
    // Judges the time just read, without a second query. In maintenance the state is filled all
    // the same; only the result code differs.
    return SMS_IsCheckTime(true) ? kLoginInMaintenance : kLoginOk;
}

QList<UnconfirmedSend> SMS_Unconfirmed()
{
    return State().unconfirmed;
}

// Works from the front of the list and stops at the first send it cannot decide, so the later ones
// keep their order for the next call.
QList<UnconfirmedSend> SMS_ResolveUnconfirmed()
{
    LinkState& s = State();
    QList<UnconfirmedSend> resolved;
    cMySQL* m = s.mysql.get();
    if (!m || s.unconfirmed.isEmpty())
        return resolved;
    // `i` stays at 0: each decided entry is removed, which moves the next one into its place.
    for (qsizetype i = 0; i < s.unconfirmed.size();) {
        UnconfirmedSend& u = s.unconfirmed[i];
        const std::optional<bool> queued =
            IsQueued(*m, QueuedMessage{u.messageId, s.userId, u.receiver, u.callback, u.message}, true);
        if (!queued) {
            // Shown only while the connection stands, when the lookup statement itself is what
            // failed.
            if (m->isConnected())
                m->showStatementError();
            break; // no connection: the rest stay unconfirmed as well
        }
        u.queued = *queued;
        // SMS_SendMessage returned Unconfirmed without lowering the count, so it is made up for
        // here.
        if (u.queued)
            s.restCnt -= 1;
        // Copied before removeAt, because `u` refers into the list and is invalid afterwards.
        resolved << u;
        s.unconfirmed.removeAt(i);
    }
    return resolved;
}

// Builds an id from the PC's clock, the account number and the counter, and offers it to
// QueueMessage until the result is something other than Duplicate. The local count goes down only
// for a message known to be queued.
SendResult SMS_SendMessage(const QString& receiver, const QString& message, const QString& callback)
{
    LinkState& s = State();
    cMySQL* m = Link("SMS_Send");
    if (!m)
        return SendResult::Failed;
    if (!s.unconfirmed.isEmpty()) {
        SMS_ResolveUnconfirmed();
        if (!s.unconfirmed.isEmpty()) {
            ShowSendFailed();
            return SendResult::Failed;
        }
    }
    // Another PC on the account may hold ids of this second: each taken one
    // moves the counter on, the 100th the second.
    constexpr int kMostTries = 300;
    // Tells the two ways out of the loop apart: a clock that stands still, or every try ending in
    // a duplicate.
    bool clockMoves = true;
    for (int tries = 0; tries < kMostTries; ++tries) {
        QString stamp;
        if (!WaitForFreshId(s, stamp)) {
            clockMoves = false;
            break;
        }
        // yymmddhhmmss of the PC's clock, the account number, "0", the counter
        const QString id =
            stamp + s.userSeq + QLatin1Char('0') + shell::LPad(QString::number(s.msgSeq), 2, QStringLiteral("0"));
        // At 14:25:30 on 5 March 2024, account 00123 with counter 7 gives 240305142530 + 00123 + 0
        // + 07, 20 digits in all.
        const QueuedMessage msg{id, s.userId, receiver, callback, message};
        const QueueResult result = QueueMessage(*m, msg);
        if (result == QueueResult::Failed) {
            ShowSendFailed();
            return SendResult::Failed;
        }
        if (result == QueueResult::Busy) { // not sent again: the user sends it again knowingly
            shell::MsgPlain(kServiceBusyText);
            return SendResult::Failed;
        }
        // Has to come before the branches below: a duplicate needs another id on the next try, and
        // an id with an unknown outcome may already be on the server. Failed and Busy return
        // earlier and leave the counter where it was.
        UseId(s, stamp);
        if (result == QueueResult::Duplicate)
            continue;
        if (result == QueueResult::Unknown) {
            // The texts are cut at their first NUL, as SMS_SqlQuote does for statements, and the
            // server time is kept so that a later log entry can carry the time of sending.
            s.unconfirmed << UnconfirmedSend{id, UpToNul(receiver), UpToNul(callback), UpToNul(message), s.svrDay};
            return SendResult::Unconfirmed;
        }
        if (result == QueueResult::NoCount) {
            // When the fresh reading fails, a positive count is taken as 0 and a negative one
            // stays: 5 becomes 0, -2 remains -2.
            if (!SMS_ReadRestCnt())
                s.restCnt = std::min(s.restCnt, 0L);
            return SendResult::NoCount;
        }
        s.restCnt -= 1;
        return SendResult::Queued;
    }
    if (clockMoves) {
        shell::MsgPlain(kServiceBusyText);
        return SendResult::Failed;
    }
    ShowSendFailed();
    return SendResult::Failed;
}

bool SMS_Send(const QString& receiver, const QString& message, const QString& callback)
{
    return SMS_SendMessage(receiver, message, callback) == SendResult::Queued;
}

// Changes the password of the logged-in user. A statement error (negative) and no matching user
// (0) both end in the failure message; setting the same password again succeeds, thanks to the
// found-rows flag of SMS_Start.
bool SMS_CngPWD(const QString& newPassword)
{
    const QString sql = QStringLiteral("UPDATE smsuser SET userpw = ") + SMS_QuotedText(newPassword) +
                        QStringLiteral(" WHERE userid = ") + SMS_QuotedText(State().userId);
    if (ExecSQL(sql, QueryOptions{true, true, true}, "SMS_CngPWD") > 0)
        return true;
    shell::ShowMsgBox({QStringLiteral("암호변경을 실패했습니다."), shell::g_sAppTitle, shell::MsgIcon::Critical,
                       shell::MsgButtons::Ok, shell::vbOK});
    return false;
}

// With `keepServerTime` the stored server time is judged; otherwise a new one is fetched first.
// True means "stop" and comes with a message, also when the time is unusable.
bool SMS_IsCheckTime(bool keepServerTime)
{
    LinkState& s = State();
    const QString title = QStringLiteral("서버점검시간");
    if (!keepServerTime) {
        const QString now = SMS_GetValue(QStringLiteral("SELECT NOW()+0")).left(14);
        if (!IsServerTime(now)) {
            shell::MsgWarn(QStringLiteral("서버의 시각을 확인할 수 없습니다.\n\n잠시후 이용 바랍니다."), title);
            return true;
        }
        // Stored only after the check, so a bad reading cannot overwrite a good one.
        s.svrDay = now;
    }
    if (!IsServerTime(s.svrDay)) {
        shell::MsgWarn(QStringLiteral("서버의 시각을 확인할 수 없습니다.\n\n잠시후 이용 바랍니다."), title);
        return true;
    }
    // From 20240305073015, positions 8 and 10 give "07:30".
    const QString hhmm = s.svrDay.mid(8, 2) + QLatin1Char(':') + s.svrDay.mid(10, 2);
    // Comparing text works because both sides are zero-padded to five characters. Seconds are
    // dropped, so 07:50:59 is still inside and 07:51:00 is outside.
    if (hhmm < QLatin1String("07:20") || hhmm > QLatin1String("07:50"))
        return false;
    shell::MsgWarn(QStringLiteral("죄송합니다. 지금은 서버점검 시간입니다.\n\n매일 오전 07:20분 ~ 07:50분(30분간)은\n\n"
                                  "문자전송 서비스의 정기점검 시간입니다.\n\n잠시후 이용 바랍니다."),
                   title);
    return true;
}

long SMS_GetRestCnt()
{
    return State().restCnt;
}

std::optional<long> SMS_ReadRestCnt()
{
    LinkState& s = State();
    const QString value =
        SMS_GetValue(QStringLiteral("SELECT restcnt FROM smsuser WHERE userid = ") + SMS_QuotedText(s.userId));
    // The stored count is left as it was when nothing could be read.
    if (value.isEmpty())
        return std::nullopt;
    s.restCnt = CountFromText(value);
    return s.restCnt;
}

QString SMS_GetSvrDay()
{
    return State().svrDay;
}

QString SMS_GetUserID()
{
    return State().userId;
}

QString SMS_GetUserSeq()
{
    return State().userSeq;
}

int SMS_GetMsgSeq()
{
    return State().msgSeq;
}

// Adds up what was filled before the day and the carried `iwolCnt`, then subtracts the messages
// written before it: 500 filled, 20 carried and 130 messages give 390.
long SMS_GetPrevRestCnt(const QString& day)
{
    const LinkState& s = State();
    // For 20240305 the bound is 20240305000000; the strict < leaves midnight itself to the day.
    const QString bound = SMS_QuotedText(day + QStringLiteral("000000"));
    const QString user = SMS_QuotedText(s.userId);
    long count = CountFromText(SMS_GetValue(QStringLiteral("SELECT SUM(casecnt) FROM smsfill WHERE userid = ") + user +
                                            QStringLiteral(" AND regtime < ") + bound));
    count += s.iwolCnt;
    count -= CountFromText(SMS_GetValue(QStringLiteral("SELECT COUNT(*) FROM dorori_sms WHERE SND_PHN_ID = ") + user +
                                        QStringLiteral(" AND WRT_DTTM < ") + bound));
    return count;
}

long SMS_OpenRS(RecordsetPtr& rs, const QString& sql)
{
    return OpenRS(rs, sql, QueryOptions{}, "SMS_OpenRS");
}

long SMS_ExecSQL(const QString& sql)
{
    return ExecSQL(sql, QueryOptions{}, "SMS_ExecSQL");
}

QString SMS_GetValue(const QString& sql)
{
    RecordsetPtr rs;
    OpenRS(rs, sql, QueryOptions{}, "SMS_GetValue");
    // `rs` can be null here, for instance without a connection, so it is tested before isEOF().
    const QString value = rs && !rs->isEOF() ? rs->text(0) : QString();
    SMS_CloseRS(rs);
    return value;
}

void SMS_CloseRS(RecordsetPtr& rs)
{
    shell::CloseRS(rs);
}

QString SMS_SqlQuote(const QString& text)
{
    // The cut comes first, so both ways of escaping below see the same text.
    const QString head = UpToNul(text);
    if (const cMySQL* m = State().mysql.get())
        return m->escape_string(head);
    QString quoted = head;
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    // The two replacements do not disturb each other: the first adds no backslash and the second
    // no quote.
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    return quoted;
}

// User text put into statements here goes through this function; O'K without a connection becomes
// 'O''K'.
QString SMS_QuotedText(const QString& text)
{
    return QLatin1Char('\'') + SMS_SqlQuote(text) + QLatin1Char('\'');
}

cMySQL* SMS_Connection()
{
    return State().mysql.get();
}

void SMS_SelectPcForTests(int pc)
{
    // Anything but 1 selects 0, which keeps the index inside the two-element array.
    g_currentPc = pc == 1 ? 1 : 0;
}

} // namespace sms
