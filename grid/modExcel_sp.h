#pragma once
// The Excel button (F8) of every list window: writes the grid to a new file
// "ExpExcel/Exp<YYMMDD_HHMMSS>.xlsx" in the program folder, with a log file
// "<same stem>LOG.TXT" beside it, and opens it when asked. The grid itself is
// only read: its rows, locks and editability stay as they are.
#include <QDateTime>
#include <QString>

namespace grid {
class fpSpread;
}

namespace modExcel_sp {

// The full path of the written file, or "" (no data, declined, failed).
// bUnlock is kept for the callers: the file's sheet is never protected.
QString ExportToExcelFile(grid::fpSpread& oSpread, const QString& sSheetName, bool bUnlock, bool bNoAsk,
                          bool bWholeBook, bool bOpenFile, bool bHeaderRows);

// The export file for `when` in `folder`; a name already taken gets "_2", "_3", ...
QString ExportFileName(const QString& folder, const QDateTime& when);

} // namespace modExcel_sp
