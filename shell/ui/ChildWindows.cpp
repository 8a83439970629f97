#include "shell/ui/ChildWindows.h"

#include "shell/ui/modFrmCtrl.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFocusEvent>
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
// work area with the window, so no empty frame stays behind. However the
// window closes (the frame's close button too), the window the user worked in
// before becomes the active one again, not the one the focus falls into.
// While the focus is inside the window, the window's own keys come before the
// menu bar's: a menu-bar access key that the window also uses stays out of
// the way for that key press.
// A focused control and its containers up to `top`: what to give the focus
// back to, the nearest first.
QList<QPointer<QWidget>> FocusPath(QWidget* focus, const QWidget* top)
{
    QList<QPointer<QWidget>> path;
    for (QWidget* w = focus; w && w != top; w = w->parentWidget())
        path << w;
    return path;
}

// The first of a focus path that can take the focus now: the control, or
// when it has gone (a cell editor whose edit ended) the nearest container
// that takes it (the list, which opens the same cell again).
QWidget* FocusBack(const QList<QPointer<QWidget>>& path)
{
    for (const QPointer<QWidget>& w : path)
        if (w && w->isVisible() && w->isEnabled() && w->focusPolicy() != Qt::NoFocus)
            return w;
    return nullptr;
}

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
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
            if (now && m_window && m_window->isAncestorOf(now))
                m_focus = FocusPath(now, m_window);
        });
    }

    // The control the user last worked in inside the window, then its
    // containers (a cell editor gone since leaves its grid, which opens the
    // same cell again).
    QList<QPointer<QWidget>> focusChain() const { return m_focus; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Compared by address only: events also arrive while the frame or the window is being destroyed.
        if (event->type() == QEvent::Close && watched == m_windowObject) {
            // Taken before the window hides: hiding moves the focus into whichever window comes next.
            m_returnTo = previousWindow();
            // Decided only once the window's own close handling has run: it may refuse.
            QTimer::singleShot(0, this, &ChildFrameKeeper::followWindow);
            // Also when the frame closes (its close button): this keeper goes with it, the area stays.
            // Taken now too: the area gives the focus to the next window's first control as this one hides.
            const QList<QPointer<QWidget>> backFocus =
                keeperOf(m_returnTo) ? keeperOf(m_returnTo)->focusChain() : QList<QPointer<QWidget>>();
            if (QMdiArea* area = m_frame ? m_frame->mdiArea() : nullptr)
                QTimer::singleShot(0, area, [area, frame = m_frame, back = m_returnTo, backFocus] {
                    if (frame && frame->isVisible())
                        return; // the close was refused
                    if (!back || back->mdiArea() != area || !back->isVisible())
                        return;
                    area->setActiveSubWindow(back);
                    if (QWidget* w = FocusBack(backFocus))
                        w->setFocus(Qt::OtherFocusReason);
                });
        } else if (event->type() == QEvent::ShortcutOverride && watched == m_frameObject) {
            giveWindowItsKey(*static_cast<QKeyEvent*>(event));
        }
        return false;
    }

private:
    static ChildFrameKeeper* keeperOf(QMdiSubWindow* frame)
    {
        if (frame)
            for (QObject* child : frame->children())
                if (auto* keeper = dynamic_cast<ChildFrameKeeper*>(child))
                    return keeper;
        return nullptr;
    }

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
    QList<QPointer<QWidget>> m_focus;
    const QObject* m_frameObject;
    const QObject* m_windowObject;
};

// The child window of the main frame that holds `w`, if any.
QMdiSubWindow* childFrameOf(QWidget* w)
{
    for (; w; w = w->parentWidget())
        if (auto* frame = qobject_cast<QMdiSubWindow*>(w))
            return frame;
    return nullptr;
}

// Brings the user back to the window worked in before a modal dialog. While
// the dialog is up, the window below is inactive; a control that goes away
// then (a cell editor ending its edit) leaves that window without a focus
// control, and when the window manager activates it again the focus falls
// into the first control of its tab chain: another child window of the main
// frame comes to the front. So the window, its child window and focused
// control are taken when a modal dialog shows, and given back when it hides
// and when that window is next activated, however late, unless the work has
// moved on to a child window opened since. A focus move that the program (or
// the user) makes once the dialog has gone is never undone: a box that refuses
// its text takes the focus back, and that is where the work goes on.
class ModalDialogReturn final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::FocusIn) {
            focusMoved(watched, static_cast<QFocusEvent*>(event)->reason());
            return false;
        }
        if (type != QEvent::Show && type != QEvent::Hide && type != QEvent::WindowActivate)
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || !widget->isWindow())
            return false;
        if (type == QEvent::WindowActivate) {
            for (auto it = m_returning.begin(); it != m_returning.end();) {
                if (!it->window) {
                    it = m_returning.erase(it);
                } else if (it->window == widget) {
                    // Seen before Qt gives the activated window its focus: a
                    // focus control other than the one left at the dialog's
                    // end was set by the program meanwhile.
                    noteProgramMove(*it);
                    // What Qt's activation moves (the first control of the tab
                    // chain, the child window that holds it) is the keeper's to correct.
                    it->activating = true;
                    // After Qt has chosen the focus control of the activated window.
                    QTimer::singleShot(0, this, [this, serial = it->serial] { giveBack(serial, true); });
                    ++it;
                } else {
                    ++it;
                }
            }
        } else if (widget->windowModality() != Qt::NonModal && !(widget->windowType() == Qt::Popup)) {
            if (type == QEvent::Show)
                taken(widget);
            else
                dialogHidden(widget);
        }
        return false;
    }

private:
    struct Work
    {
        QPointer<QWidget> dialog;
        QPointer<QWidget> window;
        QList<QPointer<QWidget>> focus; // the focused control, then its containers
        QPointer<QMdiSubWindow> child;
        QList<QPointer<QMdiSubWindow>> children; // the child windows open then
        quint64 serial = 0;
        QPointer<QWidget> leftFocus; // the window's focus control when the dialog hid
        bool movedOn = false;        // the focus was moved since, by the program or the user
        bool activating = false;     // the window is being activated: its focus moves are Qt's
    };

    void taken(QWidget* dialog)
    {
        for (const Work& w : m_open)
            if (w.dialog == dialog)
                return;
        Work work;
        work.dialog = dialog;
        work.serial = ++m_serial;
        QWidget* window = QApplication::activeWindow();
        if (!window || window == dialog)
            window = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
        if (!window)
            return;
        work.window = window;
        QWidget* focus = QApplication::focusWidget();
        if (!focus || focus->window() != window)
            focus = window->focusWidget();
        work.focus = FocusPath(focus, window);
        if (auto* area = window->findChild<QMdiArea*>()) {
            work.child = childFrameOf(focus);
            if (!work.child)
                work.child = area->activeSubWindow();
            for (QMdiSubWindow* sub : area->subWindowList())
                work.children << sub;
        }
        m_open << work;
    }

    void dialogHidden(QWidget* dialog)
    {
        for (qsizetype i = 0; i < m_open.size(); ++i) {
            if (m_open[i].dialog != dialog)
                continue;
            Work work = m_open.takeAt(i);
            if (work.window)
                work.leftFocus = work.window->focusWidget();
            // Once the code that ran the dialog has gone on.
            QTimer::singleShot(0, this, [this, serial = work.serial] { giveBack(serial, false); });
            // Again when the window manager activates the window, which on a busy machine may take seconds.
            m_returning << work;
            return;
        }
    }

    // The focus set on a control of an inactive window sends no event: it is
    // seen as another focus control than the one the dialog's end left.
    static void noteProgramMove(Work& work)
    {
        if (!work.window || work.movedOn)
            return;
        QWidget* now = work.window->focusWidget();
        if (now && now != work.leftFocus && now->isVisible())
            work.movedOn = true;
    }

    // A control gets the focus. Qt's own choice as a window becomes active
    // (or a popup closes) is what this keeper corrects; any other move is the
    // program's or the user's, and stands.
    void focusMoved(QObject* watched, Qt::FocusReason reason)
    {
        if (m_givingBack || m_returning.isEmpty() || reason == Qt::ActiveWindowFocusReason ||
            reason == Qt::PopupFocusReason || !watched->isWidgetType())
            return;
        const QWidget* window = static_cast<QWidget*>(watched)->window();
        for (Work& work : m_returning)
            if (work.window == window && !work.activating)
                work.movedOn = true;
    }

    void giveBack(quint64 serial, bool activated)
    {
        const auto it = std::find_if(m_returning.begin(), m_returning.end(),
                                     [serial](const Work& w) { return w.serial == serial; });
        if (it == m_returning.end())
            return;
        if (!activated && it->window && !it->window->isActiveWindow())
            noteProgramMove(*it);
        if (it->movedOn) {
            m_returning.erase(it);
            return;
        }
        const Work work = *it;
        if (activated)
            m_returning.erase(it);
        m_givingBack = true;
        giveBack(work);
        m_givingBack = false;
        // What the keeper chose is the focus the dialog's end left.
        for (Work& w : m_returning)
            if (w.serial == serial && w.window)
                w.leftFocus = w.window->focusWidget();
    }

    static void giveBack(const Work& work)
    {
        if (!work.window || !work.window->isVisible())
            return;
        QWidget* now = work.window->focusWidget();
        if (now && !now->isVisible())
            now = nullptr;
        QMdiSubWindow* nowChild = childFrameOf(now);
        if (work.child) {
            if (!work.child->isVisible() || nowChild == work.child)
                return;
            // A child window opened since is where the work went on.
            if (nowChild && !work.children.contains(nowChild))
                return;
            if (QMdiArea* area = work.child->mdiArea())
                area->setActiveSubWindow(work.child);
            if (QWidget* back = FocusBack(work.focus); back && childFrameOf(back) == work.child)
                back->setFocus(Qt::OtherFocusReason);
            else if (work.child->widget())
                work.child->widget()->setFocus(Qt::OtherFocusReason);
        } else if (!now) {
            if (QWidget* back = FocusBack(work.focus))
                back->setFocus(Qt::OtherFocusReason);
        }
    }

    QList<Work> m_open;      // dialogs showing now, innermost last
    QList<Work> m_returning; // windows given back, again once activated
    quint64 m_serial = 0;
    bool m_givingBack = false;
};

} // namespace

void KeepWorkAcrossDialogs()
{
    static QPointer<ModalDialogReturn> filter;
    if (filter || !qApp)
        return;
    filter = new ModalDialogReturn(qApp);
    qApp->installEventFilter(filter);
}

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
    KeepWorkAcrossDialogs();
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
