#include "shell/ui/GridUnits.h"

#include "shell/ui/Twips.h"

#include <QFontMetricsF>
#include <QHeaderView>
#include <QTableView>

namespace shell {
namespace {

// The font the width unit is measured on, once the font size has been changed.
constexpr char kUnitFont[] = "orvaneWidthUnitFont";

} // namespace

double GridWidthUnit(const QTableView* grid)
{
    const QVariant kept = grid->property(kUnitFont);
    const QFont font = kept.isValid() ? kept.value<QFont>() : grid->font();
    // The designed widths were measured on a Korean Windows font whose digits
    // are narrow for its size; the average digit of the font in use, times one
    // and a half, gives the same room for numbers with their separators.
    const double digit = QFontMetricsF(font).horizontalAdvance(QStringLiteral("0123456789")) / 10;
    return qMax(1.0, 1.5 * digit);
}

void SetGridFontSize(QTableView* grid, double points)
{
    if (!grid->property(kUnitFont).isValid())
        grid->setProperty(kUnitFont, grid->font());
    QFont font = grid->font();
    font.setPointSizeF(points);
    grid->setFont(font);
    grid->horizontalHeader()->setFont(font);
}

int GridPointsToPixels(double points)
{
    return TwipsToPixelsY(points * 20);
}

double GridPixelsToPoints(int pixels)
{
    return PixelsToTwipsY(pixels) / 20;
}

} // namespace shell
