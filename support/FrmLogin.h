#pragma once
// Asks for the user's account on the maker's web site and opens the login
// page for the answers to support requests in the browser.
#include <QDialog>

class QLineEdit;
class QPushButton;

namespace support {

class FrmLogin : public QDialog
{
    Q_OBJECT

public:
    explicit FrmLogin(QWidget* parent = nullptr);

    void btnWebLogin_Click();

private:
    QLineEdit* txtID = nullptr;
    QLineEdit* txtPW = nullptr;
    QPushButton* btnWebLogin = nullptr;
};

} // namespace support
