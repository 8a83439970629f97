#pragma once
// The typed text box: one line of input with an input kind (AcceptType) that
// filters keys and rewrites the text when the box is left, live thousands
// separators for numbers, a limit in cp949 bytes, focus colouring and
// Enter/arrow navigation.
#include <QWidget>

class QLineEdit;

namespace controls {

class PropBag;

class HCText : public QWidget
{
    Q_OBJECT
public:
    explicit HCText(QWidget* parent = nullptr);

    QString Text() const;
    void setText(const QString& text);
    int AcceptType() const { return m_acceptType; }
    void setAcceptType(int kind);
    int ConvertCase() const { return m_convertCase; }
    void setConvertCase(int mode) { m_convertCase = mode; }
    bool ShowSeparate() const { return m_showSeparate; }
    void setShowSeparate(bool on);
    int DecPlace() const { return m_decPlace; }
    // A negative count is refused with a message and 0 is kept.
    void setDecPlace(int places);
    int MaxLength() const { return m_maxLength; }
    void setMaxLength(int bytes);
    bool Locked() const;
    void setLocked(bool on);
    bool bChanged() const { return m_bChanged; }
    int IMEMode() const { return m_imeMode; }
    void setIMEMode(int mode);
    QString PasswordChar() const { return m_passwordChar; }
    void setPasswordChar(const QString& c);
    bool AutoTab() const { return m_autoTab; }
    void setAutoTab(bool on) { m_autoTab = on; }
    int Appearance() const { return m_appearance; }
    void setAppearance(int appearance) { m_appearance = appearance; }
    bool FocusEffect() const { return m_focusEffect; }
    void setFocusEffect(bool on) { m_focusEffect = on; }
    quint32 FocusEffectParam() const { return m_focusEffectParam; }
    void setFocusEffectParam(quint32 colour) { m_focusEffectParam = colour; }
    quint32 BackColor() const { return m_backColor; }
    void setBackColor(quint32 colour);
    quint32 ForeColor() const { return m_foreColor; }
    void setForeColor(quint32 colour);
    int BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(int style);
    int TopMagin() const { return m_topMagin; }
    void setTopMagin(int twips);
    int SelStart() const;
    void setSelStart(int position);
    QFont Font() const;
    void setFont(const QFont& font);
    void setEnabled(bool on);

    // "HH:MM", or "" after telling the user the text is no time of day.
    QString FormatTime(const QString& sTime) const;

    void UserControl_ReadProperties(const PropBag& PropBag);
    void UserControl_WriteProperties(PropBag& PropBag) const;

    QLineEdit* txtBox() const { return m_txtBox; }

signals:
    void KeyPress(int& KeyAscii);
    void KeyUp(int& KeyCode, int& Shift);
    void KeyDown(int& KeyCode, int& Shift);
    void Change();
    void Click();
    void DblClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    friend class HCTextBox;
    // One typed character through the host's KeyPress and the kind's filter;
    // 0 when it is refused or cancelled (a refused key beeps).
    int pressChar(int keyAscii);
    bool keyPress(QKeyEvent* event);
    void keyRelease(QKeyEvent* event);
    void textChanged();
    void gotFocus();
    void lostFocus();
    void load();
    void insertFiltered(const QString& text);
    void layoutBox();

    QLineEdit* m_txtBox = nullptr;
    int m_topMagin = 0;
    quint32 m_focusEffectParam = 12640511;
    bool m_focusEffect = false;
    bool m_autoTab = true;
    int m_decPlace = 0;
    bool m_bChanged = false;
    int m_convertCase = 0;
    int m_acceptType = 0;
    bool m_showSeparate = false;
    int m_imeMode = 0;
    int m_rememberedIme = 0;
    int m_maxLength = 0;
    QString m_passwordChar;
    int m_appearance = 1;
    quint32 m_backColor = 0xFFFFFF;
    quint32 m_foreColor = 0x80000008;
    int m_borderStyle = 1;
    bool m_loaded = false;
};

} // namespace controls
