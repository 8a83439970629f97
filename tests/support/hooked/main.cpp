// orvane with the test hooks: what the process tests and the start-up
// benchmark start in place of the shipped program.
#include "app/orvane/OrvaneParts.h"
#include "frame/Startup.h"
#include "tests/support/hooked/TestHooks.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    orvane::SetUpParts();
    shell::InstallTestHooks();
    return shell::Main(shell::NotifyWindowShown);
}
