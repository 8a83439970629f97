#include "grid/modExcel_sp.h"

#include "grid/SpreadXlsx.h"
#include "grid/fpSpread.h"

#include "platform/core/PrivateFolder.h"

#include "shell/startup/modMain.h"
#include "shell/ui/modMsgBox.h"
#include "shell/ui/modSystem.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace modExcel_sp {
namespace {

const QString CrLf = QStringLiteral("\r\n");

void writeLog(const QString& logFile, const QString& xlsx, const QString& sheet, const grid::XlsxResult& r)
{
    QFile log(logFile);
    if (!log.open(QIODevice::WriteOnly | QIODevice::Text))
        return;
    QTextStream out(&log);
    out << "Export: " << QDateTime::currentDateTime().toString(Qt::ISODate) << '\n'
        << "File: " << QFileInfo(xlsx).fileName() << '\n'
        << "Sheet: " << sheet << '\n'
        << "Rows: " << r.rowsWritten << '\n'
        << "Result: " << (r.ok ? QStringLiteral("OK") : QStringLiteral("Error %1 (%2)").arg(r.errorNumber).arg(r.error))
        << '\n';
}

} // namespace

QString ExportFileName(const QString& folder, const QDateTime& when)
{
    const QString stem = QStringLiteral("Exp") + when.toString(QStringLiteral("yyMMdd_HHmmss"));
    QString name = stem;
    for (int n = 2; QFileInfo::exists(QDir(folder).filePath(name + QStringLiteral(".xlsx"))); ++n)
        name = stem + QStringLiteral("_%1").arg(n);
    return QDir(folder).filePath(name + QStringLiteral(".xlsx"));
}

QString ExportToExcelFile(grid::fpSpread& oSpread, const QString& sSheetName, bool, bool bNoAsk, bool bWholeBook,
                          bool bOpenFile, bool bHeaderRows)
{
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
    const auto noFile = [] {
        shell::ReportRuntimeError(75, QStringLiteral("Path/File access error"), QStringLiteral("ExportToExcelFile"),
                                  shell::ErrKind::Module, QStringLiteral("modExcel_sp"));
        shell::MsgWarn(QStringLiteral("엑셀로 내보내기에 실패했습니다."));
        return QString();
    };
    const QString folder = shell::ProgramPath(QStringLiteral("ExpExcel"));
    if (!QDir().mkpath(folder))
        return noFile();
    // The file and its log hold customers' numbers: both are made for their
    // owner only before anything is written into them.
    const QDateTime now = QDateTime::currentDateTime();
    QString file;
    bool taken = true, made = false;
    for (int tries = 0; !made && taken && tries < 100; ++tries)
        made = platform::CreatePrivateFile(file = ExportFileName(folder, now), &taken);
    if (!made)
        return noFile();
    const QString logFile = file.chopped(5) + QStringLiteral("LOG.TXT");
    QFile::remove(logFile); // a log left by an earlier file of that name
    platform::CreatePrivateFile(logFile);
    const QString sheet = bWholeBook || sSheetName.isEmpty() ? QStringLiteral("Sheet1") : sSheetName;

    QApplication::setOverrideCursor(Qt::WaitCursor);
    const grid::XlsxResult result = grid::WriteSpreadXlsx(oSpread, file, sheet, bHeaderRows);
    QApplication::restoreOverrideCursor();
    writeLog(logFile, file, sheet, result);

    if (!result.ok) {
        shell::ReportRuntimeError(result.errorNumber, result.error, QStringLiteral("ExportToExcelFile"),
                                  shell::ErrKind::Module, QStringLiteral("modExcel_sp"));
        shell::MsgWarn(QStringLiteral("엑셀로 내보내기에 실패했습니다."));
        QFile::remove(file);
        return {};
    }
    if (bOpenFile)
        shell::ShellOpen(nullptr, file);
    return file;
}

} // namespace modExcel_sp
