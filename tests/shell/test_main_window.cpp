// The main frame: its load, toolbar and menus, the backup command and the
// exit-time backup choice, driven on real windows.
#include "controls/ImageButton.h"
#include "platform/core/IniFile.h"
#include "platform/core/SettingsStore.h"
#include "platform/core/Shell.h"
#include "shell/db/InstallSettings.h"
#include "shell/db/modMDB_Func.h"
#include "frame/frmMain.h"
#include "frame/modBackUp.h"
#include "shell/rules/Clock.h"
#include "shell/startup/modMain.h"
#include "shell/ui/ChildWindows.h"
#include "tests/support/Eventually.h"
#include "tests/support/ScriptedMsgBox.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

using testing_support::ScriptedMsgBox;
using testing_support::TestEnv;

namespace {

// Sorted, so that tests compare which windows are open and not the order they were opened in.
QStringList childNames(shell::frmMain* w)
{
    QStringList names;
    for (QMdiSubWindow* sub : w->mdiArea()->subWindowList())
        names << sub->widget()->objectName();
    names.sort();
    return names;
}

// Clicks a button of the exit-time choice as soon as the dialog is up.
void answerBackupChoice(int button)
{
    // The exit choice blocks inside close(), so this has to be queued before that call; the zero
    // timer fires in the dialog's event loop. The numbers used here are 0 for the server backup, 1
    // for the hard disk, 2 for leaving without a backup and 3 for cancel.
    QTimer::singleShot(0, [button] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_TRUE(dialog);
        ASSERT_EQ(dialog->objectName(), QStringLiteral("frmMsgBackUp"));
        // A negative number stands for the close box of the dialog, not for a button.
        if (button < 0) {
            dialog->close();
            return;
        }
        auto* b = dialog->findChild<controls::ImageButton*>(QStringLiteral("cmdResult%1").arg(button));
        ASSERT_TRUE(b);
        QTest::mouseClick(b, Qt::LeftButton);
    });
}

// Records, at the moment the backup tool is started, what was still open.
class StartWatcher final : public platform::ShellLauncher
{
public:
    // The watcher is the program-wide launcher for as long as it lives. The window pointer is
    // borrowed and has to stay valid until the last start.
    explicit StartWatcher(shell::frmMain* w) : m_window(w) { platform::SetShell(this); }
    ~StartWatcher() override { platform::SetShell(nullptr); }
    bool openDocument(const QString&) override { return true; }
    bool startProgram(const QString& program, const QStringList& arguments) override
    {
        // One entry is added per start, so the size counts starts. A start without arguments adds
        // an empty string.
        started << arguments.join(u' ');
        databaseOpenAtStart = shell::Conn() != nullptr;
        childrenAtStart = m_window->mdiArea()->subWindowList().size();
        return true;
    }
    QStringList started;
    // Both values begin at what the tests reject, so the checks pass just when a start has really
    // set them.
    bool databaseOpenAtStart = true;
    qsizetype childrenAtStart = -1;

private:
    shell::frmMain* m_window;
};

// A list window with unsaved work whose user says "not now" to the close.
class RefusingChild final : public QWidget
{
protected:
    // An ignored close event leaves the window open and makes its close() return false.
    void closeEvent(QCloseEvent* e) override { e->ignore(); }
};

class MainWindowTest : public ::testing::Test
{
protected:
    MainWindowTest()
    {
        shell::g_sAppTitle = QStringLiteral("Parlen");
        shell::ResetBackupStartedForTests();
        // A fixed day, a Sunday, gives the weekday label and the schedule lookup a known answer.
        shell::SetTodayForTests(QDate(2026, 3, 15));
        EXPECT_TRUE(env.openDatabase());
        shell::g_sDBFile = env.dbFile();
        // Type 0 lets the backup commands run; BackupOnAClientOnlyExplains sets 1 to see them
        // refused.
        shell::g_iCSType = 0;
        platform::SaveSetting(shell::g_sAppTitle, QStringLiteral("Config"), QStringLiteral("스케줄알림"),
                              QStringLiteral("1"));
    }
    ~MainWindowTest() override
    {
        // The window is deleted first, while the fixed date and the members are still there. The
        // date and the backup mark are then cleared because they outlive the fixture.
        delete window.data();
        shell::SetTodayForTests(QDate());
        shell::ResetBackupStartedForTests();
    }

    // Loading is left to the tests and not done in the constructor, so that rows, settings and
    // hooks can be set up first. The window pointer is assigned before load(), which lets a hook
    // that runs during the load use it.
    shell::frmMain* open()
    {
        window = new shell::frmMain;
        window->load();
        return window;
    }

    // A stand-in backup tool that records its arguments.
    QString installFakeBackupTool()
    {
        const QString tool = env.programFolder() + QStringLiteral("/Dorvik");
        const QString log = env.programFolder() + QStringLiteral("/dorvik-args.txt");
        QFile f(tool);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // The script appends the argument count, a colon and the arguments: no arguments give
        // "0:", the single argument SERVERUP gives "1:SERVERUP".
        f.write("#!/bin/sh\necho \"$#:$*\" >> '" + log.toUtf8() + "'\n");
        f.close();
        // Without the owner's execute right the script could not be started as a program.
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return log;
    }
    static QString readWhenWritten(const QString& file)
    {
        QString text;
        // The tool runs as a process of its own, so its output may come after the window has
        // closed. The size is checked too, because the shell creates the file before echo writes
        // to it.
        EXPECT_EVENTUALLY_WITHIN(QFile::exists(file) && QFile(file).size() > 0, 10000);
        QFile f(file);
        if (f.open(QIODevice::ReadOnly))
            text = QString::fromUtf8(f.readAll());
        return text;
    }

    TestEnv env;
    ScriptedMsgBox boxes;
    QPointer<shell::frmMain> window;
};

TEST_F(MainWindowTest, LoadShowsCaptionStatusBarAndTheCustomerRegister)
{
    shell::frmMain* w = open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("VelsaSoft Parlen Ver.%1.%2.%3           홈페이지 - www.velsasoft.co.kr")
                                    .arg(ORVANE_VERSION_MAJOR)
                                    .arg(ORVANE_VERSION_MINOR)
                                    .arg(ORVANE_VERSION_PATCH));
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("pnlWeekday"))->text(), QStringLiteral("일"));
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("pnlDBName"))->text(), env.dbFile());
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("pnlUserName"))->text(), QStringLiteral("Parlen"));
    EXPECT_EQ(childNames(w), QStringList{QStringLiteral("FBCust_admin")});
    QMdiSubWindow* sub = w->mdiArea()->subWindowList().first();
    EXPECT_EQ(sub->windowTitle(), QStringLiteral("고객관리"));
    EXPECT_FALSE(sub->isMinimized());
    EXPECT_GT(sub->width(), 300);

    // The keys are not sorted, so the order of the buttons is checked as well; actions without
    // data are left out.
    QStringList keys;
    for (QAction* a : w->findChild<QToolBar*>(QStringLiteral("Toolbar1"))->actions())
        if (a->data().isValid())
            keys << a->data().toString();
    EXPECT_EQ(keys, QStringList({QStringLiteral("고객관리"), QStringLiteral("발송내역"), QStringLiteral("입출관리"),
                                 QStringLiteral("스케줄"), QStringLiteral("자료백업"), QStringLiteral("개선건의"),
                                 QStringLiteral("종료")}));
    EXPECT_TRUE(boxes.shown().isEmpty()); // no schedules today
}

TEST_F(MainWindowTest, TodaysSchedulesAreShownBeforeTheRegisterOpens)
{
    ASSERT_GT(shell::ExecSQL(QStringLiteral("INSERT INTO schedules (sdate, stime, note, hidden, cyclic) "
                                            "VALUES ('2026-03-15', '10:00', '거래처 방문', 0, 0)")),
              0);
    // Starts as true, so the test fails if the hook does not run.
    bool registerOpenAtBox = true;
    // The hook runs while load() is still waiting on the box, so it sees the windows open at that
    // moment.
    boxes.onShow = [&](const shell::MsgBoxRequest&) { registerOpenAtBox = !childNames(window).isEmpty(); };
    open();
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.last().title, QStringLiteral("금일 스케줄"));
    EXPECT_EQ(boxes.last().text, QStringLiteral("10:00\r\n거래처 방문\r\n\r\n"));
    EXPECT_FALSE(registerOpenAtBox);
}

TEST_F(MainWindowTest, ToolbarAndMenusBringChildWindowsToTheFrontOnce)
{
    // The suggestion form logs in as it opens: a closed port on this machine, never the real site.
    ASSERT_TRUE(platform::WriteProfileString(env.programFolder() + QStringLiteral("/Setup.ini"), QStringLiteral("Web"),
                                             QStringLiteral("Host"), QStringLiteral("127.0.0.1:1")));
    shell::ReloadInstallSettings();
    shell::frmMain* w = open();
    const struct
    {
        const char* button;
        const char* window;
        const char* caption;
    } cases[] = {
        {"btn_발송내역", "FrmSMSRpt1", "발송내역"},
        {"btn_입출관리", "FrmCash_save", "경비 입출 관리"},
        {"btn_스케줄", "FrmSchedule", "스케줄"},
        {"btn_개선건의", "FrmSkill", "개선건의"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        auto* button = w->findChild<QToolButton*>(QString::fromUtf8(c.button));
        ASSERT_TRUE(button);
        // The second click must raise the window that the first one opened. A second copy would
        // show in the total below: the register and these four make 5.
        button->click();
        button->click();
        QMdiSubWindow* active = w->mdiArea()->activeSubWindow();
        ASSERT_TRUE(active);
        EXPECT_EQ(active->widget()->objectName(), QLatin1String(c.window));
        EXPECT_EQ(active->windowTitle(), QString::fromUtf8(c.caption));
    }
    EXPECT_EQ(w->mdiArea()->subWindowList().size(), 5);

    w->findChild<QAction*>(QStringLiteral("mnuWindow_AllClose"))->trigger();
    // Sub-windows can go a little later, through the event loop, so this is polled.
    EXPECT_EVENTUALLY(w->mdiArea()->subWindowList().isEmpty());
    EXPECT_TRUE(w->isVisible());

    w->findChild<QAction*>(QStringLiteral("mnuCash"))->trigger();
    EXPECT_EQ(childNames(w), QStringList{QStringLiteral("FrmCash_save")});
}

TEST_F(MainWindowTest, ChildWindowsOpenInsideTheWorkAreaEachInAPlaceOfItsOwn)
{
    shell::frmMain* w = open();
    QMdiArea* area = w->mdiArea();
    auto sized = [](QSize size) {
        // The size is captured by value because the factory is called after sized() has returned.
        return [size] {
            auto* window = new QWidget;
            window->resize(size);
            return window;
        };
    };
    for (int i = 0; i < 8; ++i) {
        const QString name = QStringLiteral("TestSmall%1").arg(i);
        shell::RegisterChildWindow(name, sized(QSize(240, 160)));
        shell::ShowChildWindow(area, name);
    }
    // Taken before the large window opens, since its scroll bars take room from the viewport.
    const QRect visible = area->viewport()->rect();
    QList<QPoint> places;
    // The list also holds the register that load() opened, which may be larger than the area; for
    // such a window just the top left corner has to be inside.
    for (QMdiSubWindow* sub : area->subWindowList()) {
        SCOPED_TRACE(sub->widget()->objectName().toStdString());
        if (sub->width() <= visible.width() && sub->height() <= visible.height())
            EXPECT_TRUE(visible.contains(sub->geometry())) << sub->x() << "," << sub->y();
        else
            EXPECT_TRUE(visible.contains(sub->pos()));
        EXPECT_FALSE(places.contains(sub->pos())) << "opened on top of another window";
        places << sub->pos();
    }

    // A window larger than the work area opens at its top left; the area scrolls to the rest.
    shell::RegisterChildWindow(QStringLiteral("TestLarge"), sized(visible.size() * 2));
    QWidget* large = shell::ShowChildWindow(area, QStringLiteral("TestLarge"));
    EXPECT_TRUE(visible.contains(large->parentWidget()->pos()));
    EXPECT_EVENTUALLY(area->horizontalScrollBar()->isVisible() && area->horizontalScrollBar()->maximum() > 0);
    EXPECT_EVENTUALLY(area->verticalScrollBar()->isVisible() && area->verticalScrollBar()->maximum() > 0);
}

TEST_F(MainWindowTest, BackupOnAClientOnlyExplains)
{
    shell::frmMain* w = open();
    // Changed after the load, so the commands must look at the type when they are used.
    shell::g_iCSType = 1;
    // The tool is there to be started, so a missing log cannot be put down to a missing tool.
    const QString log = installFakeBackupTool();
    w->findChild<QToolButton*>(QStringLiteral("btn_자료백업"))->click();
    w->findChild<QAction*>(QStringLiteral("mnuBackup"))->trigger();
    // Two copies of the text: one from the toolbar button, one from the menu.
    EXPECT_EQ(boxes.texts(), QStringList(2, QStringLiteral("이기능은 서버에서만 가능합니다.")));
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(QFile::exists(log));
}

TEST_F(MainWindowTest, MenuBackupStartsTheToolAndClosesWithoutTheExitChoice)
{
    shell::frmMain* w = open();
    const QString log = installFakeBackupTool();
    QSignalSpy unloaded(w, &shell::frmMain::unloaded);
    boxes.answer({shell::vbYes});
    w->findChild<QAction*>(QStringLiteral("mnuBackup"))->trigger();
    EXPECT_EQ(readWhenWritten(log), QStringLiteral("0:\n"));
    EXPECT_EQ(unloaded.count(), 1);
    EXPECT_EQ(platform::GetSetting(QStringLiteral("Backup"), QStringLiteral("DB경로"), QStringLiteral("경로")),
              env.programFolder() + QStringLiteral("/DBS/"));
    ASSERT_EQ(boxes.shown().size(), 1); // the question only
    EXPECT_EQ(boxes.last().title, QStringLiteral("데이터 백업(하드)"));
}

TEST_F(MainWindowTest, CancellingTheExitChoiceKeepsEveryWindowAndAsksAgain)
{
    shell::frmMain* w = open();
    w->findChild<QAction*>(QStringLiteral("mnuSchedule"))->trigger();
    QSignalSpy unloaded(w, &shell::frmMain::unloaded);
    for (int button : {3, -1}) { // the cancel button, then the close box
        SCOPED_TRACE(button);
        // A fresh answer is queued for each close(), as one answer serves one dialog.
        answerBackupChoice(button);
        EXPECT_FALSE(w->close());
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(childNames(w), QStringList({QStringLiteral("FBCust_admin"), QStringLiteral("FrmSchedule")}));
    }
    EXPECT_EQ(unloaded.count(), 0);

    answerBackupChoice(2); // exit without backup
    EXPECT_TRUE(w->close());
    EXPECT_EQ(unloaded.count(), 1);
}

TEST_F(MainWindowTest, ServerBackupAtExitStartsTheToolWithSERVERUP)
{
    shell::frmMain* w = open();
    const QString log = installFakeBackupTool();
    QSignalSpy unloaded(w, &shell::frmMain::unloaded);
    answerBackupChoice(0);
    EXPECT_TRUE(w->close());
    EXPECT_EQ(unloaded.count(), 1);
    EXPECT_EQ(readWhenWritten(log), QStringLiteral("1:SERVERUP\n"));
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(MainWindowTest, ABackupThatCannotStartKeepsTheWindowOpen)
{
    shell::frmMain* w = open();
    QSignalSpy unloaded(w, &shell::frmMain::unloaded);
    answerBackupChoice(1); // hard-disk backup, but there is no backup tool
    EXPECT_FALSE(w->close());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(unloaded.count(), 0);
    ASSERT_EQ(boxes.shown().size(), 1);
    // Just the start is compared, because the path behind it changes with the environment.
    EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("데이터백업 프로그램을 찾을 수 없습니다.\r\n경로) ")));
    EXPECT_FALSE(shell::BackupStarted());
}

TEST_F(MainWindowTest, TheBackupToolStartsOnlyAfterEveryWindowAndTheDatabaseHaveClosed)
{
    for (const bool fromMenu : {false, true}) {
        SCOPED_TRACE(fromMenu);
        // The first pass leaves the mark set and the database closed, so both are put back before
        // the second.
        shell::ResetBackupStartedForTests();
        ASSERT_TRUE(env.openDatabase());
        installFakeBackupTool();
        shell::frmMain* w = open();
        // Made after the window it looks at, and installed before the commands that start the
        // tool.
        StartWatcher watcher(w);
        w->findChild<QAction*>(QStringLiteral("mnuSchedule"))->trigger();
        // The register and the schedule are open, so the 0 recorded at the start shows that
        // windows were really closed in between.
        ASSERT_EQ(w->mdiArea()->subWindowList().size(), 2);
        QSignalSpy unloaded(w, &shell::frmMain::unloaded);
        if (fromMenu) {
            boxes.answer({shell::vbYes});
            w->findChild<QAction*>(QStringLiteral("mnuBackup"))->trigger();
        } else {
            answerBackupChoice(0);
            EXPECT_TRUE(w->close());
        }
        EXPECT_EQ(unloaded.count(), 1);
        ASSERT_EQ(watcher.started.size(), 1);
        // The menu passes no argument, which joins to an empty string; the exit choice passes
        // SERVERUP.
        EXPECT_EQ(watcher.started[0], fromMenu ? QString() : QStringLiteral("SERVERUP"));
        EXPECT_FALSE(watcher.databaseOpenAtStart);
        EXPECT_EQ(watcher.childrenAtStart, 0);
        // open() overwrites the pointer in the next pass, so this window has to be deleted here.
        delete window.data();
    }
}

TEST_F(MainWindowTest, AWindowThatRefusesToCloseCancelsTheBackupAndTheExit)
{
    const QString log = installFakeBackupTool();
    shell::frmMain* w = open();
    StartWatcher watcher(w);
    auto* refusing = new RefusingChild;
    refusing->setObjectName(QStringLiteral("FrmBusy"));
    // addSubWindow wraps the widget in a sub-window and does not show it. The wrapper becomes the
    // parent, which is what gets deleted below.
    w->mdiArea()->addSubWindow(refusing)->show();
    QSignalSpy unloaded(w, &shell::frmMain::unloaded);

    answerBackupChoice(0); // server backup, then exit
    EXPECT_FALSE(w->close());
    boxes.answer({shell::vbYes});
    w->findChild<QAction*>(QStringLiteral("mnuBackup"))->trigger(); // the menu's backup likewise

    // Closing the windows comes before the database and the tool, so a refusal leaves both
    // untouched: no start, no mark, an open connection.
    EXPECT_TRUE(watcher.started.isEmpty());
    EXPECT_FALSE(shell::BackupStarted());
    EXPECT_EQ(unloaded.count(), 0);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(shell::Conn() && shell::Conn()->isOpen());

    // Once the window lets go, the next exit asks again and backs up.
    delete refusing->parentWidget();
    answerBackupChoice(0);
    EXPECT_TRUE(w->close());
    // A single entry, as the two refused attempts added none.
    EXPECT_EQ(watcher.started, QStringList{QStringLiteral("SERVERUP")});
    EXPECT_FALSE(watcher.databaseOpenAtStart);
}

} // namespace
