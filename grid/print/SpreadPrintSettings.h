#pragma once
// The print settings a grid carries: margins, orientation, header and footer
// codes, print switches, scaling and range. They stay with the grid after a
// preview closes, so the next print starts from them.
#include <QString>

namespace grid {
class fpSpread;
}

namespace grid::print {

enum class PrintType { AllPages = 0, CellRange = 1, CurrentPage = 2, PageRange = 3 };

struct SpreadPrintSettings
{
    // Margins in twips (1440 per inch).
    double marginLeft = 360, marginRight = 360, marginTop = 720, marginBottom = 720;
    int orientation = 1; // 1 portrait, 2 landscape
    QString headerCode;
    QString footerCode;
    bool colHeaders = true;
    bool rowHeaders = true;
    bool gridLines = true;
    bool border = true;
    bool color = true;
    bool shadows = true;
    bool dataOnly = false;
    int scalingMethod = 0; // 0 none, other: fit the columns to the page width
    PrintType type = PrintType::AllPages;
    int pageStart = 1, pageEnd = 1;
    int currentPage = 1;
    int blockCol1 = 0, blockRow1 = 0, blockCol2 = 0, blockRow2 = 0;
};

// The settings of one grid, created with the defaults on first use.
SpreadPrintSettings& PrintSettingsOf(fpSpread& grid);

} // namespace grid::print
