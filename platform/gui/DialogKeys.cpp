#include "platform/gui/DialogKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>

namespace platform {
namespace {

// Sees every key before the windows' own key handling, which may eat Enter.
class ButtonEnterKey final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<const QKeyEvent*>(event);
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

} // namespace platform
