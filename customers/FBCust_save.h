#pragma once
// The customer editor: one customer added (mode 1) or changed (mode 2) in a
// modal dialog that reports every save back to the window that opened it.
#include "customers/CustomerTables.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QPushButton;

namespace controls {
class HCText;
class HCDate;
} // namespace controls

namespace customers {

class FBCust_save;

// The window that opens the editor receives each saved customer.
class CustomerEditorCaller
{
public:
    virtual ~CustomerEditorCaller() = default;
    // eUpdateMode 1: a customer was added; any other value: the one being edited changed.
    virtual void SyncUpdateCust(FBCust_save& Frm, long& eUpdateMode) = 0;
};

class FBCust_save : public QDialog
{
    Q_OBJECT
public:
    explicit FBCust_save(QWidget* parent = nullptr);

    void SetFormMode(int Mode, CustomerEditorCaller* Frm = nullptr, const QString& param = {});
    void DispRec(long key);
    void ClearFields();
    // Saves the fields (F2 and the save button); true when a row was written.
    bool SaveRec();
    // The fields as a customer row (seq = m_nCode).
    Customer FieldsRecord() const;

    long m_nCode = 0;

    // Indexes 8 and 9 are not used.
    std::array<controls::HCText*, 13> htField{};
    std::array<controls::HCDate*, 5> hdField{};
    std::array<QComboBox*, 2> cboGroup{};
    std::array<QPushButton*, 2> btnGroup{};
    QPushButton* btnZipcode = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnClose = nullptr;
    QCheckBox* chkContinueAdd = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildFields();
    void buildButtons();
    // The resident-number rule of leaving its field; false keeps the focus there.
    bool ResidentRuleLeaves();
    // The leaving rules of the focused field, as if the user had left it.
    bool LeaveFocusedField();
    void ZipLookup();
    void EditGroups(int i);
    void FillGroups();

    int m_mode = 0;
    CustomerEditorCaller* m_caller = nullptr;
    bool m_saving = false;
    bool m_serialRecheck = false;
};

} // namespace customers
