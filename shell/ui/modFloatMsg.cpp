/*
 * Keeps track of one current notice: a new call closes the previous one, shows its own and, for
 * showMode 1, runs a local event loop until that notice is gone.
 */
#include "shell/ui/modFloatMsg.h"

#include "shell/ui/FrmFloatMsg.h"
#include "shell/ui/modFrmCtrl.h"

#include <QEventLoop>
#include <QPointer>

namespace shell {
namespace {

QPointer<FrmFloatMsg> g_notice;

// Without a running timer a notice could never close (a modal one would hang the caller).
constexpr int kDefaultDelay = 500;

} // namespace

void ShowFloatMsg(const QString& text, int delay, long showMode)
{
    if (g_notice) {
        FrmFloatMsg* previous = g_notice;
        // Cleared before close(), so code that runs during the close finds no current notice.
        g_notice.clear();
        previous->close();
    }

    auto* frm = new FrmFloatMsg;
    g_notice = frm;
    frm->InitForm(text, delay > 0 ? delay : kDefaultDelay);

    CenterOnScreen(frm);

    if (showMode != 1) {
        frm->setWindowFlag(Qt::WindowStaysOnTopHint, true);
        frm->show();
        frm->activateWindow();
        return;
    }

    frm->setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    QObject::connect(frm, &FrmFloatMsg::unloaded, &loop, &QEventLoop::quit);
    // Also ends the wait if the notice is deleted without having signalled unloaded.
    QObject::connect(frm, &QObject::destroyed, &loop, &QEventLoop::quit);
    frm->show();
    frm->activateWindow();
    loop.exec(QEventLoop::DialogExec);
}

} // namespace shell
