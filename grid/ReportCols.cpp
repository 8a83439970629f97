/*
 * Keeps a grid's report-column choice in an INI file and gives it back as print state. The
 * window's object name selects the file and the grid's the section, so renaming either loses touch
 * with what was stored. Saving and loading build both through the same helpers.
 */
#include "grid/ReportCols.h"

#include "grid/fpSpread.h"

#include "platform/core/IniFile.h"
#include "platform/core/SharedFolder.h"
#include "shell/startup/modMain.h"
#include "shell/ui/modFormIni.h"

#include <QDir>
#include <QFileInfo>
#include <QMdiSubWindow>

namespace grid {

QWidget* GridForm(const QWidget* grid)
{
    for (QWidget* w = grid ? grid->parentWidget() : nullptr; w; w = w->parentWidget()) {
        // Inside an MDI child the widget within the sub-window is returned, not the QMdiSubWindow
        // around it.
        if (w->isWindow() || qobject_cast<QMdiSubWindow*>(w->parentWidget()))
            return w;
    }
    return nullptr;
}

QString ReportColsSection(const fpSpread& grid)
{
    return grid.objectName() + QStringLiteral("_RPTCOL");
}

bool StoredReportCol(const QString& file, const QString& section, int col)
{
    // Read through a buffer of two characters: the first character decides.
    return platform::ReadProfileString(file, section, QString::number(col), QStringLiteral("1"), 2) ==
           QLatin1String("1");
}

bool SaveReportCols(const QString& formName, const fpSpread& grid, const QList<QPair<int, bool>>& choice)
{
    if (!platform::MakeSharedFolder(shell::ProgramPath(QStringLiteral("FormIni")), false))
        return false;
    const QString file = shell::FormIniPath(formName);
    const QString section = ReportColsSection(grid);
    // Stops at the first key that fails; keys written before it stay written.
    for (const auto& [col, shown] : choice) {
        if (!platform::WriteProfileString(file, section, QString::number(col),
                                          shown ? QStringLiteral("1") : QStringLiteral("0")))
            return false;
    }
    return true;
}

void LoadReportCols(fpSpread& grid)
{
    const QWidget* form = GridForm(&grid);
    // Without both names there is no file or section to look in, so the grid keeps its present
    // print state, as it does when the file is absent.
    if (!form || form->objectName().isEmpty() || grid.objectName().isEmpty())
        return;
    const QString file = shell::FormIniPath(form->objectName());
    if (!QFileInfo::exists(file))
        return;
    const QString section = ReportColsSection(grid);
    for (int col = 1; col <= grid.MaxCols(); ++col)
        grid.SetColPrintHidden(col, !StoredReportCol(file, section, col));
}

} // namespace grid
