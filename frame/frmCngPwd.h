#pragma once
// Replaces the program password (modal over the main window).
#include <QDialog>

class QLineEdit;
class QPushButton;

namespace shell {

class frmCngPwd : public QDialog
{
    Q_OBJECT

public:
    explicit frmCngPwd(QWidget* parent = nullptr);

private:
    void okClicked();
    void refuse(const QString& text, QLineEdit* focusBox);

    QLineEdit* txtPass[3] = {};
    QPushButton* btnOK = nullptr;
    QPushButton* btnClose = nullptr;
};

} // namespace shell
