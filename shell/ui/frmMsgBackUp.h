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

    // The chosen button; kCancel until one is clicked. Hides QDialog::result(),
    // whose Rejected (0) from the close box would read as "server backup".
    int result() const { return m_result; }

    // The dialog's background: heading and explanation on a light ground.
    static QImage BackgroundPicture();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void choose(int index);

    controls::ImageButton* cmdResult[4] = {};
    QImage m_background;
    int m_result = kCancel;
};

} // namespace shell
