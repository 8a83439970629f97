/*
 * Makes named, placed labels and recolours single palette roles; the fill also switches on
 * automatic background painting, without which a child widget would not paint its own Window
 * colour.
 */
#include "sms/ui/SmsLook.h"

#include <QLabel>

namespace sms {

QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& text, const QRect& place)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(place);
    return label;
}

void SetColor(QWidget* widget, QPalette::ColorRole role, const QColor& color)
{
    QPalette pal = widget->palette();
    pal.setColor(role, color);
    widget->setPalette(pal);
}

void FillBackground(QWidget* widget, const QColor& color)
{
    widget->setAutoFillBackground(true);
    SetColor(widget, QPalette::Window, color);
}

} // namespace sms
