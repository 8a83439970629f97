#pragma once
// The SMS service link: the one connection to the SMS service database and
// the login state of this run, with every operation on the service. The
// composer connects (SMS_Start) and disconnects (SMS_End) it; the login state
// outlives the connection and is cleared only by the next SMS_LogIn.
#include "sms/cMySQL.h"

#include <QString>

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
// Queues one message and lowers the account's count, both or neither.
bool SMS_Send(const QString& receiver, const QString& message, const QString& callback);
bool SMS_CngPWD(const QString& newPassword);
// True when the server clock lies in the daily maintenance window (the notice
// has been shown), or cannot be read (a message has been shown): the caller stops.
bool SMS_IsCheckTime(bool keepServerTime);

long SMS_GetRestCnt();
// Reads the account's remaining count afresh from the server (other PCs may
// have sent since the login) and keeps it; -1 when it cannot be read.
long SMS_ReadRestCnt();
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

} // namespace sms
