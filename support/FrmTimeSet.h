#pragma once
// Corrects the PC's date from three lists (year, month, day), keeping the
// time of day, or opens the desktop's date and time settings.
#include <QDialog>

class QComboBox;
class QPushButton;

namespace shell {
class SSPanel;
}

namespace support {

class FrmTimeSet : public QDialog
{
    Q_OBJECT

public:
    explicit FrmTimeSet(QWidget* parent = nullptr);

    void cmbDateSet();
    // True when the system took the new date (the window then closes).
    bool SetPCDate();

private:
    shell::SSPanel* pnlNowTime = nullptr;
    QComboBox* cmbDate[3] = {};
    QPushButton* btnTimeShow = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnClose = nullptr;
};

} // namespace support
