#pragma once
#include <QString>

class QWidget;

namespace shell {

// Opens a file or web address with the desktop's handler; the outcome is ignored.
void ShellOpen(QWidget* owner, const QString& path);
// Asks the input method of the focused control for Hangul (true) or alphanumeric (false) input.
// Qt offers only a hint (Qt::ImhPreferLatin), which the input method may or may not follow.
void SetHanEngMode(bool hangul);

} // namespace shell
