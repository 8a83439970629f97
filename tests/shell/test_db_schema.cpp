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

#include <chrono>
#include <functional>
#include <thread>

#include <sqlcipher/sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace shell;
using testing_support::ScriptedMsgBox;
using testing_support::TestEnv;

namespace {

// Database files made by the install step of earlier builds, kept in the
// repository: every build must open them with the installation's password.
QString fixture(const char* name)
{
    // The path is built from the place of this source file at compile time, so the tests do not
    // depend on the working directory but do need the source tree when they run.
    return QFileInfo(QString::fromUtf8(__FILE__)).absolutePath() + QStringLiteral("/../fixtures/") +
           QString::fromLatin1(name);
}

class Schema : public ::testing::Test
{
protected:
    // Puts a fixture where the installation's database lies.
    void install(const char* name)
    {
        // QFile::copy refuses to replace an existing file, so the one TestEnv made has to go
        // first.
        QFile::remove(env.dbFile());
        ASSERT_TRUE(QFile::copy(fixture(name), env.dbFile())) << fixture(name).toStdString();
        // The copy takes over the permissions of the fixture. If that is read-only, the upgrade
        // could not write to the copy without this.
        QFile::setPermissions(env.dbFile(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    // Runs statements on the file outside the layer (a foreign program, an older build).
    void raw(const QStringList& statements, const QString& password = QStringLiteral("rk5318"))
    {
        // A local connection, opened without PrepareSchema, so an old file keeps its version while
        // rows are added. It leaves scope before the test opens the database through the layer.
        DbConnection db;
        ASSERT_TRUE(db.open(env.dbFile(), password, false)) << db.lastErrorText().toStdString();
        for (const QString& sql : statements)
            ASSERT_GE(db.exec(sql), 0) << sql.toStdString() << ": " << db.lastErrorText().toStdString();
    }
    QVariant value(const QString& sql) { return GetSQLValue(sql); }

    TestEnv env;
    ScriptedMsgBox boxes;
};

// Runs `pc` in a process of its own, as another PC; its result is the exit
// code. No connection of the test's process may be open when it starts:
// SQLite's locks of one process do not survive a fork.
pid_t startAnotherPc(const std::function<int()>& pc)
{
    // The child leaves through _exit, so it does not run the exit handlers and static destructors
    // it inherited from the test process. A failed fork comes back as -1, which the caller has to
    // check.
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(pc());
    return pid;
}

void waitForFile(const QString& file)
{
    // Waits at most 3000 times 10 ms, about 30 seconds, and then returns without reporting the
    // timeout; the caller's later checks have to show it.
    for (int tries = 0; tries < 3000 && !QFile::exists(file); ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

int exitCodeOf(pid_t pid)
{
    int status = 0;
    // A child ended by a signal has no exit code, so it is reported as -1, a value no real exit
    // code from 0 to 255 can have.
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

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
        // Closes the file before the next pass replaces it with another fixture.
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
    // typeof shows how each amount is stored. Comparing values alone would not do, because 1500.0
    // kept as a real number also equals 1500.
    ASSERT_EQ(OpenRS(rs, QStringLiteral("SELECT code, acntname, income, outlay, typeof(income) || typeof(outlay) AS t "
                                        "FROM cashbook ORDER BY code")),
              2);
    EXPECT_EQ(rs->value(QStringLiteral("income")), QVariant(qlonglong(1500)));
    EXPECT_EQ(rs->text(QStringLiteral("t")), QStringLiteral("integerinteger"));
    rs->moveNext();
    // Fractions are rounded to the nearest whole number and not cut off: 10.6 becomes 11 and 2.4
    // becomes 2.
    EXPECT_EQ(rs->value(QStringLiteral("income")), QVariant(qlonglong(11)));
    EXPECT_EQ(rs->value(QStringLiteral("outlay")), QVariant(qlonglong(2)));
    EXPECT_EQ(rs->text(QStringLiteral("t")), QStringLiteral("integerinteger"));
    ASSERT_EQ(ExecSQL(QStringLiteral("INSERT INTO cashbook (sdate, income) VALUES ('2024-02-01', 5)")), 1);
    // Key 3 was given out and deleted before the upgrade, so the next one has to be 4. The upgrade
    // must therefore carry over the table's memory of used keys and not just its rows.
    EXPECT_EQ(LastIdentity(), 4);
    EXPECT_EQ(
        CountRows(QStringLiteral("sqlite_master"), QStringLiteral("name = ?"), {QStringLiteral("cashbook_sdate")}), 1);
    // After the upgrade the table itself refuses a fraction, so no program can store one again.
    // The box is silenced, as the failure is expected.
    EXPECT_EQ(ExecSQL(QStringLiteral("INSERT INTO cashbook (income) VALUES (0.5)"), {}, true), -1);
    DBTerminate();

    // Opening again runs nothing more.
    ASSERT_TRUE(env.openDatabase());
    // The two rows that survived in the old file and the one inserted after the upgrade.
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
    // An empty statement list stands for a file cut to zero bytes. Version 0 is what SQLite
    // reports when nobody has set one, so a foreign file looks like that. The newer version is
    // computed from kSchemaVersion, so the case stays valid when the version goes up.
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
        // Each case spoils the file in its own way, so each one starts from a fresh copy.
        install("dbMain-v2.mdb");
        if (c.statements.isEmpty())
            QFile(env.dbFile()).resize(0);
        else
            raw(c.statements);
        // Taken after the case has prepared the file and before the layer touches it, so a later
        // difference can come only from the refused open.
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
        // A refusal must not write. The empty file is the sharpest case, because SQLite takes a
        // file of zero bytes for a new database and would give it a header at the first write.
        QFile f(env.dbFile());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), before);
    }
}

TEST_F(Schema, AnOlderFileOpenedReadOnlyIsNotUpgraded)
{
    install("dbMain-v1.mdb");
    // Upgrading needs to write, so an old file opened read-only is refused with a message and not
    // used in its old form. A file that is already current does open in this mode.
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
    // The step wants to create a table of that name, fails, and the open fails with it; no
    // connection to a half-upgraded file is offered.
    EXPECT_FALSE(env.openDatabase());
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.last().text.contains(QStringLiteral("바꾸지 못했습니다"))) << boxes.last().text.toStdString();
    EXPECT_TRUE(boxes.last().text.contains(env.dbFile()));

    DbConnection db;
    // Opened directly and read-only, so that this look at the file cannot start the upgrade again
    // or change anything itself.
    ASSERT_TRUE(db.open(env.dbFile(), QStringLiteral("rk5318"), true));
    EXPECT_EQ(SchemaVersionOf(db), 1);
    RecordsetPtr rs = db.query(QStringLiteral("SELECT income FROM cashbook"));
    ASSERT_TRUE(rs);
    // The fraction is the proof: a converted table would hold a whole number here. Together with
    // version 1 it shows that the rows and the version stayed as they were.
    EXPECT_EQ(rs->value(0), QVariant(10.5));
}

TEST_F(Schema, AWriteAheadLogIsTurnedBackIntoARollbackJournal)
{
    // SQLite records this mode in the file itself, so it would hold for each later connection. A
    // write-ahead log needs memory shared by all its users, which computers reaching the file over
    // a network do not have, so opening has to switch back.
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
    // Without this check an empty log would satisfy the two searches below and prove nothing.
    EXPECT_FALSE(log.isEmpty());
    // The log holds encoded lines, so a search for the plain text would find nothing in any case.
    // Each character is encoded by itself, so the encoded word would appear inside a longer
    // encoded line.
    EXPECT_FALSE(log.contains(EncodeLogLine(QStringLiteral("rk5318")).toLatin1()));
    EXPECT_FALSE(log.contains(EncodeLogLine(QStringLiteral("key")).toLatin1()));
}

TEST_F(Schema, TheUpgradeBuildsTheMonthlyBalancesOfEarlierEntries)
{
    install("dbMain-v2.mdb");
    // January of the first account adds up to 1500 - 200 = 1300, and February of the second to 7,
    // so two month rows are expected after the upgrade.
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
    // This reads 0 whether the January row is kept at zero or removed, since an empty result also
    // converts to 0.
    EXPECT_EQ(value(QStringLiteral("SELECT balance FROM cashbook_month WHERE acntname = '매출' AND ym = '2024-01'"))
                  .toLongLong(),
              0);
}

// The month table must keep the plain sums of the entries whatever is added,
// changed or deleted afterwards, in files of every earlier version: their
// triggers come from the upgrade (or, for the newest, from the file itself).
TEST_F(Schema, MonthlyBalancesFollowEveryChangeInEveryEarlierFile)
{
    // Each month of an account whose balance differs from its entries' sum: "account month kept/sum".
    const QString mismatches = QStringLiteral(
        "SELECT COALESCE(group_concat(acntname || ' ' || ym || ' ' || kept || '/' || summed, ', '), '') FROM ("
        " SELECT acntname, ym, SUM(kept) AS kept, SUM(summed) AS summed FROM ("
        "  SELECT acntname, substr(sdate, 1, 7) AS ym, 0 AS kept, income - outlay AS summed FROM cashbook"
        "  UNION ALL SELECT acntname, ym, balance, 0 FROM cashbook_month)"
        " GROUP BY 1, 2 HAVING SUM(kept) <> SUM(summed))");
    // Each statement changes exactly one entry, and the order matters: the amount entry goes from
    // 100 to 900 and is deleted later, so the delete has to take off 900 and not the amount first
    // written.
    const QStringList changes = {
        QStringLiteral("DELETE FROM cashbook WHERE detail = 'del'"),
        QStringLiteral("UPDATE cashbook SET income = 900 WHERE detail = 'amount'"),
        QStringLiteral("UPDATE cashbook SET sdate = '2024-03-09' WHERE detail = 'move'"),
        QStringLiteral("UPDATE cashbook SET acntname = '이자' WHERE detail = 'rename'"),
        QStringLiteral("INSERT INTO cashbook (sdate, acntname, detail, income, outlay)"
                       " VALUES ('2024-01-20', '매출', 'new', 40, 15)"),
        QStringLiteral("DELETE FROM cashbook WHERE detail = 'amount'"),
    };
    for (const char* name : {"dbMain-v1.mdb", "dbMain-v2.mdb", "dbMain-v3.mdb"}) {
        SCOPED_TRACE(name);
        install(name);
        // Entries an older build wrote.
        QStringList earlier;
        // The third column tags each entry so that a change can pick out one row. The two keep
        // entries stay untouched, one in each account.
        const char* rows[][5] = {
            {"2024-01-02", "매출", "keep", "1500", "0"},  {"2024-01-05", "매출", "del", "300", "20"},
            {"2024-01-07", "매출", "amount", "100", "0"}, {"2024-01-09", "매출", "move", "0", "70"},
            {"2024-02-01", "매출", "rename", "55", "5"},  {"2024-02-03", "이자", "keep", "7", "0"},
        };
        for (const auto& r : rows)
            earlier << QStringLiteral("INSERT INTO cashbook (sdate, acntname, detail, income, outlay)"
                                      " VALUES ('%1', '%2', '%3', %4, %5)")
                           .arg(QString::fromUtf8(r[0]), QString::fromUtf8(r[1]), QString::fromUtf8(r[2]),
                                QString::fromUtf8(r[3]), QString::fromUtf8(r[4]));
        raw(earlier);
        ASSERT_TRUE(env.openDatabase()) << boxes.texts().join(u'|').toStdString();
        // Entries and kept balances are stacked with UNION ALL and then grouped, so a month that
        // exists on one side only is compared with 0 and still shows up. An empty text means that
        // all months agree.
        EXPECT_EQ(value(mismatches).toString(), QString());
        for (const QString& sql : changes) {
            SCOPED_TRACE(sql.toStdString());
            ASSERT_EQ(ExecSQL(sql), 1);
            EXPECT_EQ(value(mismatches).toString(), QString());
        }
        // In January only the kept 1500 and the new entry of 40 - 15 are left: two entries were
        // deleted and one moved to March. The renamed entry was in February from the start.
        EXPECT_EQ(value(QStringLiteral("SELECT balance FROM cashbook_month WHERE acntname = '매출' AND ym = '2024-01'"))
                      .toLongLong(),
                  1500 + 40 - 15);
        DBTerminate();
    }
    EXPECT_TRUE(boxes.shown().isEmpty());
}

// Two PCs start the program on an old file at the same moment: both read the
// old version before either can upgrade. Each step runs once, and both open.
TEST_F(Schema, TwoProcessesOpeningAnOldFileAtOnceUpgradeItOnce)
{
    install("dbMain-v1.mdb");
    raw({QStringLiteral(
             "INSERT INTO cashbook (sdate, acntname, income, outlay) VALUES ('2024-01-02', '매출', 1500, 0)"),
         QStringLiteral("INSERT INTO cashbook (sdate, acntname, income, outlay) VALUES ('2024-02-03', '매출', 7, 2)")});
    const QString file = env.dbFile();
    // The processes share no variables, so they signal each other with empty marker files in this
    // folder: locked, release, a and b.
    const QString folder = env.programFolder() + u'/';
    // A third PC holds the write lock until told, so neither can begin its
    // upgrade before both have read the version.
    const pid_t holder = startAnotherPc([&] {
        // googletest's checks in a child would not reach the parent's report, so each child tells
        // its result by exit code: 0 is success, 2 a failed start and 3 a failure after that.
        DbConnection db;
        if (!db.open(file, QStringLiteral("rk5318"), false) || db.exec(QStringLiteral("BEGIN IMMEDIATE")) < 0)
            return 2;
        // Written only once BEGIN IMMEDIATE has succeeded. That lock keeps other writers out but
        // still lets them read, which is what allows both upgraders to see the old version while
        // neither can change it.
        QFile(folder + QStringLiteral("locked")).open(QIODevice::WriteOnly);
        waitForFile(folder + QStringLiteral("release"));
        return db.exec(QStringLiteral("ROLLBACK")) < 0 ? 3 : 0;
    });
    waitForFile(folder + QStringLiteral("locked"));
    // Each opens the file, says so before it reads the version, and brings the file up to date.
    auto upgrader = [&](const QString& ready) {
        // ready is copied into the inner function because the parameter it refers to is gone when
        // upgrader returns; file is a variable of the test and outlives the calls.
        return [&, ready] {
            DbConnection db;
            if (!db.open(file, QStringLiteral("rk5318"), false))
                return 2;
            QFile(ready).open(QIODevice::WriteOnly);
            // For both to end up Current, the process that gets the lock second has to notice what
            // the first one did and not act on the version it read before waiting.
            const SchemaCheck check = PrepareSchema(db);
            if (check.state != SchemaState::Current)
                fprintf(stderr, "%s\n", qPrintable(SchemaMessage(check, db)));
            return check.state == SchemaState::Current ? 0 : 3;
        };
    };
    const pid_t a = startAnotherPc(upgrader(folder + QStringLiteral("a")));
    const pid_t b = startAnotherPc(upgrader(folder + QStringLiteral("b")));
    // Checked before any waiting for exit codes, because a failed fork gives -1, and waitpid takes
    // -1 to mean any child.
    ASSERT_GT(holder, 0);
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    waitForFile(folder + QStringLiteral("a"));
    waitForFile(folder + QStringLiteral("b"));
    std::this_thread::sleep_for(std::chrono::milliseconds(300)); // each reads the version at once
    // Lets the holder roll back and free the lock, after which the two upgraders compete for it.
    QFile(folder + QStringLiteral("release")).open(QIODevice::WriteOnly);
    EXPECT_EQ(exitCodeOf(holder), 0);
    EXPECT_EQ(exitCodeOf(a), 0);
    EXPECT_EQ(exitCodeOf(b), 0);

    // The test opens its own connection only now, when all three children have ended.
    ASSERT_TRUE(env.openDatabase()) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(value(QStringLiteral("PRAGMA user_version")).toInt(), kSchemaVersion);
    EXPECT_EQ(value(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    // Each entry has to appear exactly once with its old key and amounts; a copy step run twice
    // would show up here.
    EXPECT_EQ(value(QStringLiteral("SELECT group_concat(code || ':' || income || '-' || outlay, ' ') FROM cashbook"))
                  .toString(),
              QStringLiteral("1:1500-0 2:7-2"));
    // The balances are 1500 - 0 and 7 - 2. Had the entries been added up twice, they would read
    // 3000 and 10.
    EXPECT_EQ(value(QStringLiteral("SELECT group_concat(ym || ' ' || balance, ', ') FROM cashbook_month")).toString(),
              QStringLiteral("2024-01 1500, 2024-02 5"));
}
