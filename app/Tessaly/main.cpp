/*
 * Starts Qt, sets the Korean look and dialog keys, then returns support::Main's result.
 */
#include "platform/gui/DialogKeys.h"
#include "platform/gui/KoreanLook.h"
#include "support/Startup.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    platform::SetUpKoreanLook();
    platform::SetUpDialogKeys();
    return support::Main();
}
