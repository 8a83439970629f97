/*
 * Exports a grid in a fixed order: check for data, ask, prepare the folder, claim a pair of files,
 * write the workbook, log the result. ClaimExportFiles reserves both names before anything is
 * written, and ExportToExcelFile then works through the open handles it returns. A missing xlsx
 * handle is the sign that claiming failed. The log is written for successful and failed exports
 * alike.
 */
#include "grid/modExcel_sp.h"

#include "grid/SpreadXlsx.h"
#include "grid/fpSpread.h"

#include "platform/core/PrivateFolder.h"
#include "platform/core/SharedFolder.h"

#include "shell/startup/modMain.h"
#include "shell/ui/modMsgBox.h"
#include "shell/ui/modSystem.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <unistd.h>

namespace modExcel_sp {
namespace {

const QString CrLf = QStringLiteral("\r\n");

// Logs the file name without its folder. The flush pushes the stream's buffer into the file, which
// the caller still owns and closes.
void writeLog(QFile& log, const QString& xlsx, const QString& sheet, const grid::XlsxResult& r)
{
    QTextStream out(&log);
    out << "Export: " << QDateTime::currentDateTime().toString(Qt::ISODate) << '\n'
        << "File: " << QFileInfo(xlsx).fileName() << '\n'
        << "Sheet: " << sheet << '\n'
        << "Rows: " << r.rowsWritten << '\n'
        << "Result: " << (r.ok ? QStringLiteral("OK") : QStringLiteral("Error %1 (%2)").arg(r.errorNumber).arg(r.error))
        << '\n';
    out.flush();
}

// An open handle on a descriptor it closes.
std::unique_ptr<QFile> Handle(int fd)
{
    auto file = std::make_unique<QFile>();
    // Takes over the descriptor in either case: AutoCloseHandle closes it along with the QFile,
    // and a failed open closes it here, so callers must not close it again.
    if (!file->open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return nullptr;
    }
    return file;
}

} // namespace

ExportFiles ClaimExportFiles(const QString& folder, const QDateTime& when)
{
    const QString stem = QDir(folder).filePath(QStringLiteral("Exp") + when.toString(QStringLiteral("yyMMdd_HHmmss")));
    ExportFiles files;
    // Tries at most 100 names. The first is the bare stem, such as Exp240131_093000, then come
    // Exp240131_093000_2 and so on up to _100, which separates exports made within the same
    // second.
    for (int n = 1; n <= 100; ++n) {
        const QString name = n == 1 ? stem : stem + QStringLiteral("_%1").arg(n);
        bool taken = false;
        const int xlsx = platform::OpenPrivateFile(name + QStringLiteral(".xlsx"), &taken, &files.why);
        // Only a taken name moves on to the next number; another failure would likely repeat, so
        // it ends the search with the reason in why.
        if (xlsx < 0 && taken)
            continue;
        if (xlsx < 0)
            return files;
        const int log = platform::OpenPrivateFile(name + QStringLiteral("LOG.TXT"), &taken, &files.why);
        if (log < 0) {
            // The workbook is useless without its log name, so the one just made is withdrawn.
            // This needs the descriptor still open, so the close comes after.
            platform::RemoveIfSame(name + QStringLiteral(".xlsx"), xlsx);
            ::close(xlsx);
            if (taken)
                continue;
            return files;
        }
        files.file = name + QStringLiteral(".xlsx");
        files.logFile = name + QStringLiteral("LOG.TXT");
        files.xlsx = Handle(xlsx);
        files.log = Handle(log);
        if (!files.xlsx || !files.log) {
            files.why = QStringLiteral("%1 cannot be opened").arg(files.file);
            // Callers test only xlsx, so it is cleared even when the log handle was the one that
            // failed.
            files.xlsx.reset();
        }
        return files;
    }
    files.why = QStringLiteral("every name for %1 is taken").arg(stem);
    return files;
}

QString ExportToExcelFile(grid::fpSpread& oSpread, const QString& sSheetName, bool, bool bNoAsk, bool bWholeBook,
                          bool bOpenFile, bool bHeaderRows)
{
    // Comes first, so an empty grid neither raises the question nor leaves files behind.
    if (oSpread.DataRowCnt() == 0) {
        shell::MsgInfo(QStringLiteral("엑셀로 보낼 데이터가 없습니다.") + CrLf +
                       QStringLiteral("자료 검색후 엑셀로 보내세요."));
        return {};
    }
    if (!bNoAsk) {
        const QString question = QStringLiteral("엑셀로 자료를 내보내기 하시겠습니까?") + CrLf + CrLf +
                                 QStringLiteral("※내보낸 자료가 엑셀에서 편집되지 않을 경우,") + CrLf +
                                 QStringLiteral("엑셀의 메뉴중 [도구] - [보호] -[시트보호 해제]를 클릭하세요.");
        if (shell::MsgYesNo(question, {}, true) != shell::vbYes)
            return {};
    }
    // Shared exit for failures before any writing: reports error 75, warns the user and returns
    // the empty path.
    const auto noFile = [] {
        shell::ReportRuntimeError(75, QStringLiteral("Path/File access error"), QStringLiteral("ExportToExcelFile"),
                                  shell::ErrKind::Module, QStringLiteral("modExcel_sp"));
        shell::MsgWarn(QStringLiteral("엑셀로 내보내기에 실패했습니다."));
        return QString();
    };
    // Every user of the installation exports into the one folder.
    const QString folder = shell::ProgramPath(QStringLiteral("ExpExcel"));
    if (!platform::MakeSharedFolder(folder, true))
        return noFile();
    // The file and its log hold customers' numbers: both are made for their
    // owner only before anything is written into them.
    ExportFiles files = ClaimExportFiles(folder, QDateTime::currentDateTime());
    if (!files.xlsx)
        return noFile();
    // A reference into files, which therefore has to stay alive until the path is returned.
    const QString& file = files.file;
    // The given sheet name counts only when bWholeBook is false and the name is not empty;
    // otherwise the sheet is "Sheet1".
    const QString sheet = bWholeBook || sSheetName.isEmpty() ? QStringLiteral("Sheet1") : sSheetName;

    QApplication::setOverrideCursor(Qt::WaitCursor);
    const grid::XlsxResult result = grid::WriteSpreadXlsx(oSpread, *files.xlsx, sheet, bHeaderRows);
    QApplication::restoreOverrideCursor();
    // Logged before the result is tested, so a failed export leaves its error number and text in
    // the log.
    writeLog(*files.log, file, sheet, result);

    if (!result.ok) {
        shell::ReportRuntimeError(result.errorNumber, result.error, QStringLiteral("ExportToExcelFile"),
                                  shell::ErrKind::Module, QStringLiteral("modExcel_sp"));
        shell::MsgWarn(QStringLiteral("엑셀로 내보내기에 실패했습니다."));
        // Removes the unfinished workbook while its handle is still open for the comparison; the
        // log stays.
        platform::RemoveIfSame(file, files.xlsx->handle());
        return {};
    }
    // Closing writes out what is still buffered, so the program opened next finds a complete file.
    files.xlsx->close();
    files.log->close();
    if (bOpenFile)
        shell::ShellOpen(nullptr, file);
    return file;
}

} // namespace modExcel_sp
