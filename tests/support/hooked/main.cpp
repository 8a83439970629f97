// orvane with the test hooks: what the process tests and the start-up
// benchmark start in place of the shipped program.
#include "grid/print/cFpPreview.h"
#include "platform/gui/KoreanLook.h"
#include "schedules/ScheduleWindows.h"
#include "shell/frame/Startup.h"
#include "shell/startup/modMain.h"
#include "tests/support/hooked/TestHooks.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    platform::SetUpKoreanLook();
    shell::SetPrintPreviewHooks(&grid::CreateFpPreview, &grid::ReleaseFpPreview);
    shell::InstallTestHooks();
    schedules::RegisterScheduleWindows();
    return shell::Main(shell::NotifyWindowShown);
}
