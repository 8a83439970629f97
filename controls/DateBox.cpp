/*
 * Wraps a masked line edit as a date field and watches it through an event filter: keys go to
 * keyPress, focus changes to entered and left. A bad date found on leaving marks the box in the
 * shared s_refused, and a zero timer then runs refuse, which shows the message and brings the
 * focus back. entered clears the mark; until then other boxes skip their own filling and checking.
 * Typing, the stepper and the calendar all end in the line edit, whose textChanged raises Change.
 */
#include "controls/DateBox.h"

#include "controls/ControlLook.h"
#include "controls/DateRules.h"
#include "controls/FrmCalendar.h"
#include "controls/PropBag.h"
#include "shell/rules/Clock.h"
#include "shell/ui/Twips.h"
#include "shell/ui/modFrmCtrl.h"
#include "shell/ui/modMsgBox.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QTimer>
#include <QToolButton>

namespace controls {
namespace {

// Widths in twips; at 96 dpi a pixel is 15 twips, so these are 16 and 19 pixels.
constexpr int kStepperTwips = 240;
constexpr int kButtonTwips = 285;

const QString kDateTitle = QStringLiteral("날짜입력 확인");
const QString kDateMessage = QStringLiteral("날짜의 입력형식이 잘못 되었거나,          \r\n존재하지 않는 날짜입니다.");

// A small wall calendar: red top strip, two rings, a grid of days.
QIcon CalendarIcon()
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QColor(58, 90, 140));
    p.setBrush(Qt::white);
    p.drawRect(1, 2, 13, 12);
    p.fillRect(2, 3, 12, 3, QColor(217, 83, 79));
    p.fillRect(4, 1, 2, 3, QColor(58, 90, 140));
    p.fillRect(10, 1, 2, 3, QColor(58, 90, 140));
    // Six dots of 2 by 2 pixels, at x 3, 7 and 11 and y 7 and 10.
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 3; ++col)
            p.fillRect(3 + 4 * col, 7 + 3 * row, 2, 2, QColor(58, 90, 140));
    return QIcon(pm);
}

QToolButton* ArrowButton(QWidget* parent, Qt::ArrowType arrow, const char* name)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setArrowType(arrow);
    b->setFocusPolicy(Qt::NoFocus);
    // Holding the button down repeats clicked, so the days keep stepping.
    b->setAutoRepeat(true);
    return b;
}

} // namespace

// Shared by all date boxes. The QPointer turns null when the marked box is destroyed, so a closed
// window cannot leave a check pending for the others.
QPointer<DateBox> DateBox::s_refused;

UpDown::UpDown(QWidget* parent)
    : QWidget(parent), m_up(ArrowButton(this, Qt::UpArrow, "up")), m_down(ArrowButton(this, Qt::DownArrow, "down"))
{
    setFocusPolicy(Qt::NoFocus);
    connect(m_up, &QToolButton::clicked, this, [this] { emit stepped(1); });
    connect(m_down, &QToolButton::clicked, this, [this] { emit stepped(-1); });
}

void UpDown::resizeEvent(QResizeEvent*)
{
    const int half = height() / 2;
    m_up->setGeometry(0, 0, width(), half);
    // The lower button takes the odd pixel: a height of 21 gives 10 and 11.
    m_down->setGeometry(0, half, width(), height() - half);
}

DateBox::DateBox(QWidget* parent, bool framed, bool stepper, const QString& suffix) : QWidget(parent), m_framed(framed)
{
    m_meDate = new QLineEdit(this);
    m_meDate->setObjectName(QStringLiteral("meDate") + suffix);
    // Each 0 permits a digit without requiring one, so a partly typed date can stay in the field
    // until the check on leaving.
    m_meDate->setInputMask(QStringLiteral("0000-00-00;_"));
    m_meDate->installEventFilter(this);
    // Tab reaches the box; a click gives it the focus only on the box itself
    // or on the calendar button (below). A click on the day stepper moves no
    // focus, so it neither enters this box nor makes another box leave.
    // The policy is set before the proxy: a proxy takes every later policy
    // of its owner, and the box itself must keep taking clicks.
    setFocusPolicy(Qt::TabFocus);
    setFocusProxy(m_meDate);
    // Without a stepper m_udMvDay stays null, and later uses test for that.
    if (stepper) {
        m_udMvDay = new UpDown(this);
        m_udMvDay->setObjectName(QStringLiteral("udMvDay") + suffix);
        connect(m_udMvDay, &UpDown::stepped, this, &DateBox::MoveDay);
    }
    m_cmdCaln = new QToolButton(this);
    m_cmdCaln->setObjectName(QStringLiteral("cmdCaln") + suffix);
    m_cmdCaln->setIcon(CalendarIcon());
    m_cmdCaln->setFocusPolicy(Qt::NoFocus);
    m_cmdCaln->installEventFilter(this);
    connect(m_cmdCaln, &QToolButton::clicked, this, &DateBox::openCalendar);
    // textChanged also fires for text set by code, so hosts get Change from setText, ToDay and the
    // calendar as well as from typing.
    connect(m_meDate, &QLineEdit::textChanged, this, &DateBox::Change);
    resize(shell::TwipsToPixelsX(framed ? 1815 : 1500), shell::TwipsToPixelsY(framed ? 390 : 330));
}

QString DateBox::boxText() const
{
    // displayText keeps the mask's blanks, which text() strips; comparing with kEmptyDateMask
    // depends on them.
    return m_meDate->displayText();
}

QString DateBox::Text() const
{
    const QString shown = boxText();
    return shown == kEmptyDateMask ? QString() : shown;
}

void DateBox::setText(const QString& text)
{
    const std::optional<QDate> date = ReadDateValue(text);
    m_meDate->setText(date ? DateText(*date) : QString());
}

void DateBox::ToDay()
{
    m_meDate->setText(DateText(shell::Today()));
}

bool DateBox::Enabled() const
{
    return m_meDate->isEnabled();
}

void DateBox::setEnabled(bool on)
{
    // Switches the parts, not the box widget itself. This hides QWidget::setEnabled without
    // overriding it, so a call through a QWidget pointer takes the other route.
    m_meDate->setEnabled(on);
    m_cmdCaln->setEnabled(on);
    if (m_udMvDay)
        m_udMvDay->setEnabled(on);
}

void DateBox::setBackColor(quint32 colour)
{
    // The number is kept beside the painted colour because a system colour cannot be recovered
    // from the palette when the properties are written.
    m_backColor = colour;
    SetBackground(m_meDate, VbColor(colour));
}

QFont DateBox::Font() const
{
    return m_meDate->font();
}

void DateBox::setFont(const QFont& font)
{
    m_meDate->setFont(font);
}

bool DateBox::passesCheck() const
{
    return (m_allowEmpty && boxText() == kEmptyDateMask) || BoxDate(boxText()).has_value();
}

bool DateBox::CheckPending()
{
    return !s_refused.isNull();
}

void DateBox::refuse()
{
    // Marked before the message opens, so focus changes around it find a check pending.
    // openCalendar comes here directly, without left having set the mark.
    s_refused = this;
    shell::MsgInfo(kDateMessage, kDateTitle);
    m_meDate->window()->activateWindow();
    m_meDate->setFocus(Qt::OtherFocusReason); // a focus-in now enters the box and ends the pending check
    if (s_refused == this)
        entered(); // the window gets its focus back only later, and that is no entering
}

void DateBox::MoveDay(int days)
{
    // The qualifier reaches the free function that this member hides. When it returns nothing the
    // text stays as it is.
    if (const std::optional<QString> moved = controls::MoveDay(boxText(), days, shell::Today()))
        m_meDate->setText(*moved);
}

void DateBox::takeFocus()
{
    // The focus comes back with the window, which the entering rule does not see as entering.
    m_meDate->window()->activateWindow();
    m_meDate->setFocus(Qt::OtherFocusReason);
    // Can follow an entered already run by the focus-in; the second run repaints the same colour
    // and finds an empty box already filled.
    entered();
}

void DateBox::entered()
{
    // Getting the focus back ends the pending check, including one whose timer has not fired yet.
    if (s_refused == this) {
        s_refused = nullptr;
        m_meDate->selectAll(); // the refused text stays for correction
    } else if (s_refused) {
        return; // passing through while another box takes its focus back
    }
    if (m_focusEffect)
        SetBackground(m_meDate, VbColor(m_focusEffectParam));
    // Today is filled in only where an empty box would fail the check on leaving.
    if (!m_allowEmpty && boxText() == kEmptyDateMask)
        ToDay();
}

void DateBox::left()
{
    // No check while one is pending, whether for this box or another, so a single message is shown
    // at a time.
    if (s_refused)
        return;
    if (m_focusEffect)
        SetBackground(m_meDate, VbColor(kWhite));
    if (passesCheck())
        return;
    // Checked once the focus has settled, so the message never interrupts the move itself.
    s_refused = this;
    // Runs after the current focus change. The mark is already set, so the box being entered
    // meanwhile does not fill itself. If the focus returns here first, entered clears the mark and
    // no message appears; if the box is destroyed, the timer is dropped with it.
    QTimer::singleShot(0, this, [this] {
        if (s_refused == this)
            refuse();
    });
}

void DateBox::openCalendar()
{
    // A press on the button has normally put the focus in the box already, so a bad date gets the
    // message instead of the calendar.
    if (m_meDate->hasFocus() && !passesCheck()) {
        refuse();
        return;
    }
    const QString before = boxText();
    FrmCalendar popup;
    popup.setText(before);
    shell::PlacePopup(&popup, m_meDate, 0, 3);
    popup.exec();
    m_meDate->setText(popup.Text());
    // Read back after the mask has applied, and before takeFocus, because entering may put today
    // into an empty box and that is not a pick. Picking the date already shown raises no
    // DateClick.
    const QString picked = boxText();
    takeFocus();
    if (picked != before)
        emit DateClick();
}

bool DateBox::keyPress(QKeyEvent* event)
{
    int keyCode = VbKeyCode(event);
    int shift = VbShift(event->modifiers());
    // Both values go by reference, so a handler may change them; the tests below use the changed
    // values.
    emit KeyDown(keyCode, shift);
    // Zero swallows the key, whether a handler set it or VbKeyCode has no code for that key.
    if (keyCode == 0)
        return true;
    if (m_autoTab && (keyCode == vbKeyDown || keyCode == vbKeyUp)) {
        shell::PostTabKey(keyCode == vbKeyDown);
        return true;
    }
    const QString text = event->text();
    // Keys without text, such as Left or Home, go straight to the line edit. Return goes on even
    // without text, since its code is set to 13 on the next line.
    if (text.isEmpty() && keyCode != vbKeyReturn)
        return false;
    int ascii = keyCode == vbKeyReturn ? 13 : text.at(0).unicode();
    if (ascii == 27 || ascii == 9)
        return false; // Esc and Tab belong to the window
    emit KeyPress(ascii);
    if (ascii == 0)
        return true;
    if (ascii == 13) {
        // Without AutoTab, Enter is left to the line edit.
        if (!m_autoTab)
            return false;
        shell::PostTabKey(true);
        return true;
    }
    // Only digits do this. With all of 2024-05-17 selected, typing 1 gives 1024-05-17; replacing
    // the selection would blank the rest of the date.
    if (ascii >= '0' && ascii <= '9' && m_meDate->hasSelectedText()) {
        // Overtype: a selection shrinks to its first character.
        m_meDate->setCursorPosition(m_meDate->selectionStart());
    }
    // A handler changed the character: the new one is inserted through the mask and the original
    // key is swallowed.
    if (ascii != text.at(0).unicode()) {
        m_meDate->insert(QString(QChar(static_cast<char16_t>(ascii))));
        return true;
    }
    return false;
}

bool DateBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_cmdCaln) {
        // The calendar button asks for validation: pressing it moves the
        // focus into the box, so that a box that had the focus is checked.
        if (event->type() == QEvent::MouseButtonPress && m_cmdCaln->isEnabled() && !m_meDate->hasFocus())
            m_meDate->setFocus(Qt::MouseFocusReason);
        // The press still reaches the button, so its click opens the calendar.
        return false;
    }
    if (watched != m_meDate)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
        return keyPress(static_cast<QKeyEvent*>(event));
    case QEvent::KeyRelease: {
        auto* key = static_cast<QKeyEvent*>(event);
        int keyCode = VbKeyCode(key);
        int shift = VbShift(key->modifiers());
        emit KeyUp(keyCode, shift);
        // Changes made by a KeyUp handler are not read back, and the release goes on to the line
        // edit.
        return false;
    }
    case QEvent::FocusIn:
    case QEvent::FocusOut: {
        // When the window is switched or a menu opens, the line edit handles the event alone:
        // nothing is filled, recoloured or checked.
        if (!EntersOrLeaves(event))
            return false;
        // A direct call to event() bypasses this filter. The line edit finishes its own focus work
        // first, so the selection and text set by entered come last; returning true below prevents
        // a second delivery.
        m_meDate->event(event);
        if (event->type() == QEvent::FocusIn)
            entered();
        else
            left();
        return true;
    }
    default:
        return false;
    }
}

void DateBox::layoutParts()
{
    const int W = static_cast<int>(shell::PixelsToTwipsX(width()));
    const int H = static_cast<int>(shell::PixelsToTwipsY(height()));
    const int inset = m_framed ? 30 : 0;
    // With frame and stepper, 1815 wide gives 1815 - 240 - 285 - 120 = 1170. The field spans 30 to
    // 1200, the stepper 1230 to 1470 and the button 1500 to 1785, leaving 30 for the right edge.
    // Very narrow boxes stop at a field width of 0.
    const int boxW = qMax(0, W - (m_udMvDay ? kStepperTwips : 0) - kButtonTwips - (m_framed ? 120 : 30));
    const int boxH = H - 2 * inset;
    m_meDate->setGeometry(shell::TwipsRect(inset, inset, boxW, boxH));
    int x = inset + boxW + 30;
    if (m_udMvDay) {
        m_udMvDay->setGeometry(shell::TwipsRect(x, inset, kStepperTwips, boxH));
        x += kStepperTwips + 30;
    }
    m_cmdCaln->setGeometry(shell::TwipsRect(x, inset, kButtonTwips, boxH));
}

void DateBox::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutParts();
}

void DateBox::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    layoutParts();
}

void DateBox::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    if (!m_framed)
        return;
    QPainter p(this);
    p.setPen(QColor(128, 128, 128));
    // A one-pixel outline reaches one pixel beyond its rectangle, so the size is reduced to keep
    // the right and bottom edges visible.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void DateBox::UserControl_ReadProperties(const PropBag& bag)
{
    // The defaults match those in UserControl_WriteProperties, apart from the font of a box
    // without a parent; change them in both places.
    m_foreColor = static_cast<quint32>(bag.ReadLong(QStringLiteral("ForeColor"), 0));
    m_backStyle = static_cast<int>(bag.ReadLong(QStringLiteral("BackStyle"), 0));
    m_borderStyle = static_cast<int>(bag.ReadLong(QStringLiteral("BorderStyle"), 0));
    m_meDate->setText(bag.ReadProperty(QStringLiteral("Text"), kEmptyDateMask)); // as stored, unchecked
    m_allowEmpty = bag.ReadBool(QStringLiteral("AllowEmpty"), false);
    m_autoTab = bag.ReadBool(QStringLiteral("AutoTab"), true);
    setEnabled(bag.ReadBool(QStringLiteral("Enabled"), true));
    m_focusEffect = bag.ReadBool(QStringLiteral("FocusEffect"), false);
    m_focusEffectParam = static_cast<quint32>(bag.ReadLong(QStringLiteral("FocusEffectParam"), kFocusColour));
    setBackColor(static_cast<quint32>(bag.ReadLong(QStringLiteral("BackColor"), kSysWindow)));
    setFont(bag.ReadFont(QStringLiteral("Font"), parentWidget() ? parentWidget()->font() : font()));
}

void DateBox::UserControl_WriteProperties(PropBag& bag) const
{
    bag.WriteLong(QStringLiteral("ForeColor"), m_foreColor, 0);
    bag.WriteLong(QStringLiteral("BackStyle"), m_backStyle, 0);
    bag.WriteLong(QStringLiteral("BorderStyle"), m_borderStyle, 0);
    // Written as shown, so a partly typed date is stored and comes back unchanged.
    bag.WriteProperty(QStringLiteral("Text"), boxText(), kEmptyDateMask);
    bag.WriteBool(QStringLiteral("AllowEmpty"), m_allowEmpty, false);
    bag.WriteBool(QStringLiteral("AutoTab"), m_autoTab, true);
    bag.WriteBool(QStringLiteral("Enabled"), Enabled(), true);
    bag.WriteBool(QStringLiteral("FocusEffect"), m_focusEffect, false);
    bag.WriteLong(QStringLiteral("FocusEffectParam"), m_focusEffectParam, kFocusColour);
    bag.WriteLong(QStringLiteral("BackColor"), m_backColor, kSysWindow);
    bag.WriteFont(QStringLiteral("Font"), Font(), parentWidget() ? parentWidget()->font() : QFont());
}

} // namespace controls
