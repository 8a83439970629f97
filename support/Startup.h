#pragma once
#include <functional>

class QWidget;

namespace support {

// Called with the main window once it is shown.
using StartupObserver = std::function<void(QWidget*)>;

// The start of Tessaly: one instance (a second start brings the first one's
// window to the front and ends), the installation facts, the main window.
// Returns the process exit code.
int Main(const StartupObserver& observer = {});

// The Korean look every window of the tool relies on: Windows font names
// mapped to the installed Korean font (Qt's own texts in Korean come from
// platform::SetUpKoreanLook, called first).
void SetUpKoreanLook();

} // namespace support
