// The local database layer against a real keyed database file.
#include "platform/core/Shell.h"
#include "shell/db/DbErrors.h"
#include "shell/db/modMDB_Func.h"
#include "shell/rules/Clock.h"
#include "shell/startup/modMain.h"
#include "shell/ui/modMsgBox.h"
#include "tests/support/RecordingShell.h"
#include "tests/support/ScriptedMsgBox.h"
#include "tests/support/TestEnv.h"
#include "tools/CreateDatabase.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSet>
#include <QVersionNumber>

using namespace shell;
using testing_support::ScriptedMsgBox;
using testing_support::TestEnv;

namespace {

// An unreadable file and an empty one both give an empty array, so a test that needs real content
// has to check the size of the result itself.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

using testing_support::RecordingShell;

// Starts each test with the shared connection already open. Tests that must choose the password,
// the read-only mode or the log themselves use Opening instead.
class Database : public ::testing::Test
{
protected:
    // A fatal failure in SetUp makes googletest skip the test body, so the tests below can use the
    // connection without checking it. The joined box texts show in the test output why the open
    // failed.
    void SetUp() override { ASSERT_TRUE(env.openDatabase()) << boxes.texts().join(u'|').toStdString(); }
    TestEnv env;
    ScriptedMsgBox boxes;
};

// Has the same members as Database but opens nothing, so a test can first look at the file, change
// the folder or set the clock and then call OpenDB with its own arguments.
class Opening : public ::testing::Test
{
protected:
    TestEnv env;
    ScriptedMsgBox boxes;
};

} // namespace

TEST_F(Opening, FileIsKeyedAndOpensWithTheInstallationPassword)
{
    // The size is asserted before the contents are compared, because an empty array would also
    // differ from the plain header and let the test pass without a file.
    const QByteArray head = readAll(env.dbFile()).left(16);
    ASSERT_EQ(head.size(), 16);
    // An unencrypted SQLite file begins with this fixed text. The length 16 is passed explicitly
    // so that the closing zero byte, the 16th, belongs to the comparison.
    EXPECT_NE(head, QByteArray("SQLite format 3\0", 16));

    ASSERT_TRUE(env.openDatabase());
    EXPECT_TRUE(boxes.shown().isEmpty());
    // Reading sqlite_master needs the first page decrypted, so finding the table there shows that
    // the key really fits and not just that a handle was obtained.
    EXPECT_EQ(CountRows(QStringLiteral("sqlite_master"), QStringLiteral("type = 'table' AND name = 'options'")), 1);
}

namespace {

// What the user is told for the failures that need different actions: a wrong
// key must not send anyone to the backup, a damaged file must.
const QString kWrongKeyText = QStringLiteral("데이터베이스 암호가 맞지 않거나 데이터베이스 파일이 아닙니다.");
const QString kCannotOpenText =
    QStringLiteral("데이터베이스 파일을 열 수 없습니다. 파일이 없거나 폴더에 접근할 수 없습니다.");
const QString kDamagedText = QStringLiteral("데이터베이스 파일이 손상되었습니다. 백업해 둔 파일로 복구하세요.");

} // namespace

TEST_F(Opening, WrongKeyFailsWithTheConnectionMessageAndLeavesTheFileAlone)
{
    const QByteArray before = readAll(env.dbFile());
    // The apostrophe in the key is deliberate: put unescaped into a quoted SQL text it would end
    // that text early and give a syntax error instead of the wrong-key result checked below.
    EXPECT_FALSE(OpenDB(env.dbFile(), QStringLiteral("wrong'key"), false, false));
    EXPECT_EQ(Conn(), nullptr);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.last().title, QStringLiteral("오류"));
    EXPECT_EQ(boxes.last().icon, MsgIcon::Warning);
    // 26 is SQLite's code for a file that is not a database, which is also how a wrong key shows
    // itself. The engine's own wording follows the number and is not compared; only the start and
    // the end of the message are pinned.
    EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("DB 연결 실패\r\n26 : ")))
        << boxes.last().text.toStdString();
    EXPECT_TRUE(boxes.last().text.endsWith(QStringLiteral("\r\n") + kWrongKeyText + QStringLiteral("\r\n파일: ") +
                                           env.dbFile()))
        << boxes.last().text.toStdString();
    EXPECT_EQ(readAll(env.dbFile()), before);
    // SQLite creates this side file when a transaction begins to write, so its absence adds to the
    // byte comparison above: no write was left half done either.
    EXPECT_FALSE(QFile::exists(env.dbFile() + QStringLiteral("-journal")));
}

TEST_F(Opening, MissingFileFailsAndIsNotCreated)
{
    const QString missing = env.programFolder() + QStringLiteral("/DBS/none.mdb");
    // Both modes are tried because SQLite can create a missing file when it opens one for writing,
    // while a read-only open cannot. The result and code 14, cannot open, have to be the same in
    // both.
    for (bool readOnly : {false, true}) {
        SCOPED_TRACE(readOnly);
        // The recorded boxes pile up over the passes, so without this the second pass would count
        // two and fail the size check.
        boxes.clear();
        EXPECT_FALSE(OpenDB(missing, QStringLiteral("rk5318"), readOnly, false));
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("DB 연결 실패\r\n14 : ")))
            << boxes.last().text.toStdString();
        EXPECT_TRUE(boxes.last().text.contains(kCannotOpenText));
        EXPECT_TRUE(boxes.last().text.endsWith(QStringLiteral("파일: ") + missing));
        EXPECT_FALSE(QFile::exists(missing));
    }
    // The same rule for a connection the caller owns: OpenConnection has to report the failure by
    // its result and leave the object closed, again without creating the file.
    DbConnection second;
    EXPECT_FALSE(OpenConnection(second, missing, QString()));
    EXPECT_FALSE(second.isOpen());
    EXPECT_FALSE(QFile::exists(missing));
}

TEST_F(Opening, EngineVersionBelowTheMinimumAsksToDownloadAndFails)
{
    // It is not handed to OpenDB; it collects the documents the code asks the system to open
    // simply by being alive, so it has to exist before the first call.
    RecordingShell shellLaunch;
    struct Case
    {
        QString version;
        bool opens;
        int answer;
    };
    // The versions are compared number by number and not as text. As text, 10.0 would sort below
    // 3.15.0 and be refused, and 3.8.11 would sort above it and be accepted. 3.14.9 and 3.15.0
    // stand on the two sides of the limit, and an empty version counts as too low.
    const Case cases[] = {
        {QStringLiteral("3.15.0"), true, vbYes},
        {QStringLiteral("10.0"), true, vbYes},
        {QStringLiteral("3.14.9"), false, vbYes},
        {QStringLiteral("3.8.11"), false, vbNo},
        {QString(), false, vbNo},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version.toStdString());
        boxes.clear();
        shellLaunch.documents.clear();
        SetDataAccessVersionOverride(c.version);
        // The answer has to be waiting before OpenDB asks. Rows that open get none, because no
        // question is expected there.
        if (!c.opens)
            boxes.answer({c.answer});
        EXPECT_EQ(OpenDB(env.dbFile(), QStringLiteral("rk5318"), false, false), c.opens);
        EXPECT_EQ(Conn() != nullptr, c.opens);
        if (c.opens) {
            EXPECT_TRUE(boxes.shown().isEmpty());
            // Closes the shared connection so that in the next pass Conn() tells about that pass's
            // open and not about this one.
            DBTerminate();
            continue;
        }
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.last().title, QStringLiteral("MDAC누락"));
        EXPECT_EQ(boxes.last().buttons, MsgButtons::YesNo);
        EXPECT_EQ(boxes.last().text,
                  QStringLiteral("MDAC(Microsoft Data Access Components)가 설치 되어 있지 않거나 버전이 낮습니다."
                                 "(현재Ver:") +
                      c.version +
                      QStringLiteral(")\r\n당사 홈페이지에서 다운로드하여 설치하세요.\r\n지금 다운로드 하시겠습니까?"));
        // The answer decides only whether the download is started; OpenDB fails after Yes as well
        // as after No, since the engine in use is still too old.
        EXPECT_EQ(shellLaunch.documents,
                  c.answer == vbYes ? QStringList{QStringLiteral("http://www.velsasoft.co.kr/download/mdac.exe")}
                                    : QStringList{});
    }
    // std::nullopt removes the override, whereas the null string of the last case is an override
    // with an empty version. The version reported after this is that of the engine really in use,
    // which must itself meet the minimum.
    SetDataAccessVersionOverride(std::nullopt);
    EXPECT_GE(QVersionNumber::fromString(GetDataAccessVersion()), MinimumDataAccessVersion());
}

// SqlQuote prepares text for use between apostrophes but does not add the outer pair. The cut
// comes with the zero character: for ab, zero, c'd only ab is left, so the later apostrophe needs
// no doubling. Two apostrophes become four, as each is doubled and the pair is not taken for one
// already escaped.
TEST(SqlQuoteRule, CutsAtNulAndDoublesApostrophes)
{
    const struct
    {
        QString in, out;
    } cases[] = {
        {QStringLiteral("O'Neil"), QStringLiteral("O''Neil")},
        {QStringLiteral("ab") + QChar(0) + QStringLiteral("c'd"), QStringLiteral("ab")},
        {QStringLiteral("''"), QStringLiteral("''''")},
        {QString(), QString()},
        {QStringLiteral("가'나"), QStringLiteral("가''나")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in.toStdString());
        EXPECT_EQ(SqlQuote(c.in), c.out);
    }
}

TEST_F(Database, QuotedTextsSurviveAnInsertAndSelect)
{
    // Each text would go wrong in its own way with weaker quoting: a single apostrophe, a pair
    // already in the text, one behind a zero character, one that ends the literal and goes on with
    // a statement against the table in use, and a backslash, which is no escape character in
    // SQLite's literals.
    const QString nasty[] = {
        QStringLiteral("O'Neil"),
        QStringLiteral("고객'명 ''둘"),
        QStringLiteral("앞") + QChar(0) + QStringLiteral("뒤'"),
        QStringLiteral("'; DROP TABLE customer; --"),
        QStringLiteral("\\'\r\n\t%_"),
    };
    for (const QString& text : nasty) {
        SCOPED_TRACE(text.toStdString());
        // The text is put into the statement through SqlQuote on purpose, since quoting is what is
        // tested. The SELECT below binds its key instead, so a difference can come only from the
        // insert.
        ASSERT_EQ(
            ExecSQL(QStringLiteral("INSERT INTO customer (name1) VALUES ('") + SqlQuote(text) + QStringLiteral("')")),
            1);
        const long id = LastIdentity();
        // indexOf gives -1 when there is no zero character, and then the whole text is expected.
        // For the third text the index is 1, so only its first character should come back.
        const QString expected = text.left(text.indexOf(QChar(0)) < 0 ? text.size() : text.indexOf(QChar(0)));
        EXPECT_EQ(GetSQLValue(QStringLiteral("SELECT name1 FROM customer WHERE seq = ?"), {qlonglong(id)}).toString(),
                  expected);
    }
    // One row for each of the five texts. The count also shows that the table itself is still
    // there after the text that contains a DROP.
    EXPECT_EQ(CountRows(QStringLiteral("customer")), 5);
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(Database, OpenRSGivesTheRowsOrMinusOneAfterTheMessage)
{
    ExecSQL(QStringLiteral("INSERT INTO cashbook (sdate, acntname, income) VALUES ('2024-01-02', '매출', 1500)"));
    RecordsetPtr rs;
    ASSERT_EQ(OpenRS(rs, QStringLiteral("SELECT code, acntname, income, outlay, NULL AS nothing FROM cashbook")), 1);
    // Integers come out of a recordset as 64-bit values, which is why the expected values in these
    // tests are built with qlonglong.
    EXPECT_EQ(rs->value(0).typeId(), QMetaType::LongLong);
    EXPECT_EQ(rs->value(QStringLiteral("acntname")).toString(), QStringLiteral("매출"));
    EXPECT_EQ(rs->value(QStringLiteral("income")), QVariant(qlonglong(1500)));
    EXPECT_EQ(rs->value(QStringLiteral("outlay")).toLongLong(), 0);
    // A recordset keeps NULL as a null value. GetSQLValue differs here: it turns NULL into an
    // empty text.
    EXPECT_TRUE(rs->value(QStringLiteral("nothing")).isNull());

    // No rows is a success: the result is 0 and the recordset exists, standing at its end, so a
    // caller can loop over it without a special case. Only -1 means that there is no recordset.
    EXPECT_EQ(OpenRS(rs, QStringLiteral("SELECT * FROM cashbook WHERE sdate = ?"), {QStringLiteral("1999-01-01")}), 0);
    ASSERT_TRUE(rs);
    EXPECT_TRUE(rs->isEOF());
    EXPECT_TRUE(boxes.shown().isEmpty());

    const QString bad = QStringLiteral("SELECT * FROM custmer");
    EXPECT_EQ(OpenRS(rs, bad), -1);
    // The variable still held the empty recordset of the previous query. A failed OpenRS has to
    // clear it, or the caller could go on reading old results.
    EXPECT_FALSE(rs);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.last().title, QStringLiteral("ERROR"));
    EXPECT_EQ(boxes.last().icon, MsgIcon::Information);
    // The message ends with the engine's text, a lone carriage return and the full statement, so
    // the failing query can be read from the box.
    EXPECT_TRUE(boxes.last().text.endsWith(QStringLiteral("custmer\r") + bad)) << boxes.last().text.toStdString();

    // Without a connection the same call still returns -1, but with a title and text of its own in
    // place of an engine error.
    DBTerminate();
    boxes.clear();
    EXPECT_EQ(OpenRS(rs, bad), -1);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.last().title, QStringLiteral("MDB 오류"));
    EXPECT_EQ(boxes.last().text, QStringLiteral("Data Base MDB가 선언되지 않았습니다.\r") + bad);
}

TEST_F(Database, ExecSQLCountsRowsAndReportsFailuresAsMinusOne)
{
    EXPECT_EQ(ExecSQL(QStringLiteral("INSERT INTO accounts (name) VALUES ('a'), ('b')")), 2);
    EXPECT_EQ(ExecSQL(QStringLiteral("UPDATE accounts SET section = 1")), 2);
    // An update that matches nothing gives 0 and counts as success, so callers have to test for a
    // negative result to find a failure.
    EXPECT_EQ(ExecSQL(QStringLiteral("UPDATE accounts SET section = 1 WHERE code = 99")), 0);
    // Leaves a count of 2 behind for the next check. SQLite's own change counter keeps the value
    // of the last INSERT, UPDATE or DELETE, so a CREATE INDEX that simply read it would report 2.
    ASSERT_EQ(ExecSQL(QStringLiteral("UPDATE accounts SET section = 0")), 2);
    // a statement that changes no row does not repeat the previous count
    EXPECT_EQ(ExecSQL(QStringLiteral("CREATE INDEX accounts_section ON accounts (section)")), 0);
    EXPECT_TRUE(boxes.shown().isEmpty());

    EXPECT_EQ(ExecSQL(QStringLiteral("DELETE FROM nope")), -1);
    ASSERT_EQ(boxes.shown().size(), 1);
    // The number is the engine's result code; 1 is its general error, here for a table that does
    // not exist.
    EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("Error 1: "))) << boxes.last().text.toStdString();
    EXPECT_TRUE(boxes.last().text.contains(QStringLiteral("nope")));
    EXPECT_EQ(boxes.last().icon, MsgIcon::None);
    EXPECT_EQ(boxes.last().title, g_sAppTitle);

    // The third argument silences the box but not the result: -1 comes back while the number of
    // boxes stays at the one shown before.
    EXPECT_EQ(ExecSQL(QStringLiteral("DELETE FROM nope"), {}, true), -1);
    EXPECT_EQ(boxes.shown().size(), 1);
}

TEST_F(Opening, WritesOnAReadOnlyConnectionAreRefusedWithTheReadOnlyText)
{
    // The third argument asks for a read-only connection and the fourth for the SQL log.
    // DBReadOnly reports the mode afterwards.
    ASSERT_TRUE(OpenDB(env.dbFile(), QStringLiteral("rk5318"), true, false));
    EXPECT_TRUE(DBReadOnly());
    EXPECT_EQ(ExecSQL(QStringLiteral("INSERT INTO accounts (name) VALUES ('x')")), -1);
    ASSERT_EQ(boxes.shown().size(), 1);
    // The whole text is compared: for this failure the user gets a plain explanation in place of
    // the engine's number and wording.
    EXPECT_EQ(boxes.last().text, QStringLiteral("읽기전용으로 DB가 열렸기 때문에 쓰기를 할 수 없습니다."));
    // Reading still works on this connection, and the count shows that the refused insert left no
    // row.
    EXPECT_EQ(CountRows(QStringLiteral("accounts")), 0);
}

TEST_F(Database, GetSQLValueAndCountRows)
{
    // No row and a NULL both give a valid, empty text, while a failed statement gives an invalid
    // QVariant. A caller that must tell a failure from an empty result has to use isValid().
    EXPECT_EQ(GetSQLValue(QStringLiteral("SELECT name FROM accounts")), QVariant(QString()));
    EXPECT_EQ(GetSQLValue(QStringLiteral("SELECT NULL")), QVariant(QString()));
    EXPECT_EQ(GetSQLValue(QStringLiteral("SELECT name FROM group1 WHERE seq = 1")).toString(),
              QStringLiteral("기본그룹"));
    EXPECT_EQ(GetSQLValue(QStringLiteral("SELECT COUNT(*) FROM group2")), QVariant(qlonglong(1)));
    EXPECT_TRUE(boxes.shown().isEmpty());

    EXPECT_FALSE(GetSQLValue(QStringLiteral("SELECT x FROM nope")).isValid());
    EXPECT_EQ(boxes.shown().size(), 1);

    ExecSQL(QStringLiteral("INSERT INTO schedules (sdate, note) VALUES ('2024-05-01', 'a'), ('2024-05-01', 'b'), "
                           "('2024-05-02', 'c')"));
    EXPECT_EQ(CountRows(QStringLiteral("schedules")), 3);
    EXPECT_EQ(CountRows(QStringLiteral("schedules"), QStringLiteral("sdate = ?"), {QStringLiteral("2024-05-01")}), 2);
    // Dates are stored as text and compared from left to right, so 2024-05-02 is below 2024-06 and
    // no row matches.
    EXPECT_EQ(CountRows(QStringLiteral("schedules"), QStringLiteral("sdate > '2024-06'")), 0);
    // A failed count is -1 and not 0, so a caller that only tests for zero would take the failure
    // for rows found.
    EXPECT_EQ(CountRows(QStringLiteral("nope")), -1);
}

TEST_F(Database, DupCheckFindsNamesCaseInsensitivelyAndAsksWithNoAsDefault)
{
    ExecSQL(QStringLiteral("INSERT INTO accounts (name, section) VALUES ('Rent', 1)"));
    // Read straight after the insert, because LastIdentity follows the latest one.
    const long rentCode = LastIdentity();
    const QString label = QStringLiteral("계정명");
    // Leaves out the row being edited, so that saving an entry under its unchanged name is not
    // taken for a duplicate.
    const QString ownRow = QStringLiteral("code <> ?");
    // AND binds tighter than OR. Without brackets, name = 'Other' AND section = 1 OR name = 'Rent'
    // would be true for the Rent row, and Other would wrongly count as taken.
    const QString inSection = QStringLiteral("section = ? OR name = ?");

    // A result of true means the name is taken and the caller should stop. With ask set, the user
    // can overrule a match: Yes turns the result into false, No leaves it true. Without ask, a
    // match gives true with no question.
    struct Case
    {
        QString value, extra;
        QVariantList extraParams;
        bool ask;
        int answer; // 0: no question expected
        bool expected;
    };
    // The own-row cases differ only in the key. With rentCode the one matching row is left out and
    // the name is free; with rentCode + 1 that row stays in the search and the name is taken.
    const Case cases[] = {
        {QStringLiteral("Other"), {}, {}, true, 0, false},
        {QStringLiteral("rent"), {}, {}, false, 0, true},
        {QStringLiteral("rent"), {}, {}, true, vbNo, true},
        {QStringLiteral("RENT"), {}, {}, true, vbYes, false},
        {QStringLiteral("Rent"), ownRow, {qlonglong(rentCode)}, true, 0, false},
        {QStringLiteral("Rent"), ownRow, {qlonglong(rentCode + 1)}, false, 0, true},
        {QStringLiteral("x' OR '1'='1"), {}, {}, false, 0, false},
        // the condition is bracketed: its OR cannot widen the name test
        {QStringLiteral("Other"), inSection, {1, QStringLiteral("Rent")}, false, 0, false},
        // user text in the extra condition stays a value
        {QStringLiteral("Rent"), QStringLiteral("name <> ?"), {QStringLiteral("x' OR '1'='1")}, false, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        boxes.clear();
        if (c.answer)
            boxes.answer({c.answer});
        EXPECT_EQ(
            DupCheck(QStringLiteral("accounts"), QStringLiteral("name"), c.value, c.extra, c.extraParams, c.ask, label),
            c.expected);
        ASSERT_EQ(boxes.shown().size(), c.answer ? 1 : 0);
        if (!c.answer)
            continue;
        EXPECT_EQ(boxes.last().title, QStringLiteral("동일 계정명 발견"));
        EXPECT_EQ(boxes.last().text,
                  QStringLiteral("『") + c.value +
                      QStringLiteral("』는 이미 등록된 계정명입니다.\r\n\r\n그래도, 등록하시겠습니까?"));
        // No is the default button, so a hasty Enter does not register the name twice.
        EXPECT_EQ(boxes.last().defaultButton, vbNo);
        EXPECT_EQ(boxes.last().icon, MsgIcon::Question);
    }

    boxes.clear();
    // The last argument replaces the name shown in the question, while the search still uses the
    // value rent. No answer is queued here, and the expected true shows that only a Yes lets the
    // duplicate pass.
    EXPECT_TRUE(DupCheck(QStringLiteral("accounts"), QStringLiteral("name"), QStringLiteral("rent"), {}, {}, true,
                         label, QStringLiteral("임대료")));
    EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("『임대료』")));
}

TEST_F(Database, LastIdentityFollowsInsertsAndKeysAreNeverReused)
{
    ExecSQL(QStringLiteral("INSERT INTO accounts (name) VALUES ('a')"));
    EXPECT_EQ(LastIdentity(), 1);
    ExecSQL(QStringLiteral("INSERT INTO accounts (name) VALUES ('b')"));
    EXPECT_EQ(LastIdentity(), 2);
    // Removes the highest key. A plain SQLite integer key would be given out again as highest plus
    // one, here 2; the expected 3 holds only if the table remembers the keys it has used.
    ExecSQL(QStringLiteral("DELETE FROM accounts WHERE code = 2"));
    ExecSQL(QStringLiteral("INSERT INTO accounts (name) VALUES ('c')"));
    EXPECT_EQ(LastIdentity(), 3);

    ExecSQL(QStringLiteral("INSERT INTO group1 (name) VALUES ('VIP')"));
    EXPECT_EQ(LastIdentity(), 2); // after the default group
}

// The order of the two bytes depends on the value. Units of one hex digit and units above FF have
// the low byte first: a tab gives 0900 and U+0123 gives 2301. Units from 10 to FF have the zero
// byte first: A gives 0041. A program that reads the log has to know all three ranges.
TEST(EncodeLogLineRule, FourHexDigitsPerCodeUnit)
{
    const struct
    {
        QString in, out;
    } cases[] = {
        {QStringLiteral("\t"), QStringLiteral("0900")},
        {QStringLiteral("\r"), QStringLiteral("0D00")},
        {QStringLiteral("A"), QStringLiteral("0041")},
        {QStringLiteral("가"), QStringLiteral("00AC")},
        {QString(QChar(0x0123)), QStringLiteral("2301")},
        {QString(QChar(0x00FF)), QStringLiteral("00FF")},
        {QString(QChar(0x0010)), QStringLiteral("0010")},
        {QStringLiteral("A\t가"), QStringLiteral("0041090000AC")},
        {QString(), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.out.toStdString());
        EXPECT_EQ(EncodeLogLine(c.in), c.out);
    }
}

TEST_F(Opening, SqlLogKeepsTodayAndYesterday)
{
    // The fixed time decides both the name of the log file, 240305, and the stamp at the start of
    // each line, 240305102030.
    const QDateTime now(QDate(2024, 3, 5), QTime(10, 20, 30));
    SetNowForTests(now);
    const QDir folder(env.programFolder());
    // Against 5 March, the file of the 4th is yesterday's and stays, and that of the 2nd goes.
    // SQLLog_x.dat has the prefix without a date and goes too; keep.dat lacks the prefix and is
    // left alone.
    for (const char* name : {"SQLLog_240302.dat", "SQLLog_240304.dat", "SQLLog_x.dat", "keep.dat"}) {
        QFile f(folder.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }

    ASSERT_TRUE(OpenDB(env.dbFile(), QStringLiteral("rk5318"), false, true));
    const QString first = QStringLiteral("INSERT INTO accounts (name) VALUES ('가')");
    const QString second = QStringLiteral("DELETE FROM nope");
    ExecSQL(first);
    // A failed statement is logged like a successful one, even when its box is silenced.
    ExecSQL(second, {}, true);

    // The log is read while the connection is still open, so each line has to be in the file as
    // soon as its statement has run and must not wait for DBTerminate.
    const QByteArray log = readAll(folder.filePath(QStringLiteral("SQLLog_240305.dat")));
    // The stamp, a tab, the statement and a semicolon are encoded as one line; the line end itself
    // is written as plain CR LF, so the file can be split into lines before decoding.
    const QByteArray expected = EncodeLogLine(QStringLiteral("240305102030\t") + first + u';').toLatin1() + "\r\n" +
                                EncodeLogLine(QStringLiteral("240305102030\t") + second + u';').toLatin1() + "\r\n";
    EXPECT_EQ(log, expected);

    DBTerminate();
    // A null time gives the clock back to the system; otherwise later tests in the same process
    // would still see 2024.
    SetNowForTests(QDateTime());
    QStringList left = folder.entryList(QDir::Files, QDir::Name);
    // The settings file also lies in the program folder and has nothing to do with the logs, so it
    // is taken out before the exact comparison.
    left.removeAll(QStringLiteral("Setup.ini"));
    EXPECT_EQ(left, (QStringList{QStringLiteral("SQLLog_240304.dat"), QStringLiteral("SQLLog_240305.dat"),
                                 QStringLiteral("keep.dat")}));
    EXPECT_EQ(Conn(), nullptr);
}

TEST_F(Opening, WithoutTheLogOptionNoLogIsWrittenOrPruned)
{
    // A log dated 1 January 2000 is far too old to keep, so its survival shows that pruning
    // belongs to the log option and not to every open.
    QFile old(env.programFolder() + QStringLiteral("/SQLLog_000101.dat"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.close();
    ASSERT_TRUE(env.openDatabase());
    ExecSQL(QStringLiteral("INSERT INTO accounts (name) VALUES ('a')"));
    DBTerminate();
    EXPECT_EQ(QDir(env.programFolder()).entryList({QStringLiteral("SQLLog_*")}, QDir::Files),
              QStringList{QStringLiteral("SQLLog_000101.dat")});
}

TEST_F(Database, SecondConnectionAndCloseRS)
{
    // A connection of its own to the same file, used while the shared one from SetUp stays open.
    DbConnection other;
    ASSERT_TRUE(OpenConnection(other, env.dbFile(), QStringLiteral("rk5318")));
    RecordsetPtr rs;
    // OpenConnRS answers with success or failure and not with a row count as OpenRS does, so the
    // number of rows is asked from the recordset.
    ASSERT_TRUE(OpenConnRS(other, rs, QStringLiteral("SELECT seq, name FROM group2")));
    EXPECT_EQ(rs->recordCount(), 1);
    EXPECT_FALSE(OpenConnRS(other, rs, QStringLiteral("SELECT * FROM nope")));
    EXPECT_FALSE(rs);
    EXPECT_TRUE(boxes.last().text.endsWith(QStringLiteral("nope\rSELECT * FROM nope")))
        << boxes.last().text.toStdString();

    CloseRS(rs); // an empty variable is left alone
    EXPECT_FALSE(rs);
    ASSERT_EQ(OpenRS(rs, QStringLiteral("SELECT * FROM group1")), 1);
    rs->close();
    CloseRS(rs); // a closed recordset only empties the variable
    EXPECT_FALSE(rs);
    // CloseRS also accepts a connection, and closes it.
    CloseRS(other);
    EXPECT_FALSE(other.isOpen());
}

TEST(DbErrorTexts, CommonFailuresHaveAKoreanDescription)
{
    // The codes whose advice differs, each with its own text (an extended code reads as its base code).
    const std::pair<int, QString> pinned[] = {
        {26, kWrongKeyText}, {14, kCannotOpenText}, {11, kDamagedText}, {11 | (1 << 8), kDamagedText}};
    // An extended SQLite code keeps its base code in the low byte: 11 | (1 << 8) is 267, and 267 &
    // 0xFF is 11 again.
    for (const auto& [code, text] : pinned)
        EXPECT_EQ(DbErrorDescription(code), text) << code;
    // busy, locked, out of memory, read-only, I/O (also an extended I/O code), disk full:
    // each has a description of its own
    QSet<QString> seen{kWrongKeyText, kCannotOpenText, kDamagedText};
    for (int code : {5, 6, 7, 8, 10, 13}) {
        SCOPED_TRACE(code);
        const QString text = DbErrorDescription(code);
        EXPECT_FALSE(text.isEmpty());
        EXPECT_FALSE(seen.contains(text));
        seen.insert(text);
    }
    // 266 is 256 + 10, an extended I/O code, so it has to read like 10.
    EXPECT_EQ(DbErrorDescription(266), DbErrorDescription(10));
    // faults of the statement itself: the engine's text says enough
    for (int code : {0, 1, 19, 21, 25})
        EXPECT_TRUE(DbErrorDescription(code).isEmpty()) << code;
}

TEST_F(Opening, ADamagedFileIsReportedWithItsDescriptionAndPath)
{
    // Unkeyed, so that bytes changed in the middle read as a damaged page.
    const QString file = env.programFolder() + QStringLiteral("/DBS/plain.mdb");
    // The empty password gives an unencrypted file. In a keyed one the changed bytes would already
    // fail at decryption and would not be reported as damage.
    ASSERT_TRUE(setup::CreateDatabase(file, QString(), nullptr));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    const QByteArray all = f.readAll();
    // The SQLite header stores the page size at offset 16 with the high byte first: bytes 0x10 and
    // 0x00 give 4096. The casts to uchar keep a byte of 0x80 or more from turning negative.
    const qsizetype pageSize = qsizetype((uchar(all[16]) << 8) | uchar(all[17]));
    // Pages 2 and 3 are overwritten below, so the file must be longer than three pages for the
    // damage to stay inside it and not change its length.
    ASSERT_GT(all.size(), 3 * pageSize);
    f.seek(pageSize); // page 2 onwards: the first tables
    f.write(QByteArray(2 * pageSize, char(0x5A)));
    f.close();

    // Page 1 with the header is intact, so the open has to succeed; the damage is met only when a
    // table on the overwritten pages is read.
    ASSERT_TRUE(OpenDB(file, QString(), false, false)) << boxes.texts().join(u'|').toStdString();
    RecordsetPtr rs;
    const QString sql = QStringLiteral("SELECT * FROM options");
    EXPECT_EQ(OpenRS(rs, sql), -1);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.last().text.contains(kDamagedText)) << boxes.last().text.toStdString();
    EXPECT_TRUE(boxes.last().text.endsWith(QStringLiteral("\r\n파일: ") + file + u'\r' + sql));
}
