/*
 * Hands files and web addresses to the desktop's handler, warning the user when nothing opens
 * them, and sets a control's hint for Hangul or Latin input.
 */
#include "shell/ui/modSystem.h"

#include "platform/core/Shell.h"
#include "shell/ui/modMsgBox.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QInputMethod>
#include <QWidget>

namespace shell {
namespace {

void TellNoBrowser(const QString& address)
{
    MsgWarn(QStringLiteral("인터넷 주소를 열 수 없습니다. 웹 브라우저가 설치되어 있는지 확인하세요.\r\n") + address);
}

} // namespace

bool ShellOpen(QWidget*, const QString& path)
{
    if (platform::Shell().openDocument(path))
        return true;
    // What does not exist on disk is reported as an address.
    const QFileInfo file(path);
    if (file.exists())
        MsgWarn(QStringLiteral("파일을 열 프로그램을 찾을 수 없습니다.\r\n") +
                QDir::toNativeSeparators(file.absoluteFilePath()));
    else
        TellNoBrowser(path);
    return false;
}

bool OpenWebPage(const QString& page, const QString& address)
{
    if (platform::Shell().openDocument(page))
        return true;
    TellNoBrowser(address);
    return false;
}

void SetHanEngMode(bool hangul)
{
    SetHanEngHint(QApplication::focusWidget(), hangul);
}

void SetHanEngHint(QWidget* w, bool hangul)
{
    if (!w)
        return;
    // The flag is the reverse of the argument: Hangul clears it. The control's other hints stay.
    w->setInputMethodHints(w->inputMethodHints().setFlag(Qt::ImhPreferLatin, !hangul));
    // The input method follows the focused control, so it is told only when this one has the
    // focus.
    if (w->hasFocus())
        QGuiApplication::inputMethod()->update(Qt::ImHints);
}

} // namespace shell
