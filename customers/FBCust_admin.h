#pragma once
// The customer register: a child window of the main frame listing the
// customers with six exclusive filters and two group filters, marks in the
// first column, add/edit through the customer editor, delete, print, Excel
// export, and the hand-over of the marked mobile numbers to the SMS composer.
#include "customers/CustomerQuery.h"
#include "customers/FBCust_save.h"

#include <QWidget>

#include <array>
#include <memory>

class QCalendarWidget;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace controls {
class HCTerm;
}
namespace grid {
class fpSpread;
}

namespace customers {

class CustomerMarks;
class MonthDayBox;

class FBCust_admin : public QWidget, public CustomerEditorCaller
{
    Q_OBJECT
public:
    explicit FBCust_admin(QWidget* parent = nullptr);
    ~FBCust_admin() override;

    void QueryList();
    void ShowRecCount();
    void SyncUpdateCust(FBCust_save& Frm, long& eUpdateMode) override;
    // The filters as they stand in the boxes.
    RegisterQuery CurrentQuery() const;
    CustomerMarks& Marks() { return *m_marks; }

    // Commands, as the buttons and keys run them.
    void AddCustomer();
    void EditCustomer();
    void DeleteCustomer();
    void PrintList();
    void ExportList();
    void SendMessage();

    QFrame* pnlTop = nullptr;
    QFrame* pnlBottom = nullptr;
    QFrame* pnlBottom2 = nullptr;
    QFrame* pnlList = nullptr;
    QLabel* lblRC = nullptr;
    QLabel* lblRecCount = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnEdit = nullptr;
    QPushButton* btnDel = nullptr;
    QPushButton* btnPrint = nullptr;
    QPushButton* btnExcel = nullptr;
    QPushButton* btnClose = nullptr;
    std::array<QRadioButton*, 6> Option1{};
    QLineEdit* txtName = nullptr;
    std::array<MonthDayBox*, 6> txtDate{};
    std::array<QPushButton*, 6> cmdCaln{};
    std::array<controls::HCTerm*, 2> hmDate{};
    QPushButton* btnQuery = nullptr;
    QPushButton* btnSend = nullptr;
    QCheckBox* chkAll = nullptr;
    std::array<QComboBox*, 2> cboGroup{};
    std::array<QPushButton*, 2> btnRefresh{};
    grid::fpSpread* spList = nullptr;
    QCalendarWidget* MonthView1 = nullptr;

signals:
    // The editor is about to be shown (tests answer it from here).
    void editorOpening(FBCust_save* editor);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildTopStrip();
    void buildFilterStrip();
    void buildGroupStrip();
    void buildList();
    void connectEvents();
    void DesignSheet();
    void LayoutStrips();
    bool LeaveFocusedField();
    void RunQueryButton();
    void ReloadGroups(int i);
    long GetRowCode(int row) const;
    void OpenMonthView(int i);
    void PickMonthDay(const QDate& date);
    void RunEditor(FBCust_save& editor, QWidget* anchor);

    std::unique_ptr<CustomerMarks> m_marks;
    int m_monthBox = 0;
    bool m_reloading = false;
    bool m_loaded = false;
};

// Registers the register as the main frame's child window and the postal-code
// window as the shell's lookup.
void RegisterCustomerWindows();

} // namespace customers
