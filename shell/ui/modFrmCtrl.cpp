/*
 * Shows, sizes, places and closes windows, and moves the focus or checks input in the controls
 * inside them. A form may sit inside a QMdiSubWindow, so FormFocus and EnsureMinSize first resolve
 * the widget that carries its frame and act on that. Designed sizes and offsets arrive in twips,
 * while Qt works in pixels, so each function converts before it calls Qt. The functions keep no
 * state between calls; those for the focused control ask QApplication for it when they run.
 */
#include "shell/ui/modFrmCtrl.h"

#include "shell/ui/Twips.h"
#include "shell/ui/WindowList.h"
#include "shell/ui/modMsgBox.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextEdit>
#include <algorithm>

namespace shell {
namespace {

// The smallest a list window gets (twips, outer size).
constexpr int kStandardMinWidth = 4635;
constexpr int kStandardMinHeight = 5000;

// The MDI child frame that hosts the window, if it is an MDI child.
QMdiSubWindow* hostingSubWindow(QWidget* form)
{
    // A form placed in a subwindow has that subwindow as its direct parent, so looking one level
    // up is enough. A form without a parent gives null.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(form))
        return sub;
    return qobject_cast<QMdiSubWindow*>(form->parentWidget());
}

// The top left that centres a frame of `size` on the primary screen's free area.
QPoint screenCentred(const QSize& size)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    // QRect does the halving: a 400 x 300 frame on a free area of 1920 x 1040 at (0, 0) gets its
    // top left at (760, 370).
    QRect frame(QPoint(), size);
    frame.moveCenter(screen->availableGeometry().center());
    return frame.topLeft();
}

// Picks the widget whose minimised state and outer size count for the form. Outside an MDI area
// that is its top-level window, which may be an ancestor of the form.
QWidget* frameOf(QWidget* form)
{
    if (QMdiSubWindow* sub = hostingSubWindow(form))
        return sub;
    return form->window();
}

QString controlText(const QWidget* control)
{
    if (auto* edit = qobject_cast<const QLineEdit*>(control))
        return edit->text();
    if (auto* combo = qobject_cast<const QComboBox*>(control))
        return combo->currentText();
    if (auto* edit = qobject_cast<const QTextEdit*>(control))
        return edit->toPlainText();
    if (auto* edit = qobject_cast<const QPlainTextEdit*>(control))
        return edit->toPlainText();
    // Other widgets are read through their "text" property. One without that property yields an
    // empty string, which CheckRequired takes as not filled in.
    return control->property("text").toString();
}

} // namespace

void FormFocus(QWidget* form)
{
    if (!form) {
        ReportObjectNotSet(QStringLiteral("FormFocus"), QStringLiteral("modFrmCtrl"));
        return;
    }
    QWidget* frame = frameOf(form);
    // The form is shown as well as its frame, because a form hidden inside its subwindow would
    // stay hidden when the frame alone is shown.
    form->show();
    // show() would leave a minimised frame minimised, while showNormal() would shrink a maximised
    // one, so each is used for its own case.
    if (frame->isMinimized())
        frame->showNormal();
    else
        frame->show();
    // An MDI child needs two levels: active and on top within its area, then the main window
    // around it raised and activated among the desktop's windows.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(frame)) {
        if (QMdiArea* area = sub->mdiArea())
            area->setActiveSubWindow(sub);
        sub->raise();
        QWidget* top = sub->window();
        top->raise();
        top->activateWindow();
    } else {
        frame->raise();
        frame->activateWindow();
    }
    // Back to the control that last had the focus inside the window, as activation does.
    QWidget* inner = form->focusWidget();
    (inner ? inner : form)->setFocus(Qt::ActiveWindowFocusReason);
}

void UnloadAllFormsExcept(const QString& name)
{
    // The list is taken once before the loop, so windows that go away while others close do not
    // disturb the iteration. The result of close() is not looked at: a window that refuses stays
    // open and the loop goes on.
    const QList<LoadedWindow> windows = LoadedWindows();
    for (const LoadedWindow& w : windows) {
        if (w.closeTarget && w.name.compare(name, Qt::CaseInsensitive) != 0)
            w.closeTarget->close();
    }
}

// Qt enforces this minimum from now on, also while the user drags the border. EnsureMinSize
// instead corrects the size once for each call.
void SetStandardMinSize(QWidget* form)
{
    form->setMinimumSize(TwipsToPixelsX(kStandardMinWidth), TwipsToPixelsY(kStandardMinHeight));
}

bool EnsureMinSize(QWidget* form, int minWidth, int minHeight)
{
    QWidget* frame = frameOf(form);
    if (frame->isMinimized() || form->width() <= 0 || form->height() <= 0)
        return false;
    // A maximised frame keeps its size, but the caller may still lay out its controls, hence true.
    if (frame->isMaximized())
        return true;

    // Zero is a real value and asks for no minimum; just negative values select the standard. At
    // 15 twips per pixel, 4635 twips are 309 pixels.
    const int minW = TwipsToPixelsX(minWidth < 0 ? kStandardMinWidth : minWidth);
    const int minH = TwipsToPixelsY(minHeight < 0 ? kStandardMinHeight : minHeight);
    // The minimum is the outer size, frame included.
    const QSize outer = frame->frameGeometry().size();
    // The missing part is added to the present size instead of setting the minimum directly,
    // because resize() leaves out a top-level window's decoration. An outer width of 300 against
    // 309 gives growW 9, and a frame that is large enough gives 0, so nothing ever shrinks.
    const int growW = std::max(0, minW - outer.width());
    const int growH = std::max(0, minH - outer.height());
    if (growW > 0 || growH > 0)
        frame->resize(frame->width() + growW, frame->height() + growH);
    return true;
}

void FixWindowSize(QWidget* window, int outerWidthTwips, int outerHeightTwips)
{
    // A single fixed border and the caption, as window managers draw them.
    constexpr int kBorder = 6;
    constexpr int kCaption = 26;
    // A picture placed at the window's corner is its background: covered up
    // to its edges, without a margin beyond them.
    QRect controls, fromCorner;
    for (QObject* child : window->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        // Tests isHidden() and not isVisible(): before the window is first shown no child is
        // visible, yet those not explicitly hidden must count. Child windows such as dialogs take
        // no room here.
        if (!w || w->isWindow() || w->isHidden())
            continue;
        const auto* picture = qobject_cast<const QLabel*>(w);
        const bool background = picture && !picture->pixmap().isNull() && w->pos() == QPoint(0, 0);
        (background ? fromCorner : controls) |= w->geometry();
    }
    // At 15 twips per pixel, 6000 x 4500 twips are 400 x 300 outside, which leaves 394 x 274 for
    // the client area.
    QSize size(TwipsToPixelsX(outerWidthTwips) - kBorder, TwipsToPixelsY(outerHeightTwips) - kCaption);
    if (controls.isValid()) {
        // right() and bottom() name the last pixel inside, hence the + 1. Controls starting at
        // (12, 5) give a margin of 5; if they end at x 399, the width grows from 394 to 405.
        const int margin = std::clamp(std::min(controls.left(), controls.top()), 4, 8);
        size = size.expandedTo(QSize(controls.right() + 1 + margin, controls.bottom() + 1 + margin));
    }
    if (fromCorner.isValid())
        size = size.expandedTo(QSize(fromCorner.right() + 1, fromCorner.bottom() + 1));
    window->setFixedSize(size);
    // A title and a close box: no maximise or full-screen button, and no
    // minimise button unless the window chose one itself. The window system
    // adds no buttons of its own.
    const Qt::WindowFlags before = window->windowFlags();
    Qt::WindowFlags buttons = Qt::WindowMaximizeButtonHint | Qt::WindowFullscreenButtonHint;
    if (!(before & Qt::CustomizeWindowHint))
        buttons |= Qt::WindowMinimizeButtonHint;
    const Qt::WindowFlags flags = (before & ~buttons) | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                  Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    // setWindowFlags() hides a window that is already showing, so it is called only when something
    // changes. A second call finds the flags as the first left them and skips this.
    if (flags != before)
        window->setWindowFlags(flags);
}

void CenterOnScreen(QWidget* window)
{
    window->move(screenCentred(window->frameGeometry().size()));
}

// Aligns in global twips, rounds once to pixels, fits the result into the available room and, for
// a child control, converts it to the parent's coordinates last.
void PlacePopup(QWidget* popup, const QWidget* anchor, long hMode, long vMode, long dx, long dy)
{
    const double tx = TwipsPerPixelX();
    const double ty = TwipsPerPixelY();
    QSize popupPx = popup->frameGeometry().size();
    // A window not shown yet has no frame: it will get one as large as the
    // frame of the window that holds the anchor.
    if (popup->isWindow() && !popup->isVisible() && anchor && !(popup->windowFlags() & Qt::FramelessWindowHint)) {
        const QWidget* host = anchor->window();
        // Frame size less client size is the decoration: a host of 816 x 639 outside and 800 x 600
        // inside adds 16 x 39.
        popupPx += host->frameGeometry().size() - host->geometry().size();
    }
    const double popupW = popupPx.width() * tx;
    const double popupH = popupPx.height() * ty;

    double left = 0;
    double top = 0;
    // Without an anchor both modes are ignored, but dx, dy and the fitting below still apply.
    if (!anchor) {
        const QPoint centred = screenCentred(popupPx);
        left = centred.x() * tx;
        top = centred.y() * ty;
    } else {
        const QPoint origin = anchor->mapToGlobal(QPoint(0, 0));
        const double px = origin.x() * tx;
        const double py = origin.y() * ty;
        const double anchorW = anchor->width() * tx;
        const double anchorH = anchor->height() * ty;
        // In pixels, with the anchor at x 500 and 80 wide and a popup 300 wide: mode 0 gives 500,
        // mode 1 gives 280 (both right edges at 580), mode 2 gives 390 (both centres at 540). Any
        // other value leaves left at 0.
        switch (hMode) {
        case 0:
            left = px;
            break;
        case 1:
            left = px - popupW + anchorW;
            break;
        case 2:
            left = px - (popupW - anchorW) / 2;
            break;
        default:
            break;
        }
        switch (vMode) {
        case 3:
            top = py + anchorH;
            break;
        case 4:
            top = py - popupH;
            break;
        case 5:
            top = py - (popupH - anchorH) / 2;
            break;
        case 6:
            top = py;
            break;
        default:
            break;
        }
    }

    QPoint target(qRound((left + dx) / tx), qRound((top + dy) / ty));
    // The popup stays whole: a window on the screen that holds its box, a
    // control inside the window that holds it. Where it is larger than that
    // room, its top-left corner shows.
    QRect room;
    if (!popup->isWindow() && popup->parentWidget()) {
        room = QRect(popup->parentWidget()->mapToGlobal(QPoint(0, 0)), popup->parentWidget()->size());
    } else {
        // The anchor's centre decides, so an anchor lying across two screens belongs to the one
        // holding its middle. A centre outside every screen falls back to the anchor's own screen,
        // then to the primary one.
        const QScreen* screen =
            anchor ? QGuiApplication::screenAt(anchor->mapToGlobal(anchor->rect().center())) : nullptr;
        if (!screen && anchor)
            screen = anchor->screen();
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        if (screen)
            room = screen->availableGeometry();
    }
    if (room.isValid()) {
        // On a room from 0 to 1919, a popup 300 wide aimed at 1800 moves to 1620. One 2000 wide
        // would get -80 from the inner min; the outer max lifts that to 0. Swapping the two would
        // hide the left edge instead.
        target.setX(std::max(room.left(), std::min(target.x(), room.right() + 1 - popupPx.width())));
        target.setY(std::max(room.top(), std::min(target.y(), room.bottom() + 1 - popupPx.height())));
    }
    // move() takes parent coordinates for a child, while target has been global so far.
    if (!popup->isWindow() && popup->parentWidget())
        target = popup->parentWidget()->mapFromGlobal(target);
    popup->move(target);
}

void SelectAllText()
{
    // With no focused widget every cast below yields null and nothing happens. A combo box that is
    // not editable has no line edit and is left alone too.
    QWidget* w = QApplication::focusWidget();
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        edit->selectAll();
    else if (auto* spin = qobject_cast<QAbstractSpinBox*>(w))
        spin->selectAll();
    else if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->lineEdit())
        combo->lineEdit()->selectAll();
    else if (auto* text = qobject_cast<QTextEdit*>(w))
        text->selectAll();
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(w))
        plain->selectAll();
}

void PostTabKey(bool forward)
{
    QWidget* w = QApplication::focusWidget();
    if (!w)
        return;
    const int key = forward ? Qt::Key_Tab : Qt::Key_Backtab;
    const Qt::KeyboardModifiers mods = forward ? Qt::NoModifier : Qt::ShiftModifier;
    // The events are queued, so the handler that is running finishes before the focus moves. Qt's
    // event queue takes ownership and deletes them, which is why they must come from new.
    QCoreApplication::postEvent(w, new QKeyEvent(QEvent::KeyPress, key, mods));
    QCoreApplication::postEvent(w, new QKeyEvent(QEvent::KeyRelease, key, mods));
}

void EnterKeyToTab(int key)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down)
        PostTabKey(true);
    else if (key == Qt::Key_Up)
        PostTabKey(false);
}

bool CheckRequired(QWidget* control, const QString& caption, bool zeroIsEmpty)
{
    const QString text = controlText(control);
    // The text is compared as it stands, without trimming: a single space or "0.0" counts as
    // filled in, even with zeroIsEmpty.
    if (!text.isEmpty() && !(zeroIsEmpty && text == QLatin1String("0")))
        return false;
    MsgInfo(caption.isEmpty() ? QStringLiteral("필수 입력사항을 입력하지 않았습니다.")
                              : QStringLiteral("[") + caption + QStringLiteral("]은(는) 필수 입력 사항입니다."),
            QStringLiteral("필수입력"));
    // The focus moves after the message box has closed. A disabled or hidden control cannot take
    // it, but the result is still true, so the caller stops either way.
    if (control->isEnabled() && control->isVisible())
        control->setFocus(Qt::OtherFocusReason);
    return true;
}

} // namespace shell
