/*
 * Declares a widget that keeps no dates of its own: the period is whatever its two child boxes
 * hold, and the text and setting members pass through to them. A host fills the period by text or
 * with one of the preset methods and follows edits through the relayed signals.
 */
#pragma once
// The period control of the list windows: a from box and a to box (date
// boxes with steppers and calendar buttons) and, between them, the "▼" button
// that opens the quick-period dialog.
#include <QFont>
#include <QWidget>

class QToolButton;

namespace controls {

class DateBox;
class PropBag;

class HCTerm : public QWidget
{
    Q_OBJECT
public:
    explicit HCTerm(QWidget* parent = nullptr);

    QString Text1() const;
    void setText1(const QString& text);
    QString Text2() const;
    void setText2(const QString& text);
    int EasyDateShowPos() const { return m_easyDateShowPos; }
    // 0 aligns the dialog's left edge with the control, 1 the right edge, 2 centres it; another
    // value sets no position. It is read each time the dialog opens.
    void setEasyDateShowPos(int pos) { m_easyDateShowPos = pos; }
    void ToDay();
    void ThisMonth();
    void ThisYear();
    void Refresh() {}

    bool FocusEffect() const;
    void setFocusEffect(bool on);
    quint32 FocusEffectParam() const;
    void setFocusEffectParam(quint32 colour);
    bool AutoTab() const;
    void setAutoTab(bool on);
    bool AllowEmpty() const;
    void setAllowEmpty(bool on);
    QFont Font() const;
    void setFont(const QFont& font);
    quint32 ForeColor() const { return m_foreColor; }
    void setForeColor(quint32 colour) { m_foreColor = colour; }
    int BackStyle() const { return m_backStyle; }
    void setBackStyle(int style) { m_backStyle = style; }
    int BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(int style) { m_borderStyle = style; }

    void UserControl_ReadProperties(const PropBag& PropBag);
    void UserControl_WriteProperties(PropBag& PropBag) const;

    // Box 0 is the from side, 1 the to side.
    DateBox* dateBox(int index) const { return m_boxes[index]; }
    QToolButton* cmdAdvn() const { return m_cmdAdvn; }

signals:
    // The arguments are references, so over a direct connection a handler works on the sender's
    // own variable.
    void KeyDown(int& KeyCode, int& Shift);
    void KeyPress(int& KeyAscii);
    void KeyUp(int& KeyCode, int& Shift);
    void Change();
    void Click();
    void DateClick();
    void DblClick();
    void MouseDown(int& Button, int& Shift, float& x, float& Y);
    void MouseMove(int& Button, int& Shift, float& x, float& Y);
    void MouseUp(int& Button, int& Shift, float& x, float& Y);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void openEasyDate();
    void layoutParts();

    // Child widgets, deleted by Qt together with this one; the constructor fills both slots, and
    // the getters use them without a null check.
    DateBox* m_boxes[2] = {};
    QToolButton* m_cmdAdvn = nullptr;
    int m_easyDateShowPos = 0;
    quint32 m_foreColor = 0;
    int m_backStyle = 0;
    int m_borderStyle = 0;
};

} // namespace controls
