#pragma once
// Shows one of the two pictures the tool carries, maximised: the back of a
// PC case (0) or the keyboard layout (1). A picture larger than the window in
// both directions is stretched over it; otherwise it is centred at its size.
#include <QDialog>

class QLabel;

namespace support {

class FrmZoom_Image : public QDialog
{
    Q_OBJECT

public:
    explicit FrmZoom_Image(QWidget* owner = nullptr);

    // Makes picture `which` the shown one (the other box hidden and disabled).
    void choosePicture(int which);
    // Loads the viewer for picture `which` and shows it modally over owner.
    static void ShowPicture(int which, QWidget* owner);

    QLabel* picBig[2] = {};
    QLabel* Image1 = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void arrange();
};

} // namespace support
