#pragma once
// Sizes and positions kept in twips (1/1440 inch), converted through the
// screen's logical DPI: 15 twips per pixel at 96 dpi.
#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QtGlobal>

namespace shell {

inline double TwipsPerPixelX()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen && screen->logicalDotsPerInchX() > 0 ? 1440.0 / screen->logicalDotsPerInchX() : 15.0;
}

inline double TwipsPerPixelY()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen && screen->logicalDotsPerInchY() > 0 ? 1440.0 / screen->logicalDotsPerInchY() : 15.0;
}

inline int TwipsToPixelsX(double twips)
{
    return qRound(twips / TwipsPerPixelX());
}

inline int TwipsToPixelsY(double twips)
{
    return qRound(twips / TwipsPerPixelY());
}

// A control's place and size given in twips, in pixels.
inline QRect TwipsRect(double left, double top, double width, double height)
{
    return QRect(TwipsToPixelsX(left), TwipsToPixelsY(top), TwipsToPixelsX(width), TwipsToPixelsY(height));
}

inline double PixelsToTwipsX(double pixels)
{
    return pixels * TwipsPerPixelX();
}

inline double PixelsToTwipsY(double pixels)
{
    return pixels * TwipsPerPixelY();
}

} // namespace shell
