#pragma once
// The report-column chooser: the user ticks the shown columns of a grid that
// its reports are to print. The choice is kept in the layout file of the
// grid's window (see ReportCols.h) and given to the grid as its print state.
// Load it, bind it with SetParam, then show it modally.
#include <QDialog>
#include <QPointer>

class QCheckBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace grid {

class fpSpread;

class FrmSprRPTCol : public QDialog
{
    Q_OBJECT
public:
    explicit FrmSprRPTCol(QWidget* parent = nullptr);

    // Frm owns the grid sp; lists sp's shown columns with their stored ticks.
    void SetParam(QWidget* Frm, fpSpread* sp);
    bool Changed() const { return m_changed; }

    QPushButton* cmdSave = nullptr;
    QCheckBox* chkAll = nullptr;
    QPushButton* cmdClose = nullptr;
    QListWidget* List1 = nullptr;
    QLabel* Label1 = nullptr;

public slots:
    // Esc, cmdClose and the close box: asks first when ticks were changed.
    void reject() override;
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void chkAll_Click(bool checked);
    void List1_ItemCheck(QListWidgetItem* item);
    void cmdSave_Click();

    QPointer<QWidget> m_form;
    QPointer<fpSpread> m_grid;
    bool m_changed = false;
};

} // namespace grid
