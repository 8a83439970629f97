// The install-time database creation and the orvane-setup tool.
#include "shell/db/InstallSettings.h"
#include "shell/db/SchemaVersion.h"
#include "shell/db/modMDB_Func.h"
#include "tests/support/TestEnv.h"
#include "tools/CreateDatabase.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

using namespace shell;

namespace {

// A file that cannot be opened gives an empty array, just as an empty file does.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// First column of the first row. A failed query or an empty result gives an invalid QVariant,
// whose toLongLong() is 0 and whose toString() is empty.
QVariant value(DbConnection& db, const QString& sql)
{
    RecordsetPtr rs = db.query(sql);
    return rs && rs->recordCount() > 0 ? rs->value(0) : QVariant();
}

} // namespace

TEST(CreateDatabase, LaysOutEveryTableInAKeyedFile)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("dbMain.mdb"));
    // An apostrophe, a blank and a Korean letter: the password must survive quoting and encoding
    // both when the file is created and when it is opened.
    const QString password = QStringLiteral("p'w 가");
    QString error;
    ASSERT_TRUE(setup::CreateDatabase(file, password, &error)) << error.toStdString();
    EXPECT_FALSE(readAll(file).startsWith("SQLite format 3"));

    DbConnection db;
    // A wrong password must fail, here with SQLite's "not a database" code. The same object then
    // opens the file with the right one, so a failed open does not spoil it.
    EXPECT_FALSE(db.open(file, QStringLiteral("rk5318"), true));
    EXPECT_EQ(db.lastErrorCode(), 26);
    ASSERT_TRUE(db.open(file, password, true)) << db.lastErrorText().toStdString();

    // SQLite keeps internal tables under names beginning with sqlite_, which are left out. The
    // sorting makes the comparison with the fixed list below possible.
    RecordsetPtr tables =
        db.query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' "
                                "ORDER BY name"));
    ASSERT_TRUE(tables);
    QStringList names;
    for (const auto& row : tables->rows())
        names << row[0].toString();
    EXPECT_EQ(names, (QStringList{"accounts", "cashbook", "cashbook_month", "customer", "group1", "group2", "options",
                                  "schedules", "smslist"}));
    // The schema version is kept in the file header, where the program can read it without a
    // table.
    EXPECT_EQ(value(db, QStringLiteral("PRAGMA user_version")).toLongLong(), kSchemaVersion);
    // Qt also reports what the current user may do, which repeats the owner's rights here. Those
    // bits are masked out, leaving the owner's own.
    EXPECT_EQ(QFile::permissions(file) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner); // 0600 whatever the umask
    // Both group tables start with one named row with seq 1, so a customer created without a group
    // has one to point to.
    for (const QString& group : {QStringLiteral("group1"), QStringLiteral("group2")}) {
        SCOPED_TRACE(group.toStdString());
        EXPECT_EQ(value(db, QStringLiteral("SELECT COUNT(*) FROM ") + group).toLongLong(), 1);
        EXPECT_FALSE(value(db, QStringLiteral("SELECT name FROM ") + group + QStringLiteral(" WHERE seq = 1"))
                         .toString()
                         .isEmpty());
    }
    // Counts which of the four names exist as an index, so 4 means that none is missing.
    EXPECT_EQ(value(db, QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name IN "
                                       "('customer_hpno', 'cashbook_sdate', 'smslist_sdate', 'schedules_sdate')"))
                  .toLongLong(),
              4);
}

TEST(CreateDatabase, DefaultsFillTheColumnsAProgramLeavesOut)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("db.mdb"));
    // The error text is optional: a null pointer is accepted.
    ASSERT_TRUE(setup::CreateDatabase(file, QString(), nullptr));
    DbConnection db;
    ASSERT_TRUE(db.open(file, QString(), false));
    // exec returns the number of rows changed, and -1 when the statement is refused, as further
    // down.
    ASSERT_EQ(db.exec(QStringLiteral("INSERT INTO customer (name1) VALUES ('a')")), 1);
    RecordsetPtr rs = db.query(QStringLiteral("SELECT lastsms, hpno, group1, group2 FROM customer"));
    ASSERT_TRUE(rs);
    // Text columns default to an empty string and the group to 1, the row that every new database
    // contains.
    EXPECT_EQ(rs->value(0), QVariant(QString()));
    EXPECT_EQ(rs->value(1), QVariant(QString()));
    EXPECT_EQ(rs->value(2).toLongLong(), 1);
    ASSERT_EQ(db.exec(QStringLiteral("INSERT INTO cashbook (sdate) VALUES ('2024-01-01')")), 1);
    EXPECT_EQ(value(db, QStringLiteral("SELECT income - outlay + ctype + subcode + ocode FROM cashbook")).toLongLong(),
              0);
    // Amounts are whole won: an integer (also one given as 1500.0) is kept as
    // an integer, exact beyond 2^53; a fraction or a text that is no number is refused.
    const qlonglong big = (qlonglong(1) << 53) + 1;
    // 2^53 + 1 is 9007199254740993, the first whole number a double cannot hold; stored as one it
    // would come back ending in 2. Here 1500.0 must become the integer 1500.
    EXPECT_EQ(db.exec(QStringLiteral("INSERT INTO cashbook (income, outlay) VALUES (?, ?)"), {big, 1500.0}), 1);
    // The condition leaves out the row inserted above, whose income is the default.
    RecordsetPtr amounts = db.query(QStringLiteral("SELECT income, outlay FROM cashbook WHERE income > 0"));
    ASSERT_TRUE(amounts);
    EXPECT_EQ(amounts->value(0), QVariant(big));
    EXPECT_EQ(amounts->value(1), QVariant(qlonglong(1500)));
    EXPECT_EQ(db.exec(QStringLiteral("INSERT INTO cashbook (income) VALUES (?)"), {1500.5}), -1);
    // The thousands separator makes this a text that is no number, so it is refused and not cut
    // down to 12.
    EXPECT_EQ(db.exec(QStringLiteral("INSERT INTO cashbook (outlay) VALUES ('12,000')")), -1);
    EXPECT_EQ(db.exec(QStringLiteral("INSERT INTO options (optname, optvalue) VALUES ('A', '1')")), 1);
    // Option names are unique without regard to case, so 'a' collides with the 'A' just inserted.
    EXPECT_EQ(db.exec(QStringLiteral("INSERT INTO options (optname, optvalue) VALUES ('a', '2')")), -1);
}

TEST(CreateDatabase, RefusesAnExistingFileAndLeavesNothingOnFailure)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("dbMain.mdb"));
    ASSERT_TRUE(setup::CreateDatabase(file, QStringLiteral("one"), nullptr));
    const QByteArray before = readAll(file);
    QString error;
    // A different password, so that a file created anew or keyed again would differ in its bytes.
    EXPECT_FALSE(setup::CreateDatabase(file, QStringLiteral("two"), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("exists"))) << error.toStdString();
    EXPECT_EQ(readAll(file), before);

    // The parent folder does not exist. CreateDatabase does not make it, and no file may be left
    // behind.
    const QString nowhere = dir.filePath(QStringLiteral("missing/dbMain.mdb"));
    EXPECT_FALSE(setup::CreateDatabase(nowhere, QStringLiteral("one"), &error));
    EXPECT_FALSE(QFile::exists(nowhere));
}

TEST(OrvaneSetup, CreatesTheDatabaseWithTheFoldersPassword)
{
    QString programDir = qEnvironmentVariable("ORVANE_PROGRAM_DIR");
    if (programDir.isEmpty()) // run by hand from the build folder's tests/
        programDir = QCoreApplication::applicationDirPath() + QStringLiteral("/../Parlen");
    const QString tool = programDir + QStringLiteral("/orvane-setup");
    ASSERT_TRUE(QFile::exists(tool)) << "build the orvane-setup target first: " << tool.toStdString();

    QTemporaryDir dir;
    QFile ini(dir.filePath(QStringLiteral("Setup.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // The apostrophe checks that the tool passes a password from the file on unharmed.
    ini.write("[Database]\r\nPassword=s3cret'x\r\n");
    ini.close();

    // The tool records the installation in the user's settings store: one of the test's own.
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path());
    // Runs the tool on one folder and returns its exit code with both output streams joined, so
    // the tests need not know which one a message goes to. The check inside is an EXPECT because
    // an ASSERT cannot be used in a function that returns a value.
    auto run = [&](const QString& folder) {
        QProcess p;
        p.setProcessEnvironment(environment);
        p.start(tool, {folder});
        EXPECT_TRUE(p.waitForFinished(60000));
        return std::make_pair(p.exitCode(), QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError()));
    };
    // The folder holds only Setup.ini so far, so the tool has to create DBS as well.
    const QString file = dir.filePath(QStringLiteral("DBS/dbMain.mdb"));
    auto [code, output] = run(dir.path());
    EXPECT_EQ(code, 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("created"))) << output.toStdString();
    DbConnection db;
    // The password stands only in Setup.ini, so a successful open shows that the tool took it from
    // there.
    EXPECT_TRUE(db.open(file, QStringLiteral("s3cret'x"), true)) << db.lastErrorText().toStdString();
    // Closed before the bytes are compared and the tool runs again, so that this connection has no
    // part in the result.
    db.close();
    EXPECT_EQ(QFile::permissions(file) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    const QByteArray before = readAll(file);
    std::tie(code, output) = run(dir.path());
    // A second run counts as success and says so, although CreateDatabase itself returns false for
    // an existing file. Repeating the setup is therefore harmless.
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(output.contains(QStringLiteral("exists"))) << output.toStdString();
    EXPECT_EQ(readAll(file), before);

    std::tie(code, output) = run(dir.filePath(QStringLiteral("no-such-folder")));
    // The exact code is left open; it only has to differ from success.
    EXPECT_NE(code, 0);
}

TEST(InstallSettingsFile, ReadsSetupIniWithDefaultsForMissingKeys)
{
    QTemporaryDir dir;
    const InstallSettings defaults;
    // Without a Setup.ini, loading still succeeds and gives the defaults.
    InstallSettings s = LoadInstallSettings(dir.path());
    EXPECT_EQ(s.dbPassword, QStringLiteral("rk5318"));
    EXPECT_EQ(s.webHost, defaults.webHost);

    QFile ini(dir.filePath(QStringLiteral("Setup.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // Section and key are in lower case here and capitalized in other tests: names are matched
    // without regard to case.
    ini.write("[web]\r\nhost=example.org\r\n[Database]\r\nPassword=other\r\n");
    ini.close();
    s = LoadInstallSettings(dir.path());
    EXPECT_EQ(s.dbPassword, QStringLiteral("other"));
    EXPECT_EQ(s.webHost, QStringLiteral("example.org"));
    // The key is missing although its section is present, so defaults apply key by key and not for
    // a whole section.
    EXPECT_EQ(s.supportHost, defaults.supportHost);
}
