#pragma once
// The sent-message report "발송내역": messages sent to registered customers
// (smslist with the customer and both groups) for a period, optionally one
// group of each kind and part of the customer's name; printable and exported
// to Excel. A child window of the main frame.
#include <QWidget>

class QComboBox;
class QFrame;
class QLineEdit;
class QPushButton;

namespace controls {
class HCTerm;
}
namespace grid {
class fpSpread;
}

namespace sms {

class FrmSMSRpt1 : public QWidget
{
    Q_OBJECT

public:
    explicit FrmSMSRpt1(QWidget* parent = nullptr);

    void QueryList();
    grid::fpSpread* list() const { return spList; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void DesignSheet();
    void queryWithHourglass();
    void printList();
    void exportList();

    QFrame* pnlTop = nullptr;
    QFrame* pnlBottom = nullptr;
    QFrame* pnlList = nullptr;
    QPushButton* btnPrint = nullptr;
    QPushButton* btnExcel = nullptr;
    QPushButton* btnClose = nullptr;
    QPushButton* btnQuery = nullptr;
    controls::HCTerm* hmDate = nullptr;
    QLineEdit* txtName = nullptr;
    QComboBox* cboGroup[2] = {};
    grid::fpSpread* spList = nullptr;
};

} // namespace sms
