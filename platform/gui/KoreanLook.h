#pragma once
// What both programs set up once at start so that their windows read and
// measure as designed on a Linux desktop: Qt's own texts in Korean, and the
// Windows font names the windows ask for mapped onto an installed Korean font.
#include <QFont>
#include <QString>
#include <QStringList>

namespace platform {

// Loads Qt's Korean translation (standard buttons "확인", "예", "아니요", the
// file and print dialogs) into the running application. False when the
// translation is not installed (Debian: qt6-translations-l10n).
bool LoadQtKoreanTexts();

// The Windows font names that windows use (굴림, 굴림체, 돋움, ...).
QStringList WindowsFontNames();

// Substitutes every Windows font name by an installed Korean font, the
// fixed-pitch names by a fixed-pitch one where there is one. Returns the
// proportional font chosen ("" when no Korean font is installed: then the
// names stay as they are and Qt falls back on its own).
QString SubstituteWindowsFonts();

// The font every window and list starts from: "굴림" 9 point, the font the
// windows were designed with, drawn by its substitute.
QFont ProgramFont();

// All of the above (ProgramFont as the application's font), and Korean as the
// default locale whatever the system's; called once by each program right
// after QApplication.
void SetUpKoreanLook();

} // namespace platform
