#pragma once
// Starting documents, web addresses and the installation's outside tools.
#include <QString>
#include <QStringList>

namespace platform {

class ShellLauncher
{
public:
    virtual ~ShellLauncher() = default;
    // Opens a file or address with the desktop's handler; false when refused.
    virtual bool openDocument(const QString& pathOrUrl) = 0;
    // Starts a program detached with an argument list, no working folder set.
    virtual bool startProgram(const QString& program, const QStringList& arguments) = 0;
};

ShellLauncher& Shell();
// Replaces the launcher (tests record what would have been started); nullptr restores the real one.
void SetShell(ShellLauncher* launcher);

} // namespace platform
