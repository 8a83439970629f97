/*
 * Runs the settings store against a real database file in a temporary folder and checks values,
 * names, order, deletion, failures and sharing with other programs. The tests go through the store
 * object or the free functions SaveSetting and GetSetting, which work on the same process-wide
 * folder, so a value written one way can be read the other. Some tests open the same file directly
 * through SQLite to disturb it or to see what was really committed. The two-process tests start
 * this program again with environment variables that turn one otherwise skipped test into the
 * second writer.
 */
#include "platform/core/SettingsStore.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>

#include <sqlcipher/sqlite3.h>

using platform::SettingsStore;
using platform::UserSettings;

namespace {

// The child process: the test program started again by a test below with
// these variables, writing and reading the store of the given folder.
constexpr char kChildFolder[] = "ORVANE_SETTINGS_CHILD_FOLDER";

// Gives each test an unused settings folder. The folder is named but not created, so the first
// write has to make it, which one test relies on.
class SettingsStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_folder = m_dir.filePath(QStringLiteral("Velsa"));
        platform::UseSettingsFolder(m_folder);
    }
    // Runs before m_dir is destroyed, so the store is pointed elsewhere by the time its folder is
    // removed.
    void TearDown() override { platform::UseSettingsFolder(m_dir.filePath(QStringLiteral("unused"))); }

    // Asked for at each use instead of being kept, because tests change the folder midway.
    SettingsStore& store() { return UserSettings(); }
    // Must match the file name the store uses: tests put a foreign file here and open this path
    // directly.
    QString dbFile() const { return m_folder + QStringLiteral("/registry.db"); }

    QTemporaryDir m_dir;
    QString m_folder;
};

TEST_F(SettingsStoreTest, ValuesRoundTripExactly)
{
    // 5003 characters, about 15 KB as UTF-8, to show that long values are not cut.
    const QString longText = QString(5000, QChar(u'가')) + QStringLiteral("end");
    struct Case
    {
        // The cases cover what a store could easily alter: line breaks, outer blanks, an empty
        // value, Korean names, and quotes and wildcards that would change a statement if pasted
        // into its text.
        QString app, section, key, value;
    } cases[] = {
        {QStringLiteral("Parlen"), QStringLiteral("Config"), QStringLiteral("DB경로"), QStringLiteral("H:/DBS")},
        {QStringLiteral("Parlen"), QStringLiteral("내문자함"), QStringLiteral("문자1"),
         QString::fromUtf8("안녕하세요\r\n둘째 줄\r\n")},
        {QStringLiteral("Parlen"), QStringLiteral("Config"), QStringLiteral("empty"), QString()},
        {QStringLiteral("Parlen"), QStringLiteral("Config"), QStringLiteral("blanks"), QStringLiteral("  a  ")},
        {QStringLiteral("Velsa공통"), QStringLiteral("메인배경"), QStringLiteral("그림"), longText},
        {QStringLiteral("Parlen"), QStringLiteral("Config"), QStringLiteral("quote'\"%_"), QStringLiteral("'; DROP")},
    };
    for (const Case& c : cases)
        ASSERT_TRUE(store().write(c.app, c.section, c.key, c.value));
    platform::UseSettingsFolder(m_folder); // read back through a fresh connection
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key.toStdString());
        const platform::SettingRead r = store().read(c.app, c.section, c.key);
        EXPECT_TRUE(r.ok);
        // For the "empty" case only this flag tells a stored empty value from a key that was never
        // written; the value is the same in both.
        EXPECT_TRUE(r.found);
        EXPECT_EQ(r.value, c.value);
    }
    const platform::SettingRead missing =
        store().read(QStringLiteral("Parlen"), QStringLiteral("Config"), QStringLiteral("nothing"));
    // A key that isn't there is a successful read that found nothing, unlike a store that can't be
    // read.
    EXPECT_TRUE(missing.ok);
    EXPECT_FALSE(missing.found);
}

TEST_F(SettingsStoreTest, NamesCompareCaseInsensitivelyAndKeepTheirFirstSpelling)
{
    ASSERT_TRUE(platform::SaveSetting(QStringLiteral("Parlen"), QStringLiteral("Backup"), QStringLiteral("Path"),
                                      QStringLiteral("1")));
    EXPECT_EQ(platform::GetSetting(QStringLiteral("PARLEN"), QStringLiteral("BackUp"), QStringLiteral("path")),
              QStringLiteral("1"));
    // Differs from the first write only in case, so it must update that entry. A second entry
    // would make the size check below fail.
    ASSERT_TRUE(platform::SaveSetting(QStringLiteral("parlen"), QStringLiteral("BACKUP"), QStringLiteral("PATH"),
                                      QStringLiteral("2")));
    EXPECT_EQ(store().sections(QStringLiteral("Parlen")), QStringList{QStringLiteral("Backup")});
    const auto entries = store().entries(QStringLiteral("Parlen"), QStringLiteral("backup"));
    ASSERT_EQ(entries.size(), 1);
    // The name stays as first written while the value is the new one: Path with 2, not PATH with
    // 2.
    EXPECT_EQ(entries[0].first, QStringLiteral("Path"));
    EXPECT_EQ(entries[0].second, QStringLiteral("2"));
    // Korean names are exact; another application is another namespace.
    EXPECT_EQ(platform::GetSetting(QStringLiteral("Parlen"), QStringLiteral("Backup"), QStringLiteral("path "),
                                   QStringLiteral("d")),
              QStringLiteral("d"));
    EXPECT_EQ(platform::GetSetting(QStringLiteral("Tessaly"), QStringLiteral("Backup"), QStringLiteral("Path"),
                                   QStringLiteral("d")),
              QStringLiteral("d"));
}

TEST_F(SettingsStoreTest, EmptySectionExistsAndDeletesRemoveWhatTheyName)
{
    EXPECT_FALSE(store().sectionExists(QStringLiteral("Parlen"), QStringLiteral("SMSLogin")));
    // A section can exist without entries, so it can't be derived from the entries alone.
    ASSERT_TRUE(store().createSection(QStringLiteral("Parlen"), QStringLiteral("SMSLogin")));
    EXPECT_TRUE(store().sectionExists(QStringLiteral("parlen"), QStringLiteral("smslogin")));
    EXPECT_TRUE(store().entries(QStringLiteral("Parlen"), QStringLiteral("SMSLogin")).isEmpty());

    ASSERT_TRUE(
        store().write(QStringLiteral("Parlen"), QStringLiteral("Config"), QStringLiteral("a"), QStringLiteral("1")));
    ASSERT_TRUE(
        store().write(QStringLiteral("Parlen"), QStringLiteral("Config"), QStringLiteral("b"), QStringLiteral("2")));
    // The same section and key under another application: it must survive all the deletions made
    // under Parlen.
    ASSERT_TRUE(
        store().write(QStringLiteral("Other"), QStringLiteral("Config"), QStringLiteral("a"), QStringLiteral("x")));

    ASSERT_TRUE(store().deleteKey(QStringLiteral("Parlen"), QStringLiteral("config"), QStringLiteral("A")));
    EXPECT_FALSE(store().read(QStringLiteral("Parlen"), QStringLiteral("Config"), QStringLiteral("a")).found);
    EXPECT_TRUE(store().read(QStringLiteral("Parlen"), QStringLiteral("Config"), QStringLiteral("b")).found);
    // Removing a key leaves its section in place; here b still remains in it.
    EXPECT_TRUE(store().sectionExists(QStringLiteral("Parlen"), QStringLiteral("Config")));

    ASSERT_TRUE(store().deleteSection(QStringLiteral("Parlen"), QStringLiteral("CONFIG")));
    EXPECT_FALSE(store().sectionExists(QStringLiteral("Parlen"), QStringLiteral("Config")));
    // b was still stored when its section was deleted, so this shows that entries go with their
    // section.
    EXPECT_FALSE(store().read(QStringLiteral("Parlen"), QStringLiteral("Config"), QStringLiteral("b")).found);
    EXPECT_TRUE(store().sectionExists(QStringLiteral("Parlen"), QStringLiteral("SMSLogin")));
    // A section written again after its deletion starts empty.
    ASSERT_TRUE(store().createSection(QStringLiteral("Parlen"), QStringLiteral("Config")));
    // Entries left behind by the deletion would show up again here under the new section.
    EXPECT_TRUE(store().entries(QStringLiteral("Parlen"), QStringLiteral("Config")).isEmpty());

    ASSERT_TRUE(store().deleteApp(QStringLiteral("PARLEN")));
    EXPECT_TRUE(store().sections(QStringLiteral("Parlen")).isEmpty());
    EXPECT_EQ(platform::GetSetting(QStringLiteral("Other"), QStringLiteral("Config"), QStringLiteral("a")),
              QStringLiteral("x"));
}

TEST_F(SettingsStoreTest, EnumerationFollowsFirstWriteOrder)
{
    // Deliberately in no sorted order: by code point it would be a, z, 갯수, 문자1, 문자2. An
    // enumeration sorted by name therefore can't pass by chance.
    const QStringList keys = {QStringLiteral("갯수"), QStringLiteral("문자2"), QStringLiteral("문자1"),
                              QStringLiteral("z"), QStringLiteral("a")};
    for (const QString& key : keys)
        ASSERT_TRUE(
            store().write(QStringLiteral("Parlen"), QStringLiteral("최근문자함"), key, key + QStringLiteral("v")));
    ASSERT_TRUE(
        store().write(QStringLiteral("Parlen"), QStringLiteral("Config"), QStringLiteral("k"), QStringLiteral("")));
    // A sorts before the other two sections but is made last, so it must be listed last.
    ASSERT_TRUE(store().createSection(QStringLiteral("Parlen"), QStringLiteral("A")));
    // Rewriting a key keeps its place.
    ASSERT_TRUE(store().write(QStringLiteral("Parlen"), QStringLiteral("최근문자함"), QStringLiteral("갯수"),
                              QStringLiteral("5")));

    QStringList names;
    for (const auto& [key, value] : store().entries(QStringLiteral("Parlen"), QStringLiteral("최근문자함")))
        names.append(key);
    // 갯수 is still first although it was written last. Replacing an entry by deleting and adding it
    // would move it to the end.
    EXPECT_EQ(names, keys);
    EXPECT_EQ(store().entries(QStringLiteral("Parlen"), QStringLiteral("최근문자함")).first().second,
              QStringLiteral("5"));
    EXPECT_EQ(store().sections(QStringLiteral("Parlen")),
              (QStringList{QStringLiteral("최근문자함"), QStringLiteral("Config"), QStringLiteral("A")}));
}

TEST_F(SettingsStoreTest, ReadingAFreshProfileCreatesNothing)
{
    // No folder and no file yet is a normal state: the read succeeds and finds nothing.
    EXPECT_TRUE(store().read(QStringLiteral("Parlen"), QStringLiteral("Config"), QStringLiteral("x")).ok);
    EXPECT_TRUE(store().sections(QStringLiteral("Parlen")).isEmpty());
    // Checked before the first write, because that write is what makes the folder.
    EXPECT_FALSE(QFileInfo::exists(m_folder));
    ASSERT_TRUE(platform::SaveSetting(QStringLiteral("Parlen"), QStringLiteral("Config"), QStringLiteral("x"),
                                      QStringLiteral("1")));
    // Qt's permission flags use one hex digit per class, so 0x0077 covers group and others; it is
    // not an octal mode.
    EXPECT_EQ(QFileInfo(m_folder).permissions() & 0x0077, 0); // no group or other bits
    EXPECT_EQ(QFileInfo(dbFile()).permissions() & 0x0077, 0);
}

TEST_F(SettingsStoreTest, UnreadableStoreIsReportedNotDefaulted)
{
    ASSERT_TRUE(QDir().mkpath(m_folder));
    QFile f(dbFile());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // 4096 bytes of x lack the header of an SQLite database, so the file can be opened but not
    // read as one.
    f.write(QByteArray(4096, 'x'));
    f.close();
    // Chosen again now that the file is there, so the store meets it as it would at program start.
    platform::UseSettingsFolder(m_folder);

    const platform::SettingRead r =
        store().read(QStringLiteral("Parlen"), QStringLiteral("환경설정"), QStringLiteral("CSType"));
    // ok is false here, where a merely absent key gives ok true and found false. Callers that must
    // not mistake a broken store for default settings need read() for this.
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(
        store().write(QStringLiteral("Parlen"), QStringLiteral("Config"), QStringLiteral("k"), QStringLiteral("v")));
    EXPECT_FALSE(store().deleteApp(QStringLiteral("Parlen")));
    // GetSetting has no way to report an error: it returns the given default, just as for an
    // absent key.
    EXPECT_EQ(platform::GetSetting(QStringLiteral("Parlen"), QStringLiteral("환경설정"), QStringLiteral("CSType"),
                                   QStringLiteral("0")),
              QStringLiteral("0"));
    // The foreign file is left as it was.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray(4096, 'x'));
}

// A write that fails half-way (here a rule another program put into the file
// refuses the entry after its new section was made) leaves the store as it
// was, and the next write succeeds and is in the file at once.
TEST_F(SettingsStoreTest, AFailedWriteLeavesTheStoreAsItWasAndTheNextOneSucceeds)
{
    ASSERT_TRUE(platform::SaveSetting(QStringLiteral("Parlen"), QStringLiteral("Config"), QStringLiteral("kept"),
                                      QStringLiteral("1")));
    // A second connection straight through SQLite plays the other program. It reads the file
    // without any key, so it sees just what the store has committed.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(dbFile()).constData(), &other, SQLITE_OPEN_READWRITE, nullptr),
              SQLITE_OK);
    // Waits up to five seconds for a lock of the store instead of failing at once.
    sqlite3_busy_timeout(other, 5000);
    // The trigger is stored in the database file, so it also acts on the store's own connection.
    // It fires for the value 'refused' alone; other writes pass.
    ASSERT_EQ(sqlite3_exec(other,
                           "CREATE TRIGGER refuse BEFORE INSERT ON entries WHEN NEW.value = 'refused'"
                           " BEGIN SELECT RAISE(ABORT, 'refused'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);

    // The section is new, so this write has two parts, and the second one fails.
    EXPECT_FALSE(store().write(QStringLiteral("Parlen"), QStringLiteral("새 구역"), QStringLiteral("k"),
                               QStringLiteral("refused")));
    // The section made in the first part must be undone as well, or a failed write would leave an
    // empty section behind.
    EXPECT_FALSE(store().sectionExists(QStringLiteral("Parlen"), QStringLiteral("새 구역")));
    EXPECT_EQ(store().sections(QStringLiteral("Parlen")), QStringList{QStringLiteral("Config")});
    // A transaction left open by the failure would keep this write from being committed on its
    // own, and the query below would not see it.
    EXPECT_TRUE(
        store().write(QStringLiteral("Parlen"), QStringLiteral("Config"), QStringLiteral("next"), QStringLiteral("2")));

    // One row with two columns: all entries as name=value, and all section names.
    sqlite3_stmt* q = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(other,
                                 "SELECT (SELECT group_concat(name || '=' || value, ' ') FROM entries),"
                                 " (SELECT group_concat(name, ' ') FROM sections)",
                                 -1, &q, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(q), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(q, 0)), "kept=1 next=2");
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(q, 1)), "Config");
    // The statement has to go first: sqlite3_close refuses to close a connection that still has
    // one.
    sqlite3_finalize(q);
    sqlite3_close(other);
}

// SQLite keeps its rollback journal where the file system offers no shared
// memory (WAL needs it): this default file layer hands out files without it.
class NoSharedMemoryFiles
{
public:
    NoSharedMemoryFiles()
    {
        // A null result leaves m_registered false, which the test checks before going on.
        s_unix = sqlite3_vfs_find("unix");
        if (!s_unix)
            return;
        // The copy keeps all other functions and the size of a file object, so the real layer
        // finds the room it needs in what SQLite allocates.
        s_vfs = *s_unix;
        s_vfs.zName = "unix-without-shm";
        s_vfs.pNext = nullptr;
        s_vfs.xOpen = &Open;
        // The 1 makes it the default, so connections opened without naming a layer, such as the
        // test's own, go through it.
        m_registered = sqlite3_vfs_register(&s_vfs, 1) == SQLITE_OK;
    }
    // A connection still open through it keeps working: the layer itself stays.
    ~NoSharedMemoryFiles()
    {
        if (m_registered)
            sqlite3_vfs_unregister(&s_vfs);
    }
    // Two objects would both unregister the one static layer.
    NoSharedMemoryFiles(const NoSharedMemoryFiles&) = delete;
    NoSharedMemoryFiles& operator=(const NoSharedMemoryFiles&) = delete;
    bool registered() const { return m_registered; }

private:
    // Passes s_unix and not its first argument, so the real layer works with its own record.
    static int Open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags)
    {
        const int rc = s_unix->xOpen(s_unix, name, file, flags, outFlags);
        // A file that failed to open, or has no method table, is passed on untouched.
        if (rc == SQLITE_OK && file->pMethods) {
            // An empty xClose means the table has not been copied yet; the first file opened
            // supplies it.
            if (!s_methods.xClose) {
                s_methods = *file->pMethods;
                // SQLite uses the shared memory functions only from version 2 and the mapping ones
                // from version 3, so 1 hides both while the pointers stay in the table.
                s_methods.iVersion = 1; // no shared memory, no memory mapping
            }
            // The real layer can use different tables for different files. One with another xClose
            // keeps its own, because the copied functions might not fit it.
            if (file->pMethods->xClose == s_methods.xClose)
                file->pMethods = &s_methods;
        }
        return rc;
    }
    static inline sqlite3_vfs* s_unix = nullptr;
    static inline sqlite3_io_methods s_methods{};
    static inline sqlite3_vfs s_vfs{};
    bool m_registered = false;
};

// Another program still reading the store makes a COMMIT give up with
// "database is locked" (as on the main database). The transaction ends
// there: the next write of this run succeeds, and the store holds no lock
// that would make other programs' writes wait.
TEST_F(SettingsStoreTest, AFailedCommitLeavesTheStoreUsableForTheNextWrite)
{
    // Declared before the second connection, so it is destroyed after that one is closed. The
    // store's connection lasts longer still, until TearDown.
    NoSharedMemoryFiles files;
    ASSERT_TRUE(files.registered());
    platform::UseSettingsFolder(m_folder); // a connection through those files
    ASSERT_TRUE(platform::SaveSetting(QStringLiteral("Parlen"), QStringLiteral("Config"), QStringLiteral("kept"),
                                      QStringLiteral("1")));
    sqlite3* other = nullptr;
    const int opened = sqlite3_open_v2(QFile::encodeName(dbFile()).constData(), &other, SQLITE_OPEN_READWRITE, nullptr);
    // Takes the handle before the result is checked, because SQLite usually returns one even when
    // opening fails, and the assertion would leave the test without closing it.
    const std::unique_ptr<sqlite3, int (*)(sqlite3*)> closing(other, &sqlite3_close);
    ASSERT_EQ(opened, SQLITE_OK);
    // Returns the first column of the first row, or an empty array when the query fails or has no
    // row; the expected texts are not empty, so a failure can't pass.
    const auto single = [other](const char* sql) {
        sqlite3_stmt* q = nullptr;
        QByteArray value;
        if (sqlite3_prepare_v2(other, sql, -1, &q, nullptr) == SQLITE_OK && sqlite3_step(q) == SQLITE_ROW)
            value = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
        sqlite3_finalize(q);
        return value;
    };
    // Confirms the setup: in WAL mode a reader does not block a commit, and the test would prove
    // nothing.
    ASSERT_EQ(single("PRAGMA journal_mode"), "delete");
    // BEGIN alone takes no lock; the SELECT takes the shared one, and the open transaction holds
    // it until the COMMIT below.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN; SELECT COUNT(*) FROM entries;", nullptr, nullptr, nullptr), SQLITE_OK);

    // The store can prepare this write beside a reader, but the commit needs the file to itself,
    // so it fails while the reader remains.
    EXPECT_FALSE(platform::SaveSetting(QStringLiteral("Parlen"), QStringLiteral("Config"), QStringLiteral("lost"),
                                       QStringLiteral("x")));
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);

    EXPECT_TRUE(platform::SaveSetting(QStringLiteral("Parlen"), QStringLiteral("Config"), QStringLiteral("next"),
                                      QStringLiteral("2")));
    // lost is absent: the failed write was dropped, not carried along by the next commit.
    EXPECT_EQ(single("SELECT group_concat(name || '=' || value, ' ') FROM entries"), "kept=1 next=2");
    sqlite3_busy_timeout(other, 200);
    // BEGIN IMMEDIATE asks for the write lock at once, so a lock the store had kept would make it
    // fail after the 200 ms set above.
    EXPECT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE; COMMIT;", nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(other);
}

// Returns at once with the child still starting; the caller owns the process and has to wait for
// it. The filter limits the child to the one test, so it doesn't run the whole suite and start
// children of its own. Mode "echo" reads and answers once, another mode writes count entries.
QProcess* StartChild(const QString& folder, const QString& mode, const QString& count)
{
    auto* child = new QProcess;
    // Starts from this process's own environment, so the child keeps the search paths and other
    // variables it may need to run.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kChildFolder), folder);
    env.insert(QStringLiteral("ORVANE_SETTINGS_CHILD_MODE"), mode);
    env.insert(QStringLiteral("ORVANE_SETTINGS_CHILD_COUNT"), count);
    child->setProcessEnvironment(env);
    child->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=SettingsChild.Run")});
    return child;
}

TEST_F(SettingsStoreTest, AnotherProcessSeesEachWriteAtOnce)
{
    // Done before the child starts and with this connection left open, so the child can only see
    // the value if it was committed to the file.
    ASSERT_TRUE(platform::SaveSetting(QStringLiteral("Parlen"), QStringLiteral("Config"), QStringLiteral("from"),
                                      QStringLiteral("parent")));
    std::unique_ptr<QProcess> child(StartChild(m_folder, QStringLiteral("echo"), QStringLiteral("0")));
    ASSERT_TRUE(child->waitForFinished(30000));
    // A failed assertion in the child makes its exit code non-zero. The output is read here only
    // if this check fails, so on success it is still there for the next line.
    EXPECT_EQ(child->exitCode(), 0) << child->readAllStandardOutput().toStdString();
    EXPECT_TRUE(child->readAllStandardOutput().contains("CHILD-READ[parent]"));
    // This process's open connection sees the child's write.
    EXPECT_EQ(platform::GetSetting(QStringLiteral("Parlen"), QStringLiteral("Config"), QStringLiteral("from")),
              QStringLiteral("child"));
}

TEST_F(SettingsStoreTest, ConcurrentWritersLoseNothing)
{
    constexpr int kCount = 150;
    ASSERT_TRUE(platform::SaveSetting(QStringLiteral("Parlen"), QStringLiteral("Load"), QStringLiteral("start"),
                                      QStringLiteral("1")));
    std::unique_ptr<QProcess> child(StartChild(m_folder, QStringLiteral("burst"), QString::number(kCount)));
    // Waits only for the start, not the end, so that both processes write during the same time.
    ASSERT_TRUE(child->waitForStarted(10000));
    int failures = 0;
    // Failures are counted, not asserted on the spot, so the loop keeps up the load to the end.
    // The p names can't collide with the child's c names.
    for (int i = 0; i < kCount; ++i)
        failures += platform::SaveSetting(QStringLiteral("Parlen"), QStringLiteral("Load"),
                                          QStringLiteral("p%1").arg(i), QString::number(i))
                        ? 0
                        : 1;
    ASSERT_TRUE(child->waitForFinished(60000));
    EXPECT_EQ(child->exitCode(), 0) << child->readAllStandardOutput().toStdString();
    EXPECT_EQ(failures, 0);
    // 1 start entry + 150 from here + 150 from the child = 301. A lost write makes it smaller.
    EXPECT_EQ(store().entries(QStringLiteral("Parlen"), QStringLiteral("Load")).size(), 1 + 2 * kCount);
}

// Runs only inside the child process started above.
TEST(SettingsChild, Run)
{
    // In a normal run of the suite the variable is not set and the test is skipped, so it can't
    // touch any settings.
    if (qEnvironmentVariableIsEmpty(kChildFolder))
        GTEST_SKIP() << "only run as the child of the two-process tests";
    platform::UseSettingsFolder(qEnvironmentVariable(kChildFolder));
    const QString mode = qEnvironmentVariable("ORVANE_SETTINGS_CHILD_MODE");
    if (mode == QLatin1String("echo")) {
        // Asks in another spelling than the parent wrote, so ignoring case is also tested across
        // processes. A "?" in the output means the value was not found or not readable.
        const QString seen = platform::GetSetting(QStringLiteral("PARLEN"), QStringLiteral("config"),
                                                  QStringLiteral("FROM"), QStringLiteral("?"));
        // The parent looks for this exact text in the output.
        printf("CHILD-READ[%s]\n", qPrintable(seen));
        ASSERT_TRUE(platform::SaveSetting(QStringLiteral("Parlen"), QStringLiteral("Config"), QStringLiteral("from"),
                                          QStringLiteral("child")));
    } else {
        const int count = qEnvironmentVariableIntValue("ORVANE_SETTINGS_CHILD_COUNT");
        // A refused write ends the child's test at once, and the parent learns of it through the
        // exit code.
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE(platform::SaveSetting(QStringLiteral("Parlen"), QStringLiteral("Load"),
                                              QStringLiteral("c%1").arg(i), QString::number(i)));
    }
}

} // namespace
