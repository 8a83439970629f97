// Editing the cash book grid cell by cell, the account chooser, deleting an
// entry and the window's commands.
#include "cashbook/CashBookDb.h"
#include "cashbook/CashWindowParts.h"
#include "cashbook/FrmCash_AcntSel.h"
#include "cashbook/FrmCash_Rpt.h"
#include "cashbook/FrmCash_save.h"
#include "controls/HCTerm.h"
#include "grid/fpSpread.h"
#include "grid/modExcel_sp.h"
#include "grid/modSpread60.h"
#include "grid/print/cFpPreview.h"
#include "shell/rules/modString.h"
#include "shell/ui/RulePrompts.h"
#include "shell/ui/modCommonLook.h"
#include "shell/ui/modFrmCtrl.h"
#include "shell/ui/modMsgBox.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QShortcut>
#include <QTimer>

using grid::fpSpread;

namespace cashbook {

namespace {
const QString kAmountHelp = QStringLiteral("금액은 999,999,999,999 이하의 숫자로 입력하세요.");
} // namespace

void FrmCash_save::connectEditing()
{
    connect(spList, &fpSpread::EditMode, this, &FrmCash_save::spList_EditMode);
    connect(spList, &fpSpread::LeaveCell, this, &FrmCash_save::spList_LeaveCell);
    connect(spList, &fpSpread::EditError, this, &FrmCash_save::spList_EditError);
    connect(spList, &fpSpread::RightClick, this,
            [this] { modSpread60::SpreadPopupMenu(this, *spList, false, QString(), false, true); });
    connect(btnRecDel, &QPushButton::clicked, this, &FrmCash_save::RecDelete);
    connect(btnAccount, &QPushButton::clicked, this, &FrmCash_save::showAccountList);
    connect(btnPrint, &QPushButton::clicked, this, &FrmCash_save::printList);
    connect(btnExcel, &QPushButton::clicked, this, &FrmCash_save::exportList);
    connect(btnList, &QPushButton::clicked, this, &FrmCash_save::showReport);
    BindFunctionKeys(this, {{Qt::Key_F4, btnRecDel},
                            {Qt::Key_F5, btnQuery},
                            {Qt::Key_F6, btnAccount},
                            {Qt::Key_F7, btnPrint},
                            {Qt::Key_F8, btnExcel}});
    // Enter in the grid or its cell editor: the flag of the editing rules and the move to the next cell.
    qApp->installEventFilter(this);
}

bool FrmCash_save::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    auto* w = static_cast<QWidget*>(watched);
    if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) || key->modifiers() != Qt::NoModifier ||
        (w != spList && !spList->isAncestorOf(w)))
        return QWidget::eventFilter(watched, event);
    m_enterFlag = true;
    if (w != spList) {
        // The edit ends and is stored before the cursor moves on.
        QAbstractItemDelegate* delegate = spList->itemDelegate();
        emit delegate->commitData(w);
        emit delegate->closeEditor(w, QAbstractItemDelegate::NoHint);
    }
    enterPressed();
    return true;
}

// Enter moves right through date, account, detail, outlay and income, then to the next row.
void FrmCash_save::enterPressed()
{
    const int col = spList->ActiveCol(), row = spList->ActiveRow();
    if (row < 1)
        return;
    const int blank = blankRow();
    if (col == ColOutlay && row == blank - 1 && cellAmount(ColOutlay, row).value_or(0) != 0) {
        spList->SetActiveCell(ColAcnt, blank);
        return;
    }
    if (col >= ColDate && col < ColIncome)
        spList->SetActiveCell(col + 1, row);
    else if (row < blank)
        spList->SetActiveCell(ColDate, row + 1);
}

void FrmCash_save::spList_EditMode(int col, int row, int mode, bool changeMade, const QString& oldText)
{
    if (mode == 1) {
        m_oldText = oldText;
        m_enterFlag = false;
        return;
    }
    if (m_handlingEdit || row < 2 || row > blankRow())
        return;
    QString t = spList->Text(col, row);
    if (!changeMade && !(t.isEmpty() && m_enterFlag && (col == ColAcnt || col == ColDetail)))
        return;
    m_handlingEdit = true;
    const QString old = oldText;
    auto restore = [&] { spList->SetText(col, row, old); };
    const auto done = qScopeGuard([this] { m_handlingEdit = false; });

    if (col == ColDate) {
        if (!shell::MyFormatDate(t)) {
            restore();
            return;
        }
        spList->SetText(col, row, t);
        m_lastDate = t;
    } else if (col == ColAcnt) {
        QString name;
        // A window on its way out asks for no account: the cell keeps its old text.
        if (!isVisible() || !chooseAccount(t, name)) {
            restore();
            backToAccount(row);
            return;
        }
        spList->SetText(col, row, name);
        t = name;
    } else if (col == ColOutlay || col == ColIncome) {
        const std::optional<qint64> amount = ParseAmount(t);
        if (!amount || *amount < -kMaxAmount || *amount > kMaxAmount) {
            shell::MsgInfo(kAmountHelp);
            restore();
            return;
        }
        t = AmountCellText(*amount);
        spList->SetText(col, row, t);
    }
    if (t == old)
        return;

    if (row == blankRow()) {
        if (col > ColAcnt) {
            shell::MsgInfo(QStringLiteral("계정을 먼저 입력하세요."));
            restore();
            backToAccount(row);
        } else if (col == ColAcnt) {
            qint64 code = 0;
            if (RecSave(code, col, row, t, 1)) {
                spList->SetText(ColKey, row, QString::number(code));
                AddNewRow();
            } else {
                restore();
            }
        }
        return;
    }
    qint64 code = GetRowCode(row);
    if (RecSave(code, col, row, t, 2)) {
        if (code > 0 && (col == ColOutlay || col == ColIncome)) {
            CalcBalance(row);
            SetTotalFormula();
        }
    } else {
        restore();
    }
}

// An amount the grid refused (not a number, or beyond the largest amount):
// the cell has kept its old value.
void FrmCash_save::spList_EditError(int col, int)
{
    if (col == ColOutlay || col == ColIncome)
        shell::MsgInfo(kAmountHelp);
}

// Makes the account cell of the row active once the move that ended the edit
// is over, so the cell editor opens where the highlight is, with the text put back;
// not when the edit was ended by a new query, whose list places the cursor itself.
void FrmCash_save::backToAccount(int row)
{
    QTimer::singleShot(0, this, [this, row, fills = m_fills] {
        if (fills != m_fills)
            return;
        if (row <= spList->MaxRows() && (spList->ActiveCol() != ColAcnt || spList->ActiveRow() != row))
            spList->SetActiveCell(ColAcnt, row);
        spList->setFocus();
    });
}

bool FrmCash_save::RecSave(qint64& code, int col, int row, const QString& newText, int mode)
{
    bool stored = false;
    if (mode == 1) {
        CashEntry e;
        e.sdate = spList->Text(ColDate, row);
        e.acntname = spList->Text(ColAcnt, row);
        e.detail = spList->Text(ColDetail, row);
        e.income = cellAmount(ColIncome, row).value_or(0);
        e.outlay = cellAmount(ColOutlay, row).value_or(0);
        if (const auto inserted = InsertEntry(e)) {
            code = *inserted;
            stored = true;
        }
    } else {
        static const EntryField fields[] = {EntryField::Date, EntryField::Account, EntryField::Detail,
                                            EntryField::Outlay, EntryField::Income};
        const EntryField field = fields[col - ColDate];
        QVariant value = newText;
        if (field == EntryField::Outlay || field == EntryField::Income)
            value = ParseAmount(newText).value_or(0); // an emptied amount is 0
        stored = code > 0 && UpdateEntryField(code, field, value);
    }
    if (!stored) {
        shell::MsgInfo(QStringLiteral("수정된 내용이 없거나, 자료저장을 실패하였습니다."));
        spList->setFocus();
    }
    return stored;
}

qint64 FrmCash_save::GetRowCode(int row) const
{
    if (spList->MaxRows() == 0)
        return 0;
    if (row == -2)
        row = spList->ActiveRow();
    bool ok = false;
    const qint64 code = spList->Text(ColKey, row).toLongLong(&ok);
    return ok ? code : 0;
}

bool FrmCash_save::chooseAccount(const QString& word, QString& name)
{
    FrmCash_AcntSel list(shell::MainWindow());
    if (list.FindRecords(word) != 1) {
        shell::PlacePopup(&list, pnlTop, 2, 3);
        list.exec();
        spList->setFocus();
    }
    if (list.result().isEmpty())
        return false;
    name = shell::AfterFirstBlank(list.result());
    return true;
}

void FrmCash_save::spList_LeaveCell(int col, int row, int newCol, int newRow)
{
    if (newRow == row || newRow < 1)
        return;
    // After the edit of the cell left has been stored (it may add the next blank row).
    QTimer::singleShot(0, this, [this, newRow] {
        if (newRow == blankRow() && spList->ActiveRow() == newRow && spList->ActiveCol() != ColAcnt &&
            spList->Text(ColAcnt, newRow).isEmpty())
            spList->SetActiveCell(ColAcnt, newRow);
    });
}

void FrmCash_save::RecDelete()
{
    const qint64 code = GetRowCode(-2);
    if (code <= 0) {
        shell::MsgInfo(QStringLiteral("삭제할 줄을 선택하세요."));
        spList->setFocus();
        return;
    }
    const int row = spList->ActiveRow();
    spList->SetOperationMode(3);
    // The default is No: Enter held down must not delete.
    if (shell::MsgYesNo(QStringLiteral("선택된 자료를 정말로 삭제 하시겠습니까?"), QStringLiteral("삭제"), false) ==
        shell::vbYes) {
        if (DelRecord(code)) {
            modSpread60::SpreadDelRow(*spList, row, true, true);
            CalcBalance(std::max(2, row));
            SetTotalFormula();
        } else {
            shell::MsgWarn(QStringLiteral("자료를 삭제 할 수 없습니다.\r\n\r\n"
                                          "이미 삭제되었거나, 삭제할 수 없는 경우가 발생했습니다."));
        }
    }
    spList->SetOperationMode(0);
    spList->Refresh();
    spList->setFocus();
}

void FrmCash_save::showAccountList()
{
    FrmCash_AcntSel list(shell::MainWindow());
    list.FindRecords(QString());
    shell::PlacePopup(&list, pnlTop, 2, 3);
    list.exec();
}

void FrmCash_save::printList()
{
    if (!grid::g_oFpPreview)
        return;
    const auto leftOut = leaveOutBlankRow();
    grid::g_oFpPreview->SpreadPreview(spList, objectName(), QStringLiteral("경비입출 현황"), QString(),
                                      QStringLiteral("( 검색기간: ") + m_lastFilter.from + QStringLiteral(" ~ ") +
                                          m_lastFilter.to + QStringLiteral(" )"),
                                      2, 0.3, 0.25, 0.5, 0.5, true, 1, QString());
}

void FrmCash_save::exportList()
{
    const auto leftOut = leaveOutBlankRow();
    modExcel_sp::ExportToExcelFile(*spList, QStringLiteral("Sheet1"), true, false, false, true, true);
}

// The blank entry row holds no entry: printing and export leave it out. With
// its date taken away for the while it holds no data, and both stop at the
// last row that does; the date comes back when the returned guard ends.
std::shared_ptr<void> FrmCash_save::leaveOutBlankRow()
{
    const int row = blankRow();
    if (row < 2)
        return {};
    const QString date = spList->Text(ColDate, row);
    spList->SetText(ColDate, row, QString());
    return std::shared_ptr<void>(nullptr, [grid = QPointer<fpSpread>(spList), row, date](void*) {
        if (grid && row <= grid->MaxRows() && grid->Text(ColDate, row).isEmpty())
            grid->SetText(ColDate, row, date);
    });
}

void FrmCash_save::showReport()
{
    ShowCashReport();
}

} // namespace cashbook
