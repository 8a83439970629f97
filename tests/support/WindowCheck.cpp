/*
 * Walks the tree of child widgets below a window and notes those whose rectangle is not fully
 * inside their direct parent's. ExpectAllControlsInside() turns a list that is not empty into one
 * test failure.
 */
#include "tests/support/WindowCheck.h"

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QWidget>

namespace testing_support {
namespace {

QString describe(const QWidget* w)
{
    const QString name = w->objectName().isEmpty() ? QStringLiteral("(unnamed)") : w->objectName();
    return QStringLiteral("%1 %2").arg(QString::fromLatin1(w->metaObject()->className()), name);
}

QString describe(const QRect& r)
{
    return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

bool scrollsItsChildren(const QWidget* container)
{
    const auto* area = qobject_cast<const QAbstractScrollArea*>(container->parentWidget());
    return area && area->viewport() == container;
}

void collect(const QWidget* container, QStringList& out)
{
    const bool scrolls = scrollsItsChildren(container);
    for (QObject* child : container->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        // Skipping a child skips its whole subtree. isVisibleTo() ignores whether the container
        // itself is shown, so a window can be checked before it is on screen.
        if (!w || w->isWindow() || !w->isVisibleTo(container))
            continue;
        // Both rectangles use the container's coordinates: in one 100 wide, a child at x 90 with
        // width 20 reaches x 109 and is noted.
        if (!scrolls && !container->rect().contains(w->geometry()))
            out << QStringLiteral("%1 %2 lies outside %3 %4")
                       .arg(describe(w), describe(w->geometry()), describe(container), describe(container->rect()));
        collect(w, out);
    }
}

} // namespace

QStringList ControlsOutside(QWidget* window)
{
    QStringList out;
    if (window)
        collect(window, out);
    return out;
}

void ExpectAllControlsInside(QWidget* window)
{
    ASSERT_NE(window, nullptr);
    const QStringList outside = ControlsOutside(window);
    EXPECT_TRUE(outside.isEmpty()) << describe(window).toStdString() << " " << describe(window->rect()).toStdString()
                                   << ":\n"
                                   << outside.join(QLatin1Char('\n')).toStdString();
}

} // namespace testing_support
