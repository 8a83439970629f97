/*
 * Passes documents, addresses and programs to the desktop through Qt, unless SetShell() has put
 * another launcher in place.
 */
#include "platform/core/Shell.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace platform {
namespace {

class DesktopShell final : public ShellLauncher
{
public:
    bool openDocument(const QString& pathOrUrl) override
    {
        // An existing file wins over reading the text as an address; fromUserInput() also accepts
        // one without a scheme.
        const QUrl url = QFileInfo::exists(pathOrUrl) ? QUrl::fromLocalFile(pathOrUrl) : QUrl::fromUserInput(pathOrUrl);
        return QDesktopServices::openUrl(url);
    }

    bool startProgram(const QString& program, const QStringList& arguments) override
    {
        return QProcess::startDetached(program, arguments);
    }
};

// Not owned: the launcher must outlive its time here.
ShellLauncher* g_override = nullptr;

} // namespace

ShellLauncher& Shell()
{
    static DesktopShell real;
    return g_override ? *g_override : real;
}

void SetShell(ShellLauncher* launcher)
{
    g_override = launcher;
}

} // namespace platform
