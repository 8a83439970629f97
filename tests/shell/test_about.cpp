// The about box: its texts, its layout, and the system-information button
// against a PATH of the test's own.
#include "frame/frmAbout.h"
#include "shell/startup/modMain.h"
#include "tests/support/RecordingShell.h"
#include "tests/support/ScriptedMsgBox.h"
#include "tests/support/WindowCheck.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using testing_support::RecordingShell;
using testing_support::ScriptedMsgBox;

namespace {

// Replaces PATH with an empty temporary folder, so the system-information button can find just
// what a test puts there, whatever is installed on the machine.
class AboutTest : public ::testing::Test
{
protected:
    // The old PATH is saved in the initialiser because the body overwrites it; bin is a member and
    // therefore exists by then.
    AboutTest() : m_oldPath(qgetenv("PATH"))
    {
        shell::g_sAppTitle = QStringLiteral("Parlen");
        qputenv("PATH", bin.path().toLocal8Bit());
    }
    // Runs before the members are destroyed, so PATH no longer points at the temporary folder when
    // that is removed.
    ~AboutTest() override { qputenv("PATH", m_oldPath); }

    // Puts an executable file into the PATH folder and returns its full path, the form in which
    // the launcher records it.
    QString addProgram(const QString& name)
    {
        const QString path = bin.path() + QLatin1Char('/') + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n");
        f.close();
        // Without the execute bit this would be a plain file, not a program.
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

    QTemporaryDir bin;
    RecordingShell launcher;
    ScriptedMsgBox boxes;

private:
    QByteArray m_oldPath;
};

TEST_F(AboutTest, TitleVersionAndDescriptionInsideTheWindow)
{
    shell::frmAbout box;
    box.show();
    EXPECT_EQ(box.windowTitle(), QStringLiteral("Parlen 정보"));
    EXPECT_EQ(box.findChild<QLabel*>(QStringLiteral("lblTitle"))->text(), QStringLiteral("Parlen"));
    EXPECT_EQ(
        box.findChild<QLabel*>(QStringLiteral("lblVersion"))->text(),
        QStringLiteral("버전 %1.%2.%3").arg(ORVANE_VERSION_MAJOR).arg(ORVANE_VERSION_MINOR).arg(ORVANE_VERSION_PATCH));
    // The description is a whole sentence.
    EXPECT_EQ(
        box.findChild<QLabel*>(QStringLiteral("lblDescription"))->text(),
        QStringLiteral("\n\n    이 프로그램은 고객정보관리 및 대량 문자전송을 편리하게\n    할 수 있도록 도와줍니다."));
    EXPECT_FALSE(box.findChild<QLabel*>(QStringLiteral("picIcon"))->pixmap().isNull());
    testing_support::ExpectAllControlsInside(&box);
    // The parts are plain numbers without padding, and 10 and 12 stay whole.
    EXPECT_EQ(shell::frmAbout::VersionText(1, 10, 12), QStringLiteral("버전 1.10.12"));
}

TEST_F(AboutTest, EnterAndEscClose)
{
    // Each key needs a box of its own, since the key closes it.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        shell::frmAbout box;
        box.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
        QTest::keyClick(&box, key);
        EXPECT_FALSE(box.isVisible()) << key;
    }
}

TEST_F(AboutTest, SystemInformationProgramFromThePath)
{
    shell::frmAbout box;
    auto* button = box.findChild<QPushButton*>(QStringLiteral("cmdSysInfo"));
    ASSERT_TRUE(button);

    button->click(); // nothing on the PATH
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("지금은 시스템 정보를 사용할 수 없습니다.")});
    EXPECT_EQ(boxes.last().icon, shell::MsgIcon::None);
    EXPECT_TRUE(launcher.programs.isEmpty());

    // With both programs present, gnome-control-center is preferred and gets the argument
    // info-overview; hardinfo is started without one. The recorded entry is the path and the
    // argument joined by a blank.
    const QString hardinfo = addProgram(QStringLiteral("hardinfo"));
    const QString gnome = addProgram(QStringLiteral("gnome-control-center"));
    boxes.clear();
    button->click();
    EXPECT_EQ(launcher.programs, QStringList{gnome + QStringLiteral(" info-overview")});
    EXPECT_TRUE(boxes.shown().isEmpty());

    // A program that cannot be started gets the same message.
    launcher.succeed = false;
    launcher.programs.clear();
    // With the preferred program gone the button turns to hardinfo. The attempt is still recorded
    // although the launcher reports failure, which tells this case from finding no program.
    QFile::remove(gnome);
    button->click();
    EXPECT_EQ(launcher.programs, QStringList{hardinfo});
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("지금은 시스템 정보를 사용할 수 없습니다.")});
}

} // namespace
