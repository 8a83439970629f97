#pragma once
// What every input control shares: colours given as stored numbers (red in
// the low byte, the top bit naming a system colour), the focus colour, and key
// codes and shift states in the numbers hosts see in their key events.
#include <QColor>
#include <QtGlobal>
#include <functional>

class QEvent;
class QKeyEvent;
class QWidget;

namespace controls {

inline constexpr quint32 kFocusColour = 12640511; // &HC0E0FF: red 255, green 224, blue 192
inline constexpr quint32 kWhite = 0xFFFFFF;
inline constexpr quint32 kSysWindow = 0x80000005;
inline constexpr quint32 kSysWindowText = 0x80000008;
inline constexpr quint32 kSysButtonText = 0x80000012;

// Key codes of the events hosts receive.
enum VbKey : int {
    vbKeyBack = 8,
    vbKeyTab = 9,
    vbKeyReturn = 13,
    vbKeyEscape = 27,
    vbKeySpace = 32,
    vbKeyLeft = 37,
    vbKeyUp = 38,
    vbKeyRight = 39,
    vbKeyDown = 40,
    vbKeyDecimal = 110,
    vbKeyPeriod = 190,
};

// The colour a stored number names; system colours come from the application palette.
QColor VbColor(quint32 value);
// The stored number of an ordinary colour.
quint32 VbColorValue(const QColor& colour);
// Paints the widget's text background (and its own face) in the colour.
void SetBackground(QWidget* widget, const QColor& colour);
void SetForeground(QWidget* widget, const QColor& colour);
QColor Background(const QWidget* widget);

// The beep of a refused key; tests count them through the hook.
void Beep();
void SetBeepHookForTests(std::function<void()> hook);

// A focus event that enters or leaves a control: switching windows or
// opening a menu or a list does neither.
bool EntersOrLeaves(const QEvent* focusEvent);

// The key code of a key event (0 for keys that have none).
int VbKeyCode(const QKeyEvent* event);
// 1 Shift, 2 Ctrl, 4 Alt, added.
int VbShift(Qt::KeyboardModifiers modifiers);

} // namespace controls
