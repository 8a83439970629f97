// One main for every test program: a temporary home folder, a real
// QApplication on the offscreen platform with the programs' Korean look and
// dialog keys, then GoogleTest.
#include "platform/gui/DialogKeys.h"
#include "platform/gui/KoreanLook.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Nothing a test does reaches the real home folder: Qt's own settings (the
// file dialogs' history), the per-user settings store and whatever a started
// program writes land below a home of the test's own, removed at the end.
void useTemporaryHome(const QTemporaryDir& home)
{
    const QByteArray root = QFile::encodeName(home.path());
    qputenv("HOME", root);
    qputenv("XDG_CONFIG_HOME", root + "/.config");
    qputenv("XDG_DATA_HOME", root + "/.local/share");
    qputenv("XDG_STATE_HOME", root + "/.local/state");
    qputenv("XDG_CACHE_HOME", root + "/.cache");
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/orvane-test-home-XXXXXX"));
    if (!home.isValid()) {
        fprintf(stderr, "no temporary home folder: %s\n", qPrintable(home.errorString()));
        return 1;
    }
    useTemporaryHome(home);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::SetUpKoreanLook();
    platform::SetUpDialogKeys();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
