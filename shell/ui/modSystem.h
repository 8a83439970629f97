#pragma once
#include <QString>

class QWidget;

namespace shell {

// Opens a file or web address with the desktop's handler. When no program on
// the PC opens it, a warning says what could not be opened: a file by its
// full path, an address as it is. False then.
bool ShellOpen(QWidget* owner, const QString& path);
// Opens a web page in the browser: `page` is the address itself or a local
// page that leads to it. When no browser opens it, the warning names
// `address` (never the local page). False then.
bool OpenWebPage(const QString& page, const QString& address);
// Asks the input method of the focused control for Hangul (true) or alphanumeric (false) input.
// Qt offers only a hint (Qt::ImhPreferLatin), which the input method may or may not follow.
void SetHanEngMode(bool hangul);
// The same for one control, whether it has the focus or not.
void SetHanEngHint(QWidget* w, bool hangul);

} // namespace shell
