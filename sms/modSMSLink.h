#pragma once
// Rules of the SMS link that need no connection.
#include <QString>

namespace sms {

// True exactly when the number starts with "01" (a mobile number).
bool IsMobileNo(const QString& number);

} // namespace sms
