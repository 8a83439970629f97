#pragma once
// The cash book window "경비 입출 관리": the entries of a period with the
// balance brought forward, a running balance and the totals, typed and
// corrected straight in the grid, each cell stored as its edit ends.
#include "cashbook/CashBookRules.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QComboBox;
class QFrame;
class QLabel;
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

class FrmCash_save : public QWidget
{
    Q_OBJECT
public:
    // Spreadsheet columns of spList.
    enum Col { ColKey = 1, ColDate, ColAcnt, ColDetail, ColOutlay, ColIncome, ColBaln, ColIncomeSum, ColOutlaySum };

    explicit FrmCash_save(QWidget* parent = nullptr);
    ~FrmCash_save() override;

    void QueryList();
    // The filter of the last query (print and export use its period).
    const CashFilter& lastFilter() const { return m_lastFilter; }
    QString lastUsedDate() const { return m_lastDate; }

    controls::HCTerm* hmDate;
    QComboBox* cmbAcnt;
    controls::HCText* HCTxtDetail;
    QRadioButton* optGubun[3];
    QPushButton *btnQuery, *btnAccount, *btnPrint, *btnExcel, *btnClose, *btnList, *btnRecDel;
    QFrame *pnlTop, *pnlList, *pnlBottom;
    grid::fpSpread* spList;
    grid::fpSpread* spTotal;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Query and balances (FrmCash_save.cpp).
    void buildControls();
    void SetSpreadDesign();
    void CalcBalance(int firstRow);
    void SetTotalFormula();
    void AddNewRow();
    void appendBlankRow();
    // The balances from `firstRow` on after `start`, or blanks when the start
    // or an amount is unknown.
    void showBalances(int firstRow, std::optional<qint64> start, const std::optional<std::vector<Amounts>>& rows);
    void showTotals(const Totals& totals);
    void syncTotalColumns();
    void setRowIncomeColor(int row, bool income);
    std::optional<qint64> cellAmount(int col, int row) const;
    int blankRow() const;

    // Entry, save and delete (FrmCash_saveEdit.cpp).
    void connectEditing();
    void spList_EditMode(int col, int row, int mode, bool changeMade, const QString& oldText);
    void spList_LeaveCell(int col, int row, int newCol, int newRow);
    void enterPressed();
    void spList_EditError(int col, int row);
    void backToAccount(int row);
    bool RecSave(qint64& code, int col, int row, const QString& newText, int mode);
    void RecDelete();
    qint64 GetRowCode(int row) const;
    // The account chosen for `word`, "" when none was chosen.
    bool chooseAccount(const QString& word, QString& name);
    void showAccountList();
    void printList();
    void exportList();
    std::shared_ptr<void> leaveOutBlankRow();
    void showReport();

    CashFilter currentFilter() const;

    CashFilter m_lastFilter;
    QString m_lastDate;
    QString m_oldText;
    bool m_enterFlag = false;
    bool m_firstActivation = true;
    bool m_handlingEdit = false;
    int m_fills = 0; // lists queried so far: a move asked for a former list is dropped
};

} // namespace cashbook
