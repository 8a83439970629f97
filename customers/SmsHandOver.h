#pragma once
// What the register's send button needs of the SMS composer and the SMS
// login, registered by the SMS windows at start-up, so that the register does
// not depend on them. Without a registration the send button does nothing.
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace customers {

class SmsComposer
{
public:
    virtual ~SmsComposer() = default;
    // Replaces the recipient list and shows its count.
    virtual void SetRecipients(const QStringList& numbers) = 0;
    // Shows the account's remaining count.
    virtual void Refresh_RestCnt() = 0;
    virtual QString Caption() const = 0;
    virtual void SetCaption(const QString& caption) = 0;
    // Closes the composer.
    virtual void Unload() = 0;
};

struct SmsHandOver
{
    // Brings up the composer (FormFocus): nullptr when it is not open
    // afterwards (it could not reach the SMS service and closed itself).
    std::function<SmsComposer*()> openComposer;
    // Shows the SMS login dialog modally over `owner`; true on a good login.
    std::function<bool(QWidget* owner)> login;
};

void SetSmsHandOver(SmsHandOver handOver);
const SmsHandOver& CurrentSmsHandOver();

} // namespace customers
