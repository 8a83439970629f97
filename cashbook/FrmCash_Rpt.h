#pragma once
// The cash report "계정별 입출현황": the entries of a period grouped by account
// with a subtotal per account and a grand total; printed portrait or exported.
#include "cashbook/CashBookRules.h"

#include <QWidget>

class QComboBox;
class QFrame;
class QPushButton;
class QRadioButton;

namespace controls {
class HCTerm;
class HCText;
} // namespace controls
namespace grid {
class fpSpread;
}

namespace cashbook {

class FrmCash_Rpt : public QWidget
{
    Q_OBJECT
public:
    enum Col { ColAcnt = 1, ColDate, ColDetail, ColIncome, ColOutlay };

    explicit FrmCash_Rpt(QWidget* parent = nullptr);

    void QueryList();
    const CashFilter& lastFilter() const { return m_lastFilter; }

    controls::HCTerm* hmDate;
    QComboBox* cmbAcnt;
    controls::HCText* HCTxtDetail;
    QPushButton *btnQuery, *btnClose, *btnPrint, *btnExcel;
    QRadioButton* optGubun[3];
    QFrame *pnlTop, *pnlBottom, *pnlList;
    grid::fpSpread* spList;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void SetSpreadDesign();
    CashFilter currentFilter() const;
    void printReport();

    CashFilter m_lastFilter;
};

// Shows the cash report as a child window of the main frame (a window of its
// own without one), bringing an open one to the front.
QWidget* ShowCashReport();

} // namespace cashbook
