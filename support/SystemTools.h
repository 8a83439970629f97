#pragma once
// The desktop's own tools that the support tool starts: the task manager,
// an editor for the settings store and the date and time settings. The
// first of each kind's known programs found on the PATH is started.
#include <QString>
#include <QStringList>

namespace support {

enum class SystemTool { TaskManager, SettingsEditor, DateTimeSettings };

struct ToolCommand
{
    QString program; // full path; empty when none of the known programs is installed
    QStringList arguments;
};

ToolCommand FindSystemTool(SystemTool tool);
// Starts the tool; when it is missing or cannot start, says so and gives false.
bool StartSystemTool(SystemTool tool);

} // namespace support
