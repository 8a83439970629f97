// Excel export: the written file read back, the grid untouched, the messages.
#include "grid/SpreadXlsx.h"
#include "grid/modExcel_sp.h"
#include "grid/modSpread60.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/RecordingShell.h"
#include "tests/support/ScriptedMsgBox.h"
#include "tests/support/TestEnv.h"

#include "platform/core/Shell.h"
#include "shell/startup/modMain.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QUrl>

#include <sys/stat.h>

#include <zip.h>

using namespace grid;
using namespace modSpread60;
using modExcel_sp::ExportToExcelFile;

namespace {

QByteArray readZipEntry(const QString& file, const char* entry)
{
    int err = 0;
    zip_t* z = zip_open(file.toUtf8().constData(), ZIP_RDONLY, &err);
    if (!z)
        return {};
    QByteArray out;
    if (zip_file_t* f = zip_fopen(z, entry, 0)) {
        char buf[65536];
        zip_int64_t n = 0;
        while ((n = zip_fread(f, buf, sizeof buf)) > 0)
            out.append(buf, qsizetype(n));
        zip_fclose(f);
    }
    zip_close(z);
    return out;
}

// The sheet's rows: per row the cells as "ref=value" with "#" for numbers and "b" for a styled cell.
QStringList sheetRows(const QByteArray& xml)
{
    QStringList rows;
    static const QRegularExpression rowRe(QStringLiteral("<row [^>]*>(.*?)</row>"));
    static const QRegularExpression cellRe(QStringLiteral(
        R"re(<c r="([A-Z]+\d+)"( s="\d+")?( t="(\w+)")?>(?:<v>([^<]*)</v>|<is><t>([^<]*)</t></is>)</c>)re"));
    auto it = rowRe.globalMatch(QString::fromUtf8(xml));
    while (it.hasNext()) {
        const QString row = it.next().captured(1);
        QStringList cells;
        auto ci = cellRe.globalMatch(row);
        while (ci.hasNext()) {
            const auto m = ci.next();
            const bool number = m.captured(4).isEmpty();
            cells << m.captured(1) + "=" + (number ? "#" + m.captured(5) : m.captured(6)) +
                         (m.captured(2).isEmpty() ? "" : "b");
        }
        rows << cells.join(' ');
    }
    return rows;
}

// The sheet's rows as a spreadsheet program reads them (openpyxl): the cells
// of a row joined by "|", an empty cell as nothing.
QStringList readBack(const QString& file)
{
    static const char script[] = "import sys, openpyxl\n"
                                 "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
                                 "for row in ws.iter_rows(values_only=True):\n"
                                 "    print('|'.join('' if v is None else str(v) for v in row))\n";
    QProcess python;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("PYTHONIOENCODING", "utf-8");
    python.setProcessEnvironment(environment);
    // The system's interpreter, which the distribution's openpyxl belongs to.
    python.start(QFile::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3", {"-c", script, file});
    if (!python.waitForFinished(30000) || python.exitCode() != 0) {
        ADD_FAILURE() << "openpyxl could not read " << file.toStdString() << ": "
                      << python.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(python.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

class RecordingShell : public platform::ShellLauncher
{
public:
    bool openDocument(const QString& path) override
    {
        opened << path;
        return true;
    }
    bool startProgram(const QString&, const QStringList&) override { return false; }
    QStringList opened;
};

struct ExportTest : ::testing::Test
{
    testing_support::TestEnv env{false};
    testing_support::ScriptedMsgBox boxes;
    RecordingShell shell;
    fpSpread grid;

    void SetUp() override
    {
        platform::SetShell(&shell);
        grid.SetColHeaderRows(2);
        grid.SetMaxCols(3);
        CommonSpreadDesign(grid, false, true, false, false, true);
        grid.SetText(1, 0, "발신내역");
        grid.SetText(1, HeaderRow(1), "이름");
        grid.SetText(2, HeaderRow(1), "금액");
        grid.SetText(3, HeaderRow(1), "비고");
        grid.SetMaxRows(5);
        SpreadNumCell(grid, 2, 0, false, SpreadAll, true, false);
        const char* names[] = {"홍길동", "김철수", "이영희", "박민수", "최지우"};
        for (int r = 1; r <= 5; ++r) {
            grid.SetText(1, r, QString::fromUtf8(names[r - 1]));
            grid.SetText(2, r, QString::number(r * 1000 + 0.5 * (r == 2)));
        }
        grid.SetText(2, 5, "-1234567");
        SpreadLockCol(grid, 1, true, true);
    }
    void TearDown() override { platform::SetShell(nullptr); }

    QStringList exportedFiles() const
    {
        return QDir(shell::ProgramPath("ExpExcel")).entryList({"*.xlsx"}, QDir::Files);
    }
};

} // namespace

// A written file that no program on the PC opens is told with its full path;
// the file stays.
TEST_F(ExportTest, AFileThatNoProgramOpensIsToldWithItsFullPath)
{
    testing_support::RecordingShell refusing;
    refusing.succeed = false;
    boxes.answer({shell::vbYes});
    const QString file = ExportToExcelFile(grid, "Sheet1", true, false, false, true, true);
    ASSERT_FALSE(file.isEmpty());
    EXPECT_EQ(refusing.documents, QStringList{file});
    EXPECT_TRUE(QFile::exists(file));
    ASSERT_EQ(boxes.shown().size(), 2) << boxes.texts().join('|').toStdString();
    EXPECT_EQ(boxes.last().text, "파일을 열 프로그램을 찾을 수 없습니다.\r\n" +
                                     QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath()));
    EXPECT_TRUE(QFileInfo(file).isAbsolute());
}

TEST_F(ExportTest, WritesHeadersAndNumbersAndLeavesTheGridAsItWas)
{
    const int rowsBefore = grid.MaxRows();
    boxes.answer({shell::vbYes});
    const QString file = ExportToExcelFile(grid, "Sheet1", true, false, false, true, true);
    ASSERT_FALSE(file.isEmpty());
    EXPECT_TRUE(QFileInfo(file).fileName().startsWith("Exp"));
    EXPECT_TRUE(file.endsWith(".xlsx"));
    EXPECT_TRUE(QFile::exists(file.chopped(5) + "LOG.TXT"));
    EXPECT_EQ(shell.opened, QStringList{file});
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.last().text.startsWith("엑셀로 자료를 내보내기 하시겠습니까?"));
    EXPECT_EQ(boxes.last().defaultButton, shell::vbYes);

    const QStringList rows = sheetRows(readZipEntry(file, "xl/worksheets/sheet1.xml"));
    ASSERT_EQ(rows.size(), 7);
    EXPECT_EQ(rows[0], "A1=발신내역b");
    EXPECT_EQ(rows[1], "A2=이름b B2=금액b C2=비고b");
    EXPECT_EQ(rows[2], "A3=홍길동 B3=#1000b");
    EXPECT_EQ(rows[3], "A4=김철수 B4=#2000.5b");
    EXPECT_EQ(rows[6], "A7=최지우 B7=#-1234567b");
    const QByteArray styles = readZipEntry(file, "xl/styles.xml");
    EXPECT_TRUE(styles.contains("<b/>"));
    EXPECT_TRUE(styles.contains("#,##0;[Red]-#,##0"));
    EXPECT_FALSE(readZipEntry(file, "xl/worksheets/sheet1.xml").contains("sheetProtection"));

    // The grid is as it was: rows, texts, locks and editability.
    EXPECT_EQ(grid.MaxRows(), rowsBefore);
    EXPECT_EQ(grid.Text(1, 1), "홍길동");
    EXPECT_TRUE(grid.Lock(1, 1));
    EXPECT_FALSE(grid.Lock(2, 1));
    EXPECT_TRUE(grid.EditModePermanent());
}

TEST_F(ExportTest, EmptyGridGivesTheMessageAndNoFile)
{
    grid.SetMaxRows(0);
    EXPECT_TRUE(ExportToExcelFile(grid, "Sheet1", true, false, false, true, true).isEmpty());
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.last().text, "엑셀로 보낼 데이터가 없습니다.\r\n자료 검색후 엑셀로 보내세요.");
    EXPECT_TRUE(exportedFiles().isEmpty());
}

TEST_F(ExportTest, NoWritesNothingAndSilentAsksNothing)
{
    boxes.answer({shell::vbNo});
    EXPECT_TRUE(ExportToExcelFile(grid, "Sheet1", true, false, false, true, true).isEmpty());
    EXPECT_TRUE(exportedFiles().isEmpty());
    boxes.clear();
    const QString file = ExportToExcelFile(grid, "Sheet1", true, true, false, false, false);
    EXPECT_FALSE(file.isEmpty());
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_TRUE(shell.opened.isEmpty());
    // Without the header rows the data starts in row 1.
    EXPECT_EQ(sheetRows(readZipEntry(file, "xl/worksheets/sheet1.xml")).size(), 5);
}

TEST_F(ExportTest, ASecondExportInTheSameSecondGetsItsOwnName)
{
    const QString folder = shell::ProgramPath("ExpExcel");
    QDir().mkpath(folder);
    const QDateTime when(QDate(2008, 7, 18), QTime(9, 30, 5));
    const modExcel_sp::ExportFiles first = modExcel_sp::ClaimExportFiles(folder, when);
    ASSERT_TRUE(first.xlsx) << first.why.toStdString();
    EXPECT_EQ(QFileInfo(first.file).fileName(), "Exp080718_093005.xlsx");
    EXPECT_EQ(QFileInfo(first.logFile).fileName(), "Exp080718_093005LOG.TXT");
    const modExcel_sp::ExportFiles second = modExcel_sp::ClaimExportFiles(folder, when);
    ASSERT_TRUE(second.xlsx) << second.why.toStdString();
    EXPECT_EQ(QFileInfo(second.file).fileName(), "Exp080718_093005_2.xlsx");
}

// The export folder may be written by other users: a name of the export that
// anything holds (a dangling link, a link to someone's file, a file) is
// passed over, and nothing there is followed, emptied or removed.
TEST_F(ExportTest, NamesTakenByAnythingArePassedOverAndLeftAlone)
{
    const QString folder = shell::ProgramPath("ExpExcel");
    QDir().mkpath(folder);
    const QString victim = env.programFolder() + "/victim.txt";
    {
        QFile f(victim);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("someone's file");
    }
    const QDateTime now = QDateTime::currentDateTime();
    QStringList planted;
    // The seconds an export started now can fall into, each name taken in another way.
    for (int s = 0; s < 5; ++s) {
        const QString stem = folder + "/Exp" + now.addSecs(s).toString("yyMMdd_HHmmss");
        planted << stem + ".xlsx" << stem + "LOG.TXT" << stem + "_2LOG.TXT";
        ASSERT_TRUE(QFile::link(folder + "/nowhere", stem + ".xlsx")); // dangling
        ASSERT_TRUE(QFile::link(victim, stem + "LOG.TXT"));            // to another file
        QFile blocker(stem + "_2LOG.TXT");                             // a plain file
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    const QString file = ExportToExcelFile(grid, "Sheet1", true, true, false, false, true);
    ASSERT_FALSE(file.isEmpty()) << boxes.texts().join('|').toStdString();
    EXPECT_TRUE(QFileInfo(file).fileName().contains("_3.xlsx")) << file.toStdString();
    EXPECT_EQ(readBack(file).size(), 7);
    QFile log(file.chopped(5) + "LOG.TXT");
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("Result: OK"));
    QFile f(victim);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "someone's file");
    for (const QString& name : planted)
        EXPECT_TRUE(QFileInfo(name).isSymLink() || QFileInfo(name).size() == 0) << name.toStdString();
    for (const QString& name : planted)
        EXPECT_TRUE(QFileInfo(name).isSymLink() || QFileInfo(name).isFile()) << name.toStdString() << " was removed";
}

TEST_F(ExportTest, AFailedWriteIsReported)
{
    // A folder in the way of the file name makes the write fail.
    const QString folder = shell::ProgramPath("ExpExcel");
    QDir(folder).removeRecursively();
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_TRUE(ExportToExcelFile(grid, "Sheet1", true, true, false, true, true).isEmpty());
    ASSERT_FALSE(boxes.shown().isEmpty());
    EXPECT_EQ(boxes.last().text, "엑셀로 내보내기에 실패했습니다.");
    EXPECT_TRUE(shell.opened.isEmpty());
}

TEST_F(ExportTest, NumbersAreWrittenExactly)
{
    const QStringList values{"999999999999",   "-999999999999", "12345678901", "98765432109",
                             "123456789012.5", "0.1",           "2000.25",     "-0.5"};
    grid.SetMaxRows(int(values.size()));
    for (int r = 1; r <= int(values.size()); ++r) {
        grid.SetText(1, r, QStringLiteral("행%1").arg(r));
        grid.SetText(2, r, values[r - 1]);
    }
    const QString file = ExportToExcelFile(grid, "Sheet1", true, true, false, false, false);
    ASSERT_FALSE(file.isEmpty());
    const QStringList rows = sheetRows(readZipEntry(file, "xl/worksheets/sheet1.xml"));
    ASSERT_EQ(rows.size(), values.size());
    for (int r = 1; r <= int(values.size()); ++r)
        EXPECT_EQ(rows[r - 1], QStringLiteral("A%1=행%1 B%1=#%2b").arg(r).arg(values[r - 1]));
}

TEST_F(ExportTest, DataBeyondTheSheetsLimitsStopsTheExportWithoutAFile)
{
    struct Case
    {
        const char* what;
        std::function<void(fpSpread&)> fill;
    };
    const Case cases[] = {
        {"a cell over 32,767 characters", [](fpSpread& g) { g.SetText(3, 4, QString(32768, u'가')); }},
        {"more rows than a sheet holds (with the header rows)",
         [](fpSpread& g) {
             g.SetMaxRows(1048576);
             g.SetText(1, 1048576, "마지막");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        grid.SetMaxRows(0);
        SetUp();
        c.fill(grid);
        const int rowsBefore = grid.MaxRows();
        boxes.clear();
        EXPECT_TRUE(ExportToExcelFile(grid, "Sheet1", true, true, false, true, true).isEmpty());
        ASSERT_EQ(boxes.shown().size(), 2) << boxes.texts().join('|').toStdString();
        EXPECT_TRUE(boxes.shown()[0].text.contains("in procedure ExportToExcelFile of Module modExcel_sp"));
        EXPECT_EQ(boxes.last().text, "엑셀로 내보내기에 실패했습니다.");
        EXPECT_TRUE(exportedFiles().isEmpty()) << "no file, not even a partial one";
        EXPECT_TRUE(shell.opened.isEmpty());
        EXPECT_EQ(grid.MaxRows(), rowsBefore);
        EXPECT_EQ(grid.Text(1, 1), "홍길동");
    }
    // Exactly at the limits the export succeeds.
    grid.SetMaxRows(0);
    SetUp();
    grid.SetText(3, 4, QString(32767, u'가'));
    EXPECT_FALSE(ExportToExcelFile(grid, "Sheet1", true, true, false, false, true).isEmpty());
}

namespace {

// Runs a program to its end; its standard output, or "" with a test failure.
QString run(const QString& program, const QStringList& args, const QString& what, int timeoutMs = 120000)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(timeoutMs) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << what.toStdString() << " did not run: " << program.toStdString() << " "
                      << p.errorString().toStdString() << "\n"
                      << p.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Per column of the sheet, as openpyxl reads it: "letter width need formats",
// where need is the widest shown text in digit widths (a Hangul or other wide
// letter counts two) with each number as its format shows it.
const char* const kReadWidths = R"py(
import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).active
def shown(cell):
    v = cell.value
    if isinstance(v, (int, float)):
        fmt = cell.number_format.split(';')[0]
        places = len(fmt.split('.')[1]) if '.' in fmt else 0
        return format(v, (',' if ',' in fmt else '') + '.%df' % places)
    return str(v)
for col in ws.iter_cols():
    letter = col[0].column_letter
    need = max(sum(2 if ord(ch) >= 0x1100 else 1 for ch in shown(c)) for c in col if c.value is not None)
    formats = sorted({c.number_format for c in col if isinstance(c.value, (int, float))})
    print(letter, ws.column_dimensions[letter].width, need, '|'.join(formats) or '-')
)py";

} // namespace

// Twelve-digit amounts with their separators and sign are read whole: every
// column is as wide as its widest text as the file shows it, never narrower
// than on screen, and LibreOffice prints no "###" for any of them.
TEST_F(ExportTest, TwelveDigitAmountsAreShownWholeInTheSpreadsheet)
{
    grid.SetMaxCols(4);
    grid.SetText(4, HeaderRow(1), "이자");
    SpreadNumCell(grid, 4, 2, false, SpreadAll, true, false);
    grid.SetText(2, 1, "123456789012");
    grid.SetText(2, 2, "-123456789012");
    grid.SetText(3, 3, "3월분 거래처 대금 입금 (세금계산서 발행)");
    grid.SetText(4, 4, "-1234567890.5");
    const QString file = ExportToExcelFile(grid, "Sheet1", true, true, false, false, true);
    ASSERT_FALSE(file.isEmpty());

    const QStringList columns =
        run("/usr/bin/python3", {"-c", kReadWidths, file}, "python3-openpyxl").split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(columns.size(), 4);
    const QStringList formats{"-", "#,##0;[Red]-#,##0", "-", "#,##0.00;[Red]-#,##0.00"};
    for (int c = 1; c <= 4; ++c) {
        const QStringList f = columns[c - 1].split(' ');
        ASSERT_EQ(f.size(), 4) << columns[c - 1].toStdString();
        SCOPED_TRACE(columns[c - 1].toStdString());
        EXPECT_EQ(f[0], QString(QChar(u'A' + c - 1)));
        EXPECT_GE(f[1].toDouble(), f[2].toDouble()) << "narrower than its widest text";
        EXPECT_GE(f[1].toDouble(), grid.ColWidth(c)) << "narrower than on screen";
        EXPECT_EQ(f[3], formats[c - 1]);
    }

    // LibreOffice prints "###" in a cell too narrow for its number.
    QTemporaryDir out, profile;
    run("soffice",
        {"-env:UserInstallation=" + QUrl::fromLocalFile(profile.path()).toString(), "--headless", "--norestore",
         "--convert-to", "pdf", "--outdir", out.path(), file},
        "LibreOffice (libreoffice-calc-nogui)");
    const QString pdf = QDir(out.path()).filePath(QFileInfo(file).completeBaseName() + ".pdf");
    ASSERT_TRUE(QFile::exists(pdf)) << "LibreOffice wrote no PDF";
    const QString text = run("pdftotext", {"-layout", pdf, "-"}, "pdftotext");
    EXPECT_FALSE(text.contains("###")) << text.toStdString();
    for (const char* shown : {"123,456,789,012", "-123,456,789,012", "-1,234,567,890.50"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(shown))) << shown << " not in:\n" << text.toStdString();
}

// The file and its log hold customers' numbers: readable by their owner only,
// whatever the umask, like the database.
TEST_F(ExportTest, TheFileAndItsLogAreTheOwnersOnly)
{
    const mode_t before = ::umask(022);
    const auto restore = qScopeGuard([before] { ::umask(before); });
    const QString file = ExportToExcelFile(grid, "Sheet1", true, true, false, false, true);
    ASSERT_FALSE(file.isEmpty());
    for (const QString& f : {file, file.chopped(5) + "LOG.TXT"}) {
        SCOPED_TRACE(f.toStdString());
        struct stat st = {};
        ASSERT_EQ(::stat(QFile::encodeName(f).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        EXPECT_GT(st.st_size, 0);
    }
}

// Empty cells in the middle of a row are skipped, and everything to their
// right is still written.
TEST_F(ExportTest, CellsRightOfAnEmptyCellAreWritten)
{
    grid.SetMaxRows(4);
    const char* rows[][3] = {
        {"홍길동", "", "메모"},
        {"", "2000", "둘째"},
        {"", "", "끝만"},
        {"", "", ""},
    };
    for (int r = 1; r <= 4; ++r)
        for (int c = 1; c <= 3; ++c)
            grid.SetText(c, r, QString::fromUtf8(rows[r - 1][c - 1]));
    grid.SetText(1, 4, "마지막");
    const QString file = ExportToExcelFile(grid, "Sheet1", true, false, false, false, true);
    ASSERT_FALSE(file.isEmpty());
    EXPECT_EQ(readBack(file),
              QStringList({"발신내역||", "이름|금액|비고", "홍길동||메모", "|2000|둘째", "||끝만", "마지막||"}));
}

// A write that fails part-way (the disk fills up) leaves no file behind, and
// says why; the export then tells the user.
TEST_F(ExportTest, AnExportThatFailsPartWayLeavesNoFile)
{
    grid.SetMaxRows(4000);
    for (int r = 1; r <= 4000; ++r) {
        grid.SetText(1, r, QStringLiteral("고객%1").arg(r * 7919));
        grid.SetText(2, r, QString::number(r * 104729));
        grid.SetText(3, r, QStringLiteral("비고 %1 %2").arg(r).arg(r * 31337, 0, 36));
    }
    const QString folder = env.programFolder() + "/out";
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = folder + "/part.xlsx";
    // 4 KB: the file itself is cut short. 16 KB: the file would fit, but a
    // part of it, built first in a temporary file, is cut short there.
    for (const rlim_t room : {rlim_t(4 * 1024), rlim_t(16 * 1024)}) {
        SCOPED_TRACE(room);
        XlsxResult result;
        {
            testing_support::FileSizeLimit limit(room);
            ASSERT_TRUE(limit.set());
            result = WriteSpreadXlsx(grid, file, "Sheet1", true);
        }
        EXPECT_FALSE(result.ok);
        EXPECT_NE(result.errorNumber, 0);
        EXPECT_FALSE(result.error.isEmpty());
        EXPECT_EQ(result.rowsWritten, 0);
        EXPECT_FALSE(QFile::exists(file)) << "no file, not even a partial one";
        EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty()) << QDir(folder).entryList().join(' ').toStdString();
    }

    // Through the export command: the message, and nothing left in the export folder.
    {
        testing_support::FileSizeLimit limit(16 * 1024);
        EXPECT_TRUE(ExportToExcelFile(grid, "Sheet1", true, true, false, true, true).isEmpty());
    }
    ASSERT_FALSE(boxes.shown().isEmpty());
    EXPECT_EQ(boxes.last().text, "엑셀로 내보내기에 실패했습니다.");
    EXPECT_TRUE(exportedFiles().isEmpty());
    EXPECT_TRUE(shell.opened.isEmpty());
    // With room again the same grid is written whole.
    const XlsxResult again = WriteSpreadXlsx(grid, file, "Sheet1", true);
    EXPECT_TRUE(again.ok) << again.error.toStdString();
    EXPECT_EQ(again.rowsWritten, 4002);
    EXPECT_EQ(readBack(file).size(), 4002);
}
