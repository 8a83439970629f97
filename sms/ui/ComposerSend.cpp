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

bool RefusedCharacters(const QString& message, const QString& callback)
{
    QString bad = FirstUnencodable(message);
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
    const auto first = std::find_if(list.cbegin(), list.cend(), [](const QString& n) { return !IsMobileNo(n); });
    if (first == list.cend())
        return true;
    const QString prompt = QStringLiteral("받는사람 목록중에 휴대폰번호 형식이 아닌 것이 포함되어 있습니다.(예:") +
                           *first + QStringLiteral(")\r\n이 번호들은 모두 전송대상에서 제거되야 합니다.\r\n\r\n") +
                           QStringLiteral("지금 이러한 번호들을 모두 제거할까요?");
    if (shell::MsgYesNo(prompt) != shell::vbYes)
        return false;
    list.removeIf([](const QString& n) { return !IsMobileNo(n); });
    return true;
}

} // namespace

QString ToCrLf(const QString& text)
{
    QString out = text;
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    out.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return out;
}

QString FirstUnencodable(const QString& text)
{
    QStringEncoder encoder("windows-949", QStringEncoder::Flag::Stateless);
    QStringDecoder decoder("windows-949", QStringDecoder::Flag::Stateless);
    for (qsizetype i = 0; i < text.size();) {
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

SendOutcome SendToRecipients(const QStringList& recipients, const QString& messageText, const QString& callback,
                             const SendProgress& progress)
{
    SendOutcome out;
    out.recipients = recipients;
    const QString message = ToCrLf(messageText);

    if (SMS_IsCheckTime(false))
        return out;
    // Another PC may have sent on this account since the login: the server's count decides.
    const long rest = SMS_ReadRestCnt();
    if (rest < 0) {
        shell::MsgInfo(QStringLiteral("잔여건수를 확인할 수 없습니다. 잠시후 다시 시도하세요."));
        return out;
    }
    if (rest < recipients.size()) {
        shell::MsgInfo(QStringLiteral("잔량이 부족합니다. 충전후 사용하세요.\r\n문의: ") + LoadContactInfo().telephone);
        return out;
    }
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
    const QString svrDay = SMS_GetSvrDay();
    const QString sendDate = svrDay.left(4) + QLatin1Char('-') + svrDay.mid(4, 2) + QLatin1Char('-') + svrDay.mid(6, 2);
    const QString sendTime = svrDay.mid(8, 2) + QLatin1Char(':') + svrDay.mid(10, 2);
    if (!DropNonMobile(out.recipients))
        return out;
    if (out.recipients.isEmpty()) {
        shell::MsgInfo(QStringLiteral("받는 사람을 입력하세요."));
        out.focus = SendFocus::Recipients;
        return out;
    }

    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int total = out.recipients.size();
    SmsLocalLog localLog;
    for (const QString& number : std::as_const(out.recipients)) {
        if (!SMS_Send(number, message, callback))
            break;
        ++out.sent;
        // The message is queued: a local failure is told once at the end, it never stops the send.
        localLog.log(number, sendDate, sendTime);
        if (progress)
            progress(out.sent, total);
    }
    localLog.finish();
    QApplication::restoreOverrideCursor();

    out.complete = out.sent == total;
    if (localLog.failures() > 0)
        shell::MsgWarn(QString::number(localLog.failures()) +
                       QStringLiteral("건은 전송되었으나 발송내역을 기록하지 못했습니다.\r\n\r\n") +
                       localLog.lastError());
    if (out.complete) {
        shell::MsgInfo(QString::number(total) + QStringLiteral("건이 접수되었습니다."));
        AddRecentMsg(message);
        return out;
    }
    shell::MsgInfo(QStringLiteral("전송을 실패하였습니다."));
    out.recipients = out.recipients.mid(out.sent);
    out.selectRow = 0;
    return out;
}

} // namespace sms
