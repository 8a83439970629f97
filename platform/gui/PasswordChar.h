#pragma once
// A password box that shows each typed character as the window designed it
// ("*"), not as the desktop's style would (often "●").
#include <QChar>

class QLineEdit;

namespace platform {

// Hides the box's text, one `mask` per character.
void SetPasswordChar(QLineEdit* box, QChar mask = QLatin1Char('*'));

} // namespace platform
