/*
 * Exercises the support tool's database probe, the wrapper that reports a failed probe in a
 * message box, and the check of the engine version, against a SQLCipher database in the test
 * environment. Message boxes are scripted and recorded, so a test reads back what the user would
 * have been told. The engine version can be overridden for the whole process, and the fixture
 * takes that override away after each test. The last test runs the setup program twice as a
 * separate process and points this process at the settings store that program wrote.
 */
#include "platform/core/SettingsStore.h"
#include "shell/db/InstallSettings.h"
#include "shell/db/modMDB_Func.h"
#include "support/InstallFacts.h"
#include "support/ProcessList.h"
#include "support/modDBTest.h"
#include "tests/support/ScriptedMsgBox.h"
#include "tests/support/TestEnv.h"
#include "tests/support_tool/Fakes.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <sqlcipher/sqlite3.h>

using testing_support::ScriptedMsgBox;

namespace {

const QString kComponents = QStringLiteral("프로그램을 구동하기 위한 필수구성요소가 설치되어있지 않습니다.(MDAC)");

class DbTestTest : public ::testing::Test
{
protected:
    // The override belongs to no object, so without this it would outlive the test and give later
    // ones a made-up engine version.
    void TearDown() override { shell::SetDataAccessVersionOverride(std::nullopt); }
    QString password() const { return shell::Install().dbPassword; }
    testing_support::TestEnv env;
};

TEST_F(DbTestTest, OpensTheMainProgramsDatabaseAndReadsTheTable)
{
    EXPECT_TRUE(support::ProbeDatabase(env.dbFile(), QStringLiteral("options"), password()));
    EXPECT_TRUE(support::ProbeDatabase(env.dbFile(), QStringLiteral("customer"), password()));
    // File and table are those of the first probe, so the password alone accounts for the failure.
    EXPECT_FALSE(support::ProbeDatabase(env.dbFile(), QStringLiteral("options"), QStringLiteral("wrong")));
    EXPECT_FALSE(support::ProbeDatabase(env.dbFile(), QStringLiteral("없는표"), password()));
    // An empty table name is refused although file and password are right.
    EXPECT_FALSE(support::ProbeDatabase(env.dbFile(), QString(), password()));
    // A quoted name cannot run a second statement or reach another table.
    EXPECT_FALSE(
        support::ProbeDatabase(env.dbFile(), QStringLiteral("options\"; DROP TABLE customer; --"), password()));
    // The table named in the DROP still answers, which shows that no part of the refused name was
    // run.
    EXPECT_TRUE(support::ProbeDatabase(env.dbFile(), QStringLiteral("customer"), password()));
}

TEST_F(DbTestTest, NeverCreatesOrHoldsTheFile)
{
    const QString missing = env.programFolder() + QStringLiteral("/DBS/없음.mdb");
    // SQLite creates a missing file when it is opened with the default flags, so a false result is
    // not enough: the path must still be absent afterwards.
    EXPECT_FALSE(support::ProbeDatabase(missing, QStringLiteral("options"), password()));
    EXPECT_FALSE(QFileInfo::exists(missing));

    QFile garbage(env.programFolder() + QStringLiteral("/DBS/garbage.mdb"));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    // 4096 bytes of "x" are no database. The size is compared below because a probe must not grow
    // or empty a file it cannot read.
    garbage.write(QByteArray(4096, 'x'));
    garbage.close();
    EXPECT_FALSE(support::ProbeDatabase(garbage.fileName(), QStringLiteral("options"), password()));
    EXPECT_EQ(QFileInfo(garbage.fileName()).size(), 4096);

    // After a test nothing holds the file: it can be taken for writing at once.
    ASSERT_TRUE(support::ProbeDatabase(env.dbFile(), QStringLiteral("options"), password()));
    // Opened directly through SQLite, with no busy timeout: a lock left behind by the probe would
    // make the exclusive transaction below fail at once instead of waiting.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(env.dbFile()).constData(), &db, SQLITE_OPEN_READWRITE, nullptr),
              SQLITE_OK);
    const QByteArray key = "PRAGMA key = '" + password().toUtf8() + "'";
    EXPECT_EQ(sqlite3_exec(db, key.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, "BEGIN EXCLUSIVE; COMMIT;", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

TEST_F(DbTestTest, FailureShowsTheComponentsMessage)
{
    ScriptedMsgBox boxes;
    // The missing file gives false and exactly one box; after the record is cleared, the good file
    // shows that success is silent.
    EXPECT_FALSE(support::TestDBConnect(env.programFolder() + QStringLiteral("/DBS/없음.mdb"), QStringLiteral("x")));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.last().text, kComponents);
    EXPECT_EQ(boxes.last().title, QStringLiteral("Tessaly"));
    boxes.clear();
    EXPECT_TRUE(support::TestDBConnect(env.dbFile(), QStringLiteral("options")));
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(DbTestTest, CheckMDACTellsTheEngineVersionUnlessSkipped)
{
    ScriptedMsgBox boxes;
    tessaly_test::RecordingShell launcher;

    // The least version is 3.15.0 and the parts compare as numbers: 40 is above 15 and passes,
    // while 8 in 3.8.2 below is under 15 and fails. Compared as text, "3.8.2" would wrongly rank
    // above "3.15.0".
    shell::SetDataAccessVersionOverride(QStringLiteral("3.40.1"));
    EXPECT_TRUE(support::CheckMDAC(QStringLiteral("Parlen")));
    EXPECT_TRUE(boxes.shown().isEmpty());

    // No Windows download on this platform: the box names the database
    // engine, its version and the least version, and offers nothing to open.
    shell::SetDataAccessVersionOverride(QStringLiteral("3.8.2"));
    EXPECT_FALSE(support::CheckMDAC(QStringLiteral("Parlen")));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.last().title, QStringLiteral("MDAC누락"));
    EXPECT_EQ(boxes.last().buttons, shell::MsgButtons::Ok);
    EXPECT_EQ(boxes.last().text,
              QStringLiteral("데이터베이스 엔진(SQLCipher)이 설치되어 있지 않거나 버전이 낮습니다.(현재Ver:3.8.2, "
                             "필요Ver:3.15.0 이상)\r\n운영체제의 패키지 관리자로 SQLCipher 라이브러리"
                             "(libsqlcipher)를 설치하거나 업데이트하세요."));
    EXPECT_FALSE(boxes.last().text.contains(QStringLiteral("Microsoft")));
    EXPECT_TRUE(launcher.documents.isEmpty());

    // The old version is still in force here, so the stored "1" alone turns the refusal into a
    // silent pass.
    ASSERT_TRUE(platform::SaveSetting(QStringLiteral("Parlen"), QStringLiteral("Config"), QStringLiteral("MDAC_SKIP"),
                                      QStringLiteral("1")));
    boxes.clear();
    EXPECT_TRUE(support::CheckMDAC(QStringLiteral("Parlen")));
    EXPECT_TRUE(boxes.shown().isEmpty());
}

// An installation laid out by the install step (as ./run.sh does) gives the
// support tool what it reads: the database test passes and the running
// program is found.
TEST_F(DbTestTest, AnInstallationLaidOutBySetupPassesTheDatabaseTest)
{
    QString programDir = qEnvironmentVariable("ORVANE_PROGRAM_DIR");
    if (programDir.isEmpty()) // run by hand from the build folder's tests/
        programDir = QCoreApplication::applicationDirPath() + QStringLiteral("/../Parlen");
    const QString tool = programDir + QStringLiteral("/orvane-setup");
    ASSERT_TRUE(QFile::exists(tool)) << "build the orvane-setup target first: " << tool.toStdString();

    // A fresh folder without the test's own database, and a store of its own.
    QTemporaryDir home;
    const QString folder = home.filePath(QStringLiteral("Parlen"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // Setup.ini is the one file carried over; the database tested further down has to come from
    // the setup program.
    ASSERT_TRUE(QFile::copy(env.programFolder() + QStringLiteral("/Setup.ini"), folder + QStringLiteral("/Setup.ini")));
    QProcess p;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The child process gets its own configuration root. UseSettingsFolder below must name the
    // Velsa folder under that same root, or this process would read its facts from another store.
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    p.setProcessEnvironment(environment);
    p.start(tool, {folder});
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    platform::UseSettingsFolder(home.filePath(QStringLiteral("config/Velsa")));

    // The facts come from the settings, so they are read only after the store has been switched.
    const support::InstallFacts facts = support::ReadInstallFacts();
    ScriptedMsgBox boxes;
    EXPECT_TRUE(support::TestDBConnect(facts.dbFolder + facts.dbName, facts.testTable));
    EXPECT_TRUE(support::CheckMDAC(facts.regiProgram));
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(support::IsProgramRunning(facts.processName, {QStringLiteral("bash"), QStringLiteral("orvane")}));
    EXPECT_FALSE(support::IsProgramRunning(facts.processName, {QStringLiteral("Tessaly")}));
    EXPECT_EQ(facts.dbFoldName, QStringLiteral("DBS"));
    EXPECT_FALSE(facts.setupFile.isEmpty());
    EXPECT_EQ(facts.regiProgram, QStringLiteral("Parlen"));
    EXPECT_EQ(platform::GetSetting(facts.regiProgram, QStringLiteral("Config"), QStringLiteral("DB경로")),
              folder + QStringLiteral("/DBS"));
    EXPECT_EQ(facts.dbPathSetting, QStringLiteral("Config;DB경로"));

    // Laid out again on a client PC: its stored server folder stays.
    ASSERT_TRUE(platform::SaveSetting(QStringLiteral("Parlen"), QStringLiteral("환경설정"), QStringLiteral("CSType"),
                                      QStringLiteral("1")));
    // This differs from the folder the first run stored, so the last check can tell a kept value
    // from one written again.
    ASSERT_TRUE(platform::SaveSetting(QStringLiteral("Parlen"), QStringLiteral("Config"), QStringLiteral("DB경로"),
                                      QStringLiteral("/mnt/parlen/DBS")));
    p.start(tool, {folder});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_EQ(platform::GetSetting(QStringLiteral("Parlen"), QStringLiteral("Config"), QStringLiteral("DB경로")),
              QStringLiteral("/mnt/parlen/DBS"));
}

} // namespace
