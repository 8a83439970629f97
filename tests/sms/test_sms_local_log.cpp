// The local trace of a send on a full file system (a small tmpfs holding the
// local database): each batch is stored whole or not at all, the first real
// error is told, and exactly the messages left without a trace are named.
#include "shell/db/DbConnection.h"
#include "shell/db/InstallSettings.h"
#include "shell/db/modMDB_Func.h"
#include "sms/SmsLocalLog.h"
#include "tests/support/MissingSetUp.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSet>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

constexpr int kCustomers = 25;
constexpr long kPage = 4096;

// The numbers as the composer notes them: customers, with a few numbers of no
// customer among them (they leave no trace, so they are never missing).
QStringList Noted()
{
    QStringList numbers;
    for (int i = 0; i < kCustomers; ++i) {
        numbers << QStringLiteral("010555500%1").arg(i, 2, 10, QLatin1Char('0'));
        if (i == 4 || i == 11 || i == 21)
            numbers << QStringLiteral("010999900%1").arg(i, 2, 10, QLatin1Char('0'));
    }
    return numbers;
}

bool IsCustomer(const QString& number)
{
    return number.startsWith(QLatin1String("0105555"));
}

QString TelForm(const QString& number)
{
    return number.left(3) + QLatin1Char('-') + number.mid(3, 4) + QLatin1Char('-') + number.mid(7);
}

// Fills the file system, then gives `pages` back.
bool FillLeaving(const QString& folder, long pages)
{
    const QByteArray path = QFile::encodeName(folder + QStringLiteral("/filler"));
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const QByteArray block(kPage, 'f');
    off_t size = 0;
    while (::write(fd, block.constData(), block.size()) == block.size())
        size += block.size();
    const bool ok = ::ftruncate(fd, std::max<off_t>(0, size - pages * kPage)) == 0;
    ::close(fd);
    return ok;
}

QSet<QString> Column(const QString& sql)
{
    QSet<QString> values;
    const platform::RecordsetPtr rs = shell::Conn()->query(sql);
    EXPECT_TRUE(rs) << sql.toStdString();
    for (; rs && !rs->isEOF(); rs->moveNext())
        values.insert(rs->value(0).toString());
    return values;
}

TEST(SmsLocalLogFullDisk, EveryBatchIsStoredWholeOrNotAtAllAndTheMissingAreNamed)
{
    testing_support::TestEnv env(true);
    const QString dbs = env.programFolder() + QStringLiteral("/DBS");
    QByteArray pristine;
    {
        QFile db(env.dbFile());
        ASSERT_TRUE(db.open(QIODevice::ReadOnly));
        pristine = db.readAll();
    }
    const QByteArray dbsPath = QFile::encodeName(dbs);
    const QByteArray options = "size=" + QByteArray::number(pristine.size() + 4 * 1024 * 1024) + ",mode=0700";
    if (geteuid() != 0 || mount("tmpfs", dbsPath.constData(), "tmpfs", 0, options.constData()) != 0)
        SKIP_FOR_MISSING_SET_UP() << "mounting a small tmpfs needs root and a mount namespace that allows it";
    umount2(dbsPath.constData(), MNT_DETACH);

    const QStringList noted = Noted();
    const QStringList firstBatch = noted.mid(0, sms::SmsLocalLog::kBatchMessages);
    int partlyStored = 0, sendsWithLosses = 0;
    // From no room at all upwards, until every trace fits: the disk fills up
    // at every point of a batch, in its statements and in its commit.
    for (long pages = 0; pages < 64; ++pages) {
        SCOPED_TRACE(QStringLiteral("%1 pages free").arg(pages).toStdString());
        shell::DBTerminate();
        ASSERT_EQ(mount("tmpfs", dbsPath.constData(), "tmpfs", 0, options.constData()), 0);
        const std::unique_ptr<const char, void (*)(const char*)> unmount(dbsPath.constData(),
                                                                         [](const char* p) { umount2(p, MNT_DETACH); });
        {
            QFile db(env.dbFile());
            ASSERT_TRUE(db.open(QIODevice::WriteOnly));
            ASSERT_EQ(db.write(pristine), pristine.size());
        }
        ASSERT_TRUE(env.openDatabase());
        // Customers far apart in the file: each stamp changes a page of its own,
        // so a batch needs room that grows with every message.
        for (const QString& number : noted) {
            if (!IsCustomer(number))
                continue;
            for (int i = 0; i < 8; ++i)
                ASSERT_EQ(shell::ExecSQL(QStringLiteral("INSERT INTO customer (name1, hpno) VALUES (?, '')"),
                                         {QString(500, QLatin1Char('x'))}),
                          1);
            ASSERT_EQ(
                shell::ExecSQL(QStringLiteral("INSERT INTO customer (name1, hpno) VALUES ('c', ?)"), {TelForm(number)}),
                1);
        }
        ASSERT_TRUE(FillLeaving(dbs, pages));

        sms::SmsLocalLog log;
        for (const QString& number : noted)
            log.log(number, QStringLiteral("2026-01-05"), QStringLiteral("09:30"));
        log.finish();

        const QSet<QString> traced = Column(QStringLiteral("SELECT hpno FROM smslist"));
        const QSet<QString> stamped = Column(QStringLiteral("SELECT hpno FROM customer WHERE lastsms = '2026-01-05'"));
        QStringList expectedMissing;
        for (const QString& number : noted)
            if (IsCustomer(number) && !traced.contains(TelForm(number)))
                expectedMissing << number;
        EXPECT_EQ(log.missing(), expectedMissing); // exactly those, in the order sent
        EXPECT_EQ(stamped, traced);                // a row and its stamp together
        for (const QStringList& batch : {firstBatch, noted.mid(firstBatch.size())}) {
            const qsizetype stored = std::count_if(
                batch.cbegin(), batch.cend(), [&](const QString& number) { return traced.contains(TelForm(number)); });
            EXPECT_TRUE(stored == 0 || stored == std::count_if(batch.cbegin(), batch.cend(), IsCustomer))
                << stored << " traces of a batch stored";
        }
        if (expectedMissing.isEmpty()) {
            EXPECT_TRUE(log.lastError().isEmpty());
            break;
        }
        EXPECT_EQ(log.lastError(), QStringLiteral("database or disk is full"));
        ++sendsWithLosses;
        if (!traced.isEmpty())
            ++partlyStored;
    }
    shell::DBTerminate();
    // The sweep reached room enough for everything, after failures of both whole and part of the send.
    EXPECT_GT(sendsWithLosses, 0);
    EXPECT_LT(sendsWithLosses, 64);
    EXPECT_GT(partlyStored, 0);
}

// SQLite may end the whole transaction by itself (a full disk at the start of
// its journal does; so does a trigger's RAISE(ROLLBACK), used here because it
// needs no full disk): the rest of the batch is not written each on its own.
TEST(SmsLocalLog, ABatchThatSqliteRolledBackIsMissingWholeAndTheNextBatchIsStored)
{
    testing_support::TestEnv env(true);
    ASSERT_TRUE(env.openDatabase());
    const QStringList noted = Noted();
    for (const QString& number : noted) {
        if (!IsCustomer(number))
            continue;
        ASSERT_EQ(
            shell::ExecSQL(QStringLiteral("INSERT INTO customer (name1, hpno) VALUES ('c', ?)"), {TelForm(number)}), 1);
    }
    ASSERT_EQ(shell::ExecSQL(QStringLiteral("CREATE TRIGGER end_batch BEFORE INSERT ON smslist WHEN NEW.hpno = "
                                            "'010-5555-0003' BEGIN SELECT RAISE(ROLLBACK, 'log ended'); END")),
              0);
    sms::SmsLocalLog log;
    for (const QString& number : noted)
        log.log(number, QStringLiteral("2026-01-05"), QStringLiteral("09:30"));
    EXPECT_TRUE(log.finish()); // the last batch is stored

    const QStringList firstBatch = noted.mid(0, sms::SmsLocalLog::kBatchMessages);
    QStringList firstCustomers, laterCustomers;
    for (const QString& number : noted)
        if (IsCustomer(number))
            (firstBatch.contains(number) ? firstCustomers : laterCustomers) << TelForm(number);
    QStringList missing = firstCustomers;
    for (QString& number : missing)
        number.remove(QLatin1Char('-'));
    EXPECT_EQ(log.missing(), missing);
    EXPECT_EQ(log.lastError(), QStringLiteral("log ended"));
    EXPECT_EQ(Column(QStringLiteral("SELECT hpno FROM smslist")),
              QSet<QString>(laterCustomers.cbegin(), laterCustomers.cend()));
    EXPECT_EQ(Column(QStringLiteral("SELECT hpno FROM customer WHERE lastsms = '2026-01-05'")),
              QSet<QString>(laterCustomers.cbegin(), laterCustomers.cend()));
}

// When the log's transaction cannot start (another PC holds the write lock)
// or the database is not open at all, nothing of the batch is stored, and
// only the messages that would have left a trace (to customers) are missing.
TEST(SmsLocalLog, ABatchThatCannotBeginNamesOnlyItsCustomers)
{
    testing_support::TestEnv env(true);
    const QStringList noted = Noted().mid(0, 8); // customers 0-4, one other number, customers 5-6
    const struct
    {
        const char* name;
        bool closed; // the database is not open; otherwise another PC holds its write lock
    } cases[] = {{"the write lock is another PC's", false}, {"the database is not open", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(env.openDatabase());
        ASSERT_GE(shell::ExecSQL(QStringLiteral("DELETE FROM customer")), 0);
        for (const QString& number : noted) {
            if (!IsCustomer(number))
                continue;
            ASSERT_EQ(
                shell::ExecSQL(QStringLiteral("INSERT INTO customer (name1, hpno) VALUES ('c', ?)"), {TelForm(number)}),
                1);
        }
        shell::DbConnection otherPc;
        if (c.closed) {
            shell::DBTerminate();
        } else {
            ASSERT_TRUE(shell::Conn()->query(QStringLiteral("PRAGMA busy_timeout = 200")));
            ASSERT_TRUE(otherPc.open(env.dbFile(), shell::Install().dbPassword, false));
            ASSERT_GE(otherPc.exec(QStringLiteral("BEGIN IMMEDIATE")), 0);
        }
        sms::SmsLocalLog log;
        for (const QString& number : noted)
            log.log(number, QStringLiteral("2026-01-05"), QStringLiteral("09:30"));
        EXPECT_FALSE(log.finish());
        QStringList customers = noted;
        customers.removeIf([](const QString& number) { return !IsCustomer(number); });
        EXPECT_EQ(log.missing(), customers);
        EXPECT_FALSE(log.lastError().isEmpty());
        if (!c.closed) {
            otherPc.exec(QStringLiteral("ROLLBACK"));
            EXPECT_TRUE(Column(QStringLiteral("SELECT hpno FROM smslist")).isEmpty());
        }
        shell::DBTerminate();
    }
}

} // namespace
