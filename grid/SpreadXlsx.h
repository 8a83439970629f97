#pragma once
// Writes a grid to an .xlsx file: optionally its column-header rows first
// (bold, centred), then every row up to the last one holding data. Number
// cells become numbers with their format (places, separators, negatives in
// red), other cells text; hidden rows and columns stay hidden. The sheet is
// not protected. Reads the grid only.
#include <QString>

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

} // namespace grid
