#pragma once
// The login window shown after the start-up: three attempts at the program
// password. It never ends the program itself; whoever shows it listens to
// finished() and opens the main window or shuts down.
#include <QWidget>

class QCheckBox;
class QLineEdit;

namespace controls {
class ImageButton;
}

namespace shell {

class FrmLogin : public QWidget
{
    Q_OBJECT

public:
    explicit FrmLogin(QWidget* parent = nullptr);

    bool LoginSucc() const { return m_succeeded; }

signals:
    // Emitted once, when the window closes: after a pass, after the third
    // failure, after Esc answered with Yes, or by the close box.
    void finished(bool succeeded);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void loadRemembered();
    void attempt();
    void askQuit();
    void savePwdClicked(bool ticked);
    void rememberTyped();
    QString typedText() const;

    QLineEdit* txtPass = nullptr;
    QCheckBox* chkSavePwd = nullptr;
    controls::ImageButton* btnLogin = nullptr;

    int m_attempts = 0;
    bool m_changed = false;
    bool m_succeeded = false;
    bool m_showsHint = false;
    // The remembered value must be (re)written after a pass: it was ticked in
    // this window, or it was found in the older Base64 form.
    bool m_rememberPending = false;
    bool m_finishedSent = false;
};

} // namespace shell
