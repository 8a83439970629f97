#pragma once
// The child windows of the main frame, by window name. Each subsystem
// registers the factory of its list window; a name without a factory gets an
// empty child window with the window's caption until its window exists.
#include <QString>
#include <functional>

class QMdiArea;
class QWidget;

namespace shell {

using ChildFactory = std::function<QWidget*()>;

void RegisterChildWindow(const QString& name, ChildFactory factory);
// The caption of a known child window ("" for an unknown name).
QString ChildWindowCaption(const QString& name);
// Brings the named child window to the front, creating it in `area` when it is
// not open yet. Returns the window's widget. The frame that hosts it leaves
// the area when the window closes itself (its own close button or key), the
// window that was active before it becomes active again with the focus in the
// control the user last worked in there (a list: its current cell), and
// while the focus is inside the window, an access key that both the window
// and the menu bar use is the window's.
QWidget* ShowChildWindow(QMdiArea* area, const QString& name);

// From now on, when a modal dialog closes, the window the user worked in
// before it (its child window of the main frame, its focused control) is the
// active one again, not whichever the focus falls into. A focus move that the
// program makes after the dialog (a box taking the focus back after refusing
// its text) or that the user makes stands. ShowChildWindow calls it; a program
// calls it once at start for the dialogs before any child window.
void KeepWorkAcrossDialogs();

} // namespace shell
