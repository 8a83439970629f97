/*
 * Builds a from/to period out of two date boxes and a button. The texts live in the boxes: Text1
 * and Text2 forward to them, while settings common to both are written to both and read back from
 * box 0. The button opens a modal dialog that starts from the current texts and hands its own back
 * when OK() says so. Positions are worked out in twips at construction and on each resize.
 */
#include "controls/HCTerm.h"

#include "controls/DateBox.h"
#include "controls/DateRules.h"
#include "controls/FrmEasyDate.h"
#include "controls/PropBag.h"
#include "shell/rules/Clock.h"
#include "shell/ui/Twips.h"

#include <QLineEdit>
#include <QToolButton>

namespace controls {
namespace {

constexpr int kAdvnTwips = 240;

} // namespace

// The boxes come first, because the focus proxy, the tab order and layoutParts use them. A hidden
// widget gets its resize event only when it is about to be shown, so layoutParts is also called
// here directly.
HCTerm::HCTerm(QWidget* parent) : QWidget(parent)
{
    for (int i = 0; i < 2; ++i) {
        DateBox* box = new DateBox(this, true, true, QString::number(i));
        box->setObjectName(QStringLiteral("RectRound%1").arg(i));
        box->ToDay();
        // The relayed signals carry no index, so a handler cannot tell from them which box was
        // edited.
        connect(box, &DateBox::KeyDown, this, &HCTerm::KeyDown);
        connect(box, &DateBox::KeyPress, this, &HCTerm::KeyPress);
        connect(box, &DateBox::KeyUp, this, &HCTerm::KeyUp);
        connect(box, &DateBox::Change, this, &HCTerm::Change);
        connect(box, &DateBox::DateClick, this, &HCTerm::DateClick);
        m_boxes[i] = box;
    }
    m_cmdAdvn = new QToolButton(this);
    m_cmdAdvn->setObjectName(QStringLiteral("cmdAdvn"));
    m_cmdAdvn->setText(QStringLiteral("▼"));
    m_cmdAdvn->setFocusPolicy(Qt::NoFocus);
    m_cmdAdvn->setStyleSheet(QStringLiteral("QToolButton { background-color: rgb(192, 255, 192); }"));
    connect(m_cmdAdvn, &QToolButton::clicked, this, &HCTerm::openEasyDate);
    setFocusProxy(m_boxes[0]);
    setTabOrder(m_boxes[0], m_boxes[1]);
    resize(shell::TwipsToPixelsX(3960), shell::TwipsToPixelsY(390));
    layoutParts();
}

QString HCTerm::Text1() const
{
    return m_boxes[0]->Text();
}

void HCTerm::setText1(const QString& text)
{
    m_boxes[0]->setText(text);
}

QString HCTerm::Text2() const
{
    return m_boxes[1]->Text();
}

void HCTerm::setText2(const QString& text)
{
    m_boxes[1]->setText(text);
}

// Box 1 copies box 0's text instead of asking for the date again, so both sides agree even if
// midnight passes in between.
void HCTerm::ToDay()
{
    m_boxes[0]->ToDay();
    m_boxes[1]->setText(m_boxes[0]->Text());
}

// The period ends today, not on the last day of the month: on 2024-03-15 it runs from 2024-03-01
// to 2024-03-15.
void HCTerm::ThisMonth()
{
    const QDate today = shell::Today();
    m_boxes[0]->setText(DateText(QDate(today.year(), today.month(), 1)));
    m_boxes[1]->setText(DateText(today));
}

void HCTerm::ThisYear()
{
    const QDate today = shell::Today();
    m_boxes[0]->setText(DateText(QDate(today.year(), 1, 1)));
    m_boxes[1]->setText(DateText(today));
}

bool HCTerm::FocusEffect() const
{
    return m_boxes[0]->FocusEffect();
}

// Both boxes are written because the getter asks only box 0; the setting pairs below keep the same
// rule.
void HCTerm::setFocusEffect(bool on)
{
    for (DateBox* box : m_boxes)
        box->setFocusEffect(on);
}

quint32 HCTerm::FocusEffectParam() const
{
    return m_boxes[0]->FocusEffectParam();
}

void HCTerm::setFocusEffectParam(quint32 colour)
{
    for (DateBox* box : m_boxes)
        box->setFocusEffectParam(colour);
}

bool HCTerm::AutoTab() const
{
    return m_boxes[0]->AutoTab();
}

void HCTerm::setAutoTab(bool on)
{
    for (DateBox* box : m_boxes)
        box->setAutoTab(on);
}

bool HCTerm::AllowEmpty() const
{
    return m_boxes[0]->AllowEmpty();
}

void HCTerm::setAllowEmpty(bool on)
{
    for (DateBox* box : m_boxes)
        box->setAllowEmpty(on);
}

QFont HCTerm::Font() const
{
    return m_boxes[0]->Font();
}

void HCTerm::setFont(const QFont& font)
{
    for (DateBox* box : m_boxes)
        box->setFont(font);
}

void HCTerm::openEasyDate()
{
    FrmEasyDate dialog;
    dialog.setText1(Text1());
    dialog.setText2(Text2());
    const QPoint origin = mapToGlobal(QPoint(0, 0));
    // With a dialog 400 pixels wide over a control of 264, extra is 136: position 1 shifts it left
    // by 136 to align the right edges, position 2 by 68 to centre it.
    const int extra = dialog.width() - width();
    if (m_easyDateShowPos == 0)
        dialog.move(origin);
    else if (m_easyDateShowPos == 1)
        dialog.move(origin.x() - extra, origin.y());
    else if (m_easyDateShowPos == 2)
        dialog.move(origin.x() - extra / 2, origin.y());
    dialog.exec();
    if (dialog.OK()) {
        m_boxes[0]->setText(dialog.Text1());
        m_boxes[1]->setText(dialog.Text2());
    }
    m_boxes[0]->takeFocus();
}

void HCTerm::layoutParts()
{
    const int W = static_cast<int>(shell::PixelsToTwipsX(width()));
    const int H = static_cast<int>(shell::PixelsToTwipsY(height()));
    // At 3960 twips w is (3960 - 240 - 60) / 2 = 1830: box 0 ends at 1830, the button spans 1860
    // to 2100 and box 1 runs from 2130 to 3960. Under 300 twips the width stays at zero instead of
    // going negative.
    const int w = qMax(0, (W - kAdvnTwips - 60) / 2);
    m_boxes[0]->setGeometry(shell::TwipsRect(0, 0, w, H));
    m_boxes[1]->setGeometry(shell::TwipsRect(kAdvnTwips + w + 60, 0, w, H));
    m_cmdAdvn->setGeometry(shell::TwipsRect(w + 30, 0, kAdvnTwips, H));
}

void HCTerm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutParts();
}

void HCTerm::UserControl_ReadProperties(const PropBag& bag)
{
    const QString today = DateText(shell::Today());
    m_foreColor = static_cast<quint32>(bag.ReadLong(QStringLiteral("ForeColor"), 0));
    m_backStyle = static_cast<int>(bag.ReadLong(QStringLiteral("BackStyle"), 0));
    m_borderStyle = static_cast<int>(bag.ReadLong(QStringLiteral("BorderStyle"), 0));
    // Put back as stored, unchecked; a period equal to the day of saving was left out and reads as today.
    m_boxes[0]->meDate()->setText(bag.ReadProperty(QStringLiteral("Text1"), today));
    m_boxes[1]->meDate()->setText(bag.ReadProperty(QStringLiteral("Text2"), today));
    setAllowEmpty(bag.ReadBool(QStringLiteral("AllowEmpty"), false));
    setFocusEffect(bag.ReadBool(QStringLiteral("FocusEffect"), false));
    setFocusEffectParam(static_cast<quint32>(bag.ReadLong(QStringLiteral("FocusEffectParam"), 12640511)));
    setFont(bag.ReadFont(QStringLiteral("Font"), parentWidget() ? parentWidget()->font() : font()));
    setAutoTab(bag.ReadBool(QStringLiteral("AutoTab"), true));
    m_easyDateShowPos = static_cast<int>(bag.ReadLong(QStringLiteral("EasyDateShowPos"), 0));
}

// The names and the defaults for numbers and flags must match UserControl_ReadProperties, or a
// value left out here comes back different. A box holding 2024-03-15, saved that day and loaded on
// the 16th, shows 2024-03-16.
void HCTerm::UserControl_WriteProperties(PropBag& bag) const
{
    const QString today = DateText(shell::Today());
    bag.WriteLong(QStringLiteral("ForeColor"), m_foreColor, 0);
    bag.WriteLong(QStringLiteral("BackStyle"), m_backStyle, 0);
    bag.WriteLong(QStringLiteral("BorderStyle"), m_borderStyle, 0);
    bag.WriteProperty(QStringLiteral("Text1"), m_boxes[0]->boxText(), today);
    bag.WriteProperty(QStringLiteral("Text2"), m_boxes[1]->boxText(), today);
    bag.WriteBool(QStringLiteral("AllowEmpty"), AllowEmpty(), false);
    bag.WriteBool(QStringLiteral("FocusEffect"), FocusEffect(), false);
    bag.WriteLong(QStringLiteral("FocusEffectParam"), FocusEffectParam(), 12640511);
    bag.WriteFont(QStringLiteral("Font"), Font(), parentWidget() ? parentWidget()->font() : QFont());
    bag.WriteBool(QStringLiteral("AutoTab"), AutoTab(), true);
    bag.WriteLong(QStringLiteral("EasyDateShowPos"), m_easyDateShowPos, 0);
}

} // namespace controls
