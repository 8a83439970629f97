/*
 * Shows one code table as an editable list and writes each accepted edit to the table at once, so
 * there is no save step. The store set by SetFormMode feeds QueryList, which fills the grid and
 * ends with an empty row for new names. Each row carries its code in a hidden column; a code of 0
 * marks a row not yet stored, and both the edit handler and RecDelete decide by it. An edit
 * arrives in two calls of spList_EditMode, the first keeping the old text in m_prevText so that
 * the second can put it back when the edit is refused.
 */
#include "grid/frmCommSprEdit.h"

#include "grid/fpSpread.h"
#include "grid/modExcel_sp.h"
#include "grid/modSpread60.h"
#include "grid/print/cFpPreview.h"

#include "platform/core/SettingsStore.h"
#include "shell/db/modMDB_Func.h"
#include "shell/startup/modMain.h"
#include "shell/ui/Twips.h"
#include "shell/ui/modCommonLook.h"
#include "shell/ui/modFloatMsg.h"
#include "shell/ui/modMsgBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace grid {
namespace {

constexpr int ColName = 1;
constexpr int ColCode = 2;
// The key has no table name in it, so the lock is one setting shared by every table this window
// edits.
const QString LockKey = QStringLiteral("CommEdit_Lock");

// A setting that was never saved reads as "0", and only the exact text "1" counts as locked.
bool lockSetting()
{
    return platform::GetSetting(shell::g_sAppTitle, QStringLiteral("Config"), LockKey, QStringLiteral("0")) ==
           QLatin1String("1");
}

} // namespace

frmCommSprEdit::frmCommSprEdit(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCommSprEdit"));
    setWindowTitle(QStringLiteral("xxx"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(shell::TwipsToPixelsX(5550), shell::TwipsToPixelsY(8670));

    pnlTop = new QFrame(this);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    pnlTop->setFixedHeight(shell::TwipsToPixelsY(480));
    auto* top = new QHBoxLayout(pnlTop);
    top->setContentsMargins(4, 2, 4, 2);
    auto button = [this, top](const char* name, const QString& text) {
        auto* b = new QPushButton(text, pnlTop);
        b->setObjectName(QString::fromLatin1(name));
        // Push buttons in a QDialog are auto-default unless told otherwise; without this, Enter
        // pressed in the window could click one of them, the delete button included.
        b->setAutoDefault(false);
        top->addWidget(b);
        return b;
    };
    btnRecDel = button("btnRecDel", QStringLiteral("삭제 F4"));
    btnRecDel->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
    btnPrint = button("btnPrint", QStringLiteral("인쇄 F7"));
    btnExcel = button("btnExcel", QStringLiteral("엑셀 F8"));
    chkEditLock = new QCheckBox(QStringLiteral("잠금"), pnlTop);
    chkEditLock->setObjectName(QStringLiteral("chkEditLock"));
    chkEditLock->setToolTip(QStringLiteral("잠글경우 수정할때 마다 물어보게 되어 실수로 인한 수정을 막아줍니다."));
    top->addWidget(chkEditLock);
    top->addStretch();
    btnClose = button("btnClose", QStringLiteral("닫기 &C"));
    // Hiding these only takes away the mouse route: F7 and F8 still call the handlers from
    // keyPressEvent, and the saved lock state still applies in spList_EditMode.
    btnPrint->hide();
    btnExcel->hide();
    chkEditLock->hide();

    pnlList = new QFrame(this);
    pnlList->setObjectName(QStringLiteral("pnlList"));
    auto* list = new QVBoxLayout(pnlList);
    list->setContentsMargins(4, 4, 4, 4);
    spList = new fpSpread(pnlList);
    spList->setObjectName(QStringLiteral("spList"));
    list->addWidget(spList);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(pnlTop);
    outer->addWidget(pnlList, 1);

    shell::CommonFormDesign(this, true);
    spList->SetMaxCols(2);
    // The first flag is false, so the grid is set up for permanent editing and the
    // single-selection flag has no effect. The second sets the row count to 0, which showEvent
    // takes as "not loaded yet".
    modSpread60::CommonSpreadDesign(*spList, false, true, true, true, true);
    spList->SetText(ColName, 0, QStringLiteral("이름"));
    spList->SetText(ColCode, 0, QStringLiteral("코드"));
    spList->SetColWidth(ColName, 40);
    spList->SetColHidden(ColCode, true);
    // setChecked does not emit clicked, so restoring the saved state never runs chkEditLock_Click.
    chkEditLock->setChecked(lockSetting());

    connect(btnRecDel, &QPushButton::clicked, this, &frmCommSprEdit::RecDelete);
    connect(btnPrint, &QPushButton::clicked, this, &frmCommSprEdit::PrintPreview);
    connect(btnExcel, &QPushButton::clicked, this, &frmCommSprEdit::ExcelExport);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::close);
    connect(chkEditLock, &QCheckBox::clicked, this, &frmCommSprEdit::chkEditLock_Click);
    connect(spList, &fpSpread::EditMode, this, &frmCommSprEdit::spList_EditMode);
}

// Call this before the window is first shown, because showEvent queries whatever table m_store
// holds then. The check comes before any change, so a refused call keeps the former title and
// table.
bool frmCommSprEdit::SetFormMode(const QString& sTitle, const QString& sTblName, const QString& sFld_Code,
                                 const QString& sFld_Name, const QString& sFilter)
{
    const CommTable table{sTblName, sFld_Code, sFld_Name, sFilter};
    if (!IsKnownCommTable(table))
        return false;
    setWindowTitle(sTitle);
    m_store = CommTableStore(table);
    return true;
}

void frmCommSprEdit::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // QueryList leaves at least the empty row, so a nonzero count means the list was loaded
    // before; showing the window again keeps its rows and does not query.
    if (spList->MaxRows() != 0)
        return;
    QueryList();
    // What is typed before any click goes into the list: the grid (or the
    // cell editor it opened) has the focus, on the new-entry row when no name
    // is listed.
    if (spList->ActiveRow() == 0)
        spList->SetActiveCell(ColName, spList->MaxRows());
    if (QWidget* focus = focusWidget(); !focus || (focus != spList && !spList->isAncestorOf(focus)))
        spList->setFocus();
}

// Receives only the keys that the focused child has not consumed. Those not listed go to QDialog,
// which keeps Escape closing the window.
void frmCommSprEdit::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_F4:
        RecDelete();
        return;
    case Qt::Key_F5:
        QueryList();
        return;
    case Qt::Key_F7:
        PrintPreview();
        return;
    case Qt::Key_F8:
        ExcelExport();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void frmCommSprEdit::appendEmptyRow()
{
    spList->SetMaxRows(spList->MaxRows() + 1);
}

// Codes pass through a double, which is exact for whole numbers up to 2^53. An empty code cell
// gives 0, the mark of the new-entry row.
qint64 frmCommSprEdit::rowCode(int row) const
{
    return qint64(spList->Value(ColCode, row).toDouble());
}

void frmCommSprEdit::QueryList()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Read before the rows are cleared, since the position is needed again after loading.
    const int active = spList->ActiveRow();
    spList->SetMaxRows(0);
    platform::RecordsetPtr rs;
    const int count = m_store.list(rs);
    if (count > 0 && rs) {
        spList->LoadRecordset(*rs, {ColCode, ColName});
        // Returns to the former row if it still holds a name. With 3 names and the cursor on the
        // new-entry row 4, 4 <= 3 fails and row 1 is chosen.
        spList->SetActiveCell(ColName, active > 0 && active <= count ? active : 1);
    } else if (count == 0 && isVisible()) {
        shell::ShowFloatMsg(QStringLiteral("검색된 결과가 없습니다."), 500, 1);
    }
    shell::CloseRS(rs);
    // Runs whatever the query returned, so even an empty or failed list offers a row to type into.
    appendEmptyRow();
    QApplication::restoreOverrideCursor();
}

void frmCommSprEdit::spList_EditMode(int col, int row, int mode, bool changeMade, const QString& oldText)
{
    // Mode 1 is the start of an edit; the remaining steps belong to its end and rely on the text
    // kept here.
    if (mode == 1) {
        m_prevText = oldText;
        return;
    }
    if (!changeMade)
        return;
    // With the lock on, a declined question stops here, before anything reaches the table.
    if (chkEditLock->isChecked() && !modSpread60::ReallyEdit(*spList, m_prevText, col, row, true))
        return;
    const QString text = spList->Text(col, row);
    if (text == m_prevText)
        return;
    if (text.isEmpty()) {
        shell::MsgInfo(QStringLiteral("빈칸은 입력할 수 없습니다."));
        spList->SetText(col, row, m_prevText);
        return;
    }
    const qint64 code = rowCode(row);
    bool done = false;
    // A row with a code is renamed, one without is added. If add returns 17, the row stores 17 and
    // its next edit becomes rename(17, ...) instead of a second add.
    if (code != 0) {
        done = m_store.rename(code, text);
    } else if (const qint64 added = m_store.add(text); added > 0) {
        spList->SetText(ColCode, row, QString::number(added));
        appendEmptyRow();
        done = true;
    }
    // The table did not take the change, so the cell goes back to the text it still holds.
    if (!done)
        spList->SetText(col, row, m_prevText);
    spList->setFocus();
}

void frmCommSprEdit::RecDelete()
{
    const int row = spList->ActiveRow();
    // Row 0 is not a data row and the new-entry row has code 0; both end in the message below.
    const qint64 code = row > 0 ? rowCode(row) : 0;
    if (code == 0) {
        shell::MsgInfo(QStringLiteral("먼저 그리드에서 삭제할 자료를 선택하세요."));
        spList->setFocus();
        return;
    }
    // Row mode makes the whole record stand out while the question is open. The former mode is
    // restored before the answer is acted on, so editing works again after Yes and No alike.
    const int mode = spList->OperationMode();
    spList->SetOperationMode(3);
    // selectRow counts from 0 and ActiveRow from 1: active row 3 is index 2.
    spList->selectRow(row - 1);
    const bool yes =
        shell::MsgYesNo(QStringLiteral("선택된 자료를 정말로 삭제 하시겠습니까?"), {}, true) == shell::vbYes;
    spList->SetOperationMode(mode);
    if (yes) {
        const QString cannot = QStringLiteral("자료를 삭제 할 수 없습니다.\r\n\r\n이미 삭제되었거나, 삭제할 수 없는 "
                                              "경우가 발생했습니다.");
        QString error;
        switch (m_store.remove(code, &error)) {
        case CommTableStore::DeleteResult::Deleted:
            // The grid row goes only after the table row is gone. Fitting the row count to the
            // data also drops the empty last row, hence the append: 5 names and the empty row
            // become 4 names, then 4 and a new empty row.
            modSpread60::SpreadDelRow(*spList, SpreadActive, true, true);
            appendEmptyRow();
            break;
        case CommTableStore::DeleteResult::NothingDeleted:
            shell::MsgWarn(cannot);
            break;
        case CommTableStore::DeleteResult::Failed:
            shell::MsgErr(cannot, 0, error);
            break;
        }
    }
    spList->setFocus();
}

void frmCommSprEdit::PrintPreview()
{
    if (g_oFpPreview)
        g_oFpPreview->SpreadPreview(spList, objectName(), windowTitle(), {}, {}, 1, 0.8, 0.1, 0.5, 0.5, true, 1, {});
}

void frmCommSprEdit::ExcelExport()
{
    modExcel_sp::ExportToExcelFile(*spList, QStringLiteral("Sheet1"), true, false, false, true, true);
}

void frmCommSprEdit::chkEditLock_Click()
{
    // Saves only while the window is on screen; the text written is what lockSetting compares
    // with.
    if (isVisible())
        platform::SaveSetting(shell::g_sAppTitle, QStringLiteral("Config"), LockKey,
                              chkEditLock->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

} // namespace grid
