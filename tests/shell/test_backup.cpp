/*
 * Tests the hand-over from the program to a separate backup tool: ask or offer a choice, store the
 * database folder, then start the tool at most once per run. ExecBackUp does all of this in one
 * call, while ExecBackUpAuto only decides on leaving and returns a request that the caller passes
 * to StartBackUp later. The fixture puts a shell script in the tool's place and really starts it
 * through a counting launcher, so the arguments are checked as the script received them. The
 * started flag outlives a fixture and has to be reset around tests and between table rows.
 */
#include "controls/ImageButton.h"
#include "platform/core/SettingsStore.h"
#include "platform/core/Shell.h"
#include "frame/frmMsgBackUp.h"
#include "frame/modBackUp.h"
#include "shell/startup/modMain.h"
#include "shell/ui/Twips.h"
#include "tests/support/ScriptedMsgBox.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

using shell::frmMsgBackUp;
using testing_support::ScriptedMsgBox;

namespace {

const QString kBackupApp = QStringLiteral("Backup");
const QString kBackupSection = QStringLiteral("DB경로");
const QString kBackupKey = QStringLiteral("경로");
const QString kUnset = QStringLiteral("<unset>");

// Passes every start on to the real launcher and keeps a list of them.
class CountingShell final : public platform::ShellLauncher
{
public:
    explicit CountingShell(platform::ShellLauncher& real) : m_real(real) {}
    bool openDocument(const QString& pathOrUrl) override { return m_real.openDocument(pathOrUrl); }
    bool startProgram(const QString& program, const QStringList& arguments) override
    {
        // Recorded before the attempt, so a start that fails is in the list as well.
        programs << program;
        return m_real.startProgram(program, arguments);
    }
    QStringList programs;

private:
    // Not owned; the real launcher has to outlive this object.
    platform::ShellLauncher& m_real;
};

// Clears a launcher set earlier before asking for the current one, so that CountingShell wraps the
// real launcher and not another test's.
platform::ShellLauncher& realShell()
{
    platform::SetShell(nullptr);
    return platform::Shell();
}

class BackUpTest : public ::testing::Test
{
protected:
    // The launcher is registered here and not during construction, because realShell() sets the
    // registration to null while the members are being built.
    void SetUp() override
    {
        shell::g_sAppTitle = QString::fromLatin1(shell::kProgramTitle);
        shell::ResetBackupStartedForTests();
        platform::SetShell(&launcher);
    }

    void TearDown() override
    {
        // Withdraws the pointer before the launcher member is destroyed.
        platform::SetShell(nullptr);
        shell::ResetBackupStartedForTests();
    }

    QString toolPath(const QString& name = QStringLiteral("Dorvik.EXE")) const
    {
        return env.programFolder() + QLatin1Char('/') + name;
    }
    QString argvFile() const { return env.programFolder() + QStringLiteral("/argv.txt"); }
    QString dbFolder() const { return env.programFolder() + QStringLiteral("/DBS/"); }

    // A stand-in for the backup tool: it writes its argument count and arguments, one a line.
    void writeTool(const QString& name, bool executable = true)
    {
        QFile f(toolPath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The script writes to a temporary name and renames it at the end. The waiting test looks
        // for argv.txt by its existence, so it must not appear half written.
        f.write("#!/bin/sh\n"
                "out=\"$(dirname \"$0\")/argv.txt\"\n"
                "{ echo \"$#\"; for a in \"$@\"; do echo \"$a\"; done; } > \"$out.tmp\" && mv \"$out.tmp\" \"$out\"\n");
        f.close();
        // Without the execute bit the tool is found but cannot be started, which is a different
        // failure from a missing tool.
        QFile::Permissions perms = QFile::ReadOwner | QFile::WriteOwner;
        if (executable)
            perms |= QFile::ExeOwner;
        ASSERT_TRUE(f.setPermissions(perms));
    }

    // What the tool received: its argv lines after the count, or {"<not started>"}.
    QStringList waitForToolArgs()
    {
        // The tool is a process of its own, so its file may appear after the start has returned.
        // The wait polls every 10 ms for up to 10 seconds. An empty result means that the tool ran
        // without arguments; a tool that did not run gives the "<not started>" entry.
        QDeadlineTimer deadline(10000);
        while (!QFile::exists(argvFile()) && !deadline.hasExpired())
            QTest::qWait(10);
        QFile f(argvFile());
        if (!f.open(QIODevice::ReadOnly))
            return {QStringLiteral("<not started>")};
        QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        f.close();
        // Removed so that the next wait cannot take this answer for its own.
        QFile::remove(argvFile());
        if (lines.isEmpty() || lines.takeFirst().toInt() != lines.size())
            return {QStringLiteral("<bad argv file>")};
        return lines;
    }

    QString storedPath() const { return platform::GetSetting(kBackupApp, kBackupSection, kBackupKey, kUnset); }

    testing_support::TestEnv env{false};
    ScriptedMsgBox boxes;
    // Declared after env and boxes, so it is destroyed before them.
    CountingShell launcher{realShell()};
};

TEST_F(BackUpTest, ParamTextPerKind)
{
    // Kind 0, the plain hard disk backup, has no argument, and numbers outside 0 to 3 give the
    // same empty text.
    EXPECT_EQ(shell::GetBackUpParam(0), QString());
    // The text carries its leading blank, as if to be appended to a command line; the tool itself
    // receives the word without it.
    EXPECT_EQ(shell::GetBackUpParam(1), QStringLiteral(" SERVERUP"));
    EXPECT_EQ(shell::GetBackUpParam(2), QStringLiteral(" AS"));
    EXPECT_EQ(shell::GetBackUpParam(3), QStringLiteral(" HDDAUTO"));
    EXPECT_EQ(shell::GetBackUpParam(4), QString());
    EXPECT_EQ(shell::GetBackUpParam(-1), QString());
}

TEST_F(BackUpTest, EachKindAsksThenHandsOverFolderAndArgument)
{
    writeTool(QStringLiteral("Dorvik.EXE"));
    struct Case
    {
        long kind;
        // The word in brackets in the title. Kinds 0 and 3 share the one for the hard disk and
        // differ just in the argument.
        QString word;
        QStringList args;
    };
    const Case cases[] = {
        {0, QStringLiteral("하드"), {}},
        {1, QStringLiteral("서버"), {QStringLiteral("SERVERUP")}},
        {2, QStringLiteral("AS"), {QStringLiteral("AS")}},
        {3, QStringLiteral("하드"), {QStringLiteral("HDDAUTO")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Without the reset every row after the first would be refused as a second start.
        shell::ResetBackupStartedForTests();
        boxes.clear();
        // A different folder for each kind, so a path left in the settings by the previous row
        // cannot satisfy the check.
        const QString folder = dbFolder() + QString::number(c.kind) + QLatin1Char('/');
        boxes.answer({shell::vbYes});

        EXPECT_TRUE(shell::ExecBackUp(c.kind, false, folder));

        ASSERT_EQ(boxes.shown().size(), 1);
        const shell::MsgBoxRequest& q = boxes.last();
        EXPECT_EQ(q.title, QStringLiteral("데이터 백업(") + c.word + QLatin1Char(')'));
        EXPECT_EQ(q.text, QStringLiteral("안전한 백업을 위하여 현재 사용중인 Parlen 프로그램을 종료합니다.\r\n"
                                         "계속하시겠습니까?"));
        EXPECT_EQ(q.icon, shell::MsgIcon::Question);
        EXPECT_EQ(q.buttons, shell::MsgButtons::YesNo);
        EXPECT_EQ(q.defaultButton, shell::vbYes);

        EXPECT_EQ(storedPath(), folder);
        // Also lets the script finish before the next row starts another one.
        EXPECT_EQ(waitForToolArgs(), c.args);
        // The launcher's list grows over the rows, so the newest entry is the one that counts.
        EXPECT_EQ(launcher.programs.last(), toolPath());
        EXPECT_TRUE(shell::BackupStarted());
    }
}

TEST_F(BackUpTest, ToolWithoutExtensionIsFoundWhenTheWindowsNameIsMissing)
{
    writeTool(QStringLiteral("Dorvik"));
    // The second argument skips the question, so no answer is queued.
    EXPECT_TRUE(shell::ExecBackUp(3, true, dbFolder()));
    EXPECT_EQ(waitForToolArgs(), QStringList{QStringLiteral("HDDAUTO")});
    EXPECT_EQ(launcher.programs, QStringList{toolPath(QStringLiteral("Dorvik"))});

    shell::ResetBackupStartedForTests();
    // Now both names exist and the one ending in .EXE is preferred.
    writeTool(QStringLiteral("Dorvik.EXE"));
    EXPECT_TRUE(shell::ExecBackUp(3, true, dbFolder()));
    // The result is not needed; the wait keeps the script from still running when the test ends.
    waitForToolArgs();
    EXPECT_EQ(launcher.programs.last(), toolPath());
}

TEST_F(BackUpTest, AnswerNoWritesNothingAndStartsNothing)
{
    writeTool(QStringLiteral("Dorvik.EXE"));
    boxes.answer({shell::vbNo});
    EXPECT_FALSE(shell::ExecBackUp(0, false, dbFolder()));
    EXPECT_EQ(boxes.shown().size(), 1);
    // The folder is stored after consent, so a refusal leaves the settings untouched.
    EXPECT_EQ(storedPath(), kUnset);
    EXPECT_TRUE(launcher.programs.isEmpty());
    EXPECT_FALSE(shell::BackupStarted());
}

TEST_F(BackUpTest, OnlyOneStartPerRun)
{
    writeTool(QStringLiteral("Dorvik.EXE"));
    ASSERT_TRUE(shell::ExecBackUp(0, true, dbFolder()));
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_EQ(waitForToolArgs(), QStringList());

    // The second call is turned down before the question and before the folder is stored: no box
    // appears and the path stays that of the first call.
    EXPECT_FALSE(shell::ExecBackUp(1, false, dbFolder() + QStringLiteral("other/")));
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_EQ(launcher.programs.size(), 1);
    EXPECT_EQ(storedPath(), dbFolder());
}

TEST_F(BackUpTest, MissingToolIsReportedBeforeAnyQuestion)
{
    EXPECT_FALSE(shell::ExecBackUp(0, false, dbFolder()));
    ASSERT_EQ(boxes.shown().size(), 1);
    const shell::MsgBoxRequest& box = boxes.last();
    // Two names are tried, but the message gives the path of the .EXE one. The tool is looked for
    // first, so the user is not asked to agree to something that cannot happen.
    EXPECT_EQ(box.text, QStringLiteral("데이터백업 프로그램을 찾을 수 없습니다.\r\n경로) ") + toolPath());
    EXPECT_EQ(box.title, QStringLiteral("Parlen"));
    EXPECT_EQ(box.icon, shell::MsgIcon::None);
    EXPECT_EQ(box.buttons, shell::MsgButtons::Ok);
    EXPECT_EQ(storedPath(), kUnset);
    EXPECT_TRUE(launcher.programs.isEmpty());
    EXPECT_FALSE(shell::BackupStarted());
}

TEST_F(BackUpTest, ToolThatCannotStartIsReportedAndMayBeRetried)
{
    writeTool(QStringLiteral("Dorvik.EXE"), false);
    EXPECT_FALSE(shell::ExecBackUp(1, true, dbFolder()));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.last().text, QStringLiteral("데이터백업 프로그램을 실행할 수 없습니다.\r\n경로) ") + toolPath());
    // The flag stays down after a failed start; if it were set, the retry below would be refused.
    EXPECT_FALSE(shell::BackupStarted());

    writeTool(QStringLiteral("Dorvik.EXE"), true);
    EXPECT_TRUE(shell::ExecBackUp(1, true, dbFolder()));
    EXPECT_EQ(waitForToolArgs(), QStringList{QStringLiteral("SERVERUP")});
}

TEST_F(BackUpTest, EmptyFolderKeepsTheStoredPath)
{
    writeTool(QStringLiteral("Dorvik.EXE"));
    ASSERT_TRUE(platform::SaveSetting(kBackupApp, kBackupSection, kBackupKey, QStringLiteral("/old/DBS/")));
    // An empty folder means no new path: the stored one is kept and the tool is started all the
    // same.
    EXPECT_TRUE(shell::ExecBackUp(0, true, QString()));
    EXPECT_EQ(storedPath(), QStringLiteral("/old/DBS/"));
    EXPECT_EQ(waitForToolArgs(), QStringList());
}

// Finds the choice dialog among the top-level windows, skipping hidden ones, and returns null when
// none is open.
frmMsgBackUp* openChoiceDialog()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<frmMsgBackUp*>(w); dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

// Queues the answer to the dialog that the next call will show.
void answerChoice(std::function<void(frmMsgBackUp*)> action)
{
    // ExecBackUpAuto blocks while its dialog is open, so the action is queued first and runs from
    // the dialog's event loop. The function is captured by value because the caller's object may
    // be gone by then.
    QTimer::singleShot(0, [action] {
        frmMsgBackUp* dialog = openChoiceDialog();
        if (!dialog) {
            ADD_FAILURE() << "the backup choice was not shown";
            return;
        }
        action(dialog);
    });
}

void clickChoice(frmMsgBackUp* dialog, int index)
{
    auto* button = dialog->findChild<controls::ImageButton*>(QStringLiteral("cmdResult%1").arg(index));
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
}

TEST_F(BackUpTest, ExitChoiceDecidesCloseAndBackup)
{
    writeTool(QStringLiteral("Dorvik.EXE"));
    struct Case
    {
        const char* name;
        std::function<void(frmMsgBackUp*)> action;
        bool closes;
        QStringList args; // {"<not started>"} when the tool must not run
    };
    // Marks rows in which no backup may be requested. An empty list cannot serve for that, as it
    // stands for a start without arguments.
    const QStringList notStarted{QStringLiteral("<not started>")};
    // Buttons 0 to 3 are server, hard disk, exit and cancel. Closing the window or pressing Escape
    // counts as cancel, which keeps the program open.
    const Case cases[] = {
        {"cancel", [](frmMsgBackUp* d) { clickChoice(d, 3); }, false, notStarted},
        {"close box", [](frmMsgBackUp* d) { d->close(); }, false, notStarted},
        {"escape", [](frmMsgBackUp* d) { QTest::keyClick(d, Qt::Key_Escape); }, false, notStarted},
        {"exit", [](frmMsgBackUp* d) { clickChoice(d, 2); }, true, notStarted},
        {"server", [](frmMsgBackUp* d) { clickChoice(d, 0); }, true, {QStringLiteral("SERVERUP")}},
        {"hard disk", [](frmMsgBackUp* d) { clickChoice(d, 1); }, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shell::ResetBackupStartedForTests();
        launcher.programs.clear();
        // Has to come before the blocking call, which would otherwise wait for a click that nobody
        // makes.
        answerChoice(c.action);

        const shell::ExitDecision decision = shell::ExecBackUpAuto(dbFolder());
        EXPECT_EQ(decision.closes, c.closes);

        EXPECT_EQ(openChoiceDialog(), nullptr);
        EXPECT_TRUE(boxes.shown().isEmpty()) << "no question after the choice";
        // Nothing starts before the caller has closed everything.
        EXPECT_TRUE(launcher.programs.isEmpty());
        EXPECT_FALSE(shell::BackupStarted());
        const bool chosen = c.args != notStarted;
        // Stops here on a mismatch, so the optional is not read while empty.
        ASSERT_EQ(decision.backup.has_value(), chosen);
        if (chosen) {
            // The folder is already stored when the decision returns, ahead of the start itself.
            EXPECT_EQ(storedPath(), dbFolder());
            EXPECT_TRUE(shell::StartBackUp(*decision.backup));
            EXPECT_EQ(waitForToolArgs(), c.args);
            EXPECT_TRUE(shell::BackupStarted());
            // The same request a second time is refused, and the launcher is not even asked.
            EXPECT_FALSE(shell::StartBackUp(*decision.backup)); // once per run
            EXPECT_EQ(launcher.programs.size(), 1);
        }
    }
}

TEST_F(BackUpTest, ExitChoiceKeepsTheProgramOpenWhenTheBackupCannotStart)
{
    // The user asked for a backup before leaving: without one the close is cancelled.
    answerChoice([](frmMsgBackUp* d) { clickChoice(d, 0); });
    // No tool was written for this test, so the server choice fails at the lookup. The decision
    // then carries neither a close nor a request.
    const shell::ExitDecision decision = shell::ExecBackUpAuto(dbFolder());
    EXPECT_FALSE(decision.closes);
    EXPECT_FALSE(decision.backup);
    EXPECT_FALSE(shell::BackupStarted());
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("데이터백업 프로그램을 찾을 수 없습니다.")));
}

TEST_F(BackUpTest, AfterAStartedBackupTheProgramClosesWithoutTheChoice)
{
    writeTool(QStringLiteral("Dorvik.EXE"));
    ASSERT_TRUE(shell::ExecBackUp(0, true, dbFolder()));
    waitForToolArgs();

    bool shown = false;
    // Guards against a hang: should the dialog appear after all, this notes it and rejects it, so
    // the test fails instead of waiting for input.
    QTimer::singleShot(0, [&shown] {
        if (frmMsgBackUp* dialog = openChoiceDialog()) {
            shown = true;
            dialog->reject();
        }
    });
    const shell::ExitDecision decision = shell::ExecBackUpAuto(dbFolder());
    EXPECT_TRUE(decision.closes);
    EXPECT_FALSE(decision.backup);
    // Runs the queued check while the local variable it refers to still exists. Without this,
    // shown would stay false simply because nothing had looked.
    QCoreApplication::processEvents();
    EXPECT_FALSE(shown);
    EXPECT_EQ(launcher.programs.size(), 1);
}

TEST(FrmMsgBackUp, StartsAsCancelAndRecordsTheClickedButton)
{
    // A click closes the dialog, so each of the four buttons gets a new one.
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        frmMsgBackUp dialog;
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("데이터 백업"));
        // The choice starts as cancel, so leaving without a click on a button cannot trigger a
        // backup or an exit.
        EXPECT_EQ(dialog.choice(), frmMsgBackUp::kCancel);
        dialog.show();
        auto* button = dialog.findChild<controls::ImageButton*>(QStringLiteral("cmdResult%1").arg(i));
        ASSERT_NE(button, nullptr);
        // The picture name carries the same index as the button, which catches swapped pictures.
        EXPECT_EQ(button->PictureNormal(), QStringLiteral(":/shell/images/cmdResult%1_n.png").arg(i));
        EXPECT_FALSE(button->shownPicture().isNull());
        EXPECT_EQ(button->size(), shell::TwipsRect(0, 0, 1560, 795).size());
        EXPECT_TRUE(dialog.rect().contains(button->geometry()));
        QTest::mouseClick(button, Qt::LeftButton);
        // The recorded choice is the index in the button's name.
        EXPECT_EQ(dialog.choice(), i);
        EXPECT_FALSE(dialog.isVisible());
    }
}

} // namespace
