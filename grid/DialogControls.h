#pragma once
// Controls of the grid toolkit's small fixed-size dialogs: created on the
// dialog, named as the code and tests find them, and placed in twips.
#include "shell/ui/Twips.h"

#include <QPushButton>
#include <QString>
#include <utility>

namespace grid {

// new Control(args..., dialog), named `name`, at (left, top, width, height) twips.
template <typename Control, typename... Args>
Control* PlaceControl(QWidget* dialog, const char* name, QRect twips, Args&&... args)
{
    auto* control = new Control(std::forward<Args>(args)..., dialog);
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(shell::TwipsRect(twips.x(), twips.y(), twips.width(), twips.height()));
    return control;
}

// A button that Enter does not press unless it is made the default.
inline QPushButton* PlaceButton(QWidget* dialog, const char* name, QRect twips, const QString& text)
{
    auto* button = PlaceControl<QPushButton>(dialog, name, twips, text);
    button->setAutoDefault(false);
    return button;
}

} // namespace grid
