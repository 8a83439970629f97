#pragma once
// A drop-down list the user can only choose from, with a hidden code text
// beside every item: hosts fill both with AddItem and read the chosen item's
// text (Text) and code (Text2).
#include <QFont>
#include <QStringList>
#include <QWidget>
#include <optional>

class QAbstractItemView;
class QComboBox;

namespace controls {

class PropBag;

class HCCombo : public QWidget
{
    Q_OBJECT
public:
    explicit HCCombo(QWidget* parent = nullptr);

    // Adds the item at index (the end when -1) and its code at the same place.
    // A text that reads as a number up to 2147483647 in size gives the item
    // that number, rounded half to even, as its item data.
    void AddItem(const QString& Item, int Index = -1, const QString& Item2 = {});
    void Clear();
    int ListCount() const;
    int ListIndex() const;
    void setListIndex(int index);

    // Width of the open list and height of box and open list together, in twips.
    void SetListSize(long TwipWidth, long TwipHeight);

    QString Text() const;
    // Selects the item with exactly this text; false (nothing changes) when no item has it.
    bool setText(const QString& text);
    QString Text2() const { return m_text2; }
    void setText2(const QString& code) { m_text2 = code; }

    // The indexed members give nothing (or refuse) for an index outside the list.
    std::optional<QString> List(int Index) const;
    bool setList(int Index, const QString& text);
    std::optional<QString> List2(int Index) const;
    bool setList2(int Index, const QString& code);
    // Index -2 is the selected item.
    std::optional<qint32> ItemData(int Index = -2) const;
    bool setItemData(int Index, qint32 value);
    int NewIndex() const { return m_newIndex; }

    int FindItemData(qint32 nItem) const;
    int FindCODE(const QString& code, bool bMoveListidx = false);

    bool AutoTab() const { return m_autoTab; }
    void setAutoTab(bool on) { m_autoTab = on; }
    bool AutoShowItem() const { return m_autoShowItem; }
    void setAutoShowItem(bool on) { m_autoShowItem = on; }
    bool FocusEffect() const { return m_focusEffect; }
    void setFocusEffect(bool on) { m_focusEffect = on; }
    quint32 FocusEffectParam() const { return m_focusEffectParam; }
    void setFocusEffectParam(quint32 colour) { m_focusEffectParam = colour; }
    quint32 BackColor() const { return m_backColor; }
    void setBackColor(quint32 colour);
    quint32 ForeColor() const { return m_foreColor; }
    void setForeColor(quint32 colour);
    int BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(int style) { m_borderStyle = style; }
    int BackStyle() const { return m_backStyle; }
    void setBackStyle(int style) { m_backStyle = style; }
    QFont Font() const;
    void setFont(const QFont& font);

    void UserControl_ReadProperties(const PropBag& PropBag);
    void UserControl_WriteProperties(PropBag& PropBag) const;

    QComboBox* cmbMain() const { return m_cmbMain; }

signals:
    void DblClick();
    void KeyDown(int& KeyCode, int& Shift);
    void KeyPress(int& KeyAscii);
    void KeyUp(int& KeyCode, int& Shift);
    void Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool keyDown(QKeyEvent* event);
    void selectionChanged(int index);

    QComboBox* m_cmbMain = nullptr;
    QAbstractItemView* m_list = nullptr; // the open list of cmbMain
    QStringList m_codes;                 // cmbExtItem: one code per item
    QString m_text2;
    int m_newIndex = -1;
    bool m_autoTab = true;
    bool m_autoShowItem = true;
    bool m_focusEffect = false;
    quint32 m_focusEffectParam = 12640511;
    quint32 m_backColor = 0x80000005;
    quint32 m_foreColor = 0x80000008;
    int m_borderStyle = 0;
    int m_backStyle = 0;
};

} // namespace controls
