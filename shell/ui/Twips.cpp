#include "shell/ui/Twips.h"

#include <QGuiApplication>
#include <QScreen>

namespace shell {

double TwipsPerPixelX()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen && screen->logicalDotsPerInchX() > 0 ? 1440.0 / screen->logicalDotsPerInchX() : 15.0;
}

double TwipsPerPixelY()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen && screen->logicalDotsPerInchY() > 0 ? 1440.0 / screen->logicalDotsPerInchY() : 15.0;
}

int TwipsToPixelsX(double twips)
{
    return qRound(twips / TwipsPerPixelX());
}

int TwipsToPixelsY(double twips)
{
    return qRound(twips / TwipsPerPixelY());
}

QRect TwipsRect(double left, double top, double width, double height)
{
    return QRect(TwipsToPixelsX(left), TwipsToPixelsY(top), TwipsToPixelsX(width), TwipsToPixelsY(height));
}

double PixelsToTwipsX(double pixels)
{
    return pixels * TwipsPerPixelX();
}

double PixelsToTwipsY(double pixels)
{
    return pixels * TwipsPerPixelY();
}

} // namespace shell
