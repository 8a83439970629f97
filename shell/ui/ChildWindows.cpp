#include "shell/ui/ChildWindows.h"

#include "shell/ui/modFrmCtrl.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QShortcut>
#include <QStyle>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace shell {
namespace {

struct KnownWindow
{
    const char* name;
    const char* caption;
};

const KnownWindow kKnownWindows[] = {
    {"FBCust_admin", "고객관리"}, {"FrmSMSRpt1", "발송내역"}, {"FrmCash_save", "경비 입출 관리"},
    {"FrmSchedule", "스케줄"},    {"FrmSkill", "개선건의"},
};

QHash<QString, ChildFactory>& factories()
{
    static QHash<QString, ChildFactory> map;
    return map;
}

QWidget* makePlaceholder(const QString& name)
{
    auto* w = new QWidget;
    w->setObjectName(name);
    w->setWindowTitle(ChildWindowCaption(name));
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->resize(640, 420);
    return w;
}

// Where a new child window opens: the first place of a cascade (down and right
// by a caption's height, in columns a caption apart) that no other child
// window takes and that keeps the window inside the visible area. A window
// larger than the area opens at its top left and the area scrolls.
QPoint cascadePlace(const QMdiArea* area, const QMdiSubWindow* sub)
{
    QList<QPoint> taken;
    for (const QMdiSubWindow* other : area->subWindowList())
        if (other != sub && other->isVisible())
            taken << other->pos();
    const int step = std::max(16, sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, sub));
    const QSize room = area->viewport()->size();
    const int maxX = std::max(0, room.width() - sub->width());
    const int maxY = std::max(0, room.height() - sub->height());
    for (int column = 0; column * step <= maxX; ++column) {
        for (int row = 0; (column + row) * step <= maxX && row * step <= maxY; ++row) {
            const QPoint place((column + row) * step, row * step);
            if (!taken.contains(place))
                return place;
        }
    }
    // Every place is taken: one step past the last window, still inside.
    const QPoint last = taken.isEmpty() ? QPoint() : taken.last();
    return QPoint(std::min(last.x() + step, maxX), std::min(last.y() + step, maxY));
}

bool takesKey(const QString& caption, const QKeySequence& key)
{
    return !caption.isEmpty() && QKeySequence::mnemonic(caption) == key;
}

// True when a visible, enabled control of the window answers the key: a
// button's or group's access key, a label's access key to its buddy, or a
// shortcut or action of the window.
bool windowUsesKey(const QWidget* window, const QKeySequence& key)
{
    const QList<QWidget*> controls = window->findChildren<QWidget*>();
    for (const QWidget* w : controls) {
        if (!w->isVisible() || !w->isEnabled())
            continue;
        if (auto* button = qobject_cast<const QAbstractButton*>(w)) {
            if (takesKey(button->text(), key) || button->shortcut() == key)
                return true;
        } else if (auto* label = qobject_cast<const QLabel*>(w)) {
            if (label->buddy() && takesKey(label->text(), key))
                return true;
        } else if (auto* group = qobject_cast<const QGroupBox*>(w)) {
            if (takesKey(group->title(), key))
                return true;
        }
        for (const QAction* action : w->actions())
            if (action->isEnabled() && action->shortcuts().contains(key))
                return true;
    }
    const QList<QShortcut*> shortcuts = window->findChildren<QShortcut*>();
    for (const QShortcut* shortcut : shortcuts) {
        const QWidget* owner = qobject_cast<const QWidget*>(shortcut->parent());
        if (shortcut->isEnabled() && owner && owner->isVisible() && shortcut->keys().contains(key))
            return true;
    }
    return false;
}

// The frame of one child window. It follows the window's own close (its close
// button, its close key, a close once its work is done): the frame leaves the
// work area with the window, so no empty frame stays behind, and the window
// the user worked in before becomes the active one again. While the focus
// is inside the window, the window's own keys come before the menu bar's: a
// menu-bar access key that the window also uses stays out of the way for that
// key press.
class ChildFrameKeeper final : public QObject
{
public:
    ChildFrameKeeper(QMdiSubWindow* frame, QWidget* window)
        : QObject(frame), m_frame(frame), m_window(window), m_frameObject(frame), m_windowObject(window)
    {
        window->installEventFilter(this);
        frame->installEventFilter(this);
        // Queued: the frame may be the one being destroyed.
        connect(window, &QObject::destroyed, this, &ChildFrameKeeper::followWindow, Qt::QueuedConnection);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Compared by address only: events also arrive while the frame or the window is being destroyed.
        if (event->type() == QEvent::Close && watched == m_windowObject) {
            // Taken before the window hides: hiding moves the focus into whichever window comes next.
            m_returnTo = previousWindow();
            // Decided only once the window's own close handling has run: it may refuse.
            QTimer::singleShot(0, this, &ChildFrameKeeper::followWindow);
        } else if (event->type() == QEvent::ShortcutOverride && watched == m_frameObject) {
            giveWindowItsKey(*static_cast<QKeyEvent*>(event));
        }
        return false;
    }

private:
    void followWindow()
    {
        if (m_window && !m_window->isHidden())
            return; // the close was refused
        if (!m_frame || m_frame->isHidden())
            return; // the frame closed itself, and the window with it
        // Hidden while still inside the work area, so the focus stays in the main frame.
        m_frame->hide();
        QMdiArea* area = m_frame->mdiArea();
        if (area)
            area->removeSubWindow(m_frame);
        m_frame->deleteLater();
        if (area && m_returnTo && m_returnTo->mdiArea() == area && m_returnTo->isVisible())
            area->setActiveSubWindow(m_returnTo);
    }

    // The window the user worked in before this one, when this one is the active window.
    QMdiSubWindow* previousWindow() const
    {
        QMdiArea* area = m_frame ? m_frame->mdiArea() : nullptr;
        if (!area || area->activeSubWindow() != m_frame)
            return nullptr;
        const QList<QMdiSubWindow*> history = area->subWindowList(QMdiArea::ActivationHistoryOrder);
        for (auto it = history.rbegin(); it != history.rend(); ++it)
            if (*it != m_frame && (*it)->isVisible())
                return *it;
        return nullptr;
    }

    void giveWindowItsKey(const QKeyEvent& event)
    {
        const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
        if (!(modifiers & Qt::AltModifier) || !m_window)
            return;
        const QKeySequence key(QKeyCombination(modifiers, Qt::Key(event.key())));
        if (!windowUsesKey(m_window, key))
            return;
        const QList<QMenuBar*> bars = m_frame->window()->findChildren<QMenuBar*>();
        for (QMenuBar* bar : bars) {
            if (!bar->isEnabled())
                continue;
            const QList<QAction*> items = bar->actions();
            const bool clashes = std::any_of(items.begin(), items.end(), [&key](const QAction* item) {
                return item->isVisible() && takesKey(item->text(), key);
            });
            if (!clashes)
                continue;
            // Out of the shortcut match for this key press only.
            bar->setEnabled(false);
            QTimer::singleShot(0, bar, [bar] { bar->setEnabled(true); });
        }
    }

    QPointer<QMdiSubWindow> m_frame;
    QPointer<QWidget> m_window;
    QPointer<QMdiSubWindow> m_returnTo;
    const QObject* m_frameObject;
    const QObject* m_windowObject;
};

} // namespace

void RegisterChildWindow(const QString& name, ChildFactory factory)
{
    factories().insert(name, std::move(factory));
}

QString ChildWindowCaption(const QString& name)
{
    for (const KnownWindow& k : kKnownWindows)
        if (name == QLatin1String(k.name))
            return QString::fromUtf8(k.caption);
    return {};
}

QWidget* ShowChildWindow(QMdiArea* area, const QString& name)
{
    for (QMdiSubWindow* sub : area->subWindowList()) {
        if (sub->widget() && sub->widget()->objectName() == name) {
            FormFocus(sub->widget());
            return sub->widget();
        }
    }
    const auto it = factories().constFind(name);
    QWidget* window = it != factories().constEnd() ? (*it)() : makePlaceholder(name);
    window->setObjectName(name);
    const QSize designed = window->size();
    QMdiSubWindow* sub = area->addSubWindow(window);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    new ChildFrameKeeper(sub, window);
    // The frame takes the window's designed size, whatever the area's size was when it was added.
    const QMargins frame = sub->contentsMargins();
    sub->resize(designed.grownBy(frame).expandedTo(sub->minimumSizeHint()));
    sub->move(cascadePlace(area, sub));
    FormFocus(window);
    return window;
}

} // namespace shell
