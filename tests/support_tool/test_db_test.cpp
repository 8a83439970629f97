#include "platform/core/SettingsStore.h"
#include "shell/db/InstallSettings.h"
#include "shell/db/modMDB_Func.h"
#include "support/modDBTest.h"
#include "tests/support/ScriptedMsgBox.h"
#include "tests/support/TestEnv.h"
#include "tests/support_tool/Fakes.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include <sqlcipher/sqlite3.h>

using testing_support::ScriptedMsgBox;

namespace {

const QString kComponents = QStringLiteral("프로그램을 구동하기 위한 필수구성요소가 설치되어있지 않습니다.(MDAC)");

class DbTestTest : public ::testing::Test
{
protected:
    void TearDown() override { shell::SetDataAccessVersionOverride(std::nullopt); }
    QString password() const { return shell::Install().dbPassword; }
    testing_support::TestEnv env;
};

TEST_F(DbTestTest, OpensTheMainProgramsDatabaseAndReadsTheTable)
{
    EXPECT_TRUE(support::ProbeDatabase(env.dbFile(), QStringLiteral("options"), password()));
    EXPECT_TRUE(support::ProbeDatabase(env.dbFile(), QStringLiteral("customer"), password()));
    EXPECT_FALSE(support::ProbeDatabase(env.dbFile(), QStringLiteral("options"), QStringLiteral("wrong")));
    EXPECT_FALSE(support::ProbeDatabase(env.dbFile(), QStringLiteral("없는표"), password()));
    EXPECT_FALSE(support::ProbeDatabase(env.dbFile(), QString(), password()));
    // A quoted name cannot run a second statement or reach another table.
    EXPECT_FALSE(
        support::ProbeDatabase(env.dbFile(), QStringLiteral("options\"; DROP TABLE customer; --"), password()));
    EXPECT_TRUE(support::ProbeDatabase(env.dbFile(), QStringLiteral("customer"), password()));
}

TEST_F(DbTestTest, NeverCreatesOrHoldsTheFile)
{
    const QString missing = env.programFolder() + QStringLiteral("/DBS/없음.mdb");
    EXPECT_FALSE(support::ProbeDatabase(missing, QStringLiteral("options"), password()));
    EXPECT_FALSE(QFileInfo::exists(missing));

    QFile garbage(env.programFolder() + QStringLiteral("/DBS/garbage.mdb"));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write(QByteArray(4096, 'x'));
    garbage.close();
    EXPECT_FALSE(support::ProbeDatabase(garbage.fileName(), QStringLiteral("options"), password()));
    EXPECT_EQ(QFileInfo(garbage.fileName()).size(), 4096);

    // After a test nothing holds the file: it can be taken for writing at once.
    ASSERT_TRUE(support::ProbeDatabase(env.dbFile(), QStringLiteral("options"), password()));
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
    EXPECT_FALSE(support::TestDBConnect(env.programFolder() + QStringLiteral("/DBS/없음.mdb"), QStringLiteral("x")));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.last().text, kComponents);
    EXPECT_EQ(boxes.last().title, QStringLiteral("Tessaly"));
    boxes.clear();
    EXPECT_TRUE(support::TestDBConnect(env.dbFile(), QStringLiteral("options")));
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(DbTestTest, CheckMDACOffersTheDownloadUnlessSkipped)
{
    ScriptedMsgBox boxes;
    tessaly_test::RecordingShell launcher;

    shell::SetDataAccessVersionOverride(QStringLiteral("3.40.1"));
    EXPECT_TRUE(support::CheckMDAC(QStringLiteral("Parlen")));
    EXPECT_TRUE(boxes.shown().isEmpty());

    shell::SetDataAccessVersionOverride(QStringLiteral("3.8.2"));
    boxes.answer({shell::vbYes});
    EXPECT_FALSE(support::CheckMDAC(QStringLiteral("Parlen")));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.last().title, QStringLiteral("MDAC누락"));
    EXPECT_EQ(boxes.last().defaultButton, shell::vbYes);
    EXPECT_TRUE(boxes.last().text.contains(QStringLiteral("(현재Ver:3.8.2)")));
    EXPECT_EQ(launcher.documents,
              QStringList{QStringLiteral("http://") + shell::Install().webHost + QStringLiteral("/download/mdac.exe")});

    boxes.answer({shell::vbNo});
    EXPECT_FALSE(support::CheckMDAC(QStringLiteral("Parlen")));
    EXPECT_EQ(launcher.documents.size(), 1);

    ASSERT_TRUE(platform::SaveSetting(QStringLiteral("Parlen"), QStringLiteral("Config"), QStringLiteral("MDAC_SKIP"),
                                      QStringLiteral("1")));
    boxes.clear();
    EXPECT_TRUE(support::CheckMDAC(QStringLiteral("Parlen")));
    EXPECT_TRUE(boxes.shown().isEmpty());
}

} // namespace
