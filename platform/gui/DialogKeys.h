#pragma once
// What the keyboard does in a window as it does on Windows, where Qt's own
// rule differs: Enter (or the keypad's Enter) on a focused push button presses
// that button, in every window, whether or not the button is the dialog's
// default and whatever the window does with Enter in its text boxes; Alt with
// a letter that no button or menu takes types nothing into a text box; the
// window's command keys F2 to F8 reach the window before the focused control.
// Both programs call SetUpDialogKeys once, right after QApplication.

#include <QList>

class QWidget;

namespace platform {

void SetUpDialogKeys();

// Makes Tab visit `controls` in the order given; a compound control (a date,
// typed or period box) is listed as one and keeps its inner order.
void SetTabChain(const QList<QWidget*>& controls);

} // namespace platform
