/*
 * Checks the restore of a settings backup, from picking the file to the values in the store. The
 * small tests cover the parts: decoding hex groups to text, turning a file name into a sortable
 * number, listing a folder and refusing names with folder parts. The RestoreTest fixture then
 * encodes plain lines into a backup file, lets RegLogRead process it and compares both the
 * returned counters and the stored settings. In the decoded text a line with & chooses the
 * application, a line with # the section, and other lines hold a name and a value separated by a
 * tab.
 */
#include "platform/core/SettingsStore.h"
#include "support/modRegedit.h"
#include "tests/support/TestEnv.h"
#include "tests/support_tool/BackupFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

using platform::GetSetting;
using platform::UserSettings;

namespace {

// Joins with CR LF between the lines and none after the last, so the line count stays exactly that
// of the list.
QString Lines(const QStringList& lines)
{
    return lines.join(QStringLiteral("\r\n"));
}

struct DecodeCase
{
    const char* hex;
    QString expected;
};

// A group holds the low byte first: 4100 is 0x41 and 0x00, giving U+0041, and 00AC gives U+AC00.
// The exceptions go by the text of the group and not by its value: 0D0A is a line break while 0d0a
// is U+0A0D, and 0041 is the letter A while ZZ41, whose first pair reads as 0, is U+4100.
TEST(HexToUniStr, DecodesGroupsOfFour)
{
    const DecodeCase cases[] = {
        {"4100", QStringLiteral("A")},
        {"0041", QStringLiteral("A")},  // a high byte that is plain ASCII stands for itself
        {"00AC", QStringLiteral("가")}, // otherwise it is the high byte of the code unit
        {"0D0A", QStringLiteral("\r\n")},
        {"0d0a", QString(QChar(0x0A0D))}, // only the upper-case group is a line break
        {"3A00", QStringLiteral(":")},
        {"002D", QStringLiteral("-")},
        {"004E", QStringLiteral("N")},    // U+4E00 comes back as the ASCII letter
        {"0060", QString(QChar(0x6000))}, // "`" is not among the plain characters
        {"01ac", QString(QChar(0xAC01))},
        {"41004", QStringLiteral("A") + QChar(0x0004)}, // a short last group reads what it has
        {"4Z00", QString(QChar(0x0004))},               // a pair reads its leading hex digits
        {"ZZ41", QString(QChar(0x4100))},
        {"", QString()},
    };
    // EXPECT keeps the loop going after a mismatch, and the hex text in the message tells which
    // row failed.
    for (const DecodeCase& c : cases)
        EXPECT_EQ(support::HexToUniStr(QString::fromLatin1(c.hex)), c.expected) << c.hex;
}

TEST(GetBackupFileKey, ReadsTheDateAndTime)
{
    // Date and time digits are joined into one decimal number, so comparing numbers compares
    // moments. The value 200804231530 needs a 64-bit type.
    EXPECT_EQ(support::GetBackupFileKey(QStringLiteral("환경설정_20080423_1530.mdb")), 200804231530LL);
    EXPECT_EQ(support::GetBackupFileKey(QStringLiteral("환경설정_21000101_0000.mdb")), 210001010000LL);
    // A name without digits counts as 0 and so ranks below every dated one; a partial date such as
    // 2008 is still read as a number.
    EXPECT_EQ(support::GetBackupFileKey(QStringLiteral("환경설정.mdb")), 0);
    EXPECT_EQ(support::GetBackupFileKey(QStringLiteral("환경설정_2008.mdb")), 2008);
    EXPECT_EQ(support::GetBackupFileKey(QString()), 0);
}

// The two late dates differ in the century, 2099 against 2100, and the newest name has an
// upper-case extension, so the choice depends neither on a two-digit year nor on the case of .mdb.
TEST(ListRegBackups, PreselectsTheNewestWhateverTheOrder)
{
    QStringList names = {QStringLiteral("환경설정_20080423_1530.mdb"), QStringLiteral("환경설정_20990102_0800.mdb"),
                         QStringLiteral("환경설정_21000101_0000.MDB"), QStringLiteral("환경설정.mdb"),
                         QStringLiteral("환경설정_복사본.mdb")};
    for (int round = 0; round < 3; ++round) {
        QTemporaryDir dir;
        // Files are created in a new random order in a fresh folder each round, since a folder
        // listing may follow the order of creation.
        std::shuffle(names.begin(), names.end(), *QRandomGenerator::global());
        for (const QString& name : names) {
            QFile f(dir.filePath(name));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        // This file has the right extension but another name, and must not be counted among the
        // five.
        QFile other(dir.filePath(QStringLiteral("dbMain.mdb")));
        ASSERT_TRUE(other.open(QIODevice::WriteOnly));

        const support::BackupList list = support::ListRegBackups(dir.path());
        EXPECT_EQ(list.names.size(), 5);
        EXPECT_EQ(list.newest, QStringLiteral("환경설정_21000101_0000.MDB"));
    }

    // With no date to compare, the single backup is still preselected, while a folder without
    // backups gives an empty name.
    QTemporaryDir undated;
    QFile only(undated.filePath(QStringLiteral("환경설정.mdb")));
    ASSERT_TRUE(only.open(QIODevice::WriteOnly));
    EXPECT_EQ(support::ListRegBackups(undated.path()).newest, QStringLiteral("환경설정.mdb"));
    QTemporaryDir empty;
    EXPECT_TRUE(support::ListRegBackups(empty.path()).newest.isEmpty());
}

TEST(IsPlainFileName, RefusesFolderParts)
{
    EXPECT_TRUE(support::IsPlainFileName(QStringLiteral("환경설정_20080423_1530.mdb")));
    // Both kinds of separator are refused, although a backslash is an ordinary file name character
    // on Linux. So are the empty name, the dot names and control characters such as a line feed.
    for (const char* bad : {"", "..", ".", "../x.mdb", "a/b.mdb", "a\\b.mdb", "/etc/passwd", "x\n.mdb"})
        EXPECT_FALSE(support::IsPlainFileName(QString::fromUtf8(bad))) << bad;
}

class RestoreTest : public ::testing::Test
{
protected:
    // Overwrites one fixed file, so a test that calls it again replaces its earlier backup. The
    // DBS folder must exist already, because opening a QFile creates no folders.
    QString writeBackup(const QString& text)
    {
        const QString path = env.programFolder() + QStringLiteral("/DBS/환경설정_20080423_1530.mdb");
        QFile f(path);
        // EXPECT is used because ASSERT returns without a value and so works only in void
        // functions. The QFile closes when it goes out of scope, which flushes the text before the
        // reader opens the file.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(tessaly_test::EncodeBackup(text) + "\r\nsecond line is never read\r\n");
        return path;
    }
    testing_support::TestEnv env{false};
};

TEST_F(RestoreTest, WritesEveryEntryIntoItsApplicationAndSection)
{
    const QString path = writeBackup(Lines({
        QStringLiteral("&\tParlen"), // line 0 is a header and never written, even as a key line
        QStringLiteral("&\tParlen"),
        QStringLiteral("#\tConfig"),
        QStringLiteral("DB경로\t/srv/dbs/"),
        QString(),
        QStringLiteral("CSType\t1"),
        QStringLiteral("#\t최근문자함"),
        QStringLiteral("문자1\t안녕하세요\t뒤는 버림"),
        QStringLiteral("&\tVelsa공통"),
        QStringLiteral("#\tMDAC_Check"),
        QStringLiteral("CHECK_VALUE\tYES"),
    }));
    const support::RestoreResult r = support::RegLogRead(path);
    EXPECT_TRUE(r.readable);
    // The four are DB경로, CSType, 문자1 and CHECK_VALUE; the header, the blank line and the & and #
    // lines are not entries. For 문자1 the third field is dropped.
    EXPECT_EQ(r.written, 4);
    EXPECT_EQ(r.failed, 0);
    EXPECT_TRUE(r.errors.isEmpty()) << r.errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(GetSetting(QStringLiteral("Parlen"), QStringLiteral("Config"), QStringLiteral("DB경로")),
              QStringLiteral("/srv/dbs/"));
    EXPECT_EQ(GetSetting(QStringLiteral("Parlen"), QStringLiteral("최근문자함"), QStringLiteral("문자1")),
              QStringLiteral("안녕하세요"));
    EXPECT_EQ(GetSetting(QStringLiteral("Velsa공통"), QStringLiteral("MDAC_Check"), QStringLiteral("CHECK_VALUE")),
              QStringLiteral("YES"));
    EXPECT_EQ(UserSettings().sections(QStringLiteral("Parlen")),
              (QStringList{QStringLiteral("Config"), QStringLiteral("최근문자함")}));
}

// A refused & or # line must clear the current target instead of keeping the old one, or the keys
// after it would land in the wrong section. A lone & is different: it is an error, yet 좋음 after it
// still goes to Parlen, Config.
TEST_F(RestoreTest, RefusesUnsafeNamesAndStrayKeyLines)
{
    const QString path = writeBackup(Lines({
        QStringLiteral("header"),
        QStringLiteral("고아\t값"), // before any application and section: skipped
        QStringLiteral("&\tParlen"),
        QStringLiteral("고아2\t값"), // no section yet: skipped
        QStringLiteral("#\tConfig"),
        QStringLiteral("&"), // no second field: an error, the application stays
        QStringLiteral("좋음\t1"),
        QStringLiteral("..\\x\t2"),    // path separator in a key name
        QStringLiteral("\t3"),         // empty key name
        QStringLiteral("&\t../Other"), // refused: the following keys go nowhere
        QStringLiteral("#\tConfig"),
        QStringLiteral("새어나감\t4"),
        QStringLiteral("&\tParlen"),
        QStringLiteral("#\tCon") + QChar(0x01) + QStringLiteral("fig"),
        QStringLiteral("조절\t5"),
    }));
    const support::RestoreResult r = support::RegLogRead(path);
    EXPECT_TRUE(r.readable);
    // Written is 좋음. Skipped are 고아, 고아2, 새어나감 and 조절. Failed are the lone &, the name with a
    // separator, the empty name, the application ../Other and the section with a control
    // character.
    EXPECT_EQ(r.written, 1);
    EXPECT_EQ(r.skipped, 4);
    EXPECT_EQ(r.failed, 5);
    EXPECT_EQ(r.errors.size(), 5);
    // Errors are kept in line order, so the first belongs to the lone &, whose second field is
    // absent.
    EXPECT_TRUE(r.errors.first().startsWith(QStringLiteral("Error 9: Subscript out of rangein procedure RegLogRead")));
    EXPECT_EQ(UserSettings().entries(QStringLiteral("Parlen"), QStringLiteral("Config")),
              (QList<QPair<QString, QString>>{{QStringLiteral("좋음"), QStringLiteral("1")}}));
    // Proves that the refused application left no trace in the store.
    EXPECT_EQ(UserSettings().apps(), QStringList{QStringLiteral("Parlen")});
}

TEST_F(RestoreTest, UnreadableFilesAreNotReportedComplete)
{
    support::RestoreResult missing = support::RegLogRead(env.programFolder() + QStringLiteral("/DBS/없음.mdb"));
    EXPECT_FALSE(missing.readable);
    EXPECT_EQ(missing.errors,
              QStringList{QStringLiteral("Error 53: File not foundin procedure RegLogRead of Module modRegedit")});

    QFile garbage(env.programFolder() + QStringLiteral("/DBS/환경설정_깨짐.mdb"));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write("not base64 at all!\r\n");
    // The text must be flushed to disk before RegLogRead opens the same file by name.
    garbage.close();
    EXPECT_FALSE(support::RegLogRead(garbage.fileName()).readable);

    // An empty first line restores nothing but was read.
    const support::RestoreResult empty = support::RegLogRead(writeBackup(QString()));
    EXPECT_TRUE(empty.readable);
    EXPECT_EQ(empty.written, 0);
}

TEST_F(RestoreTest, LargeBackupsAreRestoredCompletely)
{
    QStringList lines = {QStringLiteral("header"), QStringLiteral("&\tParlen"), QStringLiteral("#\t내문자함")};
    // Each number appears in both name and value, as arg() replaces both %1. Checking the count
    // and the last entry, 문자1500, would reveal a backup cut off at some buffer size.
    for (int i = 1; i <= 1500; ++i)
        lines << QStringLiteral("문자%1\t메시지 %1 입니다").arg(i);
    const support::RestoreResult r = support::RegLogRead(writeBackup(Lines(lines)));
    EXPECT_EQ(r.written, 1500);
    EXPECT_EQ(GetSetting(QStringLiteral("Parlen"), QStringLiteral("내문자함"), QStringLiteral("문자1500")),
              QStringLiteral("메시지 1500 입니다"));
}

} // namespace
