#pragma once
#include <QString>

class QFrame;
class QLineEdit;

namespace shell {

// True when a window or MDI child window with that objectName exists, letter case ignored.
bool IsFormLoaded(const QString& name);
// The look of the main window's user-name panel.
void SetUserPanelStyle(QFrame* panel);
// The look of every password box: masked, bold 굴림 on light green.
void SetPasswordBoxStyle(QLineEdit* box);

} // namespace shell
