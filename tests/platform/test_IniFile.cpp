/*
 * Checks reading and writing of INI values against exact file bytes, in a temporary folder made
 * anew for each test. Tests put a known file in place, call WriteProfileString or
 * ReadProfileString, and compare the whole file, so a change to any unrelated line shows up. The
 * later tests make the write itself fail, once through a file size limit and once on a full tmpfs,
 * and require the old content to survive.
 */
#include "platform/core/Cp949.h"
#include "platform/core/IniFile.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/MissingSetUp.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <sys/mount.h>
#include <unistd.h>

using platform::FromAnsi;
using platform::ReadProfileString;
using platform::ToAnsi;
using platform::WriteProfileString;

namespace {

class IniFileTest : public ::testing::Test
{
protected:
    QString path(const QString& name = QStringLiteral("FBCust_admin.ini")) const { return m_dir.filePath(name); }

    // The QFile is closed, and so flushed, when the helper returns, which puts the bytes on disk
    // before the code under test opens the file. A failed ASSERT leaves only this helper, not the
    // calling test.
    void writeBytes(const QByteArray& bytes) const
    {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // A file that can't be opened reads as an empty array, the same as an empty file.
    QByteArray readBytes() const
    {
        QFile f(path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir m_dir;
};

// The odd details are deliberate test material: a comment line, blanks around "Top = 56 ", empty
// lines between sections, key 1 in two sections and a Korean key. The bytes are cp949 with CR LF,
// so edits to the expected text must use the same encoding and line ends.
const QByteArray kFixture = ToAnsi(QString::fromUtf8("; 고객관리 창\r\n"
                                                     "[FormPosition]\r\n"
                                                     "Left=1234\r\n"
                                                     "Top = 56 \r\n"
                                                     "\r\n"
                                                     "[spList_ColsWidth]\r\n"
                                                     "1=12.345678901\r\n"
                                                     "이름=홍길동\r\n"
                                                     "\r\n"
                                                     "[spTotal_ColsWidth]\r\n"
                                                     "1=7\r\n"));

TEST_F(IniFileTest, ReadsWithCaseInsensitiveNamesTrimAndBufferLimit)
{
    writeBytes(kFixture);
    struct Case
    {
        const char* section;
        const char* key;
        // Size in characters with one kept for the terminator, so a buffer of 2 cuts
        // "12.345678901" to "1". The default isn't cut: the missing section is read with 2 as well
        // and still gives all of "dflt".
        int buffer;
        const char* expected;
    } cases[] = {
        {"FormPosition", "Left", 10, "1234"},       {"formposition", "LEFT", 10, "1234"},
        {"FormPosition", "Top", 10, "56"},          // blanks around the value
        {"spList_ColsWidth", "1", 10, "12.345678"}, // 9 characters of a 10-character buffer
        {"spTotal_ColsWidth", "1", 10, "7"},        // same key, other section
        {"spList_ColsWidth", "이름", 10, "홍길동"}, // read in cp949
        {"spList_RPTCOL", "1", 2, "dflt"},          // missing section
        {"FormPosition", "Width", 10, "dflt"},      // missing key
        {"spList_ColsWidth", "1", 2, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        EXPECT_EQ(ReadProfileString(path(), QString::fromUtf8(c.section), QString::fromUtf8(c.key),
                                    QStringLiteral("dflt"), c.buffer),
                  QString::fromUtf8(c.expected));
    }
}

TEST_F(IniFileTest, MissingFileGivesDefaultAndCreatesNothing)
{
    EXPECT_EQ(
        ReadProfileString(path(), QStringLiteral("FormPosition"), QStringLiteral("Left"), QStringLiteral("1"), 10),
        QStringLiteral("1"));
    EXPECT_FALSE(QFile::exists(path()));
    // The listing covers the whole folder, so a helper file left behind by a read would fail the
    // test too.
    EXPECT_TRUE(QDir(m_dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

TEST_F(IniFileTest, ReplacingAKeyKeepsEveryOtherByte)
{
    writeBytes(kFixture);
    // The section is spelled in another case than in the file, yet the existing line must be
    // found; otherwise a second section would be appended.
    ASSERT_TRUE(
        WriteProfileString(path(), QStringLiteral("SPLIST_colswidth"), QStringLiteral("1"), QStringLiteral("99")));
    QByteArray expected = kFixture;
    // The pattern includes the old value, so only the line in spList_ColsWidth changes. The 1=7 of
    // spTotal_ColsWidth has to stay, as do the comment and the blank lines.
    expected.replace("1=12.345678901\r\n", "1=99\r\n");
    EXPECT_EQ(readBytes(), expected);
}

TEST_F(IniFileTest, NewKeyGoesToTheEndOfItsSectionAndNewSectionToTheEndOfFile)
{
    writeBytes(kFixture);
    ASSERT_TRUE(
        WriteProfileString(path(), QStringLiteral("FormPosition"), QStringLiteral("Width"), QStringLiteral("800")));
    ASSERT_TRUE(WriteProfileString(path(), QStringLiteral("spList_General"), QStringLiteral("RowHeight"),
                                   QStringLiteral("20")));
    QByteArray expected = kFixture;
    // The end of a section is its last line with content: Width lands right after Top and before
    // the empty line that separates the next section.
    expected.replace("Top = 56 \r\n", "Top = 56 \r\nWidth=800\r\n");
    // A new section is appended directly after the last line, with no empty line put in front of
    // it.
    expected += "[spList_General]\r\nRowHeight=20\r\n";
    EXPECT_EQ(readBytes(), expected);
    EXPECT_EQ(ReadProfileString(path(), QStringLiteral("spList_General"), QStringLiteral("rowheight"), {}, 10),
              QStringLiteral("20"));
}

TEST_F(IniFileTest, FreshFileUsesCrLfAndCp949)
{
    ASSERT_TRUE(
        WriteProfileString(path(), QStringLiteral("FormPosition"), QStringLiteral("Left"), QStringLiteral("1")));
    ASSERT_TRUE(
        WriteProfileString(path(), QStringLiteral("FormPosition"), QStringLiteral("이름"), QString::fromUtf8("똠")));
    // The second write finds the section made by the first one and adds to it, so the header
    // appears once. Its key and value must both be stored in cp949.
    EXPECT_EQ(readBytes(), QByteArray("[FormPosition]\r\nLeft=1\r\n") + ToAnsi(QString::fromUtf8("이름=똠")) + "\r\n");
}

TEST_F(IniFileTest, KeepsTheFilesOwnLineEndingAndAddsOneToAnUnterminatedLastLine)
{
    writeBytes("[A]\nx=1");
    ASSERT_TRUE(WriteProfileString(path(), QStringLiteral("a"), QStringLiteral("y"), QStringLiteral("2")));
    // The last line "x=1" had no line end. It first gets one, or the result would be "x=1y=2"; the
    // added line ends in a bare LF like the rest of the file. Section "a" matches [A].
    EXPECT_EQ(readBytes(), QByteArray("[A]\nx=1\ny=2\n"));
    ASSERT_TRUE(WriteProfileString(path(), QStringLiteral("B"), QStringLiteral("z"), QStringLiteral("3")));
    EXPECT_EQ(readBytes(), QByteArray("[A]\nx=1\ny=2\n[B]\nz=3\n"));
}

TEST_F(IniFileTest, WriteFailsWithoutTheFolderAndDoesNotCreateIt)
{
    const QString file = m_dir.filePath(QStringLiteral("FormIni/x.ini"));
    EXPECT_FALSE(WriteProfileString(file, QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("v")));
    EXPECT_FALSE(QFileInfo::exists(m_dir.filePath(QStringLiteral("FormIni"))));
}

TEST_F(IniFileTest, RefusesLineBreaksThatWouldCorruptTheFile)
{
    writeBytes(kFixture);
    // Written as it stands, this value would put a line "[Evil]" into the file, and the keys after
    // it would then belong to that section. The call must refuse and leave the bytes untouched.
    EXPECT_FALSE(WriteProfileString(path(), QStringLiteral("FormPosition"), QStringLiteral("Left"),
                                    QStringLiteral("1\r\n[Evil]")));
    EXPECT_EQ(readBytes(), kFixture);
}

using testing_support::FileSizeLimit;

QByteArray BigFixture()
{
    QByteArray bytes = "[Database]\r\nPassword=secret\r\n[SMS]\r\nHost=sms.example\r\nPort=3306\r\n[Notes]\r\n";
    // Lines of about 50 bytes are added until the file reaches 6000 bytes, well beyond the
    // 1024-byte limit used below. The padding sits in the last section, so a file cut short would
    // lose it first.
    for (int i = 0; bytes.size() < 6000; ++i)
        bytes += "Line" + QByteArray::number(i) + "=" + QByteArray(40, 'x') + "\r\n";
    return bytes;
}

TEST_F(IniFileTest, AFailedWriteKeepsTheOldFileAndReportsFalse)
{
    const QByteArray old = BigFixture();
    writeBytes(old);
    {
        // The inner block ends the limit before the checks and the second write, which needs the
        // room.
        FileSizeLimit limit(1024); // room for a sixth of the file
        ASSERT_TRUE(limit.set());
        EXPECT_FALSE(WriteProfileString(path(), QStringLiteral("SMS"), QStringLiteral("Password"),
                                        QStringLiteral("prot1:abcdef")));
    }
    EXPECT_EQ(readBytes(), old);
    // The old file must be the only one in the folder, so a failed write may not leave a partial
    // or temporary file beside it.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("FBCust_admin.ini")});
    // With room again the same write goes through.
    EXPECT_TRUE(
        WriteProfileString(path(), QStringLiteral("SMS"), QStringLiteral("Password"), QStringLiteral("prot1:abcdef")));
    // Password exists in [Database] and now in [SMS] too; writing the second must not disturb the
    // first.
    EXPECT_EQ(ReadProfileString(path(), QStringLiteral("Database"), QStringLiteral("Password"), {}, 255),
              QStringLiteral("secret"));
}

// The same on a real full file system: a small tmpfs, which only a user
// allowed to mount can make.
TEST_F(IniFileTest, AFullFileSystemKeepsTheOldFile)
{
    QTemporaryDir mountPoint;
    if (geteuid() != 0 || mount("tmpfs", QFile::encodeName(mountPoint.path()).constData(), "tmpfs", 0,
                                "size=64k,mode=0700") != 0)
        SKIP_FOR_MISSING_SET_UP() << "mounting a small tmpfs needs root and a mount namespace that allows it";
    // Declared after mountPoint and therefore destroyed before it, also when an ASSERT leaves the
    // test early: the tmpfs is gone by the time QTemporaryDir removes its folder. MNT_DETACH lets
    // the unmount succeed even while something in it is still open.
    const std::unique_ptr<QTemporaryDir, void (*)(QTemporaryDir*)> unmount(
        &mountPoint, [](QTemporaryDir* d) { umount2(QFile::encodeName(d->path()).constData(), MNT_DETACH); });
    const QString file = mountPoint.filePath(QStringLiteral("Setup.ini"));
    const QByteArray old = BigFixture();
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(old), old.size());
    }
    // Fill what is left of the file system.
    {
        QFile filler(mountPoint.filePath(QStringLiteral("filler")));
        // Unbuffered, so that a lack of space shows in the result of write() itself and not only
        // at a later flush.
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'f');
        // Stops at the first short or failed write, which means that no whole 4096-byte block fits
        // any more.
        while (filler.write(block) == block.size()) {
        }
    }
    EXPECT_FALSE(WriteProfileString(file, QStringLiteral("SMS"), QStringLiteral("Password"), QStringLiteral("prot1:ab")));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), old);
}

} // namespace
