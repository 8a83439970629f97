#include "tests/support/hooked/TestHooks.h"

#include "shell/ui/modMsgBox.h"

#include <QDateTime>
#include <QFile>
#include <QTimer>
#include <QWidget>
#include <chrono>

namespace shell {
namespace {

QString g_folder;
bool g_firstShown = false;

void appendLine(const QString& file, const QString& line)
{
    QFile f(g_folder + QLatin1Char('/') + file);
    if (f.open(QIODevice::Append | QIODevice::Text))
        f.write((line + QLatin1Char('\n')).toUtf8());
}

class LoggingPresenter final : public MsgBoxPresenter
{
public:
    int present(const MsgBoxRequest& r) override
    {
        QString text = r.text;
        text.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
            .replace(QLatin1Char('\r'), QStringLiteral("\\r"))
            .replace(QLatin1Char('\n'), QStringLiteral("\\n"));
        appendLine(QStringLiteral("msgbox.log"), r.title + QLatin1Char('\t') + text);
        return r.defaultButton;
    }
};

} // namespace

bool InstallTestHooks()
{
    g_folder = qEnvironmentVariable("ORVANE_TEST_HOOKS");
    if (g_folder.isEmpty())
        return false;
    static LoggingPresenter presenter;
    SetMsgBoxPresenter(&presenter);
    return true;
}

void NotifyWindowShown(QWidget* window)
{
    if (g_folder.isEmpty() || g_firstShown)
        return;
    g_firstShown = true;
    const auto ns =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    appendLine(QStringLiteral("shown"), window->objectName() + QLatin1Char('\t') + QString::number(ns));
    if (QFile::exists(g_folder + QStringLiteral("/quit-on-show")))
        QTimer::singleShot(0, window, [window] { window->close(); });
}

} // namespace shell
