#include "shell/Startup.h"

#include "platform/SingleInstance.h"
#include "shell/FrmLogin.h"
#include "shell/TestHooks.h"
#include "shell/frmMain.h"
#include "shell/modMain.h"
#include "shell/modMsgBox.h"

#include <QApplication>
#include <QTimer>

namespace shell {
namespace {

void showMainWindow()
{
    auto* main = new frmMain;
    QObject::connect(main, &frmMain::unloaded, qApp, [] {
        DestroyApp();
        QCoreApplication::quit();
    });
    main->load();
    NotifyWindowShown(main);
}

} // namespace

int Main()
{
    InstallTestHooks();
    g_sAppTitle = QString::fromLatin1(kProgramTitle);
    QApplication::setApplicationName(g_sAppTitle);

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
    QObject::connect(login, &FrmLogin::finished, qApp, [](bool succeeded) {
        if (succeeded) {
            QTimer::singleShot(0, qApp, showMainWindow);
        } else {
            DestroyApp();
            QCoreApplication::exit(1);
        }
    });
    login->show();
    QTimer::singleShot(0, login, [login] { NotifyWindowShown(login); });
    return QApplication::exec();
}

} // namespace shell
