#pragma once
// What both programs set up once at start so that their windows read as
// designed on a Linux desktop: Qt's own texts in Korean.

namespace platform {

// Loads Qt's Korean translation (standard buttons "확인", "예", "아니요", the
// file and print dialogs) into the running application. False when the
// translation is not installed (Debian: qt6-translations-l10n).
bool LoadQtKoreanTexts();

// Called once by each program right after QApplication.
void SetUpKoreanLook();

} // namespace platform
