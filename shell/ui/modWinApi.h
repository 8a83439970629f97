#pragma once
// Context menus built from a list of item strings.
#include <QStringList>
#include <functional>

class QAction;
class QMenu;
class QPoint;
class QWidget;

namespace shell {

// Items: "-" a separator; "X" greys the next ordinary entry; anything else is an entry
// whose first two characters are its number and the rest its caption. Shows the menu at
// the mouse cursor and returns the chosen entry's number, 0 when nothing was chosen.
long ShowPopupMenu(QWidget* owner, const QStringList& items);

// Tests replace how the built menu is shown: the hook returns the chosen action (or null).
using PopupMenuRunner = std::function<QAction*(QMenu& menu, const QPoint& pos)>;
void SetPopupMenuRunner(PopupMenuRunner runner);

} // namespace shell
