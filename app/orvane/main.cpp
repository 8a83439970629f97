#include "customers/FBCust_admin.h"
#include "grid/print/cFpPreview.h"
#include "platform/gui/KoreanLook.h"
#include "schedules/ScheduleWindows.h"
#include "shell/frame/Startup.h"
#include "shell/startup/modMain.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    platform::SetUpKoreanLook();
    shell::SetPrintPreviewHooks(&grid::CreateFpPreview, &grid::ReleaseFpPreview);
    schedules::RegisterScheduleWindows();
    customers::RegisterCustomerWindows();
    return shell::Main();
}
