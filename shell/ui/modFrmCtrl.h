#pragma once
// Helpers that windows call from their event handlers: bringing a window to the
// front, closing all windows, minimum size, pop-up placement, focus moves and
// the required-field test.
#include <QString>

class QWidget;

namespace shell {

// Shows the window (or the child window holding it), restores it when minimised,
// brings it to the front and activates it.
void FormFocus(QWidget* form);
// Closes every window and child window whose objectName differs, letter case ignored.
void UnloadAllFormsExcept(const QString& name);
// Widens/heightens the window to the minimum (twips; negative = 4635 x 5000) unless
// it is maximised. False when it is minimised or has no inner area: skip the layout.
bool EnsureMinSize(QWidget* form, int minWidth = -1, int minHeight = -1);
// Gives a list window the standard minimum (4635 x 5000 twips) as its own, so
// that a size from its layout file cannot take it below that either.
void SetStandardMinSize(QWidget* form);
// Moves a pop-up window next to the anchor (or to the centre of the screen when it
// is null). hMode 0 left edges, 1 right edges, 2 centred; vMode 3 below, 4 above,
// 5 centred, 6 top edges. dx and dy are twips. The popup is then moved as little
// as it takes to stay whole: a window on the screen that holds the anchor, a
// control inside its parent.
void PlacePopup(QWidget* popup, const QWidget* anchor, long hMode, long vMode, long dx = 0, long dy = 0);
// Fixes the size of a window that the user cannot resize: the designed outer
// size (twips) less a single fixed border and the caption, grown where a
// control would be cut off, so that the client area holds every control with
// the gap left of the leftmost one (4 to 8 pixels) to its right and below.
// The window asks for a title and a close box, no maximise button, and no
// minimise button unless it chose one itself (Qt::CustomizeWindowHint with
// Qt::WindowMinimizeButtonHint). Call it before the window is first shown.
void FixWindowSize(QWidget* window, int outerWidthTwips, int outerHeightTwips);
// Moves a top-level window to the centre of the primary screen's free area.
void CenterOnScreen(QWidget* window);
// Selects the whole text of the focused control.
void SelectAllText();
// Enter/Return or Down move the focus on as Tab would, Up moves it back; queued.
void EnterKeyToTab(int key);
// The required-field test: true (after telling the user and focusing the control)
// when the control's text is empty, or "0" while zeroIsEmpty.
bool CheckRequired(QWidget* control, const QString& caption, bool zeroIsEmpty = false);

// Posts a Tab (forward) or Shift+Tab keystroke to the focused widget.
void PostTabKey(bool forward);

} // namespace shell
