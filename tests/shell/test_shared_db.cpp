// One database file written by two processes at once through the layer, as
// two PCs write the server's file: one holds a long transaction while the
// other writes row by row.
#include "shell/db/DbConnection.h"
#include "shell/db/DbTransaction.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <QFile>

#include <chrono>
#include <functional>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

using namespace shell;
using testing_support::TestEnv;

namespace {

constexpr int kRowByRow = 120;
constexpr int kInTransaction = 80;
constexpr int kAfterTransaction = 40;

bool insert(DbConnection& db, const char* writer, int i)
{
    return db.exec(QStringLiteral("INSERT INTO smslist (sdate, stime, ccode, hpno) VALUES (?, ?, ?, ?)"),
                   {QStringLiteral("2024-01-01"), QString::fromLatin1(writer), i, QStringLiteral("010")}) == 1;
}

void pause(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// The two writers run in child processes; their exit code says whether
// every write of theirs succeeded.
int rowByRow(const QString& file)
{
    DbConnection db;
    if (!db.open(file, QStringLiteral("rk5318"), false))
        return 2;
    for (int i = 0; i < kRowByRow; ++i) {
        if (!insert(db, "A", i))
            return 3;
        pause(8);
    }
    return 0;
}

int withLongTransaction(const QString& file)
{
    DbConnection db;
    if (!db.open(file, QStringLiteral("rk5318"), false))
        return 2;
    // Start once the other writer is under way, however slow the machine.
    for (int tries = 0; tries < 6000; ++tries) {
        RecordsetPtr rs = db.query(QStringLiteral("SELECT COUNT(*) FROM smslist WHERE stime = 'A'"));
        if (rs && rs->recordCount() == 1 && rs->value(0).toLongLong() > 0)
            break;
        pause(5);
    }
    {
        DbTransaction tx(db);
        if (!tx.isActive())
            return 4;
        for (int i = 0; i < kInTransaction; ++i) {
            if (!insert(db, "B", i))
                return 3;
            pause(10);
        }
        if (!tx.commit())
            return 5;
    }
    for (int i = kInTransaction; i < kInTransaction + kAfterTransaction; ++i) {
        if (!insert(db, "B", i))
            return 3;
        pause(5);
    }
    return 0;
}

constexpr int kSaves = 40;

// A save as the program's windows make it: in one transaction, read the next
// number, then write the row. Both writers start together once `go` exists.
// In its first save each waits a moment after reading for the other to have
// read too: two saves that both read before either writes must still both
// succeed (a lock taken only at the first write fails one of them at once).
int readThenWrite(const QString& file, const QString& go, const char* writer, const char* other)
{
    DbConnection db;
    if (!db.open(file, QStringLiteral("rk5318"), false))
        return 2;
    for (int tries = 0; tries < 6000 && !QFile::exists(go); ++tries)
        pause(5);
    for (int i = 0; i < kSaves; ++i) {
        DbTransaction tx(db);
        if (!tx.isActive())
            return 4;
        RecordsetPtr rs = db.query(QStringLiteral("SELECT COALESCE(MAX(ccode), 0) + 1 FROM smslist WHERE stime = ?"),
                                   {QString::fromLatin1(writer)});
        if (!rs || rs->recordCount() != 1)
            return 6;
        if (i == 0) {
            QFile(go + QString::fromLatin1(writer)).open(QIODevice::WriteOnly);
            for (int tries = 0; tries < 100 && !QFile::exists(go + QString::fromLatin1(other)); ++tries)
                pause(5);
        }
        pause(4);
        if (!insert(db, writer, int(rs->value(0).toLongLong())))
            return 3;
        if (!tx.commit())
            return 5;
        pause(2);
    }
    return 0;
}

pid_t spawn(const std::function<int()>& writer)
{
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(writer());
    return pid;
}

pid_t spawn(int (*writer)(const QString&), const QString& file)
{
    return spawn([=] { return writer(file); });
}

int exitCodeOf(pid_t pid)
{
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

qlonglong number(DbConnection& db, const QString& sql, const QVariantList& params = {})
{
    RecordsetPtr rs = db.query(sql, params);
    return rs && rs->recordCount() == 1 ? rs->value(0).toLongLong() : -1;
}

} // namespace

TEST(SharedDatabase, TwoProcessesWritingAtOnceLoseNothing)
{
    TestEnv env; // no connection of this process is open while the children write
    const pid_t a = spawn(rowByRow, env.dbFile());
    const pid_t b = spawn(withLongTransaction, env.dbFile());
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    EXPECT_EQ(exitCodeOf(a), 0);
    EXPECT_EQ(exitCodeOf(b), 0);

    DbConnection db;
    ASSERT_TRUE(db.open(env.dbFile(), QStringLiteral("rk5318"), true)) << db.lastErrorText().toStdString();
    RecordsetPtr check = db.query(QStringLiteral("PRAGMA integrity_check"));
    ASSERT_TRUE(check);
    EXPECT_EQ(check->text(0), QStringLiteral("ok"));
    const QString perWriter = QStringLiteral("SELECT COUNT(DISTINCT ccode) FROM smslist WHERE stime = ?");
    EXPECT_EQ(number(db, perWriter, {QStringLiteral("A")}), kRowByRow);
    EXPECT_EQ(number(db, perWriter, {QStringLiteral("B")}), kInTransaction + kAfterTransaction);
    EXPECT_EQ(number(db, QStringLiteral("SELECT COUNT(*) FROM smslist")),
              kRowByRow + kInTransaction + kAfterTransaction);
    // The writes did interleave: rows of A stand before and after B's transaction.
    const qlonglong firstB = number(db, QStringLiteral("SELECT MIN(seq) FROM smslist WHERE stime = 'B'"));
    const qlonglong lastB = number(db, QStringLiteral("SELECT MAX(seq) FROM smslist WHERE stime = 'B'"));
    EXPECT_GT(number(db, QStringLiteral("SELECT COUNT(*) FROM smslist WHERE stime = 'A' AND seq < ?"), {firstB}), 0);
    EXPECT_GT(number(db, QStringLiteral("SELECT COUNT(*) FROM smslist WHERE stime = 'A' AND seq > ?"), {lastB}), 0);
    // The transaction's rows came in one block: nobody wrote in between.
    EXPECT_EQ(number(db,
                     QStringLiteral("SELECT COUNT(*) FROM smslist WHERE stime = 'A' AND seq > ? AND seq < "
                                    "(SELECT seq FROM smslist WHERE stime = 'B' AND ccode = ?)"),
                     {firstB, kInTransaction - 1}),
              0);
    RecordsetPtr journal = db.query(QStringLiteral("PRAGMA journal_mode"));
    ASSERT_TRUE(journal);
    EXPECT_EQ(journal->text(0), QStringLiteral("delete"));
}

// Two PCs saving at the same moment, each reading before it writes: the second
// waits for the first one's lock at the start of its transaction instead of
// failing with "database is locked" when it comes to write.
TEST(SharedDatabase, TwoProcessesReadingThenWritingAtOnceSaveEverything)
{
    TestEnv env;
    const QString go = env.programFolder() + QStringLiteral("/go");
    const pid_t a = spawn([&] { return readThenWrite(env.dbFile(), go, "A", "B"); });
    const pid_t b = spawn([&] { return readThenWrite(env.dbFile(), go, "B", "A"); });
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    QFile(go).open(QIODevice::WriteOnly);
    EXPECT_EQ(exitCodeOf(a), 0);
    EXPECT_EQ(exitCodeOf(b), 0);

    DbConnection db;
    ASSERT_TRUE(db.open(env.dbFile(), QStringLiteral("rk5318"), true)) << db.lastErrorText().toStdString();
    for (const char* writer : {"A", "B"}) {
        SCOPED_TRACE(writer);
        // Every save stored, each with the number it read: 1, 2, ... without gaps or repeats.
        EXPECT_EQ(number(db, QStringLiteral("SELECT COUNT(DISTINCT ccode) FROM smslist WHERE stime = ?"),
                         {QString::fromLatin1(writer)}),
                  kSaves);
        EXPECT_EQ(
            number(db, QStringLiteral("SELECT MAX(ccode) FROM smslist WHERE stime = ?"), {QString::fromLatin1(writer)}),
            kSaves);
    }
}
