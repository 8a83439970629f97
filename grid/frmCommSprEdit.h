#pragma once
// The common editor of a code table (the customer group tables): names are
// listed by name, renamed in place, added in the empty last row and deleted.
// The caller names the table through SetFormMode and shows the window modally.
#include "grid/CommTableStore.h"

#include <QDialog>

class QCheckBox;
class QPushButton;
class QFrame;

namespace grid {

class fpSpread;

class frmCommSprEdit : public QDialog
{
    Q_OBJECT
public:
    explicit frmCommSprEdit(QWidget* parent = nullptr);

    // False (and nothing set) for a table or field outside the code tables.
    bool SetFormMode(const QString& sTitle, const QString& sTblName, const QString& sFld_Code, const QString& sFld_Name,
                     const QString& sFilter = {});

    fpSpread* spList = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void QueryList();
    void spList_EditMode(int col, int row, int mode, bool changeMade, const QString& oldText);
    void RecDelete();
    void PrintPreview();
    void ExcelExport();
    void chkEditLock_Click();
    void appendEmptyRow();
    qint64 rowCode(int row) const;

    CommTableStore m_store{CommTable{}};
    QString m_prevText;
    QFrame* pnlTop = nullptr;
    QFrame* pnlList = nullptr;
    QPushButton* btnRecDel = nullptr;
    QPushButton* btnClose = nullptr;
    QPushButton* btnPrint = nullptr;
    QPushButton* btnExcel = nullptr;
    QCheckBox* chkEditLock = nullptr;
};

} // namespace grid
