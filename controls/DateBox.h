#pragma once
// The date box every date control of the program shares: a "####-##-##"
// masked field with overtyping, today on entering an empty box, a check when
// it is left, a calendar button and, where there is one, a day stepper.
// HCDate and HCDateAdv are date boxes; HCTerm and the quick-period dialog
// hold two each.
#include <QFont>
#include <QPointer>
#include <QWidget>

class QLineEdit;
class QToolButton;

namespace controls {

class PropBag;

// The up-down day stepper beside a box; it takes no focus.
class UpDown : public QWidget
{
    Q_OBJECT
public:
    explicit UpDown(QWidget* parent = nullptr);
    QToolButton* upButton() const { return m_up; }
    QToolButton* downButton() const { return m_down; }

signals:
    void stepped(int days);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QToolButton* m_up;
    QToolButton* m_down;
};

class DateBox : public QWidget
{
    Q_OBJECT
public:
    // A framed box carries a grey frame; the stepper sits between box and
    // calendar button. `suffix` ends the names of the parts ("0" gives meDate0).
    DateBox(QWidget* parent, bool framed, bool stepper, const QString& suffix = {});

    // "" for an empty box; a partly typed text as it stands.
    QString Text() const;
    // A date in any full form shows as "YYYY-MM-DD"; anything else empties the box.
    void setText(const QString& text);
    void ToDay();
    void Refresh() {}

    bool Enabled() const;
    void setEnabled(bool on);
    bool FocusEffect() const { return m_focusEffect; }
    void setFocusEffect(bool on) { m_focusEffect = on; }
    quint32 FocusEffectParam() const { return m_focusEffectParam; }
    void setFocusEffectParam(quint32 colour) { m_focusEffectParam = colour; }
    quint32 BackColor() const { return m_backColor; }
    void setBackColor(quint32 colour);
    QFont Font() const;
    void setFont(const QFont& font);
    bool AutoTab() const { return m_autoTab; }
    void setAutoTab(bool on) { m_autoTab = on; }
    bool AllowEmpty() const { return m_allowEmpty; }
    void setAllowEmpty(bool on) { m_allowEmpty = on; }
    quint32 ForeColor() const { return m_foreColor; }
    void setForeColor(quint32 colour) { m_foreColor = colour; }
    int BackStyle() const { return m_backStyle; }
    void setBackStyle(int style) { m_backStyle = style; }
    int BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(int style) { m_borderStyle = style; }

    // The text as the box shows it, "____-__-__" when empty.
    QString boxText() const;
    // Passes when the box holds a date, or is empty and may be.
    bool passesCheck() const;
    // Shows the date message; the box takes the focus back with its text selected.
    void refuse();
    // Gives the box the focus (and its window the activation) and runs the
    // entering rule, also when the box had the focus already.
    void takeFocus();
    // One step of the day stepper.
    void MoveDay(int days);

    void UserControl_ReadProperties(const PropBag& PropBag);
    void UserControl_WriteProperties(PropBag& PropBag) const;

    QLineEdit* meDate() const { return m_meDate; }
    UpDown* udMvDay() const { return m_udMvDay; }
    QToolButton* cmdCaln() const { return m_cmdCaln; }

    // True from a failed check until its box has the focus back; other boxes
    // then neither fill nor check themselves, so two boxes never fight.
    static bool CheckPending();

signals:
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
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool keyPress(QKeyEvent* event);
    void entered();
    void left();
    void openCalendar();
    void layoutParts();

    QLineEdit* m_meDate = nullptr;
    UpDown* m_udMvDay = nullptr;
    QToolButton* m_cmdCaln = nullptr;
    bool m_framed = false;
    quint32 m_foreColor = 0;
    int m_backStyle = 0;
    int m_borderStyle = 0;
    bool m_focusEffect = false;
    quint32 m_focusEffectParam = 12640511;
    quint32 m_backColor = 0x80000005;
    bool m_allowEmpty = false;
    bool m_autoTab = true;

    static QPointer<DateBox> s_refused;
};

} // namespace controls
