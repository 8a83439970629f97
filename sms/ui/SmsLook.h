#pragma once
// Small pieces the SMS windows build themselves from.
#include <QColor>
#include <QPalette>
#include <QRect>
#include <QString>

class QLabel;
class QWidget;

namespace sms {

// The back colour of the SMS windows, RGB(192, 255, 255).
inline const QColor kSmsBackColor(192, 255, 255);

QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& text, const QRect& place);
// One colour of the widget's palette.
void SetColor(QWidget* widget, QPalette::ColorRole role, const QColor& color);
// A window or panel filled with `color`.
void FillBackground(QWidget* widget, const QColor& color);

} // namespace sms
