/*
 * Checks the typed date once the focus has left the box and writes it back in the form
 * MonthDayText gives. focusOutEvent queues that check, and Validate can also be called directly. A
 * refusal opens a message box and then brings the focus back; m_refusing marks this stretch, so a
 * focus change the box causes starts no second check.
 */
#include "customers/MonthDayBox.h"

#include "customers/CustomerQuery.h"
#include "shell/rules/Clock.h"
#include "shell/ui/modFrmCtrl.h"
#include "shell/ui/modMsgBox.h"

#include <QFocusEvent>
#include <QTimer>

namespace customers {

MonthDayBox::MonthDayBox(QWidget* parent) : QLineEdit(parent)
{
    setAlignment(Qt::AlignCenter);
    setMaxLength(5);
}

bool MonthDayBox::Validate()
{
    const std::optional<QString> md = MonthDayText(text(), shell::Today());
    if (md) {
        if (*md != text())
            setText(*md);
        return true;
    }
    m_refusing = true;
    shell::MsgInfo(MonthDayMessage(text()));
    setFocus(Qt::OtherFocusReason);
    selectAll();
    m_refusing = false;
    return false;
}

void MonthDayBox::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    // Selecting waits for the event loop, because the mouse press that gave the focus would
    // otherwise clear the selection again.
    QTimer::singleShot(0, this, &QLineEdit::selectAll);
}

void MonthDayBox::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    const Qt::FocusReason reason = event->reason();
    // Switching to another window or opening a popup menu does not count as leaving the field.
    if (m_refusing || reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
        return;
    // Checked once the focus has moved, so the box is not shown in the middle of the move.
    QTimer::singleShot(0, this, [this] {
        if (!hasFocus())
            Validate();
    });
}

void MonthDayBox::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down || key == Qt::Key_Up) {
        // The keypad's Enter is passed on as Return, so both keys act alike.
        shell::EnterKeyToTab(key == Qt::Key_Enter ? Qt::Key_Return : key);
        return;
    }
    QLineEdit::keyPressEvent(event);
}

} // namespace customers
