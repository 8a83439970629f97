#include "shell/ui/RulePrompts.h"

#include "shell/rules/Clock.h"
#include "shell/rules/DateInput.h"
#include "shell/rules/modString.h"
#include "shell/ui/modMsgBox.h"

namespace shell {

bool MyFormatDate(QString& text)
{
    const std::optional<QDate> date = ReadTypedDate(text, Today());
    if (!date) {
        MsgInfo(DateFormatHelp(text));
        return false;
    }
    text = date->toString(QStringLiteral("yyyy-MM-dd"));
    return true;
}

QString LPad(const QString& text, int width, const QString& pad)
{
    if (std::optional<QString> padded = PadLeftBytes(text, width, pad))
        return *padded;
    ReportRuntimeError(5, QStringLiteral("Invalid procedure call or argument"), QStringLiteral("LPad"), ErrKind::Module,
                       QStringLiteral("modString"));
    return {};
}

} // namespace shell
