#pragma once
// The program's "loaded windows": top-level windows (menus, tool tips and the
// like left out) and the child windows of every MDI area.
#include <QList>
#include <QPointer>
#include <QWidget>

namespace shell {

struct LoadedWindow
{
    QPointer<QWidget> closeTarget; // what to close: the window, or the MDI child frame
    QString name;                  // the window's objectName (for an MDI child: the hosted widget's)
};

// MDI children come first, so closing in order never touches a deleted parent's child.
QList<LoadedWindow> LoadedWindows();

} // namespace shell
