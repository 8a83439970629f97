#pragma once
// Hooks for driving the real program from another process (the start-up
// tests and the start-up benchmark). They live only in the test build of the
// program, orvane-hooked; the shipped orvane has none. Active when the
// environment names a hooks folder in ORVANE_TEST_HOOKS:
//   - every message box is appended to <folder>/msgbox.log (title TAB text,
//     line breaks escaped) and answered with its default button, or shown
//     for real (modal, waiting for the keys) when ORVANE_TEST_REAL_BOXES is set;
//   - when the first window is shown, <folder>/shown gets its object name and
//     the wall-clock time in nanoseconds; if <folder>/quit-on-show exists the
//     program then closes that window as a user would;
//   - <folder>/focus always holds where the keyboard works, one line:
//     active=<window (an unnamed one by its class)>\tchild=<active child
//     window>\tfocus=<control>\t
//     focuschild=<child window holding the control>\tcell=<list> <column> <row>
//     (the current cell of the list that holds the focus, if any)\tmodal=<the
//     modal window that takes the input now, if any>\tplaced=<1 once the main
//     frame fills the work area the window manager gave it>;
//   - each floating notice is appended to <folder>/notices.log (its text)
//     as it shows;
//   - a place written to <folder>/locate ("<object name>" or
//     "<window>/<object name>", "<list>#current"
//     for its current cell, "<child window>#close" for its frame's close
//     button, "<child window>#title" for the middle of its frame's title bar)
//     is answered in <folder>/located as the screen point "x y" (or
//     "none"), and the request file is removed.
#include <QString>

class QWidget;

namespace shell {

bool InstallTestHooks();
void NotifyWindowShown(QWidget* window);

} // namespace shell
