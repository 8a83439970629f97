/*
 * Wraps a line edit so that what a user enters passes the rules of an input kind. Typed keys come
 * through eventFilter, keyPress and pressChar; pasted or dropped text goes through insertFiltered,
 * and input method commits through inputMethodEvent. A change of the text ends in textChanged,
 * which regroups numbers and emits Change. Leaving the box runs lostFocus, which trims, rewrites
 * by kind and applies the byte limit. load() settles alignment and number format once, at the
 * first show or after the properties are read.
 */
#include "controls/HCText.h"

#include "controls/ControlLook.h"
#include "controls/PropBag.h"
#include "controls/TextRules.h"
#include "shell/rules/modString.h"
#include "shell/rules/modVerifyRule.h"
#include "shell/ui/Twips.h"
#include "shell/ui/modFrmCtrl.h"
#include "shell/ui/modMsgBox.h"
#include "shell/ui/modSystem.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>

namespace controls {

// The edit field: text that arrives other than by typing (a paste by keys
// or the context menu, a drop, an input method's commit) goes through the
// box's key filter.
class HCTextBox : public QLineEdit
{
public:
    HCTextBox(HCText* owner) : QLineEdit(owner), m_owner(owner) {}
    // True while a pre-edit of the input method shows.
    bool composing() const { return m_composing; }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // Ctrl+V reaches here only where the key filter let it pass (kind 0);
        // Shift+Insert carries no character and reaches here in every kind.
        if (event->matches(QKeySequence::Paste)) {
            if (!isReadOnly())
                m_owner->insertFiltered(QApplication::clipboard()->text());
            event->accept();
            return;
        }
        QLineEdit::keyPressEvent(event);
    }
    void focusOutEvent(QFocusEvent* event) override
    {
        m_composing = false; // the input method ends its composition with the focus
        QLineEdit::focusOutEvent(event);
    }
    void contextMenuEvent(QContextMenuEvent* event) override
    {
        // The caller owns this menu. popup() returns at once, so the menu deletes itself on
        // closing instead of being deleted here.
        QMenu* menu = createStandardContextMenu();
        for (QAction* action : menu->actions()) {
            // Qt ends an entry's text with a tab and its shortcut, so Paste is recognised by that
            // ending in a translated menu too.
            if (action->text().endsWith(QLatin1Char('\t') +
                                        QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText))) {
                // Cuts the built-in paste off the entry; otherwise it would run beside the
                // filtered one.
                action->disconnect();
                connect(action, &QAction::triggered, this,
                        [this] { m_owner->insertFiltered(QApplication::clipboard()->text()); });
            }
        }
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(event->globalPos());
    }
    void dropEvent(QDropEvent* event) override
    {
        if (!event->mimeData()->hasText())
            return;
        // Moving the caret also clears the selection, so the dropped text lands at the drop point
        // and replaces nothing.
        setCursorPosition(cursorPositionAt(event->position().toPoint()));
        m_owner->insertFiltered(event->mimeData()->text());
        event->acceptProposedAction();
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // A middle click pastes the X11 selection: through the filter as every other paste.
        if (event->button() == Qt::MiddleButton && QApplication::clipboard()->supportsSelection()) {
            if (!isReadOnly()) {
                // insert() replaces selected text; without a selection the paste goes in at the
                // caret.
                deselect();
                m_owner->insertFiltered(QApplication::clipboard()->text(QClipboard::Selection));
            }
            event->accept();
            return;
        }
        QLineEdit::mouseReleaseEvent(event);
    }
    // Sends each committed character through pressChar, as if typed, then passes a rebuilt event
    // to the line edit. Refused characters and Enter (13) drop out of the commit.
    void inputMethodEvent(QInputMethodEvent* event) override
    {
        if (isReadOnly()) {
            event->ignore();
            return;
        }
        QString kept;
        for (QChar c : event->commitString()) {
            if (const int key = m_owner->pressChar(c.unicode()); key > 0 && key != 13)
                kept += QChar(static_cast<char16_t>(key));
        }
        // The byte limit holds while composing: the commit replaces the selection.
        QString rest = text();
        // With "abcd" in the box and "cd" selected, rest becomes "ab", so only 2 bytes count as
        // already used.
        if (hasSelectedText())
            rest.remove(selectionStart(), selectedText().size());
        const Composed fits = ComposedWithinBytes(rest, {kept, event->preeditString()}, m_owner->m_maxLength);
        // The attributes describe the pre-edit text, so they go when none of it is left.
        QList<QInputMethodEvent::Attribute> attributes = event->attributes();
        if (fits.preedit.isEmpty())
            attributes.clear();
        QInputMethodEvent filtered(fits.preedit, attributes);
        filtered.setCommitString(fits.commit, event->replacementStart(), event->replacementLength());
        // keyRelease reads this flag and holds back its own cut while it is set.
        m_composing = !fits.preedit.isEmpty();
        QLineEdit::inputMethodEvent(&filtered);
    }

private:
    // Also the Qt parent of this field, so the pointer stays valid for the field's lifetime.
    HCText* m_owner;
    bool m_composing = false;
};

namespace {

const QString kTooLongTitle = QStringLiteral("입력길이 초과");

// Returns the character code a key stands for, or -1 when it has none for the filter. Ctrl+C gives
// 3 and Ctrl+V gives 22, the letter's place in the alphabet.
int CharCode(const QKeyEvent* event)
{
    // Ctrl with a letter gives its control character, whatever text the platform attached.
    if ((event->modifiers() & Qt::ControlModifier) && event->key() >= Qt::Key_A && event->key() <= Qt::Key_Z)
        return event->key() - Qt::Key_A + 1;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return 13;
    if (event->key() == Qt::Key_Backspace)
        return 8;
    const QString text = event->text();
    if (text.isEmpty() || text.at(0).unicode() == 27 || text.at(0).unicode() == 9 || text.at(0).unicode() == 127)
        return -1; // Esc and Tab belong to the window, Delete is no character
    return text.at(0).unicode();
}

} // namespace

HCText::HCText(QWidget* parent) : QWidget(parent)
{
    m_txtBox = new HCTextBox(this);
    m_txtBox->setObjectName(QStringLiteral("txtBox"));
    // The filter lets this class see the field's key, focus and mouse events before the field
    // does.
    m_txtBox->installEventFilter(this);
    setFocusProxy(m_txtBox);
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    SetBackground(m_txtBox, VbColor(m_backColor));
    resize(shell::TwipsToPixelsX(1275), shell::TwipsToPixelsY(330));
    // textChanged fires for changes made by program as well as by typing, so both set m_bChanged
    // and emit Change.
    connect(m_txtBox, &QLineEdit::textChanged, this, &HCText::textChanged);
}

// Gives a grouped number without its separators, "1,234" as "1234". Text that FormatNumber cannot
// read is returned as shown.
QString HCText::Text() const
{
    if (NormalizeKind(m_acceptType) == Number && m_showSeparate)
        return FormatNumber(m_txtBox->text(), m_decPlace, false).value_or(m_txtBox->text());
    return m_txtBox->text();
}

// The key filter and the byte limit are not applied here; a text over the limit is cut at a later
// key release or when the box is left.
void HCText::setText(const QString& text)
{
    m_txtBox->setText(text);
    if (NormalizeKind(m_acceptType) == Number && m_showSeparate)
        if (const auto shown = FormatNumber(m_txtBox->text(), m_decPlace, true))
            m_txtBox->setText(*shown);
}

void HCText::setAcceptType(int kind)
{
    m_acceptType = kind;
    if (!m_loaded) // the alignment follows the kind the box is loaded with
        m_txtBox->setAlignment(NormalizeKind(kind) == Number ? Qt::AlignRight : Qt::AlignLeft);
}

void HCText::setShowSeparate(bool on)
{
    // The flag must change before the text does: the setText below runs textChanged, which would
    // put the separators back if it still found the flag on.
    m_showSeparate = on;
    if (NormalizeKind(m_acceptType) == Number)
        if (const auto shown = FormatNumber(m_txtBox->text(), m_decPlace, on))
            m_txtBox->setText(*shown);
}

void HCText::setDecPlace(int places)
{
    if (places < 0) {
        shell::MsgPlain(QStringLiteral("음수는 설정할 수 없습니다."));
        places = 0;
    }
    // The text already in the box is not reformatted here; the new count applies from the next
    // formatting.
    m_decPlace = places;
}

// Zero or less means no limit, since keyRelease and lostFocus test for a value above 0.
void HCText::setMaxLength(int bytes)
{
    // Not handed to the edit field as a character limit: that would also cut
    // what a program puts in, which the byte rules deal with on their own.
    m_maxLength = bytes;
}

bool HCText::Locked() const
{
    return m_txtBox->isReadOnly();
}

void HCText::setLocked(bool on)
{
    m_txtBox->setReadOnly(on);
}

void HCText::setIMEMode(int mode)
{
    m_imeMode = m_rememberedIme = mode;
    // The platform's codes: 10 Hangul, 9 full-width Hangul; 2 off, 3 disabled,
    // 7 and 8 alphanumeric. Qt has only a hint, which the input method may follow.
    const bool latin = mode == 2 || mode == 3 || mode == 7 || mode == 8;
    shell::SetHanEngHint(m_txtBox, !latin);
}

void HCText::setPasswordChar(const QString& c)
{
    m_passwordChar = c.left(1);
    // Only whether a character is set matters for the display; the mask symbol drawn is Qt's own.
    m_txtBox->setEchoMode(m_passwordChar.isEmpty() ? QLineEdit::Normal : QLineEdit::Password);
}

void HCText::setBackColor(quint32 colour)
{
    m_backColor = colour;
    SetBackground(m_txtBox, VbColor(colour));
}

void HCText::setForeColor(quint32 colour)
{
    m_foreColor = colour;
    SetForeground(m_txtBox, VbColor(colour));
}

void HCText::setBorderStyle(int style)
{
    m_borderStyle = style;
    m_txtBox->setFrame(style != 0);
}

void HCText::setTopMagin(int twips)
{
    m_topMagin = twips;
    layoutBox();
}

int HCText::SelStart() const
{
    return m_txtBox->cursorPosition();
}

void HCText::setSelStart(int position)
{
    m_txtBox->setCursorPosition(position);
}

QFont HCText::Font() const
{
    return m_txtBox->font();
}

void HCText::setFont(const QFont& font)
{
    m_txtBox->setFont(font);
}

// Hides QWidget::setEnabled, which is not virtual: a call through a QWidget pointer reaches the
// base version and skips the colour change. Here only the inner field is switched, not this
// widget.
void HCText::setEnabled(bool on)
{
    m_txtBox->setEnabled(on);
    SetBackground(m_txtBox, VbColor(on ? kWhite : 0xE0E0E0));
}

QString HCText::FormatTime(const QString& sTime) const
{
    const TimeText t = ReadTimeText(sTime);
    // Empty input draws no message. For "1425" the result is "14:25".
    if (!t.ok && !sTime.isEmpty())
        shell::MsgInfo(QStringLiteral("[") + t.rewritten + QStringLiteral("]는 시간형식이 아닙니다.(00:00~23:59)\r\n") +
                       QStringLiteral("시:분 방식으로 입력하세요.\r\n예) 14:25 또는 1425\r\n     01:05 또는 0105"));
    return t.result;
}

// KeyPress passes the code by reference, so a handler can replace the character or set 0 to cancel
// it. The kind is read after the signal and therefore includes a change the handler made to it.
int HCText::pressChar(int keyAscii)
{
    emit KeyPress(keyAscii);
    const int kind = NormalizeKind(m_acceptType);
    const int passed = keyAscii == 0 ? 0 : FilterKey(kind, m_convertCase, keyAscii);
    if (passed == 0 && kind != AnyText)
        Beep();
    return passed;
}

// Returns true when the key is used up here and the field must not see it. The order is
// navigation, KeyDown, then the character's way through pressChar.
bool HCText::keyPress(QKeyEvent* event)
{
    int keyCode = VbKeyCode(event);
    int shift = VbShift(event->modifiers());
    // With AutoTab on, Down and Up move between controls. With decimal places set, a point key
    // first puts the caret behind the existing point: in "12.50" that is position 3.
    if (m_autoTab && keyCode == vbKeyDown)
        shell::PostTabKey(true);
    else if (m_autoTab && keyCode == vbKeyUp)
        shell::PostTabKey(false);
    else if ((keyCode == vbKeyDecimal || keyCode == vbKeyPeriod) && m_decPlace > 0)
        m_txtBox->setCursorPosition(static_cast<int>(m_txtBox->text().indexOf(u'.') + 1));
    emit KeyDown(keyCode, shift);

    // Taken from the event and not from keyCode, so a KeyDown handler cannot change the character;
    // a KeyPress handler can.
    const int original = CharCode(event);
    // Keys without a character, such as Home or Delete, go on to the field; Up and Down are used
    // up if they already moved the focus.
    if (original < 0)
        return m_autoTab && (keyCode == vbKeyDown || keyCode == vbKeyUp);
    const int key = pressChar(original);
    if (key == 0)
        return true;
    if (key == 13) {
        // Swallowed here, so a dialog's default button does not fire as well.
        if (m_autoTab)
            shell::PostTabKey(true);
        return true;
    }
    // A locked box takes no character; the field itself ignores the key.
    if (key == original || m_txtBox->isReadOnly())
        return false;
    // The event still carries the original character, so a converted one, say "A" for a typed "a",
    // is inserted here and the event is swallowed.
    m_txtBox->insert(QString(QChar(static_cast<char16_t>(key))));
    return true;
}

void HCText::keyRelease(QKeyEvent* event)
{
    int keyCode = VbKeyCode(event);
    int shift = VbShift(event->modifiers());
    emit KeyUp(keyCode, shift);
    // Read after KeyUp, so a change made by its handler is measured too.
    const QString text = m_txtBox->text();
    // A cut while composing would drop the syllable in pre-edit; the composition keeps to the limit itself.
    if (static_cast<HCTextBox*>(m_txtBox)->composing())
        return;
    // The limit counts bytes, with a Hangul syllable as 2: "한글ab" has 4 characters but 6 bytes, so
    // a limit of 5 cuts it.
    if (m_maxLength > 0 && !text.isEmpty() && shell::ByteLen(text) > m_maxLength) {
        m_txtBox->setText(shell::LeftBytes(text, m_maxLength, true));
        m_txtBox->end(false);
    }
}

// Filters the whole text in one go, without a KeyPress per character, and beeps once at most. The
// read-only check is needed because QLineEdit::insert also works on a read-only field.
void HCText::insertFiltered(const QString& text)
{
    if (m_txtBox->isReadOnly())
        return;
    const QString kept = FilterText(m_acceptType, m_convertCase, text);
    if (kept.size() < text.size() && NormalizeKind(m_acceptType) != AnyText)
        Beep();
    m_txtBox->insert(kept);
}

void HCText::textChanged()
{
    if (NormalizeKind(m_acceptType) == Number && m_showSeparate) {
        const NumberEdit edit = ReformatNumber(m_txtBox->text(), m_txtBox->cursorPosition(), m_decPlace);
        if (edit.changed) {
            // The nested run emits Change before the caret is placed, and the outer run emits it
            // again, so one regrouped edit signals twice.
            m_txtBox->setText(edit.text); // runs this again, which finds nothing to do
            m_txtBox->setCursorPosition(edit.caret);
        }
    }
    m_bChanged = true;
    emit Change();
}

void HCText::gotFocus()
{
    // From here on the flag tells whether the text changed since the box was entered.
    m_bChanged = false;
    if (m_focusEffect) {
        SetBackground(m_txtBox, VbColor(m_focusEffectParam));
        SetBackground(this, VbColor(m_focusEffectParam));
    }
    m_txtBox->selectAll();
}

// Trims, then rewrites by kind, then checks the length. Numbers return early, so the byte limit is
// not applied to them here.
void HCText::lostFocus()
{
    if (m_focusEffect) {
        SetBackground(m_txtBox, VbColor(kWhite));
        SetBackground(this, VbColor(kWhite));
    }
    QString text = shell::TrimBlanks(m_txtBox->text());
    if (text != m_txtBox->text())
        m_txtBox->setText(text);
    const int kind = NormalizeKind(m_acceptType);
    if (kind == Number) {
        // Whatever LeadingNumber reads as zero ends up as a plain "0".
        if (LeadingNumber(text) == 0)
            m_txtBox->setText(QStringLiteral("0"));
        m_rememberedIme = m_imeMode;
        return;
    }
    if (!text.isEmpty()) {
        if (kind == Telephone)
            text = shell::FormatTelNoEx(text);
        else if (kind == Time)
            text = FormatTime(text);
        else if (kind == Digits334)
            text = Format334(text);
        if (text != m_txtBox->text())
            m_txtBox->setText(text);
    }
    // Measured after rewriting, because that can lengthen the text: "1425" has 4 bytes, "14:25"
    // has 5.
    const int bytes = shell::ByteLen(text);
    if (m_maxLength > 0 && !text.isEmpty() && bytes > m_maxLength) {
        shell::MsgInfo(
            QStringLiteral("최대 입력 길이를 초과하였습니다. 입력된 자료는 길이에 맞게 자동으로 짤립니다.\r\n\r\n") +
                QStringLiteral(
                    "현재 입력된 길이는 %1 이며, 최대입력 길이는 %2 입니다.\r\n(한글은 한 글자당 길이가 2입니다.)")
                    .arg(bytes)
                    .arg(m_maxLength),
            kTooLongTitle);
        m_txtBox->setText(shell::LeftBytes(text, m_maxLength, true));
    }
    m_rememberedIme = m_imeMode;
}

bool HCText::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_txtBox)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
        return keyPress(static_cast<QKeyEvent*>(event));
    case QEvent::KeyRelease:
        keyRelease(static_cast<QKeyEvent*>(event));
        return false;
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        // A return from another window or a menu is no new entry, and no leaving either.
        if (!EntersOrLeaves(event))
            return false;
        // Calling event() directly does not pass through this filter again. The return of true
        // below keeps the field from handling the same event twice, and selectAll runs after the
        // field's own focus work.
        m_txtBox->event(event); // the field's own focus handling first
        if (event->type() == QEvent::FocusIn)
            gotFocus();
        else
            lostFocus();
        return true;
    case QEvent::MouseButtonRelease:
        // No button is checked, so a release of any button counts. A double click gives Click,
        // DblClick and Click.
        emit Click();
        return false;
    case QEvent::MouseButtonDblClick:
        emit DblClick();
        return false;
    default:
        return false;
    }
}

void HCText::layoutBox()
{
    const int margin = shell::TwipsToPixelsY(m_topMagin);
    // The margin applies above and below. At 4 pixels a box 22 high leaves the field 14, while a
    // box under 8 high drops the margin.
    const int m = height() >= 2 * margin ? margin : 0;
    if (m > 0)
        SetBackground(this, VbColor(kWhite));
    m_txtBox->setGeometry(0, m, width(), height() - 2 * m);
}

void HCText::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutBox();
}

void HCText::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Skipped when UserControl_ReadProperties has already run load(), and at later shows.
    if (!m_loaded)
        load();
}

void HCText::load()
{
    // The setText calls below run textChanged, which sets m_bChanged, so the old value is kept and
    // put back.
    const bool changed = m_bChanged;
    m_txtBox->setAlignment(NormalizeKind(m_acceptType) == Number ? Qt::AlignRight : Qt::AlignLeft);
    if (NormalizeKind(m_acceptType) == Number) {
        if (m_txtBox->text().isEmpty())
            m_txtBox->setText(QStringLiteral("0"));
        if (const auto shown = FormatNumber(m_txtBox->text(), m_decPlace, m_showSeparate))
            m_txtBox->setText(*shown);
    }
    m_bChanged = changed;
    // From now on setAcceptType leaves the alignment alone.
    m_loaded = true;
}

// Kind, separator flag and decimal places are assigned before the text, since setting it runs
// textChanged, which uses them. load() then formats the result once.
void HCText::UserControl_ReadProperties(const PropBag& bag)
{
    m_loaded = false;
    // setEnabled paints the field, so it runs before setBackColor, whose stored colour is the one
    // that remains.
    setEnabled(bag.ReadBool(QStringLiteral("Enabled"), true));
    setForeColor(static_cast<quint32>(bag.ReadLong(QStringLiteral("ForeColor"), 0x80000008)));
    m_convertCase = static_cast<int>(bag.ReadLong(QStringLiteral("ConvertCase"), 0));
    m_acceptType = static_cast<int>(bag.ReadLong(QStringLiteral("AcceptType"), 0));
    m_showSeparate = bag.ReadBool(QStringLiteral("ShowSeparate"), false);
    // A negative stored count becomes 0 silently, without the message setDecPlace would show.
    m_decPlace = qMax(0, static_cast<int>(bag.ReadLong(QStringLiteral("DecPlace"), 0)));
    m_txtBox->setText(bag.ReadProperty(QStringLiteral("Text"), QString()));
    setMaxLength(static_cast<int>(bag.ReadLong(QStringLiteral("MaxLength"), 0)));
    setLocked(bag.ReadBool(QStringLiteral("Locked"), false));
    setBackColor(static_cast<quint32>(bag.ReadLong(QStringLiteral("BackColor"), 0xFFFFFF)));
    const bool changed = bag.ReadBool(QStringLiteral("bChanged"), false);
    setIMEMode(static_cast<int>(bag.ReadLong(QStringLiteral("IMEMode"), 0)));
    setPasswordChar(bag.ReadProperty(QStringLiteral("PasswordChar"), QString()));
    m_autoTab = bag.ReadBool(QStringLiteral("AutoTab"), true);
    m_appearance = static_cast<int>(bag.ReadLong(QStringLiteral("Appearance"), 1));
    setFont(bag.ReadFont(QStringLiteral("Font"), parentWidget() ? parentWidget()->font() : font()));
    m_focusEffect = bag.ReadBool(QStringLiteral("FocusEffect"), false);
    m_focusEffectParam = static_cast<quint32>(bag.ReadLong(QStringLiteral("FocusEffectParam"), kFocusColour));
    setBorderStyle(static_cast<int>(bag.ReadLong(QStringLiteral("BorderStyle"), 1)));
    setTopMagin(static_cast<int>(bag.ReadLong(QStringLiteral("TopMagin"), 0)));
    // Restored after the text was set, as that raised the flag; load() preserves it.
    m_bChanged = changed;
    load();
}

void HCText::UserControl_WriteProperties(PropBag& bag) const
{
    bag.WriteBool(QStringLiteral("Enabled"), m_txtBox->isEnabled(), true);
    bag.WriteLong(QStringLiteral("ForeColor"), m_foreColor, 0x80000008);
    // Saved as shown, separators included, unlike what Text() returns.
    bag.WriteProperty(QStringLiteral("Text"), m_txtBox->text(), QString());
    bag.WriteLong(QStringLiteral("ConvertCase"), m_convertCase, 0);
    bag.WriteLong(QStringLiteral("AcceptType"), m_acceptType, 0);
    bag.WriteBool(QStringLiteral("ShowSeparate"), m_showSeparate, false);
    bag.WriteLong(QStringLiteral("MaxLength"), m_maxLength, 0);
    bag.WriteBool(QStringLiteral("Locked"), Locked(), false);
    bag.WriteLong(QStringLiteral("BackColor"), m_backColor, 0xFFFFFF);
    bag.WriteBool(QStringLiteral("bChanged"), m_bChanged, false);
    bag.WriteLong(QStringLiteral("IMEMode"), m_imeMode, 0);
    bag.WriteLong(QStringLiteral("DecPlace"), m_decPlace, 0);
    bag.WriteProperty(QStringLiteral("PasswordChar"), m_passwordChar, QString());
    bag.WriteBool(QStringLiteral("AutoTab"), m_autoTab, true);
    bag.WriteLong(QStringLiteral("Appearance"), m_appearance, 1);
    bag.WriteFont(QStringLiteral("Font"), Font(), parentWidget() ? parentWidget()->font() : QFont());
    bag.WriteBool(QStringLiteral("FocusEffect"), m_focusEffect, false);
    bag.WriteLong(QStringLiteral("FocusEffectParam"), m_focusEffectParam, kFocusColour);
    bag.WriteLong(QStringLiteral("BorderStyle"), m_borderStyle, 1);
    bag.WriteLong(QStringLiteral("TopMagin"), m_topMagin, 0);
}

} // namespace controls
