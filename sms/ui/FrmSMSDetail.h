#pragma once
// The single messages behind one line of the send-result summary: the
// account's messages of one day with one result code (or every failure).
#include <QDialog>

class QLabel;
class QPushButton;

namespace grid {
class fpSpread;
}

namespace sms {

class FrmSMSDetail : public QDialog
{
    Q_OBJECT

public:
    explicit FrmSMSDetail(QWidget* parent = nullptr);

    // sDate yyyymmdd; iType a result code, or kAllFailures; sType the description shown.
    void Refresh_Sheet(const QString& sDate, int iType, const QString& sType);
    grid::fpSpread* list() const { return spList; }

private:
    void DesignSheet();

    QLabel* lblDesc = nullptr;
    QPushButton* cmdClose = nullptr;
    grid::fpSpread* spList = nullptr;
};

} // namespace sms
