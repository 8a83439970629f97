#include "shell/ui/modCMDialog.h"

#include "platform/gui/CommonDialogs.h"
#include "shell/startup/modMain.h"

#include <QColor>
#include <QDir>
#include <QFileInfo>

namespace shell {
namespace {

QString g_lastFolder;

} // namespace

QString ShowOpenDlg(QWidget* parent, const QString& title, const QString& fileName, const QString& filter)
{
    if (g_lastFolder.isEmpty() || !QFileInfo(g_lastFolder).isDir())
        g_lastFolder = ProgramFolder();
    // The dialog layer takes the filter in its "description|patterns" form.
    const QString shown = filter.isEmpty() ? QStringLiteral("Pictures (*.bmp;*.jpg;*.gif)|*.bmp;*.jpg;*.gif") : filter;

    const std::optional<QString> chosen = platform::Dialogs().openFile(parent, title, g_lastFolder, fileName, shown);
    if (!chosen)
        return {};
    const QString path = QDir::fromNativeSeparators(*chosen);
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash >= 0)
        g_lastFolder = path.left(slash);
    return *chosen;
}

long ShowColorDlg(QWidget* parent, const QString& title, long color)
{
    const std::optional<QColor> chosen = platform::Dialogs().chooseColor(parent, title, ColorFromVb(color));
    if (!chosen || !chosen->isValid())
        return -1;
    return VbFromColor(*chosen);
}

QColor ColorFromVb(long color)
{
    return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                  static_cast<int>((color >> 16) & 0xFF));
}

long VbFromColor(const QColor& color)
{
    return static_cast<long>(color.red()) | (static_cast<long>(color.green()) << 8) |
           (static_cast<long>(color.blue()) << 16);
}

} // namespace shell
