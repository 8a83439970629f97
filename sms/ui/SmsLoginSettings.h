#pragma once
// The remembered SMS login ("SMSLogin" of the per-user settings). The
// password is kept protected for the current user; a value left in the
// older Base64 form is still read.
#include "shell/rules/RememberedPassword.h"

#include <QString>

namespace sms {

inline const QString kSmsLoginSection = QStringLiteral("SMSLogin");

using shell::RememberedPassword;

RememberedPassword ReadRememberedPassword();
// Stores the password protected ("" clears it); false when it cannot be protected.
bool StoreRememberedPassword(const QString& password);
bool AutoLoginOn();
void SetAutoLogin(bool on);

} // namespace sms
