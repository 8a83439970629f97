#pragma once
// The composer: one SMS text, its recipients and callback number, the send,
// and (right half) the account's send and charge history. It owns the SMS
// service connection from its load to its close; one instance at a time.
#include <QPixmap>
#include <QWidget>

class QInputMethodEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QProgressBar;

namespace controls {
class ImageButton;
}

namespace sms {

class SmsHistoryPanel;

class frmOrvane : public QWidget
{
    Q_OBJECT

public:
    explicit frmOrvane(QWidget* parent = nullptr);
    ~frmOrvane() override;

    // The open composer, or nullptr.
    static frmOrvane* Instance();
    // Connects to the SMS service; false (the reason has been shown) means
    // the window must close without being shown.
    bool Load();
    void Refresh_RestCnt();
    // The customer register's hand-over: the list becomes these numbers.
    void SetRecipients(const QStringList& numbers);
    QStringList Recipients() const;
    // The saved-message dialog's pick; the 80-byte rule applies as to typing.
    void SetMessageText(const QString& text);
    // " - " and the logged-in id after the caption, once.
    void ShowUserInCaption();
    int Skin() const { return m_skin; }
    // The options menu as it opens now (for the menu button and its tests).
    QMenu* buildOptionsMenu();
    void send();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void showSkin(int skin);
    void nextSkin();
    void showOptionsMenu();
    void changeSmsPassword();
    void addToMyBox();
    void openMessageBoxes();
    void messageChanged();
    void callbackChanged(const QString& text);
    bool destKeyPress(QKeyEvent* key);
    bool destInputMethod(QInputMethodEvent* event);
    void keepDestDigits(const QString& text);
    bool addTypedNumber();
    void removeSelectedNumber();
    void showRecipientCount();

    controls::ImageButton* cImgMenu = nullptr;
    controls::ImageButton* cImgTypeSubProc = nullptr;
    controls::ImageButton* cImgSkin = nullptr;
    controls::ImageButton* cImgSubmit = nullptr;
    controls::ImageButton* cImgClose = nullptr;
    QPlainTextEdit* txtText = nullptr;
    QLabel* lblCountByte = nullptr;
    QLabel* lblRestCnt = nullptr;
    QLabel* lblCountTelNo = nullptr;
    QLineEdit* txtDestAddr = nullptr;
    QListWidget* lstTelNo = nullptr;
    QLineEdit* txtCallback = nullptr;
    QLabel* lblWebLink = nullptr;
    QProgressBar* m_progress = nullptr;
    SmsHistoryPanel* m_history = nullptr;

    QPixmap m_skinPicture;
    int m_skin = 3;
    bool m_connected = false;
    bool m_cutting = false;
    bool m_userShown = false;
    QString m_homePage;
};

} // namespace sms
