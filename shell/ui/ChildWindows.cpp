#include "shell/ui/ChildWindows.h"

#include "shell/ui/modFrmCtrl.h"

#include <QHash>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

namespace shell {
namespace {

struct KnownWindow
{
    const char* name;
    const char* caption;
};

const KnownWindow kKnownWindows[] = {
    {"FBCust_admin", "고객관리"}, {"FrmSMSRpt1", "발송내역"}, {"FrmCash_save", "경비 입출 관리"},
    {"FrmSchedule", "스케줄"},    {"FrmSkill", "개선건의"},
};

QHash<QString, ChildFactory>& factories()
{
    static QHash<QString, ChildFactory> map;
    return map;
}

QWidget* makePlaceholder(const QString& name)
{
    auto* w = new QWidget;
    w->setObjectName(name);
    w->setWindowTitle(ChildWindowCaption(name));
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->resize(640, 420);
    return w;
}

} // namespace

void RegisterChildWindow(const QString& name, ChildFactory factory)
{
    factories().insert(name, std::move(factory));
}

QString ChildWindowCaption(const QString& name)
{
    for (const KnownWindow& k : kKnownWindows)
        if (name == QLatin1String(k.name))
            return QString::fromUtf8(k.caption);
    return {};
}

QWidget* ShowChildWindow(QMdiArea* area, const QString& name)
{
    for (QMdiSubWindow* sub : area->subWindowList()) {
        if (sub->widget() && sub->widget()->objectName() == name) {
            FormFocus(sub->widget());
            return sub->widget();
        }
    }
    const auto it = factories().constFind(name);
    QWidget* window = it != factories().constEnd() ? (*it)() : makePlaceholder(name);
    window->setObjectName(name);
    const QSize designed = window->size();
    QMdiSubWindow* sub = area->addSubWindow(window);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // The frame takes the window's designed size, whatever the area's size was when it was added.
    const QMargins frame = sub->contentsMargins();
    sub->resize(designed.grownBy(frame).expandedTo(sub->minimumSizeHint()));
    FormFocus(window);
    return window;
}

} // namespace shell
