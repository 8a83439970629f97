// The help-desk tool. Its windows come with the support tool itself; until
// then it opens its main window empty.
#include "platform/gui/KoreanLook.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    platform::SetUpKoreanLook();
    QMainWindow window;
    window.setObjectName(QStringLiteral("frmMain"));
    window.setWindowTitle(QStringLiteral("Tessaly"));
    window.resize(640, 420);
    window.show();
    return QApplication::exec();
}
