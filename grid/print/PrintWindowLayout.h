#pragma once
// Placing the print windows' controls at their designed places (twips).
#include <QWidget>

class QDialog;

namespace grid::print {

// Puts `w` at (left, top); a size of 0 takes the control's own size hint, and
// a given size grows to the hint so that no caption is cut off.
void Place(QWidget* w, int left, int top, int width = 0, int height = 0);
// Gives the dialog its designed client size, grown so that every child
// (and every child of a frame) lies inside its parent with a small gap.
void FitDialog(QDialog* dlg, int widthTwips, int heightTwips);

} // namespace grid::print
