#pragma once
// Which columns of a grid go into reports: kept in the layout file of the
// grid's window, section "<grid name>_RPTCOL", one key per column number with
// "1" (the column goes into reports) or "0" (it is left out). Only the first
// character of a value counts; a missing key or file counts as "1".
#include <QList>
#include <QPair>
#include <QString>

class QWidget;

namespace grid {

class fpSpread;

// The window whose layout file holds the grid's sections: the grid's
// top-level window, or the child window of the main frame that holds it.
QWidget* GridForm(const QWidget* grid);
QString ReportColsSection(const fpSpread& grid);
// True when column `col` goes into reports, as stored in `file`.
bool StoredReportCol(const QString& file, const QString& section, int col);
// Stores the choice (column number, goes into reports) of the grid in the
// layout file of window `formName`, creating its folder when needed. False
// when the folder or a key cannot be written.
bool SaveReportCols(const QString& formName, const fpSpread& grid, const QList<QPair<int, bool>>& choice);
// Gives the grid the stored choice as its print state (fpSpread::ColPrintHidden).
void LoadReportCols(fpSpread& grid);

} // namespace grid
