/*
 * Wraps a non-editable QComboBox and keeps a second list of codes beside its items. Item i and
 * m_codes[i] belong together, so whatever adds or clears items must change both lists. A reported
 * selection runs through selectionChanged, which copies the code into m_text2 and emits Click;
 * filling and emptying the list block that path. Keys reach eventFilter from the box and from its
 * open list, and the host sees them as signals whose reference arguments it can set to 0 to cancel
 * the key. Focus events drive the highlight colour and the automatic opening of the list.
 */
#include "controls/HCCombo.h"

#include "controls/ControlLook.h"
#include "controls/PropBag.h"
#include "shell/rules/modString.h"
#include "shell/ui/Twips.h"
#include "shell/ui/modComboBox.h"
#include "shell/ui/modFrmCtrl.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QTimer>
#include <cmath>
#include <limits>

namespace controls {

HCCombo::HCCombo(QWidget* parent) : QWidget(parent)
{
    m_cmbMain = new QComboBox(this);
    m_cmbMain->setObjectName(QStringLiteral("cmbMain"));
    m_cmbMain->setEditable(false);
    m_list = m_cmbMain->view();
    // Box and open list are separate widgets that receive their own events; eventFilter tells them
    // apart by the watched object.
    m_cmbMain->installEventFilter(this);
    m_list->installEventFilter(this);
    // Focus given to this widget goes on to the inner box, which is where the keys are handled.
    setFocusProxy(m_cmbMain);
    setFocusPolicy(Qt::StrongFocus);
    resize(shell::TwipsToPixelsX(1515), m_cmbMain->sizeHint().height());
    connect(m_cmbMain, &QComboBox::currentIndexChanged, this, &HCCombo::selectionChanged);
}

void HCCombo::AddItem(const QString& Item, int Index, const QString& Item2)
{
    // A negative index or one past the end appends.
    const int at = (Index < 0 || Index > ListCount()) ? ListCount() : Index;
    qint32 data = 0;
    if (shell::IsNumericText(Item)) {
        const double value = shell::TrimBlanks(Item).toDouble();
        // The size test comes before the cast, which could not represent a larger value. "2.5"
        // gives 2, "3.5" gives 4, and "3000000000" or a text that is no number leaves 0.
        if (std::fabs(value) <= std::numeric_limits<qint32>::max())
            data = static_cast<qint32>(std::nearbyint(value)); // the default rounding mode ties to even
    }
    m_codes.insert(at, Item2);
    const QSignalBlocker block(m_cmbMain); // inserting never changes which item the user chose
    const int selected = m_cmbMain->currentIndex();
    m_cmbMain->insertItem(at, Item, data);
    // QComboBox selects the first item put into an empty list by itself; this restores "nothing
    // selected". The blocker is still active, so no Click goes out.
    if (selected < 0)
        m_cmbMain->setCurrentIndex(-1);
    m_newIndex = at;
}

void HCCombo::Clear()
{
    const QSignalBlocker block(m_cmbMain); // emptying the list is no choice of the user
    m_cmbMain->clear();
    m_codes.clear();
    // Cleared by hand, because the blocked signal keeps selectionChanged from doing it.
    m_text2.clear();
    m_newIndex = -1;
}

int HCCombo::ListCount() const
{
    return m_cmbMain->count();
}

int HCCombo::ListIndex() const
{
    return m_cmbMain->currentIndex();
}

void HCCombo::setListIndex(int index)
{
    if (index == m_cmbMain->currentIndex())
        selectionChanged(index); // selecting the selected item again still reports it
    else
        m_cmbMain->setCurrentIndex(index);
}

void HCCombo::SetListSize(long TwipWidth, long TwipHeight)
{
    shell::CmbSetSize(m_cmbMain, TwipWidth, TwipHeight);
}

QString HCCombo::Text() const
{
    return m_cmbMain->currentIndex() < 0 ? QString() : m_cmbMain->currentText();
}

bool HCCombo::setText(const QString& text)
{
    // With several items of the same text, the first one is taken.
    const int index = m_cmbMain->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0)
        return false;
    setListIndex(index);
    return true;
}

std::optional<QString> HCCombo::List(int Index) const
{
    if (Index < 0 || Index >= ListCount())
        return std::nullopt;
    return m_cmbMain->itemText(Index);
}

bool HCCombo::setList(int Index, const QString& text)
{
    if (Index < 0 || Index >= ListCount())
        return false;
    // Only the shown text changes; the item data worked out in AddItem and the code stay as they
    // were.
    m_cmbMain->setItemText(Index, text);
    return true;
}

std::optional<QString> HCCombo::List2(int Index) const
{
    if (Index < 0 || Index >= m_codes.size())
        return std::nullopt;
    return m_codes.at(Index);
}

bool HCCombo::setList2(int Index, const QString& code)
{
    if (Index < 0 || Index >= m_codes.size())
        return false;
    m_codes[Index] = code;
    return true;
}

std::optional<qint32> HCCombo::ItemData(int Index) const
{
    // With nothing selected, -2 turns into -1 and the range test below gives nothing.
    const int at = Index == -2 ? ListIndex() : Index;
    if (at < 0 || at >= ListCount())
        return std::nullopt;
    return static_cast<qint32>(m_cmbMain->itemData(at).toInt());
}

bool HCCombo::setItemData(int Index, qint32 value)
{
    if (Index < 0 || Index >= ListCount())
        return false;
    m_cmbMain->setItemData(Index, value);
    return true;
}

int HCCombo::FindItemData(qint32 nItem) const
{
    return shell::CmbFindItemData(m_cmbMain, nItem, false);
}

int HCCombo::FindCODE(const QString& code, bool bMoveListidx)
{
    // Takes the first item with this code, or -1 if there is none. Moving goes through
    // setListIndex, so Click is emitted even when that item was already selected.
    const int index = static_cast<int>(m_codes.indexOf(code));
    if (index >= 0 && bMoveListidx)
        setListIndex(index);
    return index;
}

void HCCombo::setBackColor(quint32 colour)
{
    m_backColor = colour;
    SetBackground(m_cmbMain, VbColor(colour));
}

void HCCombo::setForeColor(quint32 colour)
{
    m_foreColor = colour;
    SetForeground(m_cmbMain, VbColor(colour));
}

QFont HCCombo::Font() const
{
    return m_cmbMain->font();
}

void HCCombo::setFont(const QFont& font)
{
    m_cmbMain->setFont(font);
    // Another font changes the height the box needs; the width stays with the host.
    resize(width(), m_cmbMain->sizeHint().height());
}

void HCCombo::selectionChanged(int index)
{
    // Text2 is a copy taken at this moment, and it is set before Click so that a handler already
    // reads the new code. Index -1 gives an empty code.
    m_text2 = (index >= 0 && index < m_codes.size()) ? m_codes.at(index) : QString();
    emit Click();
}

// Returns true when the key is used up and must not reach the box or the list. KeyDown goes out
// first, and the code the host leaves behind decides about the focus move: a host that turns a key
// into vbKeyReturn moves the focus forward. Any other replacement has no effect on the box, which
// still receives the original key.
bool HCCombo::keyDown(QKeyEvent* event)
{
    const int original = VbKeyCode(event);
    int keyCode = original;
    int shift = VbShift(event->modifiers());
    emit KeyDown(keyCode, shift);
    // A host cancels a key by setting its code to 0; a key that has no code
    // (such as "*") keeps its effect on the list.
    if (keyCode == 0)
        return original != 0;
    if (!m_autoTab)
        return false;
    if (keyCode == vbKeyRight || keyCode == vbKeyReturn) {
        // Right and Enter go to the next control, Left to the previous one; without AutoTab these
        // keys keep their normal effect.
        shell::PostTabKey(true);
        return true;
    }
    if (keyCode == vbKeyLeft) {
        shell::PostTabKey(false);
        return true;
    }
    return false;
}

bool HCCombo::eventFilter(QObject* watched, QEvent* event)
{
    const bool inList = watched == m_list;
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (inList) {
            // In the open list only the keys that leave the control count: the
            // highlighted item is taken, then the focus moves.
            const int code = VbKeyCode(key);
            if (!m_autoTab || (code != vbKeyReturn && code != vbKeyRight && code != vbKeyLeft))
                return false;
            // The order matters: the row is read while the list is open, then the list closes and
            // the box gets the focus, then the row is selected. That may emit Click, so the host
            // has the new choice before KeyDown and the focus move follow below.
            const int row = m_list->currentIndex().row();
            m_cmbMain->hidePopup();
            m_cmbMain->setFocus(Qt::PopupFocusReason); // the focus move starts from the box
            if (row >= 0)
                m_cmbMain->setCurrentIndex(row);
        }
        if (keyDown(key))
            return true;
        // Keys without text, such as the arrows, give no KeyPress. Only a 0 from the host has an
        // effect; another changed value is not passed on.
        if (!key->text().isEmpty()) {
            int ascii = key->text().at(0).unicode();
            emit KeyPress(ascii);
            if (ascii == 0)
                return true;
        }
        return false;
    }
    case QEvent::KeyRelease:
        if (!inList) {
            auto* key = static_cast<QKeyEvent*>(event);
            int keyCode = VbKeyCode(key);
            int shift = VbShift(key->modifiers());
            // Sent for information: what the host writes into the two values is not used.
            emit KeyUp(keyCode, shift);
        }
        return false;
    case QEvent::FocusIn: {
        // Coming back from its own list or from another window is no new entry.
        if (!inList && EntersOrLeaves(event)) {
            if (m_focusEffect)
                SetBackground(m_cmbMain, VbColor(m_focusEffectParam));
            if (m_autoShowItem && m_cmbMain->count() > 0)
                QTimer::singleShot(0, m_cmbMain, [c = m_cmbMain] {
                    if (c->hasFocus())
                        c->showPopup();
                });
        }
        return false;
    }
    case QEvent::FocusOut:
        // The open list takes the focus from the box and gives it back: only a
        // move out of both counts as leaving.
        if (m_focusEffect && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
            const QWidget* now = QApplication::focusWidget();
            if (now != m_cmbMain && now != m_list)
                SetBackground(m_cmbMain, VbColor(kWhite));
        }
        return false;
    case QEvent::MouseButtonDblClick:
        emit DblClick();
        return false;
    default:
        return false;
    }
}

void HCCombo::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The box decides the height and the host only the width. The resize below calls this method
    // again, and the second pass finds equal heights and stops.
    m_cmbMain->setGeometry(0, 0, width(), m_cmbMain->sizeHint().height());
    if (height() != m_cmbMain->height())
        resize(width(), m_cmbMain->height());
}

void HCCombo::UserControl_ReadProperties(const PropBag& bag)
{
    m_borderStyle = static_cast<int>(bag.ReadLong(QStringLiteral("BorderStyle"), 0));
    m_autoTab = bag.ReadBool(QStringLiteral("AutoTab"), true);
    m_autoShowItem = bag.ReadBool(QStringLiteral("AutoShowItem"), true);
    // Colours and font go through their setters because these also change the inner box; a plain
    // member assignment would not show.
    setBackColor(static_cast<quint32>(bag.ReadLong(QStringLiteral("BackColor"), 0x80000005)));
    setForeColor(static_cast<quint32>(bag.ReadLong(QStringLiteral("ForeColor"), 0x80000008)));
    m_cmbMain->setEnabled(bag.ReadBool(QStringLiteral("Enabled"), true));
    setFont(bag.ReadFont(QStringLiteral("Font"), parentWidget() ? parentWidget()->font() : font()));
    m_backStyle = static_cast<int>(bag.ReadLong(QStringLiteral("BackStyle"), 0));
    m_focusEffect = bag.ReadBool(QStringLiteral("FocusEffect"), false);
    m_focusEffectParam = static_cast<quint32>(bag.ReadLong(QStringLiteral("FocusEffectParam"), kFocusColour));
}

void HCCombo::UserControl_WriteProperties(PropBag& bag) const
{
    // The numbers and flags use the same defaults as UserControl_ReadProperties; change them in
    // both places, or a property missing from the bag comes back with another value.
    bag.WriteLong(QStringLiteral("BorderStyle"), m_borderStyle, 0);
    bag.WriteBool(QStringLiteral("AutoTab"), m_autoTab, true);
    bag.WriteBool(QStringLiteral("AutoShowItem"), m_autoShowItem, true);
    bag.WriteLong(QStringLiteral("BackColor"), m_backColor, 0x80000005);
    bag.WriteLong(QStringLiteral("ForeColor"), m_foreColor, 0x80000008);
    bag.WriteBool(QStringLiteral("Enabled"), m_cmbMain->isEnabled(), true);
    bag.WriteFont(QStringLiteral("Font"), Font(), parentWidget() ? parentWidget()->font() : QFont());
    bag.WriteLong(QStringLiteral("BackStyle"), m_backStyle, 0);
    bag.WriteBool(QStringLiteral("FocusEffect"), m_focusEffect, false);
    bag.WriteLong(QStringLiteral("FocusEffectParam"), m_focusEffectParam, kFocusColour);
    // Written for the designer only; a loaded control starts empty and the host fills it.
    bag.WriteLong(QStringLiteral("ListIndex"), ListIndex(), 0);
    bag.WriteProperty(QStringLiteral("Text"), Text(), QStringLiteral("cmbMain"));
    bag.WriteProperty(QStringLiteral("Text2"), m_text2, QStringLiteral("Combo2"));
}

} // namespace controls
