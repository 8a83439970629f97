#pragma once
// The Excel button (F8) of every list window: writes the grid to a new file
// "ExpExcel/Exp<YYMMDD_HHMMSS>.xlsx" in the program folder, with a log file
// "<same stem>LOG.TXT" beside it, and opens it when asked. The grid itself is
// only read: its rows, locks and editability stay as they are.
#include <QDateTime>
#include <QFile>
#include <QString>

#include <memory>

namespace grid {
class fpSpread;
}

namespace modExcel_sp {

// The full path of the written file, or "" (no data, declined, failed).
// bUnlock is kept for the callers: the file's sheet is never protected.
QString ExportToExcelFile(grid::fpSpread& oSpread, const QString& sSheetName, bool bUnlock, bool bNoAsk,
                          bool bWholeBook, bool bOpenFile, bool bHeaderRows);

// The two files of one export, made for their owner only and held open:
// they are written through these handles, never opened again by name.
struct ExportFiles
{
    QString file;    // <folder>/Exp<yyMMdd_HHmmss>[_n].xlsx
    QString logFile; // the same stem followed by LOG.TXT
    std::unique_ptr<QFile> xlsx, log;
    QString why; // when none could be made
};

// Makes the export files for `when` in `folder`. A stem whose file or log
// name is taken by anything (a dangling link included) is passed over for
// "_2", "_3", ...; nothing there is opened, followed or replaced.
ExportFiles ClaimExportFiles(const QString& folder, const QDateTime& when);

} // namespace modExcel_sp
