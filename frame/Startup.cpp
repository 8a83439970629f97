/*
 * Runs the program from the single-instance check to the end of the event loop. The login and the
 * main window follow each other through signals: finished() leads to showMainWindow() or to an
 * exit with code 1, and unloaded() ends the loop with code 0.
 */
#include "frame/Startup.h"

#include "platform/core/SingleInstance.h"
#include "frame/FrmLogin.h"
#include "frame/frmMain.h"
#include "shell/startup/modMain.h"
#include "shell/ui/ChildWindows.h"
#include "shell/ui/modMsgBox.h"

#include <QApplication>
#include <QTimer>

namespace shell {
namespace {

void showMainWindow(const StartupObserver& observer)
{
    auto* main = new frmMain;
    // Connected before load(), so a window closed early still ends the program.
    QObject::connect(main, &frmMain::unloaded, qApp, [] {
        DestroyApp();
        QCoreApplication::quit();
    });
    main->load();
    if (observer)
        observer(main);
}

} // namespace

int Main(const StartupObserver& observer)
{
    KeepWorkAcrossDialogs();
    g_sAppTitle = QString::fromLatin1(kProgramTitle);
    QApplication::setApplicationName(g_sAppTitle);

    // A local of Main(), so it exists until the event loop has returned.
    platform::SingleInstance instance(QStringLiteral("orvane"));
    if (!instance.tryAcquire()) {
        MsgInfo(QStringLiteral("이미 프로그램이 실행 중입니다."));
        return 1;
    }

    g_sDBFile = ProgramPath(QStringLiteral("DBS/dbMain.mdb"));
    if (!InitApp())
        return 1;

    // Windows come and go between the login and the main window: the program
    // ends when the start-up says so, not when a window count drops to zero.
    QApplication::setQuitOnLastWindowClosed(false);
    auto* login = new FrmLogin;
    login->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(login, &FrmLogin::finished, qApp, [observer](bool succeeded) {
        if (succeeded) {
            // Deferred to the event loop, because finished() is emitted from inside the login's
            // closeEvent().
            QTimer::singleShot(0, qApp, [observer] { showMainWindow(observer); });
        } else {
            DestroyApp();
            QCoreApplication::exit(1);
        }
    });
    login->show();
    if (observer)
        QTimer::singleShot(0, login, [login, observer] { observer(login); });
    return QApplication::exec();
}

} // namespace shell
