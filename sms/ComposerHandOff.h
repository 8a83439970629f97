#pragma once
// The customer register's way to the composer, without depending on the SMS
// windows: the register's send command calls OpenComposer with the marked
// customers' mobile numbers; the SMS windows' library registers the opener at
// program start (sms_ui: RegisterSmsWindows).
//
// OpenComposer brings the composer up (connecting to the SMS service),
// replaces its recipient list by `mobileNumbers` when `replaceList` (customers
// were marked, even when none of them has a mobile number), runs the SMS
// login when nobody is logged in yet, and shows the remaining count and the
// user id in its caption. False when no composer is registered, the
// composer could not connect, or the login failed or was cancelled (the
// composer is then closed).
#include <QStringList>

#include <functional>

namespace sms {

using ComposerOpener = std::function<bool(const QStringList& mobileNumbers, bool replaceList)>;

void SetComposerOpener(ComposerOpener opener);
bool OpenComposer(const QStringList& mobileNumbers, bool replaceList = true);

} // namespace sms
