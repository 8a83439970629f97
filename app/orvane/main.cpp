#include "platform/gui/KoreanLook.h"
#include "schedules/ScheduleWindows.h"
#include "shell/startup/Startup.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    platform::SetUpKoreanLook();
    schedules::RegisterScheduleWindows();
    return shell::Main();
}
