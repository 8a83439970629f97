/*
 * Makes the QApplication, plugs in the parts, then runs the shell.
 */
#include "app/orvane/OrvaneParts.h"
#include "frame/Startup.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    orvane::SetUpParts();
    return shell::Main();
}
