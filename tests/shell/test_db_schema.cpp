// The database file's format and version: files made by earlier install
// steps open, older ones are upgraded, foreign and newer ones are refused.
#include "shell/db/DbConnection.h"
#include "shell/db/SchemaVersion.h"
#include "shell/db/modMDB_Func.h"
#include "shell/ui/modMsgBox.h"
#include "tests/support/ScriptedMsgBox.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlcipher/sqlite3.h>

using namespace shell;
using testing_support::ScriptedMsgBox;
using testing_support::TestEnv;

namespace {

// Database files made by the install step of earlier builds, kept in the
// repository: every build must open them with the installation's password.
QString fixture(const char* name)
{
    return QFileInfo(QString::fromUtf8(__FILE__)).absolutePath() + QStringLiteral("/../fixtures/") +
           QString::fromLatin1(name);
}

class Schema : public ::testing::Test
{
protected:
    // Puts a fixture where the installation's database lies.
    void install(const char* name)
    {
        QFile::remove(env.dbFile());
        ASSERT_TRUE(QFile::copy(fixture(name), env.dbFile())) << fixture(name).toStdString();
        QFile::setPermissions(env.dbFile(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    // Runs statements on the file outside the layer (a foreign program, an older build).
    void raw(const QStringList& statements, const QString& password = QStringLiteral("rk5318"))
    {
        DbConnection db;
        ASSERT_TRUE(db.open(env.dbFile(), password, false)) << db.lastErrorText().toStdString();
        for (const QString& sql : statements)
            ASSERT_GE(db.exec(sql), 0) << sql.toStdString() << ": " << db.lastErrorText().toStdString();
    }
    QVariant value(const QString& sql) { return GetSQLValue(sql); }

    TestEnv env;
    ScriptedMsgBox boxes;
};

} // namespace

TEST_F(Schema, EveryEarlierInstallStepsFileOpens)
{
    for (const char* name : {"dbMain-v1.mdb", "dbMain-v2.mdb", "dbMain-v3.mdb"}) {
        SCOPED_TRACE(name);
        install(name);
        ASSERT_TRUE(env.openDatabase()) << boxes.texts().join(u'|').toStdString();
        EXPECT_EQ(value(QStringLiteral("PRAGMA user_version")).toInt(), kSchemaVersion);
        EXPECT_EQ(value(QStringLiteral("SELECT name FROM group1 WHERE seq = 1")).toString(),
                  QStringLiteral("기본그룹"));
        EXPECT_EQ(value(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        DBTerminate();
    }
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(Schema, AnOlderFileIsUpgradedOnceAndKeepsItsRows)
{
    install("dbMain-v1.mdb");
    // Rows an older build wrote: amounts as it stored them, and a deleted
    // highest key that must never come back.
    raw({QStringLiteral(
             "INSERT INTO cashbook (sdate, acntname, income, outlay) VALUES ('2024-01-02', '매출', 1500, 0)"),
         QStringLiteral(
             "INSERT INTO cashbook (sdate, acntname, income, outlay) VALUES ('2024-01-03', '이자', 10.6, 2.4)"),
         QStringLiteral("INSERT INTO cashbook (sdate, acntname, income, outlay) VALUES ('2024-01-04', 'x', 1, 1)"),
         QStringLiteral("DELETE FROM cashbook WHERE code = 3")});

    ASSERT_TRUE(env.openDatabase()) << boxes.texts().join(u'|').toStdString();
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_EQ(value(QStringLiteral("PRAGMA user_version")).toInt(), kSchemaVersion);
    RecordsetPtr rs;
    ASSERT_EQ(OpenRS(rs, QStringLiteral("SELECT code, acntname, income, outlay, typeof(income) || typeof(outlay) AS t "
                                        "FROM cashbook ORDER BY code")),
              2);
    EXPECT_EQ(rs->value(QStringLiteral("income")), QVariant(qlonglong(1500)));
    EXPECT_EQ(rs->text(QStringLiteral("t")), QStringLiteral("integerinteger"));
    rs->moveNext();
    EXPECT_EQ(rs->value(QStringLiteral("income")), QVariant(qlonglong(11)));
    EXPECT_EQ(rs->value(QStringLiteral("outlay")), QVariant(qlonglong(2)));
    EXPECT_EQ(rs->text(QStringLiteral("t")), QStringLiteral("integerinteger"));
    ASSERT_EQ(ExecSQL(QStringLiteral("INSERT INTO cashbook (sdate, income) VALUES ('2024-02-01', 5)")), 1);
    EXPECT_EQ(LastIdentity(), 4);
    EXPECT_EQ(
        CountRows(QStringLiteral("sqlite_master"), QStringLiteral("name = ?"), {QStringLiteral("cashbook_sdate")}), 1);
    EXPECT_EQ(ExecSQL(QStringLiteral("INSERT INTO cashbook (income) VALUES (0.5)"), {}, true), -1);
    DBTerminate();

    // Opening again runs nothing more.
    ASSERT_TRUE(env.openDatabase());
    EXPECT_EQ(CountRows(QStringLiteral("cashbook")), 3);
}

TEST_F(Schema, EmptyForeignAndNewerFilesAreRefusedByName)
{
    struct Case
    {
        const char* what;
        QStringList statements;
        QString says;
    };
    const Case cases[] = {
        {"an empty file", {}, QStringLiteral("이 프로그램의 데이터베이스가 아닙니다")},
        {"no version set",
         {QStringLiteral("PRAGMA user_version = 0")},
         QStringLiteral("이 프로그램의 데이터베이스가 아닙니다")},
        {"another program's tables",
         {QStringLiteral("CREATE TABLE t (x)"), QStringLiteral("PRAGMA user_version = 0")},
         QStringLiteral("이 프로그램의 데이터베이스가 아닙니다")},
        {"a newer program's",
         {QStringLiteral("PRAGMA user_version = %1").arg(kSchemaVersion + 1)},
         QStringLiteral("더 새로운 버전의 프로그램")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        install("dbMain-v2.mdb");
        if (c.statements.isEmpty())
            QFile(env.dbFile()).resize(0);
        else
            raw(c.statements);
        const QByteArray before = [&] {
            QFile f(env.dbFile());
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        boxes.clear();
        EXPECT_FALSE(env.openDatabase());
        EXPECT_EQ(Conn(), nullptr);
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.last().icon, MsgIcon::Warning);
        EXPECT_TRUE(boxes.last().text.contains(c.says)) << boxes.last().text.toStdString();
        EXPECT_TRUE(boxes.last().text.contains(env.dbFile())) << boxes.last().text.toStdString();
        QFile f(env.dbFile());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), before);
    }
}

TEST_F(Schema, AnOlderFileOpenedReadOnlyIsNotUpgraded)
{
    install("dbMain-v1.mdb");
    EXPECT_FALSE(OpenDB(env.dbFile(), QStringLiteral("rk5318"), true, false));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.last().text.contains(QStringLiteral("읽기전용"))) << boxes.last().text.toStdString();
}

TEST_F(Schema, AFailedUpgradeStepLeavesTheFileAsItWas)
{
    install("dbMain-v1.mdb");
    // A table in the way of the step's first statement.
    raw({QStringLiteral("INSERT INTO cashbook (sdate, income) VALUES ('2024-01-02', 10.5)"),
         QStringLiteral("CREATE TABLE cashbook_v2 (x)")});
    EXPECT_FALSE(env.openDatabase());
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.last().text.contains(QStringLiteral("바꾸지 못했습니다"))) << boxes.last().text.toStdString();
    EXPECT_TRUE(boxes.last().text.contains(env.dbFile()));

    DbConnection db;
    ASSERT_TRUE(db.open(env.dbFile(), QStringLiteral("rk5318"), true));
    EXPECT_EQ(SchemaVersionOf(db), 1);
    RecordsetPtr rs = db.query(QStringLiteral("SELECT income FROM cashbook"));
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->value(0), QVariant(10.5));
}

TEST_F(Schema, AWriteAheadLogIsTurnedBackIntoARollbackJournal)
{
    raw({QStringLiteral("PRAGMA journal_mode = WAL")});
    ASSERT_TRUE(env.openDatabase()) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(value(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("delete"));
}

TEST_F(Schema, TheKeyNeverReachesTheSqlLog)
{
    ASSERT_TRUE(OpenDB(env.dbFile(), QStringLiteral("rk5318"), false, true));
    ExecSQL(QStringLiteral("INSERT INTO accounts (name) VALUES ('a')"));
    DBTerminate();
    const QStringList logs = QDir(env.programFolder()).entryList({QStringLiteral("SQLLog_*")}, QDir::Files);
    ASSERT_EQ(logs.size(), 1);
    QFile f(env.programFolder() + u'/' + logs[0]);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray log = f.readAll();
    EXPECT_FALSE(log.isEmpty());
    EXPECT_FALSE(log.contains(EncodeLogLine(QStringLiteral("rk5318")).toLatin1()));
    EXPECT_FALSE(log.contains(EncodeLogLine(QStringLiteral("key")).toLatin1()));
}

TEST_F(Schema, TheUpgradeBuildsTheMonthlyBalancesOfEarlierEntries)
{
    install("dbMain-v2.mdb");
    raw({QStringLiteral(
             "INSERT INTO cashbook (sdate, acntname, income, outlay) VALUES ('2024-01-02', '매출', 1500, 0)"),
         QStringLiteral("INSERT INTO cashbook (sdate, acntname, income, outlay) VALUES ('2024-01-30', '매출', 0, 200)"),
         QStringLiteral("INSERT INTO cashbook (sdate, acntname, income, outlay) VALUES ('2024-02-01', '이자', 7, 0)")});
    ASSERT_TRUE(env.openDatabase()) << boxes.texts().join(u'|').toStdString();
    RecordsetPtr rs;
    ASSERT_EQ(OpenRS(rs, QStringLiteral("SELECT acntname || ' ' || ym || ' ' || balance FROM cashbook_month "
                                        "ORDER BY acntname, ym")),
              2);
    EXPECT_EQ(rs->text(0), QStringLiteral("매출 2024-01 1300"));
    // Later changes keep them, and a change counts only the entry itself.
    EXPECT_EQ(ExecSQL(QStringLiteral("UPDATE cashbook SET sdate = '2024-02-05' WHERE acntname = '매출'")), 2);
    EXPECT_EQ(value(QStringLiteral("SELECT balance FROM cashbook_month WHERE acntname = '매출' AND ym = '2024-02'"))
                  .toLongLong(),
              1300);
    EXPECT_EQ(value(QStringLiteral("SELECT balance FROM cashbook_month WHERE acntname = '매출' AND ym = '2024-01'"))
                  .toLongLong(),
              0);
}
