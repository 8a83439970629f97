#pragma once
// The text and date rules under the names the windows call them by: they
// apply the plain rule and show the message box when it refuses.
#include <QString>

namespace shell {

// Turns a typed date into "YYYY-MM-DD" (see ReadTypedDate, against today).
// Otherwise shows the format help, leaves the text unchanged and returns false.
bool MyFormatDate(QString& text);

// PadLeftBytes; a refused call is reported as a runtime error and gives "".
QString LPad(const QString& text, int width, const QString& pad);

} // namespace shell
