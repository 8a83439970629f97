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
    SetHanEngHint(QApplication::focusWidget(), hangul);
}

void SetHanEngHint(QWidget* w, bool hangul)
{
    if (!w)
        return;
    w->setInputMethodHints(w->inputMethodHints().setFlag(Qt::ImhPreferLatin, !hangul));
    if (w->hasFocus())
        QGuiApplication::inputMethod()->update(Qt::ImHints);
}

} // namespace shell
