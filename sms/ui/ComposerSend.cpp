/*
 * Turns one press of the composer's send command into a series of SMS_SendMessage calls and
 * reports the result to the user. SendToRecipients settles earlier unconfirmed sends, runs its
 * checks, then sends recipient by recipient and logs each queued message in SmsLocalLog. The
 * SendOutcome it returns tells the composer which recipients remain and where to put the focus.
 * The account's count and the server time are shared through the service link, so the checks that
 * refresh them must run before the code that reads them.
 */
#include "sms/ui/ComposerSend.h"

#include "shell/ui/modMsgBox.h"
#include "sms/SmsLocalLog.h"
#include "sms/SmsMsgStore.h"
#include "sms/modSMSLink.h"
#include "sms/modSMS_SK.h"
#include "sms/ui/SmsContact.h"

#include <QApplication>
#include <QStringDecoder>
#include <QStringEncoder>

namespace sms {
namespace {

// Checks the message first and the callback only when the message is fine, so one refusal names
// one character and the field it is in. True means refused, with the notice already shown.
bool RefusedCharacters(const QString& message, const QString& callback)
{
    QString bad = FirstUnencodable(message);
    // Must be decided before `bad` is overwritten by the callback's result.
    const QString where = bad.isEmpty() ? QStringLiteral("보내는 사람") : QStringLiteral("메시지");
    if (bad.isEmpty())
        bad = FirstUnencodable(callback);
    if (bad.isEmpty())
        return false;
    shell::MsgInfo(where + QStringLiteral("에 문자로 보낼 수 없는 글자(") + bad +
                   QStringLiteral(")가 있습니다.\r\n\r\n이 글자를 빼고 다시 입력하세요."));
    return true;
}

// Step 6: the first number that is not a mobile number is named once; Yes
// drops it and every later one.
bool DropNonMobile(QStringList& list)
{
    // Searches before asking, so a list of mobile numbers passes without a prompt.
    const auto first = std::find_if(list.cbegin(), list.cend(), [](const QString& n) { return !IsMobileNo(n); });
    if (first == list.cend())
        return true;
    const QString prompt = QStringLiteral("받는사람 목록중에 휴대폰번호 형식이 아닌 것이 포함되어 있습니다.(예:") +
                           *first + QStringLiteral(")\r\n이 번호들은 모두 전송대상에서 제거되야 합니다.\r\n\r\n") +
                           QStringLiteral("지금 이러한 번호들을 모두 제거할까요?");
    if (shell::MsgYesNo(prompt) != shell::vbYes)
        return false;
    // Changes the caller's list in place; after a No the list is left as it was. The result may be
    // empty, which the caller checks afterwards.
    list.removeIf([](const QString& n) { return !IsMobileNo(n); });
    return true;
}

// Call it after finish(), as both callers do. These messages did go out, so the text names the
// recipients missing from the log and does not ask for another send.
void ReportLocalFailures(const SmsLocalLog& localLog)
{
    if (localLog.failures() > 0)
        shell::MsgWarn(QString::number(localLog.failures()) +
                       QStringLiteral("건은 전송되었으나 발송내역을 기록하지 못했습니다.\r\n\r\n") +
                       localLog.lastError() + QStringLiteral("\r\n\r\n발송내역에 없는 받는사람: ") +
                       localLog.missing().join(QStringLiteral(", ")));
}

void ShowNoCountLeft()
{
    shell::MsgInfo(QStringLiteral("잔량이 부족합니다. 충전후 사용하세요.\r\n문의: ") + LoadContactInfo().telephone);
}

// Cuts by position from a 14-digit server time: 20240305142530 gives 2024-03-05.
QString SendDate(const QString& svrDay)
{
    return svrDay.left(4) + QLatin1Char('-') + svrDay.mid(4, 2) + QLatin1Char('-') + svrDay.mid(6, 2);
}

// The same time gives 14:25; the seconds are dropped.
QString SendTime(const QString& svrDay)
{
    return svrDay.mid(8, 2) + QLatin1Char(':') + svrDay.mid(10, 2);
}

// Messages an earlier send left unconfirmed are looked up before anything is
// sent; those found queued are logged as sent then. False while some cannot
// be looked up yet (the user has been told which).
bool ResolveEarlierSends()
{
    if (SMS_Unconfirmed().isEmpty())
        return true;
    const QList<UnconfirmedSend> resolved = SMS_ResolveUnconfirmed();
    QStringList queued, notQueued;
    SmsLocalLog localLog;
    for (const UnconfirmedSend& u : resolved) {
        (u.queued ? queued : notQueued) << u.receiver;
        // Logged under the server time kept with the send, so the entry shows when it was sent and
        // not when it was looked up.
        if (u.queued)
            localLog.log(u.receiver, SendDate(u.serverTime), SendTime(u.serverTime));
    }
    localLog.finish();
    ReportLocalFailures(localLog);
    // Decided sends are reported even when others remain open, because SMS_ResolveUnconfirmed has
    // already taken them off its list and will not return them again.
    if (!resolved.isEmpty()) {
        QString text = QStringLiteral("전송 여부를 확인하지 못했던 받는사람을 확인했습니다.");
        if (!queued.isEmpty())
            text += QStringLiteral("\r\n\r\n접수됨: ") + queued.join(QStringLiteral(", "));
        if (!notQueued.isEmpty())
            text += QStringLiteral("\r\n\r\n접수되지 않음(다시 보내야 함): ") + notQueued.join(QStringLiteral(", "));
        shell::MsgInfo(text);
    }
    // Read again, since the lookup above may have emptied the list or only shortened it.
    const QList<UnconfirmedSend> left = SMS_Unconfirmed();
    if (left.isEmpty())
        return true;
    QStringList numbers;
    for (const UnconfirmedSend& u : left)
        numbers << u.receiver;
    shell::MsgWarn(QStringLiteral("서버 연결이 끊겨 전송 여부를 확인하지 못한 받는사람이 있습니다.\r\n"
                                  "서버에 다시 연결되어 확인할 때까지 보낼 수 없습니다.\r\n\r\n") +
                   numbers.join(QStringLiteral(", ")));
    return false;
}

} // namespace

QString ToCrLf(const QString& text)
{
    QString out = text;
    // Pairs are reduced to LF first; otherwise the next step would turn one CR LF into two line
    // breaks. So "a\r\nb\rc" becomes "a\nb\nc", and then each LF becomes CR LF.
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    out.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return out;
}

QString FirstUnencodable(const QString& text)
{
    // Stateless, because every character is converted on its own and nothing may carry over from
    // the one before.
    QStringEncoder encoder("windows-949", QStringEncoder::Flag::Stateless);
    QStringDecoder decoder("windows-949", QStringDecoder::Flag::Stateless);
    for (qsizetype i = 0; i < text.size();) {
        // A character outside the basic plane takes two QChars. They are tested together, so the
        // message shows the whole character and not half of it.
        const qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString c = text.mid(i, n);
        // Some characters are replaced without an error: only a round trip tells.
        const QByteArray bytes = encoder.encode(c);
        if (encoder.hasError() || QString(decoder.decode(bytes)) != c)
            return c;
        i += n;
    }
    return {};
}

// Each check that fails returns with `complete` false and, where a field is to blame, with the
// focus to set. From the first message on, the outcome is built from what was queued.
SendOutcome SendToRecipients(const QStringList& recipients, const QString& messageText, const QString& callback,
                             const SendProgress& progress)
{
    SendOutcome out;
    out.recipients = recipients;
    const QString message = ToCrLf(messageText);

    // Comes before the balance is read: sending more while an earlier outcome is open is refused
    // by SMS_SendMessage anyway.
    if (!ResolveEarlierSends())
        return out;
    // Reads the server clock afresh; the date and time of the log entries below come from this
    // reading.
    if (SMS_IsCheckTime(false))
        return out;
    // Another PC may have sent on this account since the login (even below 0): the server's count decides.
    const std::optional<long> rest = SMS_ReadRestCnt();
    if (!rest) {
        shell::MsgInfo(QStringLiteral("잔여건수를 확인할 수 없습니다. 잠시후 다시 시도하세요."));
        return out;
    }
    // Counts the list as it was given, before numbers that are not mobile are dropped.
    if (*rest < recipients.size()) {
        ShowNoCountLeft();
        return out;
    }
    // Trimmed for the test only; the message goes out with its spaces.
    if (message.trimmed().isEmpty()) {
        shell::MsgInfo(QStringLiteral("메시지를 입력하세요."));
        out.focus = SendFocus::Message;
        return out;
    }
    if (callback.trimmed().isEmpty()) {
        shell::MsgInfo(QStringLiteral("보내는 사람을 입력하세요."));
        out.focus = SendFocus::Callback;
        return out;
    }
    if (RefusedCharacters(message, callback)) {
        out.focus = SendFocus::Message;
        return out;
    }
    // Taken once, so all entries of this send carry the same date and minute, even when the send
    // takes longer.
    const QString svrDay = SMS_GetSvrDay();
    const QString sendDate = SendDate(svrDay);
    const QString sendTime = SendTime(svrDay);
    // A No ends the send with the list unchanged.
    if (!DropNonMobile(out.recipients))
        return out;
    if (out.recipients.isEmpty()) {
        shell::MsgInfo(QStringLiteral("받는 사람을 입력하세요."));
        out.focus = SendFocus::Recipients;
        return out;
    }

    // Nothing returns between this line and restoreOverrideCursor(); a return added inside the
    // loop would leave the wait cursor on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int total = out.recipients.size();
    SmsLocalLog localLog;
    bool noCountLeft = false;
    for (const QString& number : std::as_const(out.recipients)) {
        const SendResult result = SMS_SendMessage(number, message, callback);
        // The loop stops right after this, so at most one number per send ends up here.
        if (result == SendResult::Unconfirmed)
            out.unconfirmed << number;
        // Other PCs of the account may have used the count since it was checked above.
        noCountLeft = result == SendResult::NoCount;
        // Stops at the first message not queued, which keeps the served recipients together at the
        // front of the list; the cut at the end depends on that.
        if (result != SendResult::Queued)
            break;
        ++out.sent;
        // The message is queued: a local failure is told once at the end, it never stops the send.
        localLog.log(number, sendDate, sendTime);
        if (progress)
            progress(out.sent, total);
    }
    localLog.finish();
    // Restored before the message boxes below, so they do not open under the wait cursor.
    QApplication::restoreOverrideCursor();

    // The list is not empty here, so this cannot be true for a send of nothing.
    out.complete = out.sent == total;
    ReportLocalFailures(localLog);
    if (out.complete) {
        shell::MsgInfo(QString::number(total) + QStringLiteral("건이 접수되었습니다."));
        AddRecentMsg(message);
        return out;
    }
    if (!out.unconfirmed.isEmpty())
        shell::MsgWarn(QStringLiteral("다음 받는사람은 서버 연결이 끊겨 전송 여부를 확인하지 못했습니다.\r\n"
                                      "두 번 보내지 않도록 목록에서 뺐으며, 다음 전송 때 먼저 확인합니다.\r\n\r\n") +
                       out.unconfirmed.join(QStringLiteral(", ")));
    if (noCountLeft)
        ShowNoCountLeft();
    else
        shell::MsgInfo(QStringLiteral("전송을 실패하였습니다."));
    // Removes the served recipients and the undecided one by position. Of five, with two sent and
    // the third unconfirmed, mid(3) keeps the last two; had the third failed, mid(2) would keep it
    // as row 0, the one to select.
    out.recipients = out.recipients.mid(out.sent + out.unconfirmed.size());
    out.selectRow = 0;
    return out;
}

} // namespace sms
