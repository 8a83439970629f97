#pragma once
// The SMS login dialog: the account id and password of the SMS service, with
// "ID저장", "암호저장" and "자동로그인" remembered in the per-user settings
// ("SMSLogin": LoginID, LoginPW protected for the user, LoginAuto).
#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace sms {

class frmSMSLogin : public QDialog
{
    Q_OBJECT

public:
    explicit frmSMSLogin(QWidget* parent = nullptr);

    bool LoginSucc() const { return m_loginSucceeded; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void loadSettings();
    void activated();
    void login();
    void idChanged(const QString& text);
    void passwordChanged(const QString& text);
    void saveClicked(int index, bool ticked);
    void storePassword(const QString& password);

    QLineEdit* txtUserName = nullptr;
    QLineEdit* txtPassword = nullptr;
    QCheckBox* chkSave[3] = {};
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    bool m_loginSucceeded = false;
    int m_failures = 0;
    bool m_activatedOnce = false;
    // The remembered password was read in the older Base64 form: a good
    // login stores it again, protected.
    bool m_oldPasswordForm = false;
};

} // namespace sms
