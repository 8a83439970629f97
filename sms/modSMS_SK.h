#pragma once
// The SMS service link: the one connection to the SMS service database and
// the login state of this run, with every operation on the service. The
// composer connects (SMS_Start) and disconnects (SMS_End) it; the login state
// outlives the connection and is cleared only by the next SMS_LogIn.
#include "sms/cMySQL.h"

#include <QList>
#include <QString>

#include <optional>

namespace sms {

inline constexpr char kSmsDatabase[] = "sms_sk";
inline constexpr char kSmsAccount[] = "sms_enduser";

// SMS_LogIn results.
inline constexpr int kLoginFailed = 0;
inline constexpr int kLoginOk = 1;
inline constexpr int kLoginInMaintenance = 2;

bool SMS_Start();
void SMS_End();
int SMS_LogIn(const QString& userId, const QString& password);
enum class SendResult {
    Queued,      // queued and counted
    Failed,      // not queued; the reason has been shown
    Unconfirmed, // the connection was lost when it may have been queued: kept for SMS_ResolveUnconfirmed
    NoCount,     // not queued: the account has no count left (nothing shown; the count is read afresh)
};
// Queues one message and lowers the account's count. A message id another PC
// of the account holds already is not a failure: the next free one is taken;
// when 300 in a row are taken, or another session (a PC that died mid-send)
// holds the account's lock past the lock wait, the service is busy, which is
// said (Failed); the message is not sent again by itself.
// Sends left unconfirmed earlier are resolved first; while one stays
// unresolved nothing is sent (Failed).
SendResult SMS_SendMessage(const QString& receiver, const QString& message, const QString& callback);
// SMS_SendMessage(...) == SendResult::Queued.
bool SMS_Send(const QString& receiver, const QString& message, const QString& callback);

// A send whose outcome could not be known (its connection was lost and could
// not be made again): never sent again blindly, looked up on the next connection.
struct UnconfirmedSend
{
    QString messageId;
    QString receiver;
    QString callback;
    QString message;
    QString serverTime;  // the link's server time when it was sent (14 digits)
    bool queued = false; // after SMS_ResolveUnconfirmed: it is on the server
};
QList<UnconfirmedSend> SMS_Unconfirmed();
// Looks every unconfirmed send up (connecting again when needed) and gives
// those it could decide; the others stay unconfirmed. One found queued counts
// as sent (the remaining count goes down by one).
QList<UnconfirmedSend> SMS_ResolveUnconfirmed();
bool SMS_CngPWD(const QString& newPassword);
// True when the server clock lies in the daily maintenance window (the notice
// has been shown), or cannot be read (a message has been shown): the caller
// stops. A failed reading keeps the server time of the last good one.
bool SMS_IsCheckTime(bool keepServerTime);

long SMS_GetRestCnt();
// Reads the account's remaining count afresh from the server (other PCs may
// have sent since the login, driving it below 0) and keeps it; nullopt when
// it cannot be read.
std::optional<long> SMS_ReadRestCnt();
QString SMS_GetSvrDay();
QString SMS_GetUserID();
QString SMS_GetUserSeq();
int SMS_GetMsgSeq();
// The account's remaining count at the start of the day yyyymmdd.
long SMS_GetPrevRestCnt(const QString& day);

long SMS_OpenRS(RecordsetPtr& rs, const QString& sql);
long SMS_ExecSQL(const QString& sql);
// The first value of the result; "" for no row or a failed statement.
QString SMS_GetValue(const QString& sql);
void SMS_CloseRS(RecordsetPtr& rs);
// A text made safe between single quotes of a statement for the SMS service:
// cut at its first NUL, then escaped by the client library for the
// connection's character set (without a connection: ' and \ doubled).
QString SMS_SqlQuote(const QString& text);
// SMS_SqlQuote(text) between single quotes.
QString SMS_QuotedText(const QString& text);

// The leading number of a text, rounded half to even into 32 bits; 0 for an
// empty or non-numeric text.
long CountFromText(const QString& text);

// The open connection, nullptr between SMS_End and SMS_Start.
cMySQL* SMS_Connection();

// Tests play two PCs on one account in one process: 0 (the default) and 1
// each have a connection and a login state of their own.
void SMS_SelectPcForTests(int pc);

} // namespace sms
