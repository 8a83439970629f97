/*
 * Edits one account in a modal dialog. The caller constructs it, calls SetFormMode and then shows
 * it; the mode decides between insert and update, and m_code holds the account's code, 0 while
 * there is none. A save checks the name, stores the record, reports it to the calling list and
 * then either clears the name for the next account or closes the dialog.
 */
#include "cashbook/FrmCash_AcntSave.h"

#include "cashbook/CashBookDb.h"
#include "cashbook/FrmCash_AcntSel.h"
#include "controls/HCText.h"
#include "shell/db/modMDB_Func.h"
#include "shell/ui/SSPanel.h"
#include "shell/ui/Twips.h"
#include "shell/ui/modComboBox.h"
#include "shell/ui/modCommonLook.h"
#include "shell/ui/modFloatMsg.h"
#include "shell/ui/modFrmCtrl.h"
#include "shell/ui/modMsgBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace cashbook {

FrmCash_AcntSave::FrmCash_AcntSave(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmCash_AcntSave"));
    setWindowTitle(QStringLiteral("계정등록 및 수정"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);

    pnlMain = new QFrame(this);
    pnlMain->setObjectName(QStringLiteral("pnlMain"));
    pnlMain->setFrameShape(QFrame::StyledPanel);
    pnlMain->setGeometry(shell::TwipsRect(0, 0, 5400, 1110));
    // The index is also the slot in pnlLabel; only 0 and 2 are used, so slot 1 stays null.
    auto label = [this](int i, const QString& text, int top) {
        auto* p = new shell::SSPanel(text, pnlMain);
        p->setObjectName(QStringLiteral("pnlLabel_%1").arg(i));
        p->setBackColor(QColor(0x00, 0x80, 0x80)); // &H808000: the scheme's label panel
        p->setAlignment(Qt::AlignCenter);
        p->setGeometry(shell::TwipsRect(60, top, 1020, 330));
        pnlLabel[i] = p;
    };
    label(0, QStringLiteral("*구    분"), 60);
    label(2, QStringLiteral("*계 정 명"), 420);
    cboGubun = new QComboBox(pnlMain);
    cboGubun->setObjectName(QStringLiteral("cboGubun"));
    // The item positions are the section values, 0 income and 1 outlay, and are stored as they
    // are; reordering the items would change what gets saved.
    cboGubun->addItems({QStringLiteral("수입"), QStringLiteral("지출")});
    cboGubun->setGeometry(shell::TwipsRect(1110, 60, 1300, 330));
    cboGubun->installEventFilter(this);
    // Only slot 1 gets a box. Slot 0 stays null, which is why ClearFields tests each pointer.
    htField[1] = new controls::HCText(pnlMain);
    htField[1]->setObjectName(QStringLiteral("htField_1"));
    htField[1]->setGeometry(shell::TwipsRect(1110, 420, 4200, 330));
    htField[1]->setIMEMode(10);
    chkContinueAdd = new QCheckBox(QStringLiteral("계속 등록하기(&N)"), pnlMain);
    chkContinueAdd->setObjectName(QStringLiteral("chkContinueAdd"));
    chkContinueAdd->setGeometry(shell::TwipsRect(1110, 770, 2200, 300));
    // Stays hidden unless the opener shows it, as the account list does when adding.
    chkContinueAdd->setVisible(false);
    btnSave = new QPushButton(QStringLiteral("저장 F2  "), pnlMain);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    // Without this, Enter in a field of the dialog could press the button.
    btnSave->setAutoDefault(false);
    btnSave->setGeometry(shell::TwipsRect(3150, 45, 1050, 345));
    btnClose = new QPushButton(QStringLiteral("닫기 &C   "), pnlMain);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setAutoDefault(false);
    btnClose->setGeometry(shell::TwipsRect(4260, 45, 1050, 345));

    connect(btnSave, &QPushButton::clicked, this, &FrmCash_AcntSave::save);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);

    shell::CommonFormDesign(this, true);
    htField[1]->setMaxLength(50);
    cboGubun->setCurrentIndex(1);
    ClearFields();
    shell::FixWindowSize(this, 5520, 1515);
}

void FrmCash_AcntSave::SetFormMode(int Mode, FrmCash_AcntSel* Frm, const QString& param)
{
    m_mode = Mode;
    // The caller is held by a QPointer, which turns null if the list is destroyed, so save can
    // test it before reporting.
    if (Frm)
        m_caller = Frm;
    if (Mode == 1) {
        setWindowTitle(QStringLiteral("계정 - 『신규입력』"));
        // 구분 comes preset: a name typed at once lands in its box.
        htField[1]->setFocus(Qt::OtherFocusReason);
    } else if (Mode == 2) {
        setWindowTitle(QStringLiteral("계정 - 『수정』"));
        // The account being edited, also when another PC has deleted it meanwhile:
        // its save then finds no row to update.
        m_code = param.toLongLong();
        DispRec(m_code);
    }
}

void FrmCash_AcntSave::ClearFields()
{
    // The section choice is left alone, so accounts entered one after another keep the section
    // last picked.
    for (controls::HCText* box : htField)
        if (box)
            box->setText(box->AcceptType() == 1 ? QStringLiteral("0") : QString());
    m_code = 0;
    // The constructor calls this before the dialog is shown; the focus is moved only once there is
    // a visible window.
    if (isVisible())
        htField[1]->setFocus();
}

void FrmCash_AcntSave::DispRec(qint64 code)
{
    chkContinueAdd->setVisible(false);
    chkContinueAdd->setChecked(false);
    // If the account cannot be loaded, the fields stay as they are and m_code keeps the code
    // SetFormMode put there.
    const std::optional<Account> account = LoadAccount(code);
    if (!account)
        return;
    m_code = account->code;
    cboGubun->setCurrentIndex(account->section == 0 ? 0 : 1);
    htField[1]->setText(account->name);
}

void FrmCash_AcntSave::save()
{
    // A true result means the required name is missing and ends the save.
    if (shell::CheckRequired(htField[1]->txtBox(), QStringLiteral("계정명"), false))
        return;
    if (!SaveRecord())
        return;
    // Must come after SaveRecord, which sets m_code to the stored code, and before ClearFields,
    // which wipes both code and name.
    if (m_caller)
        m_caller->SyncUpdateACNT(m_code, htField[1]->Text(), cboGubun->currentIndex(), m_mode);
    shell::ShowFloatMsg(QStringLiteral("자료가 저장되었습니다."), 500, 1);
    if (chkContinueAdd->isChecked())
        ClearFields();
    else
        accept();
}

bool FrmCash_AcntSave::SaveRecord()
{
    const QString name = htField[1]->Text();
    // Every mode but 1 counts as an edit, so a dialog whose mode was never set has code 0 and
    // stores nothing.
    const bool edit = m_mode != 1;
    // An edit leaves its own row out of the duplicate check: account 12 is compared with codes
    // other than 12, otherwise saving it under an unchanged name would be refused.
    if (shell::DupCheck(QStringLiteral("accounts"), QStringLiteral("name"), name,
                        edit ? QStringLiteral("code <> ?") : QString(), edit ? QVariantList{m_code} : QVariantList{},
                        true, QStringLiteral("계정명")))
        return false;
    // An edit updates its own account only; it never turns into an insert.
    const std::optional<qint64> stored =
        edit && m_code <= 0 ? std::nullopt : StoreAccount({edit ? m_code : 0, name, cboGubun->currentIndex()});
    if (!stored) {
        shell::MsgInfo(QStringLiteral("수정된 내용이 없거나, 자료저장을 실패하였습니다."));
        return false;
    }
    // For a new account this is the first time its code is known here.
    m_code = *stored;
    return true;
}

void FrmCash_AcntSave::keyPressEvent(QKeyEvent* event)
{
    // Key presses that the focused child does not use come up to the dialog, so F2 saves from the
    // fields as well.
    if (event->key() == Qt::Key_F2) {
        save();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool FrmCash_AcntSave::eventFilter(QObject* watched, QEvent* event)
{
    // These keys go to CmbKeyToTab and stop here, so neither the combo box nor the dialog acts on
    // them. Up and Down pass through and still change the section.
    if (watched == cboGubun && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Right || key == Qt::Key_Left) {
            shell::CmbKeyToTab(key);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace cashbook
