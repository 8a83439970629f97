// Tessaly with the test hooks: what the start-up benchmark starts in place of
// the shipped program, to learn when its main window was shown.
#include "platform/gui/DialogKeys.h"
#include "platform/gui/KoreanLook.h"
#include "support/Startup.h"
#include "tests/support/hooked/TestHooks.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    platform::SetUpKoreanLook();
    platform::SetUpDialogKeys();
    shell::InstallTestHooks();
    return support::Main(shell::NotifyWindowShown);
}
