#pragma once
// Sizes and positions kept in twips (1/1440 inch), converted through the
// primary screen's logical DPI: 15 twips per pixel at 96 dpi.
#include <QRect>

namespace shell {

double TwipsPerPixelX();
double TwipsPerPixelY();

int TwipsToPixelsX(double twips);
int TwipsToPixelsY(double twips);

// A control's place and size given in twips, in pixels.
QRect TwipsRect(double left, double top, double width, double height);

double PixelsToTwipsX(double pixels);
double PixelsToTwipsY(double pixels);

} // namespace shell
