#pragma once
// The right half of the composer: the account's send results per day and
// result code, and its charges with the count carried over into the period.
#include "sms/SmsHistory.h"

#include <QWidget>

class QCheckBox;
class QFrame;
class QPushButton;
class QRadioButton;

namespace grid {
class fpSpread;
}

namespace sms {

class SmsHistoryPanel : public QWidget
{
    Q_OBJECT

public:
    explicit SmsHistoryPanel(QWidget* parent);

    void Query();
    // Opens the detail of row r of the result summary (nothing for header or total rows).
    void OpenSendDetail(int row);
    grid::fpSpread* resultGrid() const { return spList[0]; }
    grid::fpSpread* chargeGrid() const { return spList[1]; }
    // What Tab visits in the panel, in order: the period, the check box and the two grids, then the query button.
    QList<QWidget*> tabStops() const;

private:
    void buildControls();
    void DesignSheet();
    void Refresh_ResultSheet();
    void Refresh_ChargeSheet();
    void sumClicked();
    HistoryTerm chosenTerm() const;

    QRadioButton* optTerm[4] = {};
    QCheckBox* chkSum = nullptr;
    QPushButton* cmdQuery = nullptr;
    grid::fpSpread* spList[2] = {};
    QFrame* fraNoData = nullptr;

    HistoryPeriod m_period;
    long m_carryOver = 0;
};

} // namespace sms
