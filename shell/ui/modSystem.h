#pragma once
#include <QString>

class QWidget;

namespace shell {

// Opens a file or web address with the desktop's handler; the outcome is ignored.
void ShellOpen(QWidget* owner, const QString& path);
// Asks the input method of the focused control for Hangul (true) or alphanumeric (false) input.
// Qt offers only a hint (Qt::ImhPreferLatin), which the input method may or may not follow.
void SetHanEngMode(bool hangul);
// The same for one control, whether it has the focus or not.
void SetHanEngHint(QWidget* w, bool hangul);

} // namespace shell
