/*
 * Turns mouse, keyboard and access key input into Click and picks which of four pictures the
 * widget shows. Changes that affect the look go through DrawButton, which chooses the picture,
 * stores it in m_shown, sizes the widget to it and asks for a paint; paintEvent then just copies
 * m_shown. The last drawn state and caption are kept so that unforced calls can return early and a
 * property change can redraw the same state. While m_redrawOn is false, drawing requests are
 * dropped; showEvent and Refresh turn it on again and draw.
 */
#include "controls/ImageButton.h"

#include "controls/ControlLook.h"
#include "controls/PropBag.h"
#include "shell/ui/Twips.h"
#include "shell/ui/modFrmCtrl.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>

namespace controls {
namespace {

// Left and right held together give 1 + 2 = 3. Buttons other than these three give 0, which
// clicked() does not accept.
int VbButtons(Qt::MouseButtons buttons)
{
    return (buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::RightButton ? 2 : 0) |
           (buttons & Qt::MiddleButton ? 4 : 0);
}

} // namespace

// "&Save" gives 's'. In "A&&B &C" the first "&" is at 1 and is doubled, so the search goes on from
// 3, finds the "&" at 5 and gives 'c'. A "&" at the very end has no character to name and gives
// null.
QChar AccessKeyFromCaption(const QString& caption)
{
    if (caption.size() < 2)
        return {};
    qsizetype p = caption.indexOf(u'&');
    if (p < 0 || p == caption.size() - 1)
        return {};
    if (caption[p + 1] != u'&')
        return caption[p + 1].toLower();
    // "&&" stands for a plain "&": the key is named by the next single "&".
    p = caption.indexOf(u'&', p + 2);
    if (p < 0 || p + 1 >= caption.size() || caption[p + 1] == u'&')
        return {};
    return caption[p + 1].toLower();
}

ImageButton::ImageButton(QWidget* parent) : QWidget(parent)
{
    // Takes the focus by Tab as well as by click; without it the key handlers below would get no
    // keys.
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true); // moves without a button tell that the mouse came over the button
}

void ImageButton::setCaption(const QString& newValue)
{
    m_caption = newValue;
    setAccessKeyFromCaption();
    DrawButton(0, true);
}

// Must run after each change of m_caption. The old shortcut is released first, or the former key
// would go on pressing the button. An id of 0 means that no key is grabbed. "&Save" grabs Alt+S.
void ImageButton::setAccessKeyFromCaption()
{
    if (m_accessKeyId != 0)
        releaseShortcut(m_accessKeyId);
    m_accessKeyId = 0;
    m_accessKey = AccessKeyFromCaption(m_caption);
    if (!m_accessKey.isNull())
        m_accessKeyId = grabShortcut(QKeySequence(QStringLiteral("Alt+") + m_accessKey.toUpper()));
}

// Hides the QWidget method, which is not virtual: a call through a QWidget pointer skips the
// redraw and leaves the old picture. The same holds for setFont.
void ImageButton::setEnabled(bool newValue)
{
    QWidget::setEnabled(newValue);
    DrawButton(0, true);
}

void ImageButton::setFont(const QFont& newFont)
{
    QWidget::setFont(newFont);
    DrawButton(0, true);
}

// Works on a copy and hands it to setFont, so each attribute setter keeps the other attributes and
// redraws once.
void ImageButton::changeFont(const std::function<void(QFont&)>& change)
{
    QFont f = font();
    change(f);
    setFont(f);
}

void ImageButton::setFontBold(bool newValue)
{
    changeFont([&](QFont& f) { f.setBold(newValue); });
}

void ImageButton::setFontItalic(bool newValue)
{
    changeFont([&](QFont& f) { f.setItalic(newValue); });
}

void ImageButton::setFontUnderline(bool newValue)
{
    changeFont([&](QFont& f) { f.setUnderline(newValue); });
}

void ImageButton::setFontSize(int newValue)
{
    changeFont([&](QFont& f) { f.setPointSize(newValue); });
}

void ImageButton::setFontName(const QString& newValue)
{
    changeFont([&](QFont& f) { f.setFamily(newValue); });
}

void ImageButton::setUseMaskColor(bool newValue)
{
    m_useMaskColor = newValue;
    if (!m_picNormal.path.isEmpty())
        redrawDrawn();
}

void ImageButton::setUseGreyscale(bool newValue)
{
    m_useGreyscale = newValue;
    if (!m_picNormal.path.isEmpty())
        redrawDrawn();
}

// Asks for state 0 even when the value is true, because DrawButton itself turns that into the
// pressed state. Without check box behaviour the value is just stored. No Click is emitted.
void ImageButton::setValue(bool newValue)
{
    m_value = newValue;
    if (m_checkBox)
        DrawButton(0, true);
}

void ImageButton::setMousePointer(int newPointer)
{
    m_mousePointer = static_cast<qint16>(newPointer);
    applyPointer();
}

// The file is loaded here just to test it; applyPointer loads it again from the stored path. A
// path that fails the test leaves an empty string, so an icon set earlier is dropped too.
void ImageButton::setMouseIcon(const QString& newIcon)
{
    m_mouseIcon = QPixmap(newIcon).isNull() ? QString() : newIcon; // a file that is no picture is ignored
    applyPointer();
}

void ImageButton::setHandPointer(bool newVal)
{
    m_handPointer = newVal;
    m_mouseIcon.clear();
    m_mousePointer = newVal ? 99 : 1;
    applyPointer();
}

// The order is the priority: the hand wins over any pointer number, and 99 needs an icon. A number
// without a branch stays stored but shows the cursor inherited from the parent.
void ImageButton::applyPointer()
{
    if (m_handPointer)
        setCursor(Qt::PointingHandCursor);
    else if (m_mousePointer == 99 && !m_mouseIcon.isEmpty())
        setCursor(QCursor(QPixmap(m_mouseIcon)));
    else if (m_mousePointer == 2)
        setCursor(Qt::CrossCursor);
    else if (m_mousePointer == 3)
        setCursor(Qt::IBeamCursor);
    else if (m_mousePointer == 11)
        setCursor(Qt::WaitCursor);
    else
        unsetCursor();
}

// An empty path and a file that cannot be loaded both leave a null pixmap, which DrawButton
// replaces with the up picture.
void ImageButton::setPicture(Picture& picture, const QString& path)
{
    picture.path = path;
    picture.pixmap = path.isEmpty() ? QPixmap() : QPixmap(path);
}

void ImageButton::setPictureNormal(const QString& newPic)
{
    setPicture(m_picNormal, newPic);
    // Redrawn whatever the state, since the up picture also stands in for missing ones.
    redrawDrawn();
}

void ImageButton::setPictureOver(const QString& newPic)
{
    setPicture(m_picOver, newPic);
    if (m_overMark)
        redrawDrawn();
}

void ImageButton::setPictureClick(const QString& newPic)
{
    setPicture(m_picClick, newPic);
    redrawDrawn();
}

void ImageButton::setPictureDisEnable(const QString& newPic)
{
    setPicture(m_picDisabled, newPic);
    redrawDrawn();
}

// Ends DisableRefresh. It repeats the last drawn state, because a state requested while drawing
// was off was not recorded.
void ImageButton::Refresh()
{
    m_redrawOn = true;
    redrawDrawn();
}

// Takes 0 for up or 2 for pressed. Forced calls are for changes that the comparison of state and
// caption cannot see, such as a new picture, the focus or the mouse coming over the button.
void ImageButton::DrawButton(int state, bool forced)
{
    // A checked box stays pressed whatever the caller asks for, so callers can pass 0 after a
    // click.
    if (m_checkBox && m_value)
        state = 2;
    if (!forced && m_caption == m_drawnCaption && state == m_drawnState)
        return;
    // This returns before the state and caption are recorded, so the same unforced request made
    // later still draws.
    if (height() == 0 || !m_redrawOn)
        return;
    m_drawnState = state;
    m_drawnCaption = m_caption;
    const QPixmap* picture = &m_shown;
    // Disabled comes first and hides both the pressed and the over look. The focus shows the same
    // picture as the mouse being over the button.
    if (!isEnabled())
        picture = &m_picDisabled.pixmap;
    else if (state == 2)
        picture = &m_picClick.pixmap;
    else if (state == 0)
        picture = (m_overMark || m_focusMark) ? &m_picOver.pixmap : &m_picNormal.pixmap;
    // A state without a picture of its own shows the up picture.
    m_shown = picture->isNull() ? m_picNormal.pixmap : *picture;
    // A picture of 100 x 40 gives 98 * 15 = 1470 twips by 37 * 15 = 555 twips. With no picture at
    // all the size is left alone.
    if (!m_shown.isNull()) {
        // The picture sits at (-1, -1): one pixel is cut at the left, top and right, two at the bottom.
        resize(shell::TwipsToPixelsX((m_shown.width() - 2) * 15), shell::TwipsToPixelsY((m_shown.height() - 3) * 15));
    }
    update();
}

void ImageButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (!m_shown.isNull())
        p.drawPixmap(-1, -1, m_shown);
}

// Shared by the mouse release and the access key. It relies on m_lastButton being set beforehand,
// and a value other than 1 ends it without a Click.
void ImageButton::clicked()
{
    if (m_lastButton != 1 || !isEnabled())
        return;
    // Inverted before the drawing and the signal, so the picture and a host reading Value in Click
    // both have the new value.
    if (m_checkBox)
        m_value = !m_value;
    DrawButton(0, true);
    // Paints at once instead of waiting for the event loop, so the new picture is visible even if
    // the Click handler runs long.
    repaint();
    emit Click();
}

bool ImageButton::event(QEvent* event)
{
    if (event->type() == QEvent::Shortcut && static_cast<QShortcutEvent*>(event)->shortcutId() == m_accessKeyId &&
        m_accessKeyId != 0) {
        // Stands in for a left press; otherwise clicked() would judge by whichever mouse button
        // was used last.
        m_lastButton = 1;
        clicked();
        return true;
    }
    return QWidget::event(event);
}

void ImageButton::mousePressEvent(QMouseEvent* event)
{
    int button = VbButtons(event->button());
    int shift = VbShift(event->modifiers());
    float x = static_cast<float>(event->position().x());
    float y = static_cast<float>(event->position().y());
    // The arguments are references, so a directly connected handler can change them, and the code
    // below uses the changed button. A handler that sets it to 0 prevents the click on release.
    emit MouseDown(button, shift, x, y);
    m_lastButton = button;
    if (button != 2)
        DrawButton(2, false);
}

void ImageButton::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a double click; its release clicks once more.
    mousePressEvent(event);
}

void ImageButton::mouseMoveEvent(QMouseEvent* event)
{
    // Uses the set of held buttons, not the single button of a press. Any set with right or middle
    // in it is 2 or more and stops here, leaving the picture as it is.
    int button = VbButtons(event->buttons());
    int shift = VbShift(event->modifiers());
    float x = static_cast<float>(event->position().x());
    float y = static_cast<float>(event->position().y());
    emit MouseMove(button, shift, x, y);
    if (button >= 2)
        return;
    const bool over = rect().contains(event->position().toPoint());
    // Qt keeps sending moves to the pressed widget while a button is held, even outside it.
    // Dragging off shows the button up, and dragging back presses it again.
    if (!over) {
        DrawButton(0, false);
    } else if (button == 0 && !m_overMark) {
        // Remembered apart from m_overMark, which a left drag clears, so that leaveEvent still
        // reports MouseOut after such a drag.
        m_watchingLeave = true;
        m_overMark = true;
        DrawButton(0, true);
        emit MouseOver();
    } else if (button == 1) {
        // Cleared again, so the next move without a button counts as entering.
        m_overMark = true;
        DrawButton(2, false);
        m_overMark = false;
    }
}

void ImageButton::mouseReleaseEvent(QMouseEvent* event)
{
    int button = VbButtons(event->button());
    int shift = VbShift(event->modifiers());
    float x = static_cast<float>(event->position().x());
    float y = static_cast<float>(event->position().y());
    emit MouseUp(button, shift, x, y);
    if (button != 2)
        DrawButton(0, false);
    // A release outside the button cancels the click. Inside, clicked() judges by the button
    // stored at the press, not by the one released here.
    if (rect().contains(event->position().toPoint()))
        clicked();
}

// Reports MouseOut just when a MouseOver came before it. The mark is cleared before the drawing,
// or the over picture would be chosen again.
void ImageButton::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    if (!m_watchingLeave)
        return;
    m_watchingLeave = false;
    m_overMark = false;
    DrawButton(0, true);
    emit MouseOut();
}

// Space only draws the pressed look here and clicks on release, while Enter clicks on the press.
// m_lastKey takes the key code after KeyDown, so a handler's change to it counts.
void ImageButton::keyPressEvent(QKeyEvent* event)
{
    int keyCode = VbKeyCode(event);
    int shift = VbShift(event->modifiers());
    emit KeyDown(keyCode, shift);
    m_lastKey = keyCode;
    // The keypad flag is masked out, so it does not stop Enter; Shift, Ctrl or Alt do, and the key
    // then goes on to the parent.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (keyCode == vbKeySpace) {
        DrawButton(2, false);
    } else if (keyCode == vbKeyLeft || keyCode == vbKeyUp) {
        shell::PostTabKey(false);
    } else if (keyCode == vbKeyRight || keyCode == vbKeyDown) {
        shell::PostTabKey(true);
    } else if (keyCode == vbKeyReturn && plain) {
        // Enter presses the focused button, as it does a push button.
        if (!event->isAutoRepeat()) {
            // Done here and not through clicked(), which would depend on the last mouse button.
            // Auto-repeat is skipped so that a held key clicks once.
            if (m_checkBox)
                m_value = !m_value;
            DrawButton(0, true);
            emit Click();
        }
    } else {
        // Escape and the other keys go on to the window (Escape cancels a dialog).
        event->ignore();
    }
    if (!event->text().isEmpty()) {
        int ascii = event->text().at(0).unicode();
        emit KeyPress(ascii);
    }
}

void ImageButton::keyReleaseEvent(QKeyEvent* event)
{
    // A held Space sends repeated releases; skipping them leaves one click for the real one.
    if (event->isAutoRepeat())
        return;
    int keyCode = VbKeyCode(event);
    int shift = VbShift(event->modifiers());
    emit KeyUp(keyCode, shift);
    // Space must also be the last key pressed here: Space down, Left down, Space up gives no
    // click.
    if (keyCode != vbKeySpace || m_lastKey != vbKeySpace)
        return;
    if (m_checkBox)
        m_value = !m_value;
    // Unforced is enough: a box just checked is already drawn pressed by the key press, and one
    // just unchecked goes from 2 to 0 and is redrawn.
    DrawButton(0, false);
    repaint();
    emit Click();
}

void ImageButton::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    m_focusMark = true;
    redrawDrawn();
}

void ImageButton::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    m_focusMark = false;
    redrawDrawn();
}

// Forced, because requests made while hidden were dropped. Showing also ends an earlier
// DisableRefresh.
void ImageButton::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_redrawOn = true;
    DrawButton(0, true);
}

void ImageButton::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_redrawOn = false;
}

// Sets fields and base class properties directly, since the public setters would draw at each
// step; the one DrawButton at the end sees the complete set. Keys and defaults must stay in step
// with UserControl_WriteProperties.
void ImageButton::UserControl_ReadProperties(const PropBag& bag)
{
    m_caption = bag.ReadProperty(QStringLiteral("TX"), QString());
    const bool enabled = bag.ReadBool(QStringLiteral("ENAB"), true);
    QWidget::setFont(bag.ReadFont(QStringLiteral("FONT"), font()));
    m_showFocusRect = bag.ReadBool(QStringLiteral("FOCUSR"), true);
    m_foreColor = static_cast<quint32>(bag.ReadLong(QStringLiteral("FCOL"), kSysButtonText));
    // Falls back to the colour just read, so this must follow the line above.
    m_foreOver = static_cast<quint32>(bag.ReadLong(QStringLiteral("FCOLO"), m_foreColor));
    m_maskColor = static_cast<quint32>(bag.ReadLong(QStringLiteral("MCOL"), 12632256));
    m_mousePointer = static_cast<qint16>(bag.ReadLong(QStringLiteral("MPTR"), 0));
    m_mouseIcon = bag.ReadProperty(QStringLiteral("MICON"), QString());
    setPicture(m_picNormal, bag.ReadProperty(QStringLiteral("PICN"), QString()));
    setPicture(m_picOver, bag.ReadProperty(QStringLiteral("PICH"), QString()));
    setPicture(m_picClick, bag.ReadProperty(QStringLiteral("PICC"), QString()));
    setPicture(m_picDisabled, bag.ReadProperty(QStringLiteral("PICD"), QString()));
    m_useMaskColor = bag.ReadBool(QStringLiteral("UMCOL"), true);
    m_softBevel = bag.ReadBool(QStringLiteral("SOFT"), false);
    m_picturePosition = static_cast<int>(bag.ReadLong(QStringLiteral("PICPOS"), 0));
    m_useGreyscale = bag.ReadBool(QStringLiteral("NGREY"), false);
    m_specialEffect = static_cast<int>(bag.ReadLong(QStringLiteral("FX"), 0));
    setHandPointer(bag.ReadBool(QStringLiteral("HAND"), false));
    m_checkBox = bag.ReadBool(QStringLiteral("CHECK"), false);
    m_value = bag.ReadBool(QStringLiteral("VALUE"), false);
    QWidget::setEnabled(enabled);
    // Needs the caption read at the top.
    setAccessKeyFromCaption();
    DrawButton(0, true);
}

// Passes no defaults, so each value is written even when it equals the one the read would assume.
// A failed write shows in the bag's ok().
void ImageButton::UserControl_WriteProperties(PropBag& bag) const
{
    bag.WriteProperty(QStringLiteral("TX"), m_caption);
    bag.WriteBool(QStringLiteral("ENAB"), isEnabled());
    bag.WriteFont(QStringLiteral("FONT"), font());
    bag.WriteBool(QStringLiteral("FOCUSR"), m_showFocusRect);
    bag.WriteLong(QStringLiteral("FCOL"), m_foreColor);
    bag.WriteLong(QStringLiteral("FCOLO"), m_foreOver);
    bag.WriteLong(QStringLiteral("MCOL"), m_maskColor);
    bag.WriteLong(QStringLiteral("MPTR"), static_cast<qint16>(m_mousePointer));
    bag.WriteProperty(QStringLiteral("MICON"), m_mouseIcon);
    bag.WriteProperty(QStringLiteral("PICN"), m_picNormal.path);
    bag.WriteProperty(QStringLiteral("PICC"), m_picClick.path);
    bag.WriteProperty(QStringLiteral("PICD"), m_picDisabled.path);
    bag.WriteProperty(QStringLiteral("PICH"), m_picOver.path);
    bag.WriteBool(QStringLiteral("UMCOL"), m_useMaskColor);
    bag.WriteBool(QStringLiteral("SOFT"), m_softBevel);
    bag.WriteLong(QStringLiteral("PICPOS"), m_picturePosition);
    bag.WriteBool(QStringLiteral("NGREY"), m_useGreyscale);
    bag.WriteLong(QStringLiteral("FX"), m_specialEffect);
    bag.WriteBool(QStringLiteral("HAND"), m_handPointer);
    bag.WriteBool(QStringLiteral("CHECK"), m_checkBox);
    bag.WriteBool(QStringLiteral("VALUE"), m_value);
}

} // namespace controls
