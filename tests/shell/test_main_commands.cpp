// The main frame's commands for the background, the update, the web links
// and the about box, driven through its real menus.
#include "platform/core/IniFile.h"
#include "shell/db/InstallSettings.h"
#include "frame/frmMain.h"
#include "frame/modBackUp.h"
#include "shell/startup/modMain.h"
#include "tests/support/RecordingShell.h"
#include "tests/support/ScriptedMsgBox.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSignalSpy>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

using testing_support::RecordingShell;
using testing_support::ScriptedMsgBox;
using testing_support::TestEnv;

namespace {

// Each test gets a loaded main window over a fresh environment. The members are built before the
// constructor body runs, so the scripted boxes and the recording launcher are in place when the
// window loads.
class MainCommandsTest : public ::testing::Test
{
protected:
    MainCommandsTest()
    {
        shell::g_sAppTitle = QStringLiteral("Parlen");
        // The backup mark lives outside the fixture, so an earlier test could leave it set.
        shell::ResetBackupStartedForTests();
        EXPECT_TRUE(env.openDatabase());
        window = new shell::frmMain;
        window->load();
    }
    // The body runs before the members are destroyed, so the window goes while its environment,
    // boxes and launcher still exist. The QPointer is null if the window is already gone, and
    // deleting null does nothing.
    ~MainCommandsTest() override { delete window.data(); }

    QAction* action(const char* name)
    {
        auto* a = window->findChild<QAction*>(QLatin1String(name));
        EXPECT_TRUE(a) << name;
        return a;
    }

    TestEnv env;
    ScriptedMsgBox boxes;
    RecordingShell launcher;
    QPointer<shell::frmMain> window;
};

TEST_F(MainCommandsTest, CommandsAreLiveAndToolbarHasPictures)
{
    for (const char* name :
         {"mnuTool_bgsetup1", "mnuTool_bgsetup2", "mnuTool_bgsetup3", "mnuTool_bgsetup4", "mnuTool_bgsetup5",
          "mnuTool_bgsetup6", "mnuTool_bgsetup7", "mnuReInstall", "mnuSupport", "mnuHomePage", "mnuAbout"})
        EXPECT_TRUE(action(name)->isEnabled()) << name;
    EXPECT_EQ(action("mnuHomePage")->text(), QStringLiteral("홈페이지(&H)")); // the standard edition
    for (QAction* a : window->findChild<QToolBar*>(QStringLiteral("Toolbar1"))->actions()) {
        // Actions without data are passed over; the command buttons carry their key there.
        if (a->data().isValid()) {
            EXPECT_FALSE(a->icon().pixmap(32, 32).isNull()) << a->text().toStdString();
        }
    }
    EXPECT_FALSE(window->windowIcon().isNull());
}

TEST_F(MainCommandsTest, SuggestionFormHasOnlyACloseBox)
{
    // It logs in as it opens: a closed port on this machine, never the real site.
    ASSERT_TRUE(platform::WriteProfileString(env.programFolder() + QStringLiteral("/Setup.ini"), QStringLiteral("Web"),
                                             QStringLiteral("Host"), QStringLiteral("127.0.0.1:1")));
    // The host just written counts only once the settings are read again, so this comes before the
    // form is opened.
    shell::ReloadInstallSettings();
    action("mnuRequest")->trigger();
    QMdiSubWindow* sub = window->mdiArea()->activeSubWindow();
    ASSERT_TRUE(sub);
    EXPECT_EQ(sub->widget()->objectName(), QStringLiteral("FrmSkill"));
    EXPECT_FALSE(sub->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(sub->windowFlags() & Qt::WindowCloseButtonHint);
}

TEST_F(MainCommandsTest, AboutIsModal)
{
    QString shown;
    // trigger() does not return until the modal dialog is closed, so the look at it is queued
    // first and runs inside the dialog's own event loop. Without a modal dialog the assertion
    // fails and shown stays empty.
    QTimer::singleShot(0, [&shown] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_TRUE(dialog);
        shown = dialog->objectName() + QLatin1Char('|') + dialog->windowTitle();
        dialog->close();
    });
    action("mnuAbout")->trigger();
    EXPECT_EQ(shown, QStringLiteral("frmAbout|Parlen 정보"));
}

TEST_F(MainCommandsTest, WebLinksAskThenOpen)
{
    // Answers are used in order: Yes to the home page, No to the support page. Both questions are
    // recorded, but one document is opened.
    boxes.answer({shell::vbYes, shell::vbNo});
    action("mnuHomePage")->trigger();
    action("mnuSupport")->trigger();
    EXPECT_EQ(boxes.texts(), (QStringList{QStringLiteral("고객지원센터 홈페이지로 이동하시겠습니까?"),
                                          QStringLiteral("원격지원서비스를 실행하시겠습니까?")}));
    EXPECT_EQ(launcher.documents, QStringList{QStringLiteral("http://www.velsasoft.co.kr")});
}

TEST_F(MainCommandsTest, StartedUpdateClosesWithoutTheBackupChoice)
{
    for (const char* name : {"Kestrun.exe", "libmySQL.dll"}) {
        QFile f(env.programFolder() + QLatin1Char('/') + QLatin1String(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(name);
    }
    QSignalSpy unloaded(window.data(), &shell::frmMain::unloaded);
    bool choiceShown = false;
    QTimer watch;
    // Closing whatever modal dialog turns up keeps a wrongly shown choice from blocking the test;
    // the flag then reports it.
    QObject::connect(&watch, &QTimer::timeout, [&choiceShown] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            choiceShown = true;
            w->close();
        }
    });
    watch.start(10);
    boxes.answer({shell::vbYes});

    action("mnuReInstall")->trigger();

    EXPECT_EQ(unloaded.count(), 1);
    EXPECT_FALSE(choiceShown);
    // first() needs an entry, so the count is an ASSERT. The tail is compared because the folder
    // in front depends on the environment.
    ASSERT_EQ(launcher.programs.size(), 1);
    EXPECT_TRUE(launcher.programs.first().endsWith(QStringLiteral("/ZOZara/Kestrun.exe 0")));
}

TEST_F(MainCommandsTest, UpdateAnsweredNoKeepsTheProgramOpen)
{
    // The same two files as for the started update are put in place, so the answer No is what
    // stops the launch.
    for (const char* name : {"Kestrun.exe", "libmySQL.dll"}) {
        QFile f(env.programFolder() + QLatin1Char('/') + QLatin1String(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    boxes.answer({shell::vbNo});
    action("mnuReInstall")->trigger();
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(launcher.programs.isEmpty());
}

} // namespace
