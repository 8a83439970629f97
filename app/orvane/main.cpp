#include "platform/gui/KoreanLook.h"
#include "shell/startup/Startup.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    platform::SetUpKoreanLook();
    return shell::Main();
}
