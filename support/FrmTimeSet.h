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

struct ClockResult;

class FrmTimeSet : public QDialog
{
    Q_OBJECT

public:
    explicit FrmTimeSet(QWidget* parent = nullptr);

    void cmbDateSet();
    // Asks the system for the chosen date at the current time of day. The
    // system may first ask for the administrator's consent: the window keeps
    // answering meanwhile, shows that it waits, and takes no second request
    // and no close until the answer is told (the window closes once the date
    // is set).
    void SetPCDate();
    bool waiting() const { return m_waiting; }

public slots:
    void reject() override;

private:
    void setWaiting(bool waiting);
    void takeAnswer(const ClockResult& result);

    bool m_waiting = false;
    shell::SSPanel* pnlNowTime = nullptr;
    QComboBox* cmbDate[3] = {};
    QPushButton* btnTimeShow = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnClose = nullptr;
};

} // namespace support
