// One statement per call, the transaction guard and the wait for another
// connection's lock, against a real keyed database file.
#include "shell/db/DbConnection.h"
#include "shell/db/DbTransaction.h"
#include "shell/db/modMDB_Func.h"
#include "tests/support/ScriptedMsgBox.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <atomic>
#include <thread>

#include <sqlcipher/sqlite3.h>

using namespace shell;
using testing_support::ScriptedMsgBox;
using testing_support::TestEnv;

namespace {

// Each test gets its own fixture object and so its own TestEnv, which is why row counts start from
// 0. The message box script exists before SetUp runs, so a box raised while opening the database
// is captured and its text can explain the failure.
class Statements : public ::testing::Test
{
protected:
    // A fatal failure here keeps the test body from running against a database that never opened.
    void SetUp() override { ASSERT_TRUE(env.openDatabase()) << boxes.texts().join(u'|').toStdString(); }
    long accounts() { return CountRows(QStringLiteral("accounts")); }
    TestEnv env;
    ScriptedMsgBox boxes;
};

} // namespace

TEST_F(Statements, ASecondStatementOrNoStatementIsRefusedAndNothingRuns)
{
    // The expected message is stored without its "Error 21: " prefix. An empty one marks a
    // statement that must run.
    struct Case
    {
        QString sql;
        QString error; // empty: runs
    };
    const QString two = SecondStatementText();
    const QString none = NoStatementText();
    // The first four cases begin with a valid INSERT, so running it before looking at the rest
    // would show up in the row count. The next four hold no statement at all. The last three run
    // because spare semicolons, blanks and comments are not statements, and a semicolon inside a
    // literal or a comment separates nothing.
    const Case cases[] = {
        {QStringLiteral("INSERT INTO accounts (name) VALUES ('a'); INSERT INTO accounts (name) VALUES ('b')"), two},
        {QStringLiteral("INSERT INTO accounts (name) VALUES ('a');DELETE FROM group1"), two},
        {QStringLiteral("INSERT INTO accounts (name) VALUES ('a'); -- x\n /* y */ SELECT 1"), two},
        {QStringLiteral("INSERT INTO accounts (name) VALUES ('a'); PRAGMA rekey = 'x'"), two},
        {QString(), none},
        {QStringLiteral("  \r\n\t"), none},
        {QStringLiteral("-- nothing but a comment"), none},
        {QStringLiteral("/* unterminated"), none},
        {QStringLiteral("INSERT INTO accounts (name) VALUES ('a');"), {}},
        {QStringLiteral("INSERT INTO accounts (name) VALUES ('a') ; ; -- done\n/* really */  "), {}},
        {QStringLiteral("INSERT INTO accounts (name) VALUES ('a;b') -- ; DELETE FROM group1"), {}},
    };
    // All cases share one database, so the count adds up: it stays 0 through the eight refused
    // cases and reaches 3 at the end.
    long expected = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql.toStdString());
        // Cleared for each case, so that the box count below belongs to this statement alone.
        boxes.clear();
        const int changed = ExecSQL(c.sql);
        if (c.error.isEmpty()) {
            EXPECT_EQ(changed, 1);
            ++expected;
            EXPECT_TRUE(boxes.shown().isEmpty());
        } else {
            EXPECT_EQ(changed, -1);
            // Fatal on a mismatch, because last() below needs a box to read.
            ASSERT_EQ(boxes.shown().size(), 1);
            // 21 is SQLite's SQLITE_MISUSE.
            EXPECT_EQ(boxes.last().text, QStringLiteral("Error 21: ") + c.error);
        }
        EXPECT_EQ(accounts(), expected);
    }
    // The single group1 row would be gone if a DELETE behind an accepted INSERT had run.
    EXPECT_EQ(CountRows(QStringLiteral("group1")), 1);
    DbConnection again; // the file was never rekeyed
    EXPECT_TRUE(again.open(env.dbFile(), QStringLiteral("rk5318"), true)) << again.lastErrorText().toStdString();
}

TEST_F(Statements, ReadsTooTakeExactlyOneStatement)
{
    // Each of the four refused reads shows one box, in call order. Index 0 is therefore the OpenRS
    // call and index 2 the empty statement.
    RecordsetPtr rs;
    EXPECT_EQ(OpenRS(rs, QStringLiteral("SELECT 1; DELETE FROM group1")), -1);
    EXPECT_FALSE(GetSQLValue(QStringLiteral("SELECT 1; DELETE FROM group1")).isValid());
    EXPECT_FALSE(GetSQLValue(QString()).isValid());
    // The extra statement comes in through the table name. The result is -1, which a caller can
    // tell from a table with 0 rows.
    EXPECT_EQ(CountRows(QStringLiteral("group1; DELETE FROM group1")), -1);
    EXPECT_EQ(CountRows(QStringLiteral("group1")), 1);
    ASSERT_EQ(boxes.shown().size(), 4);
    // Reads put a carriage return and further text after the message, so only its beginning is
    // compared.
    EXPECT_TRUE(boxes.shown()[0].text.startsWith(SecondStatementText() + u'\r'));
    EXPECT_TRUE(boxes.shown()[2].text.startsWith(NoStatementText() + u'\r'));

    EXPECT_EQ(GetSQLValue(QStringLiteral("SELECT 7; -- seven")).toLongLong(), 7);
}

TEST_F(Statements, RowsHandedOutAsReadMatchAFetchedRecordset)
{
    // One column for each SQLite storage type, plus text that only starts with a number. The
    // second row holds empty text and an empty blob beside NULL, which must not be confused with
    // each other.
    const QString sql = QStringLiteral("SELECT 7 AS n, -2.5 AS f, '가나' AS t, x'00ff' AS b, NULL AS z, '12x' AS s "
                                       "UNION ALL SELECT 8, 0.0, '', x'', NULL, '3'");
    RecordsetPtr rs;
    ASSERT_EQ(OpenRS(rs, sql), 2);
    // Index into the fetched recordset, kept in step with the callback. A failed ASSERT leaves
    // only the lambda and skips the increment, so the final count exposes it too.
    int rows = 0;
    EXPECT_TRUE(ForEachRow(sql, {}, [&](const DbRow& row) {
        ASSERT_EQ(row.columnCount(), rs->fieldCount());
        // Column names match without regard to case: "T" finds t at index 2. An unknown name gives
        // -1.
        EXPECT_EQ(row.fieldIndex(QStringLiteral("T")), 2);
        EXPECT_EQ(row.fieldIndex(QStringLiteral("none")), -1);
        for (int c = 0; c < row.columnCount(); ++c) {
            SCOPED_TRACE(c);
            const QVariant fetched = rs->rows()[rows][c];
            EXPECT_EQ(row.value(c), fetched);
            // Conversions follow QVariant and not SQLite: for '12x' QVariant gives 0, where
            // SQLite's own integer conversion would give 12.
            EXPECT_EQ(row.integer(c), fetched.toLongLong());
            EXPECT_EQ(row.text(c), fetched.toString());
        }
        ++rows;
    }));
    EXPECT_EQ(rows, 2);
    EXPECT_TRUE(boxes.shown().isEmpty());
    // A failure is shown as OpenRS shows it.
    EXPECT_FALSE(ForEachRow(QStringLiteral("SELECT 1; DELETE FROM group1"), {}, [](const DbRow&) {}));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown()[0].text.startsWith(SecondStatementText() + u'\r'));
}

TEST_F(Statements, EveryPlaceholderNeedsExactlyOneValue)
{
    // Too few values first, then one too many. Both are refused before a row is written; 25 in the
    // message is SQLITE_RANGE.
    EXPECT_EQ(ExecSQL(QStringLiteral("INSERT INTO accounts (name, section) VALUES (?, ?)"), {QStringLiteral("a")}), -1);
    EXPECT_EQ(ExecSQL(QStringLiteral("INSERT INTO accounts (name) VALUES ('a')"), {QStringLiteral("x")}), -1);
    EXPECT_EQ(accounts(), 0);
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_TRUE(boxes.shown()[0].text.startsWith(QStringLiteral("Error 25: "))) << boxes.shown()[0].text.toStdString();
    // ?1 used twice is still one parameter, so a single value fills both columns.
    EXPECT_EQ(ExecSQL(QStringLiteral("INSERT INTO accounts (name, section) VALUES (?1, ?1)"), {1}), 1);
}

TEST_F(Statements, AFailureInTheSecondStatementUndoesTheFirst)
{
    {
        DbTransaction tx;
        ASSERT_TRUE(tx.isActive());
        ASSERT_EQ(ExecSQL(QStringLiteral("INSERT INTO accounts (name) VALUES ('first')")), 1);
        // The failed statement does not end the transaction. The first row disappears only when
        // the guard goes out of scope without a commit.
        EXPECT_EQ(ExecSQL(QStringLiteral("INSERT INTO accounts (nosuchcolumn) VALUES ('second')")), -1);
        // the caller gives up: leaving the scope rolls back
    }
    EXPECT_EQ(accounts(), 0);
    EXPECT_FALSE(Conn()->inTransaction());
    EXPECT_EQ(boxes.shown().size(), 1); // the failed statement's own box only

    {
        DbTransaction tx;
        ASSERT_EQ(ExecSQL(QStringLiteral("INSERT INTO accounts (name) VALUES ('first')")), 1);
        ASSERT_EQ(ExecSQL(QStringLiteral("INSERT INTO accounts (name) VALUES ('second')")), 1);
        EXPECT_TRUE(tx.commit());
        EXPECT_FALSE(tx.commit()); // once only
    }
    // Also shows that the guard's destructor undoes nothing after a successful commit.
    EXPECT_EQ(accounts(), 2);

    // A constraint failure inside (a duplicate option name) undoes the rest as well.
    {
        DbTransaction tx;
        // Touches the 2 rows committed by the block above, so the order of these blocks matters.
        ASSERT_EQ(ExecSQL(QStringLiteral("UPDATE accounts SET section = 1")), 2);
        // 'x' and 'X' collide because option names are unique regardless of case. SQLite undoes
        // the failed INSERT by itself; the UPDATE before it is undone only by the guard.
        EXPECT_EQ(ExecSQL(QStringLiteral("INSERT INTO options (optname) VALUES ('x'), ('X')")), -1);
    }
    EXPECT_EQ(CountRows(QStringLiteral("accounts"), QStringLiteral("section = ?"), {1}), 0);
    EXPECT_EQ(CountRows(QStringLiteral("options")), 0);
}

// A caller that gives up after a failed statement reports the connection's
// last error once the guard has rolled back: it must still be that statement's.
TEST_F(Statements, TheMessageAfterAGivenUpSaveNamesTheFirstError)
{
    {
        DbTransaction tx(true);
        ASSERT_TRUE(tx.isActive());
        ASSERT_EQ(ExecSQL(QStringLiteral("INSERT INTO accounts (name) VALUES ('first')")), 1);
        // With true as the last argument the failure shows no box, so the error has to survive on
        // the connection until it is asked for.
        ASSERT_EQ(ExecSQL(QStringLiteral("INSERT INTO options (optname) VALUES ('x'), ('X')"), {}, true), -1);
    }
    EXPECT_FALSE(Conn()->inTransaction());
    EXPECT_TRUE(boxes.shown().isEmpty());
    // Called before accounts(), because another statement on the connection could replace the last
    // error.
    ShowExecError(Conn());
    EXPECT_EQ(accounts(), 0);
    ASSERT_EQ(boxes.shown().size(), 1);
    // SQLITE_CONSTRAINT is 19, the primary code. The colon after the number rules out the extended
    // code 2067 for a unique constraint.
    EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("Error %1: ").arg(SQLITE_CONSTRAINT)))
        << boxes.last().text.toStdString();
    EXPECT_TRUE(boxes.last().text.contains(QStringLiteral("UNIQUE constraint failed: options.optname")))
        << boxes.last().text.toStdString();
}

// Another PC still reading the file makes a COMMIT give up with "database is
// locked". The transaction must end there: the next statement is a save of
// its own, not a part of the failed one that nobody commits.
TEST(CommitFailure, AFailedCommitEndsTheTransactionAndKeepsItsError)
{
    TestEnv env;
    DbConnection db;
    ASSERT_TRUE(db.open(env.dbFile(), QStringLiteral("rk5318"), false)) << db.lastErrorText().toStdString();
    sqlite3_busy_timeout(db.handle(), 200); // give up soon instead of after the usual wait
    DbConnection reader;
    ASSERT_TRUE(reader.open(env.dbFile(), QStringLiteral("rk5318"), false));
    // A plain BEGIN takes no lock in SQLite. The SELECT below takes the read lock, and the open
    // transaction keeps it after the query is done.
    ASSERT_GE(reader.exec(QStringLiteral("BEGIN")), 0);
    ASSERT_TRUE(reader.query(QStringLiteral("SELECT COUNT(*) FROM accounts"))); // holds its read lock
    {
        DbTransaction tx(db);
        ASSERT_TRUE(tx.isActive());
        // The INSERT succeeds beside a reader; only the COMMIT needs the file to itself, so that
        // is where the lock is felt.
        ASSERT_EQ(db.exec(QStringLiteral("INSERT INTO accounts (name) VALUES ('not saved')")), 1);
        EXPECT_FALSE(tx.commit());
        // The busy code must still be readable after the transaction has been ended, which is
        // itself work on the same connection.
        EXPECT_EQ(db.lastErrorCode(), SQLITE_BUSY) << db.lastErrorText().toStdString();
        // Checked inside the scope, so it is commit() that ended the transaction and not the
        // guard's destructor.
        EXPECT_FALSE(db.inTransaction());
    }
    // Releases the read lock; otherwise the next save would run into the same busy error.
    ASSERT_GE(reader.exec(QStringLiteral("COMMIT")), 0);
    EXPECT_EQ(db.exec(QStringLiteral("INSERT INTO accounts (name) VALUES ('next')")), 1);
    EXPECT_FALSE(db.inTransaction());

    DbConnection other; // another PC sees the next save at once, and nothing of the failed one
    ASSERT_TRUE(other.open(env.dbFile(), QStringLiteral("rk5318"), true));
    RecordsetPtr rs = other.query(QStringLiteral("SELECT group_concat(name, '|') FROM accounts"));
    ASSERT_TRUE(rs);
    // A failed save that was still pending would make this "not saved|next".
    EXPECT_EQ(rs->text(0), QStringLiteral("next"));
}

TEST_F(Statements, NestingIsRefusedAndLeavesTheOuterTransactionAlone)
{
    DbTransaction outer;
    ASSERT_TRUE(outer.isActive());
    ASSERT_EQ(ExecSQL(QStringLiteral("INSERT INTO accounts (name) VALUES ('a')")), 1);
    {
        DbTransaction inner;
        EXPECT_FALSE(inner.isActive());
        // The refused guard owns nothing: neither its commit nor its destructor may end the outer
        // transaction, which is checked after the scope.
        EXPECT_FALSE(inner.commit());
    }
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.last().text.endsWith(DbTransaction::NestedText()));
    EXPECT_TRUE(Conn()->inTransaction());
    EXPECT_TRUE(outer.commit());
    EXPECT_EQ(accounts(), 1);
}

TEST_F(Statements, AGuardWithoutAnOpenDatabaseDoesNothing)
{
    // Closes the database that SetUp opened, so the guard finds no connection to begin on.
    DBTerminate();
    DbTransaction tx;
    EXPECT_FALSE(tx.isActive());
    EXPECT_FALSE(tx.commit());
    // Start and commit together show one box, not two.
    EXPECT_EQ(boxes.shown().size(), 1);
}

// Another PC holding the write lock makes the start wait, not fail.
TEST(LockWait, OpenDBWaitsForAnotherConnectionsLock)
{
    // IMMEDIATE still lets others read, so opening may get through and the first write has to
    // wait. EXCLUSIVE blocks readers too, so opening itself waits.
    for (const char* begin : {"BEGIN IMMEDIATE", "BEGIN EXCLUSIVE"}) {
        SCOPED_TRACE(begin);
        TestEnv env;
        ScriptedMsgBox boxes;
        std::atomic<bool> locked = false;
        std::atomic<bool> released = false;
        std::thread holder([&] {
            DbConnection other;
            const bool ok = other.open(env.dbFile(), QStringLiteral("rk5318"), false) &&
                            other.exec(QString::fromLatin1(begin)) >= 0 &&
                            other.exec(QStringLiteral("INSERT INTO accounts (name) VALUES ('other PC')")) == 1;
            EXPECT_TRUE(ok) << other.lastErrorText().toStdString();
            // Set even when the setup failed, or the main thread would spin forever.
            locked = true;
            std::this_thread::sleep_for(std::chrono::seconds(1));
            // Set before the COMMIT frees the lock. Set afterwards, the main thread could get the
            // lock and still read false.
            released = true;
            EXPECT_GE(other.exec(QStringLiteral("COMMIT")), 0);
        });
        while (!locked)
            std::this_thread::yield();
        // Results are kept and checked after the join: a fatal assertion here would destroy a
        // running std::thread, which terminates the program.
        const bool opened = env.openDatabase();
        // A read-write start also writes at once: it waits for the lock as well.
        const int written = opened ? ExecSQL(QStringLiteral("INSERT INTO accounts (name) VALUES ('this PC')")) : -1;
        // Read before join(), after which it would be true in any case.
        const bool waited = released;
        holder.join();
        EXPECT_TRUE(opened) << boxes.texts().join(u'|').toStdString();
        EXPECT_EQ(written, 1);
        if (std::string(begin) == "BEGIN EXCLUSIVE") {
            EXPECT_TRUE(waited); // the key check itself had to wait
        }
        // One row from each connection; the environment is new for each pass, so nothing carries
        // over.
        EXPECT_EQ(CountRows(QStringLiteral("accounts")), 2);
        EXPECT_TRUE(boxes.shown().isEmpty());
    }
}
