#pragma once
// A grid's own size units, in which its layout file keeps its column widths
// and row height and its menu asks for the row height: a column's width in
// characters (one unit is one and a half digits of the grid's font, so that
// designed widths hold the texts they were designed for, such as
// "010-1234-5678" in 9 units) and a row's height in points.
class QTableView;

namespace shell {

// The row heights a grid shows (points): what its menu takes, and what a
// layout file may set.
inline constexpr double kMinGridRowHeight = 8;
inline constexpr double kMaxGridRowHeight = 100;

// Pixels per width unit. The unit is measured on the grid's font as it was
// before its font size was first changed for the whole grid (the menu, the
// layout file), so that stored widths keep their meaning at any font size.
double GridWidthUnit(const QTableView* grid);
// The font size of the whole grid, cells and column headers, in points.
void SetGridFontSize(QTableView* grid, double points);

int GridPointsToPixels(double points);
double GridPixelsToPoints(int pixels);

} // namespace shell
