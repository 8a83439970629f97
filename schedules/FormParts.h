#pragma once
// Small pieces the schedule windows build their controls from.
#include <QPushButton>

namespace schedules {

// A push button that Enter does not press by default.
inline QPushButton* MakeButton(QWidget* parent, const QString& name, const QString& caption, const QRect& place)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setGeometry(place);
    b->setAutoDefault(false);
    return b;
}

// The red caption of a delete button.
inline void SetRedText(QPushButton* button)
{
    QPalette pal = button->palette();
    pal.setColor(QPalette::ButtonText, QColor(255, 0, 0));
    button->setPalette(pal);
}

} // namespace schedules
