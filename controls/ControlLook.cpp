/*
 * Translates between Qt and the numbers used in stored properties and host key events. Colours go
 * through VbColor and VbColorValue, keys and modifiers through VbKeyCode and VbShift, and the
 * widget helpers work on palettes. The beep hook is the one piece of state kept here.
 */
#include "controls/ControlLook.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPalette>
#include <QWidget>

namespace controls {
namespace {

std::function<void()>& BeepHook()
{
    // Created on first use, so the hook can be set at any point of start-up; an empty function
    // means no hook.
    static std::function<void()> hook;
    return hook;
}

} // namespace

void Beep()
{
    if (BeepHook())
        BeepHook()();
    else
        QApplication::beep();
}

void SetBeepHookForTests(std::function<void()> hook)
{
    BeepHook() = std::move(hook);
}

QColor VbColor(quint32 value)
{
    // With the top bit set, the low byte alone picks the role: 0x80000012 gives 0x12, the button
    // text. Indexes not listed fall back to the window colour.
    if (value & 0x80000000u) {
        const QPalette pal = QApplication::palette();
        switch (value & 0xFF) {
        case 0x05:
            return pal.color(QPalette::Base);
        case 0x08:
            return pal.color(QPalette::Text);
        case 0x0F:
            return pal.color(QPalette::Button);
        case 0x12:
            return pal.color(QPalette::ButtonText);
        default:
            return pal.color(QPalette::Window);
        }
    }
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

quint32 VbColorValue(const QColor& colour)
{
    // Alpha is dropped: red 255, green 224, blue 192 gives 255 + 57344 + 12582912 = 12640511. A
    // system colour comes back as its present RGB number, without its link to the palette.
    return quint32(colour.red()) | quint32(colour.green()) << 8 | quint32(colour.blue()) << 16;
}

void SetBackground(QWidget* widget, const QColor& colour)
{
    QPalette pal = widget->palette();
    pal.setColor(QPalette::Base, colour);
    pal.setColor(QPalette::Button, colour);
    widget->setPalette(pal);
}

void SetForeground(QWidget* widget, const QColor& colour)
{
    QPalette pal = widget->palette();
    pal.setColor(QPalette::Text, colour);
    pal.setColor(QPalette::ButtonText, colour);
    widget->setPalette(pal);
}

bool EntersOrLeaves(const QEvent* focusEvent)
{
    // The cast needs a FocusIn or FocusOut event; callers must check the type first.
    const Qt::FocusReason reason = static_cast<const QFocusEvent*>(focusEvent)->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

QColor Background(const QWidget* widget)
{
    return widget->palette().color(QPalette::Base);
}

int VbKeyCode(const QKeyEvent* event)
{
    const int key = event->key();
    // Qt gives both digit rows the same key, so the modifier tells them apart: 7 is 55 on the top
    // row and 96 + 7 = 103 on the keypad.
    const bool keypad = event->modifiers() & Qt::KeypadModifier;
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return keypad ? 96 + (key - Qt::Key_0) : key;
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return key;
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        return 112 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace:
        return vbKeyBack;
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as Backtab; the shift itself shows in VbShift.
    case Qt::Key_Backtab:
        return vbKeyTab;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return vbKeyReturn;
    case Qt::Key_Escape:
        return vbKeyEscape;
    case Qt::Key_Space:
        return vbKeySpace;
    case Qt::Key_PageUp:
        return 33;
    case Qt::Key_PageDown:
        return 34;
    case Qt::Key_End:
        return 35;
    case Qt::Key_Home:
        return 36;
    case Qt::Key_Left:
        return vbKeyLeft;
    case Qt::Key_Up:
        return vbKeyUp;
    case Qt::Key_Right:
        return vbKeyRight;
    case Qt::Key_Down:
        return vbKeyDown;
    case Qt::Key_Insert:
        return 45;
    case Qt::Key_Delete:
        return 46;
    case Qt::Key_Period:
        return keypad ? vbKeyDecimal : vbKeyPeriod;
    case Qt::Key_Minus:
        return keypad ? 109 : 189;
    case Qt::Key_Plus:
        return keypad ? 107 : 187;
    case Qt::Key_Comma:
        return 188;
    case Qt::Key_Shift:
        return 16;
    case Qt::Key_Control:
        return 17;
    case Qt::Key_Alt:
        return 18;
    default:
        return 0;
    }
}

int VbShift(Qt::KeyboardModifiers modifiers)
{
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0) |
           (modifiers & Qt::AltModifier ? 4 : 0);
}

} // namespace controls
