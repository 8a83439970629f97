#pragma once
#include <QString>

class QFrame;

namespace shell {

// True when a window or MDI child window with that objectName exists, letter case ignored.
bool IsFormLoaded(const QString& name);
// The look of the main window's user-name panel.
void SetUserPanelStyle(QFrame* panel);

} // namespace shell
