#pragma once
// The exit-time backup choice: server backup, hard-disk backup, exit without
// backup, or cancel (also the close box and Esc).
#include <QDialog>
#include <QImage>

namespace controls {
class ImageButton;
}

namespace shell {

class frmMsgBackUp : public QDialog
{
    Q_OBJECT

public:
    enum Choice { kServerBackup = 0, kHardBackup = 1, kExit = 2, kCancel = 3 };

    explicit frmMsgBackUp(QWidget* parent = nullptr);

    // The chosen button; kCancel until one is clicked (also after the close
    // box). QDialog::result() stays Qt's accepted/rejected code.
    int choice() const { return m_choice; }

    // The dialog's background: heading and explanation on a light ground.
    static QImage BackgroundPicture();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void choose(int index);

    controls::ImageButton* cmdResult[4] = {};
    QImage m_background;
    int m_choice = kCancel;
};

} // namespace shell
