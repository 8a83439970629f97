#include "shell/ui/modSystem.h"

#include "platform/core/Shell.h"

#include <QApplication>
#include <QInputMethod>
#include <QWidget>

namespace shell {

void ShellOpen(QWidget*, const QString& path)
{
    platform::Shell().openDocument(path);
}

void SetHanEngMode(bool hangul)
{
    QWidget* w = QApplication::focusWidget();
    if (!w)
        return;
    w->setInputMethodHints(w->inputMethodHints().setFlag(Qt::ImhPreferLatin, !hangul));
    QGuiApplication::inputMethod()->update(Qt::ImHints);
}

} // namespace shell
