#include "schedules/ScheduleWindows.h"
#include "shell/startup/Startup.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    schedules::RegisterScheduleWindows();
    return shell::Main();
}
