/*
 * Builds a context menu from item strings and turns the chosen action back into a number. The
 * number travels in the action's data, so the result does not depend on the entry's position. The
 * runner is shared by the whole process and replaces the menu's own exec; setting an empty one
 * brings exec back.
 */
#include "shell/ui/modWinApi.h"

#include <QAction>
#include <QCursor>
#include <QMenu>

namespace shell {
namespace {

PopupMenuRunner g_runner;

// The number at the start of an item: its first two characters read as a decimal
// number, blanks skipped; a start that is not a number gives 0.
long entryNumber(const QString& item)
{
    QString head = item.left(2);
    head.remove(QLatin1Char(' '));
    long value = 0;
    bool negative = false;
    int i = 0;
    if (i < head.size() && (head[i] == QLatin1Char('-') || head[i] == QLatin1Char('+'))) {
        negative = head[i] == QLatin1Char('-');
        ++i;
    }
    for (; i < head.size() && head[i] >= QLatin1Char('0') && head[i] <= QLatin1Char('9'); ++i)
        value = value * 10 + (head[i].unicode() - '0');
    return negative ? -value : value;
}

} // namespace

void SetPopupMenuRunner(PopupMenuRunner runner)
{
    g_runner = std::move(runner);
}

long ShowPopupMenu(QWidget* owner, const QStringList& items)
{
    const QPoint pos = QCursor::pos();
    QMenu menu(owner);
    bool greyNext = false;
    for (const QString& item : items) {
        if (item == QLatin1String("-")) {
            menu.addSeparator();
        } else if (item == QLatin1String("X")) {
            // The flag waits for the next entry, even across a separator, and covers that one
            // alone.
            greyNext = true;
        } else {
            QAction* action = menu.addAction(item.mid(2));
            action->setData(static_cast<qlonglong>(entryNumber(item)));
            action->setEnabled(!greyNext);
            greyNext = false;
        }
    }
    QAction* chosen = g_runner ? g_runner(menu, pos) : menu.exec(pos);
    // A runner may return an action that is disabled or not from this menu; both count as no
    // choice.
    if (!chosen || !chosen->isEnabled() || !menu.actions().contains(chosen))
        return 0;
    return static_cast<long>(chosen->data().toLongLong());
}

} // namespace shell
