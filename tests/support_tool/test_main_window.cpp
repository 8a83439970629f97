/*
 * Drives the support tool's main window through real mouse and key events and checks what it tells
 * the user, stores and starts. The fixture replaces the outside world before the window opens:
 * message boxes are answered from a script, launched programs and documents are only recorded, and
 * the process list is a plain string list. A test sets up files, settings and facts, calls open(),
 * presses a button, then reads the recorders and the settings store. Facts are handed over when
 * the window is built, so a test that changes them deletes the window and opens a new one.
 */
#include "frame/modBackUp.h"
#include "platform/core/IniFile.h"
#include "platform/core/SettingsStore.h"
#include "shell/db/InstallSettings.h"
#include "shell/db/modMDB_Func.h"
#include "shell/startup/modMain.h"
#include "shell/ui/SSPanel.h"
#include "support/FrmLogin.h"
#include "support/FrmMain.h"
#include "support/InstallFacts.h"
#include "support/Startup.h"
#include "tests/support/ScriptedMsgBox.h"
#include "tests/support/TestEnv.h"
#include "tests/support_tool/BackupFile.h"
#include "tests/support_tool/Fakes.h"
#include "tests/support_tool/WindowChecks.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using platform::GetSetting;
using platform::SaveSetting;
using testing_support::ScriptedMsgBox;

namespace {

const QString kRunningWarning = QStringLiteral("프로그램이 실행중 인지 확인 하여 주십시요.");
const QString kCloseAll = QStringLiteral("Velsa소프트의 모든 프로그램을 종료하여 주십시요.");

// Leaves an empty file at the path and empties one that is already there. A failed ASSERT in a
// helper ends only the helper, so the calling test runs on with the failure recorded.
void Touch(const QString& path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

class MainWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The title and the backup-started mark live outside the fixture and would carry over from
        // test to test. With the mark still set, a later backup test could not see a first start.
        shell::g_sAppTitle = QStringLiteral("Parlen");
        shell::ResetBackupStartedForTests();
        // The facts are filled in by hand rather than read from the settings, so a test can change
        // a single one before it opens the window.
        facts.dbFolder = env.programFolder() + QStringLiteral("/DBS/");
        facts.processName = QStringLiteral("orvane.exe");
        facts.dbPathSetting = QStringLiteral("Config;DB경로");
        facts.displayName = QStringLiteral("오르바네 문자");
        facts.regiProgram = QStringLiteral("Parlen");
        facts.testTable = QStringLiteral("options");
        facts.dbFoldName = QStringLiteral("DBS");
        facts.dbName = QStringLiteral("dbMain.mdb");
        // The first two values are what the plain settings delete removes; SMSLogin is the
        // bystander that must survive it and goes only with the whole application. Only the first
        // pair spells out its type, and the other two take it from there.
        for (const auto& [section, key] : {std::pair{"Config", "DB경로"}, {"환경설정", "CSType"}, {"SMSLogin", "ID"}})
            ASSERT_TRUE(SaveSetting(QStringLiteral("Parlen"), QString::fromUtf8(section), QString::fromUtf8(key),
                                    QStringLiteral("x")));
    }
    void TearDown() override { delete window; }

    // Builds and shows a window from the current facts. It does not free an earlier one, so a test
    // that opens twice deletes the first window itself.
    support::FrmMain* open()
    {
        window = new support::FrmMain(facts);
        // Some buttons close the window. Without this setting a close could free it, and both the
        // later isVisible() checks and the delete in TearDown would touch a dead object.
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->show();
        return window;
    }
    // Finds a child by object name and type, a push button unless told otherwise. A missing name
    // fails the test but does not stop it, and null is returned, so a caller that uses the result
    // goes on with a null pointer.
    template <typename T = QPushButton> T* control(const char* name)
    {
        T* c = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    // Asks whether the entry exists at all, which a plain GetSetting could not tell from an entry
    // with an empty value.
    bool has(const char* section, const char* key)
    {
        return platform::UserSettings()
            .read(QStringLiteral("Parlen"), QString::fromUtf8(section), QString::fromUtf8(key))
            .found;
    }

    testing_support::TestEnv env;
    support::InstallFacts facts;
    ScriptedMsgBox boxes;
    tessaly_test::RecordingShell launcher;
    tessaly_test::FixedProcesses processes;
    // Null until open() is called; owned by the fixture, not by a Qt parent.
    support::FrmMain* window = nullptr;
};

TEST_F(MainWindowTest, ReadsTheInstallationFactsWithTheirDefaults)
{
    // Nothing of the installation is recorded yet in what ReadInstallFacts looks up, so these are
    // the defaults. The process name is then an empty name plus the fixed ending, hence ".exe".
    support::InstallFacts none = support::ReadInstallFacts();
    EXPECT_EQ(none.processName, QStringLiteral(".exe"));
    EXPECT_EQ(none.dbFoldName, QStringLiteral("DBS"));
    EXPECT_EQ(none.dbName, QStringLiteral("dbMain.mdb"));
    EXPECT_TRUE(none.regiProgram.isEmpty());

    ASSERT_TRUE(SaveSetting(QStringLiteral("Backup"), QStringLiteral("DB경로"), QStringLiteral("경로"),
                            QStringLiteral("/srv/DBS/")));
    // Stored without an ending: "orvane" comes back as "orvane.exe".
    ASSERT_TRUE(SaveSetting(QStringLiteral("Kestrun"), QStringLiteral("ASKey"), QStringLiteral("Exefile"),
                            QStringLiteral("orvane")));
    ASSERT_TRUE(SaveSetting(QStringLiteral("Kestrun"), QStringLiteral("ASKey"), QStringLiteral("RegiProgram"),
                            QStringLiteral("Parlen")));
    ASSERT_TRUE(SaveSetting(QStringLiteral("Kestrun"), QStringLiteral("ASKey"), QStringLiteral("DBName"),
                            QStringLiteral("other.mdb")));
    const support::InstallFacts set = support::ReadInstallFacts();
    EXPECT_EQ(set.dbFolder, QStringLiteral("/srv/DBS/")); // "BackUp" finds "Backup"
    EXPECT_EQ(set.processName, QStringLiteral("orvane.exe"));
    EXPECT_EQ(set.regiProgram, QStringLiteral("Parlen"));
    EXPECT_EQ(set.dbName, QStringLiteral("other.mdb"));
}

TEST_F(MainWindowTest, ShowsEveryControlWithTheNewestBackupPreselected)
{
    // The file with the later date in its name is created first. The newest is thus chosen by
    // name, 20090102 over 20080423, and not by the time the file was written.
    Touch(env.programFolder() + QStringLiteral("/DBS/환경설정_20090102_0800.mdb"));
    Touch(env.programFolder() + QStringLiteral("/DBS/환경설정_20080423_1530.mdb"));
    open();
    EXPECT_EQ(support::MainCaption(1, 0, 57, QStringLiteral("www.example.kr")),
              QStringLiteral("Velsa Soft  Tessaly Ver.1.0.57     홈페이지 -www.example.kr"));
    EXPECT_TRUE(window->windowTitle().endsWith(QStringLiteral("홈페이지 -") + shell::Install().webHost));
    EXPECT_EQ(control<shell::SSPanel>("pnlName")->text(), QStringLiteral("오르바네 문자"));
    EXPECT_EQ(control<QComboBox>("cmbReg")->count(), 2);
    EXPECT_EQ(control<QComboBox>("cmbReg")->currentText(), QStringLiteral("환경설정_20090102_0800.mdb"));
    // The result is not used: control() itself reports a name that is not found.
    for (const char* name : {"btnRemote", "btnInstall", "btnAS", "btnADO", "btnTime", "btnTask", "btnReDelDB",
                             "btnRegedit", "btnRegBackup", "btnCom", "TessalyUp", "btnNorrel", "btnKeyBoard",
                             "btnClose", "btnHomePage0", "btnHomePage6", "btnHomePage9"})
        control(name);
    tessaly_test::ExpectControlsInside(window);
    tessaly_test::SaveScreenshot(window, QStringLiteral("FrmMain"));
}

// The opened list starts on the preselected file, so Enter there keeps it;
// an undated name listed first is no candidate.
TEST_F(MainWindowTest, TheOpenedRestoreListHighlightsTheNewestFile)
{
    // The 2100 file is created before the 2099 one and stands neither first nor last in this list,
    // so picking simply the first or the latest made would fail.
    for (const char* name :
         {"환경설정.mdb", "환경설정_20080423_1530.mdb", "환경설정_21000101_0000.mdb", "환경설정_20990101_0000.mdb"})
        Touch(env.programFolder() + QStringLiteral("/DBS/") + QString::fromUtf8(name));
    open();
    auto* combo = control<QComboBox>("cmbReg");
    const QString newest = QStringLiteral("환경설정_21000101_0000.mdb");
    ASSERT_EQ(combo->currentText(), newest);
    combo->showPopup();
    QAbstractItemView* list = combo->view();
    // The wait keeps the event loop running until the list is really on screen; a key sent earlier
    // could miss it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->isVisible(); }, 5000));
    EXPECT_EQ(list->currentIndex().data().toString(), newest);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !list->isVisible(); }, 5000));
    // The box can be edited, so its text and its selected item can differ. Both are checked to
    // show that Enter kept the same file.
    EXPECT_EQ(combo->currentText(), newest);
    EXPECT_EQ(combo->itemText(combo->currentIndex()), newest);
}

// The tool's fonts name the installed stand-ins for 굴림 directly (a start-up
// saving); its text must still come out in the face 굴림 resolves to.
TEST_F(MainWindowTest, CaptionsUseTheFaceThatGulimStandsFor)
{
    // SetUpKoreanLook changes the font of the whole application. The old one is kept and put back
    // at once, so the tests that follow run with the font they started with.
    const QFont programFont = QApplication::font();
    support::SetUpKoreanLook();
    const QFont toolFont = QApplication::font();
    QApplication::setFont(programFont);
    // QFontInfo describes the font that is really used, not the one asked for, so two different
    // requested names can compare equal here.
    EXPECT_EQ(QFontInfo(toolFont).family(), QFontInfo(programFont).family());
    EXPECT_EQ(QFontInfo(toolFont).pointSizeF(), QFontInfo(programFont).pointSizeF());

    open();
    QFont gulim(QStringLiteral("굴림"));
    gulim.setPointSizeF(10);
    const QFontInfo expected(gulim);
    // Window, button and combo box are each checked, since a control can carry a font of its own
    // that differs from its window's.
    for (QWidget* w : {static_cast<QWidget*>(window), static_cast<QWidget*>(control("btnRemote")),
                       static_cast<QWidget*>(control<QComboBox>("cmbReg"))}) {
        const QFontInfo shown(w->font());
        EXPECT_EQ(shown.family(), expected.family()) << w->objectName().toStdString();
        EXPECT_EQ(shown.pointSizeF(), expected.pointSizeF()) << w->objectName().toStdString();
    }
}

TEST_F(MainWindowTest, RunningCheckMatchesTheRecordedNameExactly)
{
    open();
    struct Case
    {
        QStringList running;
        bool expected;
    };
    // The recorded name is "orvane.exe". It matches with or without its ending, but letter case
    // counts and a longer name that merely begins alike does not match.
    const Case cases[] = {
        {{}, false},
        {{QStringLiteral("bash"), QStringLiteral("orvane")}, true}, // the Linux program has no extension
        {{QStringLiteral("orvane.exe")}, true},
        {{QStringLiteral("orvane.EXE")}, false},
        {{QStringLiteral("Orvane")}, false},
        {{QStringLiteral("orvane-hooked")}, false},
    };
    for (const Case& c : cases) {
        // The list is changed while the window stays open, so each call has to look at the
        // processes anew.
        processes.running = c.running;
        boxes.clear();
        EXPECT_EQ(window->CheckProgramRunning(), c.expected) << c.running.join(QLatin1Char(',')).toStdString();
        ASSERT_FALSE(boxes.shown().isEmpty());
        EXPECT_TRUE(boxes.shown().first().text.startsWith(kRunningWarning));
        EXPECT_EQ(boxes.shown().first().title, QStringLiteral("Parlen"));
        // The first box is the warning to check for a running program and comes either way; a
        // match adds a second one.
        EXPECT_EQ(boxes.shown().size(), c.expected ? 2 : 1);
    }
    facts.processName = QStringLiteral(".exe"); // no fact: never matches
    delete window;
    open();
    // With an empty name before ".exe", dropping the ending leaves nothing. Neither an unnamed
    // process nor one called "exe" may count as a match.
    processes.running = {QString(), QStringLiteral("exe")};
    EXPECT_FALSE(window->CheckProgramRunning());
}

TEST(ProcessList, FindsThisTestProgramByItsFullName)
{
    // The name is longer than the kernel's 15-character process name.
    const QString self = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    // Guards the test itself: with a name of 15 characters or fewer, a list cut to the kernel's
    // length would pass unnoticed.
    ASSERT_GT(self.size(), 15);
    // This test has no fixture and so no fixed list: the names come from the system's own
    // processes.
    const QStringList running = support::Processes().names();
    EXPECT_TRUE(support::IsProgramRunning(self + QStringLiteral(".exe"), running));
    EXPECT_TRUE(support::IsProgramRunning(self, running));
    EXPECT_FALSE(support::IsProgramRunning(self.toUpper() + QStringLiteral(".exe"), running));
}

// The tests send presses rather than clicks, because the delete acts when the mouse button goes
// down and needs to know which button and which modifiers were used.
TEST_F(MainWindowTest, SettingsDeleteFollowsTheMouseButtonAndShift)
{
    open();
    QPushButton* del = control("btnReDelDB");

    // Shift + right press: nothing at all.
    QTest::mousePress(del, Qt::RightButton, Qt::ShiftModifier);
    EXPECT_TRUE(boxes.shown().isEmpty());

    // Plain right press: the database-path entries, after a question with No as default.
    boxes.answer({shell::vbOK, shell::vbNo});
    QTest::mousePress(del, Qt::RightButton);
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.last().defaultButton, shell::vbNo);
    EXPECT_TRUE(has("Config", "DB경로"));

    boxes.clear();
    boxes.answer({shell::vbOK, shell::vbYes});
    // Shift together with Ctrl is not the Shift press that clears the whole application: only the
    // two listed entries go and SMSLogin stays.
    QTest::mousePress(del, Qt::LeftButton, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_FALSE(has("Config", "DB경로"));
    EXPECT_FALSE(has("환경설정", "CSType"));
    EXPECT_TRUE(has("SMSLogin", "ID"));
    EXPECT_EQ(boxes.last().text, QStringLiteral("삭제되었습니다.\r\n\r\n[Config] DB경로\r\n[환경설정] CSType"));

    // Again: nothing left to delete, and the message says so.
    boxes.clear();
    boxes.answer({shell::vbOK, shell::vbYes});
    QTest::mousePress(del, Qt::LeftButton);
    EXPECT_EQ(boxes.last().text, QStringLiteral("삭제할 레지스트리 값이 없습니다."));

    // Shift + left press: the whole application.
    boxes.clear();
    boxes.answer({shell::vbOK, shell::vbYes});
    QTest::mousePress(del, Qt::LeftButton, Qt::ShiftModifier);
    // The warning, the question and the result, in that order; the question is therefore at index
    // 1.
    ASSERT_EQ(boxes.shown().size(), 3);
    EXPECT_TRUE(boxes.shown()[1].text.startsWith(QStringLiteral("이 부분은 오르바네 문자의 전체 레지스트리를")));
    EXPECT_EQ(boxes.shown()[1].defaultButton, shell::vbNo);
    EXPECT_EQ(boxes.last().text, QStringLiteral("Parlen의 전체레지스트리가 삭제 되었습니다"));
    EXPECT_TRUE(platform::UserSettings().sections(QStringLiteral("Parlen")).isEmpty());

    // A click from the keyboard does nothing.
    boxes.clear();
    del->setFocus();
    QTest::keyClick(del, Qt::Key_Space);
    EXPECT_TRUE(boxes.shown().isEmpty());
}

// Covers the cases where the delete must hold back: a running program, a path fact that cannot be
// split into section and key, and an empty application name.
TEST_F(MainWindowTest, SettingsDeleteIsRefusedWithoutANameOrWhileTheProgramRuns)
{
    facts.dbPathSetting = QStringLiteral("no separator");
    open();
    // The running program is found before any question is asked, so the refusal is the last box
    // and nothing has been deleted.
    processes.running = {QStringLiteral("orvane")};
    QTest::mousePress(control("btnReDelDB"), Qt::LeftButton);
    EXPECT_EQ(boxes.last().text, kCloseAll);
    EXPECT_TRUE(has("환경설정", "CSType"));

    processes.running.clear();
    boxes.clear();
    boxes.answer({shell::vbOK, shell::vbYes});
    QTest::mousePress(control("btnReDelDB"), Qt::LeftButton);
    EXPECT_FALSE(has("환경설정", "CSType")); // a fact without ";" still deletes CSType
    EXPECT_TRUE(has("Config", "DB경로"));

    delete window;
    facts.regiProgram.clear();
    open();
    boxes.clear();
    QTest::mousePress(control("btnReDelDB"), Qt::LeftButton, Qt::ShiftModifier);
    // A single box means the missing name is noticed before the running-program warning and before
    // any question.
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.last().text.contains(QStringLiteral("삭제할 수 없습니다")));
    EXPECT_TRUE(has("SMSLogin", "ID"));
}

// The name in the box is checked before the running program, so a bad name is reported with one
// box and no warning. Only a valid file gets as far as the process check and then the restore.
TEST_F(MainWindowTest, RestoreChecksTheNameAndTheRunningProgram)
{
    open();
    auto* combo = control<QComboBox>("cmbReg");
    ASSERT_TRUE(combo->currentText().isEmpty());
    QTest::mouseClick(control("btnRegBackup"), Qt::LeftButton);
    ASSERT_EQ(boxes.shown().size(), 1); // no running-check warning first
    EXPECT_EQ(boxes.last().text, QStringLiteral("환경설정을 복원할 파일이 없습니다.  "));

    boxes.clear();
    // A name that leads out of the DBS folder is refused by its form.
    combo->setEditText(QStringLiteral("../../settings/registry.db"));
    QTest::mouseClick(control("btnRegBackup"), Qt::LeftButton);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("환경설정 파일은 DBS 폴더 안의")));

    QFile backup(env.programFolder() + QStringLiteral("/DBS/환경설정_20100101_0101.mdb"));
    ASSERT_TRUE(backup.open(QIODevice::WriteOnly));
    // The text under the encoding is a head line, "&" with the application, "#" with the section,
    // then the key and its value parted by a tab. That is one value, which the result box counts
    // as 1 restored, 0 skipped and 0 failed.
    backup.write(tessaly_test::EncodeBackup(QStringLiteral("head\r\n&\tParlen\r\n#\tConfig\r\nDB경로\t/srv/")) +
                 "\r\n");
    // Closing writes the data out before the list and the restore read the file.
    backup.close();
    // The window was opened before this file existed, so its list has to be filled again.
    window->LoadRegBackupList();
    ASSERT_EQ(combo->currentText(), QStringLiteral("환경설정_20100101_0101.mdb"));

    processes.running = {QStringLiteral("orvane")};
    boxes.clear();
    QTest::mouseClick(control("btnRegBackup"), Qt::LeftButton);
    EXPECT_EQ(boxes.last().text, kCloseAll);

    processes.running.clear();
    boxes.clear();
    QTest::mouseClick(control("btnRegBackup"), Qt::LeftButton);
    EXPECT_EQ(boxes.last().text,
              QStringLiteral("환경설정 복원이 완료되었습니다.   \r\n\r\n복원 1건, 건너뜀 0건, 실패 0건"));
    // SetUp stored "x" under this key, so the new value shows that a restore replaces what is
    // there.
    EXPECT_EQ(GetSetting(QStringLiteral("Parlen"), QStringLiteral("Config"), QStringLiteral("DB경로")),
              QStringLiteral("/srv/"));
}

TEST_F(MainWindowTest, WebLinksAskFirstWithYesAsDefault)
{
    open();
    // One answer is scripted, for the first click. The later clicks have none left and open their
    // pages, in line with Yes as the default button.
    boxes.answer({shell::vbNo});
    QTest::mouseClick(control("btnHomePage0"), Qt::LeftButton);
    EXPECT_EQ(boxes.last().text, QStringLiteral("회원가입으로 이동하시겠습니까?"));
    EXPECT_EQ(boxes.last().defaultButton, shell::vbYes);
    EXPECT_TRUE(launcher.documents.isEmpty());

    QTest::mouseClick(control("btnHomePage0"), Qt::LeftButton);
    QTest::mouseClick(control("btnHomePage4"), Qt::LeftButton);
    QTest::mouseClick(control("btnHomePage9"), Qt::LeftButton);
    const QString host = shell::Install().webHost;
    // Three documents for four clicks: the refused one left no trace. Button 4 opens the bare
    // host, while 0 and 9 add a page to it.
    EXPECT_EQ(launcher.documents,
              (QStringList{host + QStringLiteral("/html/join.php"), host, host + QStringLiteral("/html/shop.php")}));

    QTest::mouseClick(control("btnNorrel"), Qt::LeftButton);
    EXPECT_EQ(boxes.last().text, QStringLiteral("Norrel를 설치 하시겠습니까?"));
    EXPECT_EQ(launcher.documents.last(), QStringLiteral("http://") + host + QStringLiteral("/download/norrel.exe"));

    // Button 6 logs in first.
    bool loginShown = false;
    // The click on button 6 does not return until the login window closes, so the closing must be
    // arranged beforehand. The timer fires inside the dialog's own event loop, where the dialog is
    // the active modal window.
    QTimer::singleShot(0, [&] {
        if (auto* login = qobject_cast<support::FrmLogin*>(QApplication::activeModalWidget())) {
            loginShown = true;
            login->reject();
        }
    });
    QTest::mouseClick(control("btnHomePage6"), Qt::LeftButton);
    EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("제품 A/S요청답변을 사용 하시려면")));
    EXPECT_EQ(boxes.last().defaultButton, shell::vbYes);
    EXPECT_TRUE(loginShown);
}

TEST_F(MainWindowTest, SupportBackupHandsOverTheDatabaseFolderOnce)
{
    // The backup program has to exist as a file; an empty one is enough because the launcher only
    // records the start.
    Touch(env.programFolder() + QStringLiteral("/Dorvik.EXE"));
    open();
    processes.running = {QStringLiteral("orvane")};
    QTest::mouseClick(control("btnAS"), Qt::LeftButton);
    EXPECT_TRUE(launcher.programs.isEmpty());

    processes.running.clear();
    boxes.clear();
    QTest::mouseClick(control("btnAS"), Qt::LeftButton);
    EXPECT_EQ(boxes.last().title, QStringLiteral("데이터 백업(AS)"));
    EXPECT_TRUE(boxes.last().text.contains(QStringLiteral("현재 사용중인 Parlen 프로그램을 종료합니다.")));
    // Program and argument are recorded as one string with a space between them.
    EXPECT_EQ(launcher.programs, QStringList{env.programFolder() + QStringLiteral("/Dorvik.EXE AS")});
    // The folder reaches the backup program through the settings store, not on its command line.
    EXPECT_EQ(GetSetting(QStringLiteral("Backup"), QStringLiteral("DB경로"), QStringLiteral("경로")), facts.dbFolder);
    EXPECT_TRUE(window->isMinimized());

    // The mark set by the first start blocks a second one, although the same window is still open.
    // SetUp clears that mark for each test.
    QTest::mouseClick(control("btnAS"), Qt::LeftButton);
    EXPECT_EQ(launcher.programs.size(), 1);
}

TEST_F(MainWindowTest, UpdateIsRefusedWhileTheProgramRuns)
{
    open();
    processes.running = {QStringLiteral("orvane.exe")};
    QTest::mouseClick(control("btnInstall"), Qt::LeftButton);
    EXPECT_EQ(boxes.last().text, kCloseAll);
    // A refused update must leave the window as it was.
    EXPECT_FALSE(window->isMinimized());

    processes.running.clear();
    bool minimisedAtTheBox = false;
    // The window is minimised only for a while, so its state is noted at the moment the box
    // appears; after the click it would be too late to see.
    boxes.onShow = [&](const shell::MsgBoxRequest& box) {
        if (box.text.contains(QStringLiteral("Kestrun.exe")))
            minimisedAtTheBox = window->isMinimized();
    };
    QTest::mouseClick(control("btnInstall"), Qt::LeftButton);
    // The handler refers to a local variable of this test, while boxes lives on until the fixture
    // goes.
    boxes.onShow = nullptr;
    EXPECT_EQ(boxes.last().text, QStringLiteral("재설치관리자(Kestrun.exe)를 찾을 수 없습니다."));
    EXPECT_TRUE(launcher.programs.isEmpty());
    // Minimised while the reinstall was prepared; back once nothing could start.
    EXPECT_TRUE(minimisedAtTheBox);
    EXPECT_FALSE(window->isMinimized());
    EXPECT_TRUE(window->isVisible());
}

TEST_F(MainWindowTest, DatabaseTestRecordsSuccessOnly)
{
    open();
    QTest::mouseClick(control("btnADO"), Qt::LeftButton);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("DB접속테스트를 성공 하였습니다")});
    EXPECT_EQ(boxes.last().title, QStringLiteral("Parlen"));
    EXPECT_EQ(GetSetting(QStringLiteral("Velsa공통"), QStringLiteral("MDAC_Check"), QStringLiteral("CHECK_VALUE")),
              QStringLiteral("YES"));

    // A marker value: if a failed test wrote anything here, even an empty text, "OLD" would be
    // gone.
    ASSERT_TRUE(SaveSetting(QStringLiteral("Velsa공통"), QStringLiteral("MDAC_Check"), QStringLiteral("CHECK_VALUE"),
                            QStringLiteral("OLD")));
    // The table name is one of the facts, so the window is built again for the change to take
    // effect.
    delete window;
    facts.testTable = QStringLiteral("없는표");
    open();
    boxes.clear();
    QTest::mouseClick(control("btnADO"), Qt::LeftButton);
    EXPECT_EQ(boxes.texts(),
              (QStringList{QStringLiteral("프로그램을 구동하기 위한 필수구성요소가 설치되어있지 않습니다.(MDAC)"),
                           QStringLiteral("DB접속테스트를 실패 하였습니다")}));
    EXPECT_EQ(GetSetting(QStringLiteral("Velsa공통"), QStringLiteral("MDAC_Check"), QStringLiteral("CHECK_VALUE")),
              QStringLiteral("OLD"));
}

// When the database cannot be opened the engine check matters most: it runs
// and tells its finding between the two messages of the test.
TEST_F(MainWindowTest, AFailedDatabaseTestStillRunsTheEngineCheck)
{
    // Takes the override back in its destructor, so it also goes when an ASSERT leaves the test
    // early.
    struct VersionOverride
    {
        VersionOverride() { shell::SetDataAccessVersionOverride(QStringLiteral("3.8.2")); }
        ~VersionOverride() { shell::SetDataAccessVersionOverride(std::nullopt); }
    } oldEngine;
    facts.testTable = QStringLiteral("없는표");
    open();
    QTest::mouseClick(control("btnADO"), Qt::LeftButton);
    // Must stop the test on a wrong count, since the lines below index the boxes directly.
    ASSERT_EQ(boxes.shown().size(), 3) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(boxes.shown()[0].text,
              QStringLiteral("프로그램을 구동하기 위한 필수구성요소가 설치되어있지 않습니다.(MDAC)"));
    EXPECT_EQ(boxes.shown()[1].title, QStringLiteral("MDAC누락"));
    EXPECT_TRUE(boxes.shown()[1].text.contains(QStringLiteral("(현재Ver:3.8.2, ")))
        << boxes.shown()[1].text.toStdString();
    EXPECT_EQ(boxes.shown()[2].text, QStringLiteral("DB접속테스트를 실패 하였습니다"));
    // SetUp stores nothing under this key, so here the failure is shown by the entry's absence.
    EXPECT_FALSE(platform::UserSettings()
                     .read(QStringLiteral("Velsa공통"), QStringLiteral("MDAC_Check"), QStringLiteral("CHECK_VALUE"))
                     .found);
}

// The password is the installation's as it stands at the press, not as it
// stood when the tool started.
TEST_F(MainWindowTest, DatabaseTestReadsTheInstallationsPasswordAtEachPress)
{
    open();
    const QString setup = env.programFolder() + QStringLiteral("/Setup.ini");
    // Kept before the loop overwrites it in Setup.ini, as it could not be read back afterwards.
    const QString right = shell::Install().dbPassword;
    const QString components = QStringLiteral("프로그램을 구동하기 위한 필수구성요소가 설치되어있지 않습니다.(MDAC)");
    struct Press
    {
        QString password;
        QStringList told;
    };
    // Wrong, right, empty: the good password in the middle shows that one window goes from failure
    // to success and back, so no earlier result is kept.
    const Press presses[] = {
        {QStringLiteral("wrong"), {components, QStringLiteral("DB접속테스트를 실패 하였습니다")}},
        {right, {QStringLiteral("DB접속테스트를 성공 하였습니다")}},
        {QString(), {components, QStringLiteral("DB접속테스트를 실패 하였습니다")}},
    };
    for (const Press& press : presses) {
        // The change goes into the installation's file behind the open window's back; nothing
        // tells the window about it.
        ASSERT_TRUE(platform::WriteProfileString(setup, QStringLiteral("Database"), QStringLiteral("Password"),
                                                 press.password));
        boxes.clear();
        QTest::mouseClick(control("btnADO"), Qt::LeftButton);
        EXPECT_EQ(boxes.texts(), press.told) << press.password.toStdString();
    }
}

TEST_F(MainWindowTest, OwnReinstallStartsTheReinstallerAndCloses)
{
    open();
    QTest::mouseClick(control("TessalyUp"), Qt::LeftButton);
    // Without the reinstaller nothing starts and the window stays, so the same window can be used
    // for the second press.
    EXPECT_EQ(boxes.last().text, QStringLiteral("Tessaly(Tessaly재설치.exe)를 찾을 수 없습니다."));
    EXPECT_EQ(boxes.last().title, QStringLiteral("Tessaly"));
    EXPECT_TRUE(window->isVisible());

    Touch(env.programFolder() + QStringLiteral("/Tessaly재설치.exe"));
    QTest::mouseClick(control("TessalyUp"), Qt::LeftButton);
    EXPECT_EQ(launcher.programs, QStringList{env.programFolder() + QStringLiteral("/Tessaly재설치.exe")});
    // The window is closed but still allocated, which is why its state can be asked here.
    EXPECT_FALSE(window->isVisible());
}

// Runs with a search path that holds one empty folder, so tools installed on the test machine
// cannot be found and the outcome depends only on the files made here.
TEST_F(MainWindowTest, DesktopToolsStartTheFirstInstalledOne)
{
    QTemporaryDir bin;
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(bin.path()));
    open();
    QTest::mouseClick(control("btnTask"), Qt::LeftButton);
    EXPECT_EQ(boxes.last().text, QStringLiteral("작업관리자 프로그램을 찾을 수 없습니다."));
    EXPECT_FALSE(window->isMinimized());

    for (const char* name : {"xfce4-taskmanager", "sqlitebrowser"}) {
        QFile tool(bin.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(tool.open(QIODevice::WriteOnly));
        // The files are empty, but a search for programs passes over those without the execute
        // permission.
        tool.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    }
    QTest::mouseClick(control("btnTask"), Qt::LeftButton);
    // Undoes the minimising by the task button, so that the last check speaks for the registry
    // button alone.
    window->showNormal();
    QTest::mouseClick(control("btnRegedit"), Qt::LeftButton);
    // The search path belongs to the whole process and is put back before the results are
    // compared.
    qputenv("PATH", oldPath);
    // The registry button opens a database browser on the settings store, whose path follows the
    // program after a space.
    EXPECT_EQ(launcher.programs, (QStringList{bin.filePath(QStringLiteral("xfce4-taskmanager")),
                                              bin.filePath(QStringLiteral("sqlitebrowser")) + QLatin1Char(' ') +
                                                  env.settingsFolder() + QStringLiteral("/registry.db")}));
    EXPECT_TRUE(window->isMinimized());
}

} // namespace
