#pragma once
// The account editor "계정등록 및 수정": one account, new or edited, reported
// back to the account list after every save.
#include <QDialog>
#include <QPointer>

class QCheckBox;
class QComboBox;
class QFrame;
class QPushButton;

namespace controls {
class HCText;
}
namespace shell {
class SSPanel;
}

namespace cashbook {

class FrmCash_AcntSel;

class FrmCash_AcntSave : public QDialog
{
    Q_OBJECT
public:
    explicit FrmCash_AcntSave(QWidget* parent = nullptr);

    // Mode 1 a new account, 2 the account whose code `param` holds; frm is
    // told of every save.
    void SetFormMode(int Mode, FrmCash_AcntSel* Frm = nullptr, const QString& param = {});
    int mode() const { return m_mode; }
    qint64 code() const { return m_code; }

    QFrame* pnlMain;
    shell::SSPanel* pnlLabel[3] = {};
    QComboBox* cboGubun;
    controls::HCText* htField[2] = {};
    QCheckBox* chkContinueAdd;
    QPushButton *btnSave, *btnClose;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ClearFields();
    void DispRec(qint64 code);
    void save();
    bool SaveRecord();

    int m_mode = 0;
    QPointer<FrmCash_AcntSel> m_caller;
    qint64 m_code = 0;
};

} // namespace cashbook
