#include "shell/ui/WindowList.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace shell {
namespace {

bool isApplicationWindow(const QWidget* w)
{
    switch (w->windowType()) {
    case Qt::Popup:
    case Qt::ToolTip:
    case Qt::SplashScreen:
    case Qt::Desktop:
        return false;
    default:
        return true;
    }
}

} // namespace

QList<LoadedWindow> LoadedWindows()
{
    QList<LoadedWindow> children;
    QList<LoadedWindow> tops;
    const QWidgetList topLevels = QApplication::topLevelWidgets();
    for (QWidget* top : topLevels) {
        if (!isApplicationWindow(top))
            continue;
        tops.append({top, top->objectName()});
        const QList<QMdiArea*> areas = top->findChildren<QMdiArea*>();
        for (QMdiArea* area : areas) {
            const QList<QMdiSubWindow*> subs = area->subWindowList();
            for (QMdiSubWindow* sub : subs) {
                const QWidget* hosted = sub->widget();
                children.append({sub, hosted ? hosted->objectName() : sub->objectName()});
            }
        }
    }
    return children + tops;
}

} // namespace shell
