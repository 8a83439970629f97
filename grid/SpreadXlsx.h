#pragma once
// Writes a grid to an .xlsx file: optionally its column-header rows first
// (bold, centred), then every row up to the last one holding data. Number
// cells become numbers with their format (places, separators, negatives in
// red), other cells text; hidden rows and columns stay hidden. The sheet is
// not protected. Reads the grid only.
#include <QString>

class QFileDevice;

namespace grid {

class fpSpread;

struct XlsxResult
{
    bool ok = false;
    int errorNumber = 0;
    QString error;
    int rowsWritten = 0;
};

XlsxResult WriteSpreadXlsx(const fpSpread& grid, const QString& file, const QString& sheetName, bool headerRows);
// The same workbook, built in a private temporary folder and then written
// through `out` (a file its caller created and holds open), so that a file
// in a folder other users may write is never opened again by its name. On
// failure `out` may hold part of it: the caller removes it.
XlsxResult WriteSpreadXlsx(const fpSpread& grid, QFileDevice& out, const QString& sheetName, bool headerRows);

} // namespace grid
