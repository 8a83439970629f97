#pragma once
// A button made of pictures only: one for up, up with the mouse over it or
// with the focus, pressed, and disabled. Click comes from a left click, Space,
// Enter or the access key; keys it does not use (Escape) reach its window; MouseOver and MouseOut tell the host when the mouse
// enters and leaves; with CheckBoxBehaviour each click inverts Value.
#include <QFont>
#include <QPixmap>
#include <QWidget>
#include <functional>

namespace controls {

class PropBag;

// The access key a caption names with "&" ("&&" is a plain "&"), in lower
// case; a null character when it names none.
QChar AccessKeyFromCaption(const QString& caption);

class ImageButton : public QWidget
{
    Q_OBJECT
public:
    explicit ImageButton(QWidget* parent = nullptr);

    QString Caption() const { return m_caption; }
    void setCaption(const QString& newValue);
    QChar AccessKey() const { return m_accessKey; }
    bool Enabled() const { return isEnabled(); }
    void setEnabled(bool newValue);
    QFont Font() const { return font(); }
    void setFont(const QFont& newFont);
    // Attributes of Font; stored with it.
    bool FontBold() const { return font().bold(); }
    void setFontBold(bool newValue);
    bool FontItalic() const { return font().italic(); }
    void setFontItalic(bool newValue);
    bool FontUnderline() const { return font().underline(); }
    void setFontUnderline(bool newValue);
    int FontSize() const { return qRound(font().pointSizeF()); }
    void setFontSize(int newValue);
    QString FontName() const { return font().family(); }
    void setFontName(const QString& newValue);

    quint32 ForeColor() const { return m_foreColor; }
    void setForeColor(quint32 theCol)
    {
        m_foreColor = theCol;
        redrawDrawn();
    }
    quint32 ForeOver() const { return m_foreOver; }
    void setForeOver(quint32 theCol)
    {
        m_foreOver = theCol;
        redrawDrawn();
    }
    quint32 MaskColor() const { return m_maskColor; }
    void setMaskColor(quint32 theCol)
    {
        m_maskColor = theCol;
        redrawDrawn();
    }
    bool ShowFocusRect() const { return m_showFocusRect; }
    void setShowFocusRect(bool newValue)
    {
        m_showFocusRect = newValue;
        redrawDrawn();
    }
    bool SoftBevel() const { return m_softBevel; }
    void setSoftBevel(bool newValue)
    {
        m_softBevel = newValue;
        redrawDrawn();
    }
    int PicturePosition() const { return m_picturePosition; }
    void setPicturePosition(int newPicPos)
    {
        m_picturePosition = newPicPos;
        redrawDrawn();
    }
    int SpecialEffect() const { return m_specialEffect; }
    void setSpecialEffect(int newValue)
    {
        m_specialEffect = newValue;
        redrawDrawn();
    }
    bool UseMaskColor() const { return m_useMaskColor; }
    void setUseMaskColor(bool newValue);
    bool UseGreyscale() const { return m_useGreyscale; }
    void setUseGreyscale(bool newValue);
    bool CheckBoxBehaviour() const { return m_checkBox; }
    void setCheckBoxBehaviour(bool newValue)
    {
        m_checkBox = newValue;
        redrawDrawn();
    }
    bool Value() const { return m_value; }
    void setValue(bool newValue);

    int MousePointer() const { return m_mousePointer; }
    void setMousePointer(int newPointer);
    QString MouseIcon() const { return m_mouseIcon; }
    void setMouseIcon(const QString& newIcon);
    bool HandPointer() const { return m_handPointer; }
    void setHandPointer(bool newVal);

    // Pictures are files (or resources) named by path; the path is what is stored.
    QString PictureNormal() const { return m_picNormal.path; }
    void setPictureNormal(const QString& newPic);
    QString PictureOver() const { return m_picOver.path; }
    void setPictureOver(const QString& newPic);
    QString PictureClick() const { return m_picClick.path; }
    void setPictureClick(const QString& newPic);
    QString PictureDisEnable() const { return m_picDisabled.path; }
    void setPictureDisEnable(const QString& newPic);

    QString Version() const { return QStringLiteral("2.0.6"); }
    void DisableRefresh() { m_redrawOn = false; }
    void Refresh();

    // 0 up, 2 pressed: the state last drawn.
    int drawnState() const { return m_drawnState; }
    // The picture now shown.
    QPixmap shownPicture() const { return m_shown; }

    void UserControl_ReadProperties(const PropBag& PropBag);
    void UserControl_WriteProperties(PropBag& PropBag) const;

signals:
    void Click();
    void MouseDown(int& Button, int& Shift, float& x, float& Y);
    void MouseMove(int& Button, int& Shift, float& x, float& Y);
    void MouseUp(int& Button, int& Shift, float& x, float& Y);
    void KeyPress(int& KeyAscii);
    void KeyDown(int& KeyCode, int& Shift);
    void KeyUp(int& KeyCode, int& Shift);
    void MouseOver();
    void MouseOut();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    struct Picture
    {
        QString path;
        QPixmap pixmap;
    };
    void setPicture(Picture& picture, const QString& path);
    void changeFont(const std::function<void(QFont&)>& change);
    void DrawButton(int state, bool forced);
    void redrawDrawn() { DrawButton(m_drawnState, true); }
    void clicked();
    void applyPointer();
    void setAccessKeyFromCaption();

    QString m_caption;
    QString m_drawnCaption;
    QChar m_accessKey;
    int m_accessKeyId = 0;
    quint32 m_foreColor = 0;
    quint32 m_foreOver = 0;
    quint32 m_maskColor = 12632256;
    bool m_showFocusRect = true;
    bool m_softBevel = false;
    int m_picturePosition = 0;
    int m_specialEffect = 0;
    bool m_useMaskColor = true;
    bool m_useGreyscale = false;
    bool m_checkBox = false;
    bool m_value = false;
    int m_mousePointer = 0;
    QString m_mouseIcon;
    bool m_handPointer = false;
    Picture m_picNormal;
    Picture m_picOver;
    Picture m_picClick;
    Picture m_picDisabled;

    QPixmap m_shown;
    int m_drawnState = 0;
    bool m_overMark = false;
    bool m_watchingLeave = false; // what the polling timer did: it runs from MouseOver to MouseOut
    bool m_focusMark = false;
    int m_lastButton = 0;
    int m_lastKey = 0;
    bool m_redrawOn = true;
};

} // namespace controls
