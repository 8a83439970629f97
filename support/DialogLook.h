#pragma once
// The support tool's fixed-size windows: the designed outer size in twips, or
// larger where the controls need it (fonts differ from the designer's), less
// the frame that the window system adds, centred on the screen.
#include "shell/ui/Twips.h"
#include "shell/ui/modFrmCtrl.h"

#include <QWidget>

namespace support {

inline void FixDesignedSize(QWidget* window, int outerWidthTwips, int outerHeightTwips)
{
    // A single fixed border and the caption bar.
    const QSize inner(shell::TwipsToPixelsX(outerWidthTwips) - 6, shell::TwipsToPixelsY(outerHeightTwips) - 26);
    window->setFixedSize(window->sizeHint().expandedTo(inner));
    shell::PlacePopup(window, nullptr, 0, 0);
}

} // namespace support
