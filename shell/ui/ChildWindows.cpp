#include "shell/ui/ChildWindows.h"

#include "shell/ui/modFrmCtrl.h"

#include <QHash>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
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

// Where a new child window opens: the first place of a cascade (down and right
// by a caption's height, in columns a caption apart) that no other child
// window takes and that keeps the window inside the visible area. A window
// larger than the area opens at its top left and the area scrolls.
QPoint cascadePlace(const QMdiArea* area, const QMdiSubWindow* sub)
{
    QList<QPoint> taken;
    for (const QMdiSubWindow* other : area->subWindowList())
        if (other != sub && other->isVisible())
            taken << other->pos();
    const int step = std::max(16, sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, sub));
    const QSize room = area->viewport()->size();
    const int maxX = std::max(0, room.width() - sub->width());
    const int maxY = std::max(0, room.height() - sub->height());
    for (int column = 0; column * step <= maxX; ++column) {
        for (int row = 0; (column + row) * step <= maxX && row * step <= maxY; ++row) {
            const QPoint place((column + row) * step, row * step);
            if (!taken.contains(place))
                return place;
        }
    }
    // Every place is taken: one step past the last window, still inside.
    const QPoint last = taken.isEmpty() ? QPoint() : taken.last();
    return QPoint(std::min(last.x() + step, maxX), std::min(last.y() + step, maxY));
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
    sub->move(cascadePlace(area, sub));
    FormFocus(window);
    return window;
}

} // namespace shell
