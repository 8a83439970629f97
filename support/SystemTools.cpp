/*
 * Turns a kind of desktop tool into an installed program and launches it. StartSystemTool asks
 * FindSystemTool for a command; that one tries the list from Candidates in turn and gives back an
 * empty program when nothing matches. Both ways to fail, not found and not started, end in a
 * warning box with the Korean name from ToolName and a false result.
 */
#include "support/SystemTools.h"

#include "platform/core/SettingsStore.h"
#include "platform/core/Shell.h"
#include "shell/ui/modMsgBox.h"

#include <QStandardPaths>

namespace support {
namespace {

struct Candidate
{
    const char* program;
    QStringList arguments;
};

// The order is the preference: with gnome-system-monitor and lxtask both installed, the former is
// started. Arguments sit with their program because each settings tool names its date page
// differently.
QList<Candidate> Candidates(SystemTool tool)
{
    switch (tool) {
    case SystemTool::TaskManager:
        return {{"gnome-system-monitor", {}},
                {"plasma-systemmonitor", {}},
                {"xfce4-taskmanager", {}},
                {"mate-system-monitor", {}},
                {"lxtask", {}}};
    case SystemTool::SettingsEditor: {
        // The settings store is one database file of the user.
        const QString store = platform::SettingsFolder() + QStringLiteral("/registry.db");
        return {{"sqlitebrowser", {store}}, {"sqlitestudio", {store}}};
    }
    case SystemTool::DateTimeSettings:
        return {{"gnome-control-center", {QStringLiteral("datetime")}},
                {"systemsettings", {QStringLiteral("kcm_clock")}},
                {"cinnamon-settings", {QStringLiteral("calendar")}},
                {"mate-time-admin", {}},
                {"time-admin", {}}};
    }
    return {};
}

QString ToolName(SystemTool tool)
{
    switch (tool) {
    case SystemTool::TaskManager:
        return QStringLiteral("작업관리자");
    case SystemTool::SettingsEditor:
        return QStringLiteral("레지스트리 편집기");
    case SystemTool::DateTimeSettings:
        return QStringLiteral("날짜 및 시간 설정");
    }
    return {};
}

} // namespace

ToolCommand FindSystemTool(SystemTool tool)
{
    for (const Candidate& c : Candidates(tool)) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(c.program));
        if (!path.isEmpty())
            return {path, c.arguments};
    }
    return {};
}

bool StartSystemTool(SystemTool tool)
{
    const ToolCommand command = FindSystemTool(tool);
    if (command.program.isEmpty()) {
        shell::MsgWarn(ToolName(tool) + QStringLiteral(" 프로그램을 찾을 수 없습니다."));
        return false;
    }
    // A program that was found can still fail to start; this message adds the full path to show
    // which candidate was tried.
    if (!platform::Shell().startProgram(command.program, command.arguments)) {
        shell::MsgWarn(ToolName(tool) + QStringLiteral(" 프로그램을 실행할 수 없습니다.\r\n") + command.program);
        return false;
    }
    return true;
}

} // namespace support
