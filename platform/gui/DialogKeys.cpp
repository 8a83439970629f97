#include "platform/gui/DialogKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>

namespace platform {
namespace {

// Sees every key before the windows' own key handling, which may eat Enter
// and would type the letter of an Alt key that nothing took.
class ButtonEnterKey final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        if (event == m_passedOn) {
            // The control passed on the key its window left: the window has seen it already.
            if (watched != m_passedWindow)
                return false;
            m_passedOn = nullptr;
            event->accept();
            return true;
        }
        m_passedOn = nullptr;
        const auto* key = static_cast<const QKeyEvent*>(event);
        if (isAltLetter(key))
            return resendWithoutText(watched, key);
        if (isWindowKey(key))
            return windowTookKey(watched, key);
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
            (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        auto* button = qobject_cast<QPushButton*>(watched);
        if (!button || !button->hasFocus() || !button->isEnabled() || !button->isVisible())
            return false;
        if (!key->isAutoRepeat())
            button->click();
        return true;
    }

private:
    // Alt with a letter reaches a window as a key press only when no button
    // or menu took it; its text must not land in the focused text box then.
    static bool isAltLetter(const QKeyEvent* key)
    {
        const Qt::KeyboardModifiers mods = key->modifiers();
        return (mods & Qt::AltModifier) && !(mods & (Qt::ControlModifier | Qt::MetaModifier)) &&
               !key->text().isEmpty() && key->text().at(0).isPrint();
    }

    // F2 to F8 are the windows' command keys (add, delete, query, print, ...).
    static bool isWindowKey(const QKeyEvent* key)
    {
        return key->key() >= Qt::Key_F2 && key->key() <= Qt::Key_F8 &&
               (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    }

    // The window a control belongs to: a top-level window, or the window a
    // child window frame of the main frame hosts.
    static QWidget* windowOf(QWidget* control)
    {
        for (QWidget* w = control; w; w = w->parentWidget())
            if (w->isWindow() || qobject_cast<QMdiSubWindow*>(w->parentWidget()))
                return w;
        return nullptr;
    }

    // A window sees its command keys before the focused control, which may
    // use the same key for itself (F4 opens a list box's list): the window
    // gets the key first and the control only when the window leaves it.
    bool windowTookKey(QObject* watched, const QKeyEvent* key)
    {
        auto* control = qobject_cast<QWidget*>(watched);
        QWidget* window = control ? windowOf(control) : nullptr;
        if (!window || window == control)
            return false;
        QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->nativeScanCode(), key->nativeVirtualKey(),
                       key->nativeModifiers(), key->text(), key->isAutoRepeat(), key->count());
        QCoreApplication::sendEvent(window, &copy);
        if (copy.isAccepted())
            return true;
        m_passedOn = key;
        m_passedWindow = window;
        return false;
    }

    const QEvent* m_passedOn = nullptr; // the key press a window left to its control
    QPointer<QWidget> m_passedWindow;

    // The key itself still reaches the window's key handling, without its text.
    static bool resendWithoutText(QObject* watched, const QKeyEvent* key)
    {
        QKeyEvent bare(key->type(), key->key(), key->modifiers(), key->nativeScanCode(), key->nativeVirtualKey(),
                       key->nativeModifiers(), QString(), key->isAutoRepeat(), key->count());
        QCoreApplication::sendEvent(watched, &bare);
        return true;
    }
};

} // namespace

void SetUpDialogKeys()
{
    static ButtonEnterKey* filter = nullptr;
    if (filter || !qApp)
        return;
    filter = new ButtonEnterKey(qApp);
    qApp->installEventFilter(filter);
}

void SetTabChain(const QList<QWidget*>& controls)
{
    // A compound control moves in the chain with the boxes inside it only when it takes the focus
    // itself (handing it on to its inner box).
    for (QWidget* w : controls)
        if (w->focusProxy() && w->focusPolicy() == Qt::NoFocus)
            w->setFocusPolicy(w->focusProxy()->focusPolicy());
    for (qsizetype i = 1; i < controls.size(); ++i)
        QWidget::setTabOrder(controls[i - 1], controls[i]);
}

} // namespace platform
