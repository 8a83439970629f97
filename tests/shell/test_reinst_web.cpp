// The update launcher (staging the reinstall tool and starting it) and the
// web links, against a throwaway program folder and a recording shell.
#include "platform/core/SettingsStore.h"
#include "shell/db/InstallSettings.h"
#include "shell/startup/modMain.h"
#include "shell/ui/modCompileEnv.h"
#include "shell/ui/modGoURL.h"
#include "shell/ui/modReInst.h"
#include "tests/support/RecordingShell.h"
#include "tests/support/ScriptedMsgBox.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>

using shell::ReInstVariant;
using testing_support::RecordingShell;
using testing_support::ScriptedMsgBox;

namespace {

// Returned as the default for a missing key, so that a setting never written can be told from one
// written as empty text.
const QString kUnset = QStringLiteral("<unset>");

QString kestrunSetting(const QString& key)
{
    return platform::GetSetting(QStringLiteral("Kestrun"), QStringLiteral("Config"), key, kUnset);
}

// Gives each test a throwaway program folder, scripted answers to the boxes and a shell that
// records what would be started or opened. Tests queue their answers before the call that asks.
class ReInstTest : public ::testing::Test
{
protected:
    // The title is a global, so it is set for each test and does not depend on what an earlier one
    // left there. The question box is expected to carry it.
    void SetUp() override { shell::g_sAppTitle = QString::fromLatin1(shell::kProgramTitle); }

    QString programFile(const QString& name) const { return env.programFolder() + QLatin1Char('/') + name; }
    QString stagedFile(const QString& name) const { return shell::ReInstStagingFolder() + QLatin1Char('/') + name; }

    // Replaces the whole content, then sets the exact permissions: 0700 for an executable,
    // otherwise 0600, whatever the umask. A failed ASSERT in here leaves only the helper, and the
    // test carries on.
    void writeFile(const QString& path, const QByteArray& content, bool executable = false)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
        f.close();
        QFile::Permissions perms = QFile::ReadOwner | QFile::WriteOwner;
        if (executable)
            perms |= QFile::ExeOwner;
        ASSERT_TRUE(f.setPermissions(perms));
    }

    // A stand-in for the reinstall tool, executable like the real one.
    void writeTool(const QString& name = QStringLiteral("Kestrun.exe"))
    {
        writeFile(programFile(name), "#!/bin/sh\nexit 0\n", true);
    }

    // A file that cannot be opened gives "<missing>", which no test writes as content. A lost copy
    // therefore differs from an empty one.
    static QByteArray contentOf(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    testing_support::TestEnv env{false};
    ScriptedMsgBox boxes;
    RecordingShell launcher;
};

TEST_F(ReInstTest, StagesToolAndLibraryWritesSettingsAndStartsTheCopyWithZero)
{
    writeTool();
    writeFile(programFile(QStringLiteral("libmySQL.dll")), "client library");
    // The answer is queued first because GoReInst asks its question before it returns.
    boxes.answer({shell::vbYes});

    ASSERT_TRUE(shell::GoReInst(QStringLiteral("DBS"), QStringLiteral("verevuda.exe")));

    // Exactly one box: the question. A successful run adds no message of its own.
    ASSERT_EQ(boxes.shown().size(), 1);
    const shell::MsgBoxRequest& q = boxes.last();
    EXPECT_EQ(q.text, QStringLiteral("정말 재설치 하시겠습니까?\r\n[") + env.programFolder() +
                          QStringLiteral("]경로내 모든 파일 삭제됨(DB제외)\r\n\r\n※ 개발자는 소스삭제 주의요함"));
    EXPECT_EQ(q.buttons, shell::MsgButtons::YesNo);
    // The question announces that files will be deleted, so No is the default and a stray Enter
    // does not start the reinstallation.
    EXPECT_EQ(q.defaultButton, shell::vbNo);
    EXPECT_EQ(q.title, QStringLiteral("Parlen"));

    // The tool gets its instructions through these three settings under its own name: what to
    // fetch, which folder to install into and the database folder to keep. The command line
    // carries only the 0.
    EXPECT_EQ(kestrunSetting(QStringLiteral("FileURL")), QStringLiteral("verevuda.exe"));
    EXPECT_EQ(kestrunSetting(QStringLiteral("DestAppPath")), env.programFolder());
    EXPECT_EQ(kestrunSetting(QStringLiteral("DBFoldName")), QStringLiteral("DBS"));

    // The staged copy is started, not the tool in the program folder. The recorder joins program
    // and argument with a blank, hence the " 0" at the end.
    EXPECT_EQ(launcher.programs, QStringList{stagedFile(QStringLiteral("Kestrun.exe")) + QStringLiteral(" 0")});
    EXPECT_EQ(contentOf(stagedFile(QStringLiteral("Kestrun.exe"))),
              contentOf(programFile(QStringLiteral("Kestrun.exe"))));
    // The copy must keep the execute permission, or it could not be started.
    EXPECT_TRUE(QFileInfo(stagedFile(QStringLiteral("Kestrun.exe"))).isExecutable());
    EXPECT_EQ(contentOf(stagedFile(QStringLiteral("libmySQL.dll"))), QByteArray("client library"));
    const QFile::Permissions perms = QFileInfo(shell::ReInstStagingFolder()).permissions();
    EXPECT_TRUE(perms.testFlags(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // With the check above this amounts to mode 0700: the owner has full access, and no single bit
    // is set for group or others.
    EXPECT_FALSE(perms & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                          QFile::WriteOther | QFile::ExeOther));
    // path() gives the parent, so this says that the staging folder lies somewhere below the
    // user's settings folder.
    EXPECT_TRUE(QFileInfo(shell::ReInstStagingFolder()).path().startsWith(env.settingsFolder()));
}

TEST_F(ReInstTest, MissingFileIsNamedAndNothingIsCopiedOrWritten)
{
    // `present` lists the files put into the program folder; whichever of the three is not listed
    // is absent. `message` is the text expected for the first missing one.
    struct Case
    {
        QStringList present;
        ReInstVariant variant;
        QString message;
    };
    const Case cases[] = {
        {{QStringLiteral("libmySQL.dll")},
         ReInstVariant::MainProgram,
         QStringLiteral("재설치관리자(Kestrun.exe)를 찾을 수 없습니다.")},
        {{QStringLiteral("Kestrun.exe")},
         ReInstVariant::MainProgram,
         QStringLiteral("DB라이브러리(libmySQL.dll)를 찾을 수 없습니다.")},
        // The support tool checks the downloader before the library.
        {{QStringLiteral("Kestrun.exe")},
         ReInstVariant::SupportTool,
         QStringLiteral("자동 다운로드(Fetchwold.exe)를 찾을 수 없습니다.")},
        {{QStringLiteral("Kestrun.exe"), QStringLiteral("Fetchwold.exe")},
         ReInstVariant::SupportTool,
         QStringLiteral("DB라이브러리(libmySQL.dll)를 찾을 수 없습니다.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        // The program folder is shared by all cases, so files of the previous case are removed
        // first.
        for (const QString& name :
             {QStringLiteral("Kestrun.exe"), QStringLiteral("Fetchwold.exe"), QStringLiteral("libmySQL.dll")})
            QFile::remove(programFile(name));
        // The tool is written without execute permission here, and yet the missing library is what
        // gets reported: the check goes by presence alone. The file's name serves as its content.
        for (const QString& name : c.present)
            writeFile(programFile(name), name.toUtf8());
        boxes.clear();

        // No answer is queued, because the files are checked before the question is asked. The
        // single box expected below is the message about the missing file.
        EXPECT_FALSE(shell::GoReInst(QStringLiteral("DBS"), QStringLiteral("verevuda.exe"), c.variant));

        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.last().text, c.message);
        EXPECT_EQ(boxes.last().icon, shell::MsgIcon::None);
        // Nothing is reset between the cases, so a staging folder, setting or start left by one of
        // them would make the later ones fail too.
        EXPECT_FALSE(QFileInfo::exists(shell::ReInstStagingFolder()));
        EXPECT_EQ(kestrunSetting(QStringLiteral("FileURL")), kUnset);
        EXPECT_TRUE(launcher.programs.isEmpty());
    }
}

TEST_F(ReInstTest, AnswerNoTouchesNothing)
{
    writeTool();
    writeFile(programFile(QStringLiteral("libmySQL.dll")), "lib");
    // Both files are in place, so the run gets as far as the question, and only the answer stops
    // it.
    boxes.answer({shell::vbNo});
    EXPECT_FALSE(shell::GoReInst(QStringLiteral("DBS"), QStringLiteral("verevuda.exe")));
    EXPECT_FALSE(QFileInfo::exists(shell::ReInstStagingFolder()));
    EXPECT_EQ(kestrunSetting(QStringLiteral("DestAppPath")), kUnset);
    EXPECT_TRUE(launcher.programs.isEmpty());
}

TEST_F(ReInstTest, SupportToolVariantStagesDownloaderAndReplacesOlderCopies)
{
    writeTool();
    writeFile(programFile(QStringLiteral("Fetchwold.exe")), "new downloader", true);
    writeFile(programFile(QStringLiteral("libmySQL.dll")), "new library");
    // Sets up the remains of an earlier reinstallation: the folder already exists and holds two of
    // the three files.
    ASSERT_TRUE(QDir().mkpath(shell::ReInstStagingFolder()));
    // The old copy has 46 bytes and the new one 14. Writing over it without truncating would leave
    // 32 bytes of the old text at the end.
    writeFile(stagedFile(QStringLiteral("Fetchwold.exe")), "old downloader, a longer file than the new one");
    writeFile(stagedFile(QStringLiteral("libmySQL.dll")), "old library");
    boxes.answer({shell::vbYes});

    // Folder and file name differ from those in the other tests, so the settings checked below
    // must come from the arguments.
    ASSERT_TRUE(shell::GoReInst(QStringLiteral("Data"), QStringLiteral("setup2.exe"), ReInstVariant::SupportTool));

    EXPECT_EQ(contentOf(stagedFile(QStringLiteral("Fetchwold.exe"))), QByteArray("new downloader"));
    EXPECT_EQ(contentOf(stagedFile(QStringLiteral("libmySQL.dll"))), QByteArray("new library"));
    // The tool had no older copy here, so one run covers both replacing files and adding one.
    EXPECT_EQ(contentOf(stagedFile(QStringLiteral("Kestrun.exe"))),
              contentOf(programFile(QStringLiteral("Kestrun.exe"))));
    EXPECT_TRUE(QFileInfo(stagedFile(QStringLiteral("Kestrun.exe"))).isExecutable());
    EXPECT_EQ(kestrunSetting(QStringLiteral("DBFoldName")), QStringLiteral("Data"));
    EXPECT_EQ(kestrunSetting(QStringLiteral("FileURL")), QStringLiteral("setup2.exe"));
    // The downloader is only staged. The one program started is the tool, with the same argument
    // as for the main program.
    EXPECT_EQ(launcher.programs, QStringList{stagedFile(QStringLiteral("Kestrun.exe")) + QStringLiteral(" 0")});
}

TEST_F(ReInstTest, FailedStagingOrStartIsReportedAsFailure)
{
    writeTool();
    writeFile(programFile(QStringLiteral("libmySQL.dll")), "lib");

    // A file where the staging folder should be: nothing is started.
    writeFile(shell::ReInstStagingFolder(), "in the way");
    boxes.answer({shell::vbYes});
    EXPECT_FALSE(shell::GoReInst(QStringLiteral("DBS"), QStringLiteral("verevuda.exe")));
    // The question and then the error, so the failure came after the user had agreed.
    EXPECT_EQ(boxes.shown().size(), 2);
    EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("재설치 준비 폴더를 만들 수 없습니다.")));
    // The settings are written only once the staging folder exists, so a failure here leaves no
    // instructions behind for the tool.
    EXPECT_EQ(kestrunSetting(QStringLiteral("FileURL")), kUnset);
    EXPECT_TRUE(launcher.programs.isEmpty());

    // A tool that cannot be started.
    QFile::remove(shell::ReInstStagingFolder());
    // Clears the boxes of the first half, so that the count of 2 below again means one question
    // and one error.
    boxes.clear();
    boxes.answer({shell::vbYes});
    // Staging can now succeed, as the blocking file is gone, and the failure comes from the start
    // itself.
    launcher.succeed = false;
    EXPECT_FALSE(shell::GoReInst(QStringLiteral("DBS"), QStringLiteral("verevuda.exe")));
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("재설치관리자를 실행할 수 없습니다.")));
}

// Reuses the whole fixture under a name of its own, so that the link tests are listed and can be
// run as a separate suite.
class WebLinkTest : public ReInstTest
{
};

TEST_F(WebLinkTest, QuestionsAndAddressesFromTheInstallationHosts)
{
    // One answer for each question, used in the order of the two calls below.
    boxes.answer({shell::vbYes, shell::vbYes});
    shell::GoHomePage();
    shell::GoRemoteSupport();
    ASSERT_EQ(boxes.shown().size(), 2);
    // The wording depends on the edition this was built as, so the expected text is computed. The
    // fixed wordings have a test of their own further down.
    EXPECT_EQ(boxes.shown()[0].text, shell::HomePageQuestion(shell::CompileEnv()));
    // Opening a page does no harm, so Yes is the default here, unlike in the reinstall question.
    EXPECT_EQ(boxes.shown()[0].defaultButton, shell::vbYes);
    EXPECT_EQ(boxes.shown()[0].icon, shell::MsgIcon::Question);
    EXPECT_EQ(boxes.shown()[1].text, QStringLiteral("원격지원서비스를 실행하시겠습니까?"));
    // The recorder keeps the order of the calls. The home page is the bare host, while remote
    // support adds a path to its own host.
    EXPECT_EQ(launcher.documents,
              (QStringList{QStringLiteral("http://") + shell::Install().webHost,
                           QStringLiteral("http://") + shell::Install().supportHost + QStringLiteral("/velsa")}));
}

// A page that no program on the PC opens is told, naming the address; a
// page that opens says nothing more.
TEST_F(WebLinkTest, APageThatNoProgramOpensIsTold)
{
    // Each case pairs a way to open a page with the address it should use. The last one passes
    // true to GoURL, which skips the question.
    const struct
    {
        const char* what;
        std::function<void()> open;
        QString address;
    } cases[] = {
        {"home page", [] { shell::GoHomePage(); }, QStringLiteral("http://") + shell::Install().webHost},
        {"remote support", [] { shell::GoRemoteSupport(); }, shell::RemoteSupportURL()},
        {"any address without a question",
         [] { shell::GoURL(QStringLiteral("http://example.invalid/a"), QStringLiteral("?"), true); },
         QStringLiteral("http://example.invalid/a")},
    };
    for (const auto& c : cases) {
        // Each of the three cases runs twice, once with a shell that opens the page and once with
        // one that refuses, which makes six rounds.
        for (const bool opens : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (opens ? ", opened" : ", refused"));
            // Boxes and recorded addresses are cleared in each round, since the checks below
            // compare complete lists.
            boxes.clear();
            launcher.documents.clear();
            launcher.succeed = opens;
            // In the case without a question there is none to take this answer.
            boxes.answer({shell::vbYes});
            c.open();
            // The address is recorded whether or not the shell accepts it, so this holds in both
            // rounds.
            EXPECT_EQ(launcher.documents, QStringList{c.address});
            // Keeps only the texts that contain the address. The questions do not name it, so a
            // hit is the message about the failure.
            const QStringList told = boxes.texts().filter(c.address);
            if (opens) {
                EXPECT_TRUE(told.isEmpty()) << told.join(QLatin1Char('|')).toStdString();
            } else {
                ASSERT_EQ(told.size(), 1) << boxes.texts().join(QLatin1Char('|')).toStdString();
                EXPECT_TRUE(told[0].startsWith(QStringLiteral("인터넷 주소를 열 수 없습니다.")));
                // The failure is told last, after the question where there was one.
                EXPECT_EQ(boxes.last().icon, shell::MsgIcon::Warning);
            }
        }
    }
}

TEST_F(WebLinkTest, AnswerNoOpensNothing)
{
    boxes.answer({shell::vbNo, shell::vbNo});
    shell::GoHomePage();
    shell::GoRemoteSupport();
    EXPECT_TRUE(launcher.documents.isEmpty());

    // true skips the question, so the page opens although the user has just said no twice. The
    // count of boxes stays at 2.
    shell::GoURL(QStringLiteral("http://example.invalid/a"), QStringLiteral("?"), true);
    EXPECT_EQ(launcher.documents, QStringList{QStringLiteral("http://example.invalid/a")});
    EXPECT_EQ(boxes.shown().size(), 2);
}

TEST_F(WebLinkTest, HostsComeFromSetupIniAndEditionChangesOnlyTheQuestion)
{
    QFile ini(env.programFolder() + QStringLiteral("/Setup.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write("[Web]\r\nHost=shop.example.test\r\nSupportHost=help.example.test\r\n");
    ini.close();
    // The settings have to be read again after the file is written, or the addresses could still
    // come from the hosts loaded earlier.
    shell::ReloadInstallSettings();
    EXPECT_EQ(shell::HomePageURL(), QStringLiteral("http://shop.example.test"));
    EXPECT_EQ(shell::RemoteSupportURL(), QStringLiteral("http://help.example.test/velsa"));

    // The edition is passed as text, so both wordings can be checked in one build: VELSA asks
    // about the support page, TORMA about the shop.
    EXPECT_EQ(shell::HomePageQuestion(QStringLiteral("VELSA")),
              QStringLiteral("고객지원센터 홈페이지로 이동하시겠습니까?"));
    EXPECT_EQ(shell::HomePageQuestion(QStringLiteral("TORMA")),
              QStringLiteral("제품구매 홈페이지로 이동하시겠습니까?"));
}

} // namespace
