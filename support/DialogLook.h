#pragma once
// The support tool's fixed-size windows: the designed outer size in twips, or
// larger where the controls need it (fonts differ from the designer's), less
// the frame that the window system adds, centred on the screen.
#include "shell/ui/Twips.h"
#include "shell/ui/modFrmCtrl.h"

#include <QFont>
#include <QWidget>

namespace support {

// `font` with the installed fonts that stand for its family (a Windows name
// such as 굴림) named before it: the same face, but a family that is not
// installed would send the first text of each script through fontconfig's
// fallback search, a cost paid before the first window shows.
inline QFont WithInstalledFamilyFirst(QFont font)
{
    const QString family = font.family();
    font.setFamilies(QFont::substitutes(family) << family);
    return font;
}

inline void FixDesignedSize(QWidget* window, int outerWidthTwips, int outerHeightTwips)
{
    // A single fixed border and the caption bar.
    const QSize inner(shell::TwipsToPixelsX(outerWidthTwips) - 6, shell::TwipsToPixelsY(outerHeightTwips) - 26);
    window->setFixedSize(window->sizeHint().expandedTo(inner));
    shell::PlacePopup(window, nullptr, 0, 0);
}

} // namespace support
