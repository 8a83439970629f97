/*
 * Lets the user pick an account and keeps the list of accounts up to date. QueryList fills the
 * grid from the section option and the stored search word, and the grid's cells then serve as the
 * data: code and name are read back from the active row. Choosing a row stores "code name" in
 * m_result and accepts the dialog. The editor reports each save through SyncUpdateACNT, which
 * changes the one row instead of querying again.
 */
#include "cashbook/FrmCash_AcntSel.h"

#include "cashbook/CashBookDb.h"
#include "cashbook/CashWindowParts.h"
#include "cashbook/FrmCash_AcntSave.h"
#include "grid/fpSpread.h"
#include "grid/modSpread60.h"
#include "platform/gui/DialogKeys.h"
#include "shell/ui/Twips.h"
#include "shell/ui/modCommonLook.h"
#include "shell/ui/modFloatMsg.h"
#include "shell/ui/modFrmCtrl.h"
#include "shell/ui/modMsgBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

using grid::fpSpread;

namespace cashbook {
namespace {

// Grid columns count from 1 and row 0 holds the headers, hence the c - 1 when the header and width
// arrays are read.
enum Col { ColSection = 1, ColCode, ColName };
const QColor kIncomeColor(0, 80, 250);

} // namespace

FrmCash_AcntSel::FrmCash_AcntSel(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmCash_AcntSel"));
    setWindowTitle(QStringLiteral("계정선택/관리"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);

    pnlTop = new QFrame(this);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    pnlTop->setFrameShape(QFrame::StyledPanel);
    pnlTop->setGeometry(shell::TwipsRect(0, 0, 5895, 900));
    // Slots are 1150 twips apart and buttons 1110 wide, which leaves gaps of 40; slot 4 runs from
    // 4660 to 5770, inside the panel's 5895.
    auto button = [this](const char* name, const QString& text, int slot) {
        auto* b = new QPushButton(text, pnlTop);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        b->setGeometry(shell::TwipsRect(60 + slot * 1150, 60, 1110, 375));
        return b;
    };
    btnSel = button("btnSel", QStringLiteral("선택 &S   "), 0);
    btnRecAdd = button("btnRecAdd", QStringLiteral("추가 F2  "), 1);
    btnRecEdit = button("btnRecEdit", QStringLiteral("수정 &E   "), 2);
    btnRecDel = button("btnRecDel", QStringLiteral("삭제 F4  "), 3);
    btnClose = button("btnClose", QStringLiteral("닫기 &C   "), 4);
    SetRedCaption(btnRecDel);
    const QString options[3] = {QStringLiteral("수입(&i)"), QStringLiteral("지출(&O)"), QStringLiteral("전체(&A)")};
    for (int i = 0; i < 3; ++i) {
        optGubun[i] = new QRadioButton(options[i], pnlTop);
        optGubun[i]->setObjectName(QStringLiteral("optGubun_%1").arg(i));
        optGubun[i]->setGeometry(shell::TwipsRect(120 + i * 1300, 500, 1200, 330));
        // clicked comes from pressing the option, not from setChecked, so preselecting "all" below
        // starts no query.
        connect(optGubun[i], &QRadioButton::clicked, this, [this] {
            if (isVisible())
                QueryList();
        });
    }
    optGubun[2]->setChecked(true);

    pnlList = new QFrame(this);
    pnlList->setObjectName(QStringLiteral("pnlList"));
    pnlList->setGeometry(shell::TwipsRect(0, 900, 5895, 6240));
    spList = new fpSpread(pnlList);
    spList->setObjectName(QStringLiteral("spList"));
    spList->setGeometry(shell::TwipsRect(60, 60, 5775, 6120));
    // Tab: the section options and the list, then the buttons above them; the window opens in the list.
    platform::SetTabChain(
        {optGubun[0], optGubun[1], optGubun[2], spList, btnSel, btnRecAdd, btnRecEdit, btnRecDel, btnClose});
    spList->setFocus();
    spList->SetMaxCols(3);
    modSpread60::CommonSpreadDesign(*spList, true, true, true, true, true);
    const char* headers[] = {"구분", "코드", "계정명"};
    const double widths[] = {5, 5, 36.75};
    for (int c = ColSection; c <= ColName; ++c) {
        spList->SetText(c, 0, QString::fromUtf8(headers[c - 1]));
        spList->SetColWidth(c, widths[c - 1]);
    }
    // The query sorts by section first, so equal section texts stand together and can merge.
    spList->SetColMerge(ColSection, true);
    spList->installEventFilter(this);

    connect(btnSel, &QPushButton::clicked, this, &FrmCash_AcntSel::select);
    connect(btnRecAdd, &QPushButton::clicked, this, &FrmCash_AcntSel::addAccount);
    connect(btnRecEdit, &QPushButton::clicked, this, &FrmCash_AcntSel::editAccount);
    connect(btnRecDel, &QPushButton::clicked, this, &FrmCash_AcntSel::deleteAccount);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    // Row 0 is the header; a double click there selects nothing.
    connect(spList, &fpSpread::DblClick, this, [this](int, int row) {
        if (row > 0)
            select();
    });

    shell::CommonFormDesign(this, true);
    shell::FixWindowSize(this, 6015, 7620);
    // Comes last because it measures the list and its columns as the design and sizing calls above
    // leave them.
    fitNameColumn();
}

// The name column takes no more than the room the list leaves it, so that the three columns show without
// scrolling sideways, whether the list scrolls up and down or not.
void FrmCash_AcntSel::fitNameColumn()
{
    // In a list 400 pixels wide with 40 beside the columns and 40 and 50 for the first two, the
    // name gets at most 270. It is only ever narrowed, and a room of zero or less leaves it alone.
    const int room = spList->width() - ListRoomBesideColumns(*spList) - spList->ColWidthPixels(ColSection) -
                     spList->ColWidthPixels(ColCode);
    if (room > 0 && room < spList->ColWidthPixels(ColName))
        spList->SetColWidthPixels(ColName, room);
}

long FrmCash_AcntSel::FindRecords(const QString& sFWord)
{
    // The word is kept, so a later click on a section option searches with it again.
    m_word = sFWord;
    QueryList();
    const int found = spList->MaxRows();
    // A single hit fills the result without the user choosing. With none or several, m_result
    // stays as it was.
    if (found == 1)
        m_result = selectionText(1);
    return found;
}

void FrmCash_AcntSel::QueryList()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Redrawing and the wait cursor are both switched back at the end, so a return added in
    // between would have to restore them.
    spList->SetRedraw(false);
    // Emptied before the query, so a query that brings nothing back leaves no old rows to select.
    spList->SetMaxRows(0);
    int section = -1;
    if (optGubun[0]->isChecked())
        section = 0;
    else if (optGubun[1]->isChecked())
        section = 1;
    const auto accounts = QueryAccounts(section, m_word);
    if (accounts) {
        spList->SetMaxRows(int(accounts->size()));
        int row = 1;
        for (const Account& a : *accounts) {
            spList->SetText(ColSection, row, SectionText(a.section));
            spList->SetText(ColCode, row, QString::number(a.code));
            spList->SetText(ColName, row, a.name);
            if (a.section == 0)
                spList->SetBlockForeColor(grid::SpreadAll, row, grid::SpreadAll, row, kIncomeColor);
            ++row;
        }
    }
    // Making the first row active lets Enter or the select button work at once. The message is
    // held back while the dialog is hidden, as when FindRecords runs before it is shown.
    if (spList->MaxRows() > 0)
        spList->SetActiveCell(ColCode, 1);
    else if (isVisible())
        shell::ShowFloatMsg(QStringLiteral("검색된 결과가 없습니다."), 500, 1);
    spList->SetRedraw(true);
    QApplication::restoreOverrideCursor();
}

QString FrmCash_AcntSel::selectionText(int row) const
{
    // Code 12 with the name "식비" gives "12 식비"; the first space ends the code, even if the name
    // has spaces of its own.
    return spList->Text(ColCode, row) + QLatin1Char(' ') + spList->Text(ColName, row);
}

qint64 FrmCash_AcntSel::GetSelCode() const
{
    // -1 tells the callers that no account row is active; an active row below 1 is not an account.
    if (spList->MaxRows() == 0 || spList->ActiveRow() < 1)
        return -1;
    return spList->Text(ColCode, spList->ActiveRow()).toLongLong();
}

QString FrmCash_AcntSel::GetSelName() const
{
    // Does not test for an active row itself; deleteAccount calls it only after GetSelCode has
    // returned a code.
    return spList->Text(ColName, spList->ActiveRow());
}

void FrmCash_AcntSel::select()
{
    if (spList->MaxRows() == 0 || spList->ActiveRow() < 1) {
        shell::MsgInfo(QStringLiteral("리스트에서 계정을 선택하세요."));
        return;
    }
    // Set before accept, so the result is ready when the dialog closes.
    m_result = selectionText(spList->ActiveRow());
    accept();
}

void FrmCash_AcntSel::openEditor(int mode, const QString& param, bool continueAdd)
{
    // The editor lives on the stack and exec waits until it closes. Several saves can reach
    // SyncUpdateACNT during that time when accounts are added in a row.
    FrmCash_AcntSave editor(this);
    editor.SetFormMode(mode, this, param);
    // Follows SetFormMode, because loading an account there hides and unticks this box.
    if (continueAdd) {
        editor.chkContinueAdd->setVisible(true);
        editor.chkContinueAdd->setChecked(true);
    }
    shell::PlacePopup(&editor, pnlTop, 2, 3);
    editor.exec();
    spList->setFocus();
}

void FrmCash_AcntSel::addAccount()
{
    openEditor(1, QString(), true);
}

void FrmCash_AcntSel::editAccount()
{
    const qint64 code = GetSelCode();
    if (code == -1) {
        shell::MsgInfo(QStringLiteral("먼저 그리드에서 수정할 자료를 선택하세요."));
        return;
    }
    openEditor(2, QString::number(code), false);
}

void FrmCash_AcntSel::deleteAccount()
{
    const qint64 code = GetSelCode();
    if (code == -1) {
        shell::MsgInfo(QStringLiteral("삭제할 계정을 선택하세요."));
        spList->setFocus();
        return;
    }
    // No is the default: a held Enter must not delete an account.
    if (shell::MsgYesNo(QStringLiteral("[") + GetSelName() + QStringLiteral("]를 정말로 삭제 하시겠습니까?"),
                        QStringLiteral("계정삭제"), false) == shell::vbYes) {
        // The row leaves the list only after the database has deleted the account. The code was
        // read before the question, and the row removed is the active one.
        if (DeleteAccount(code))
            modSpread60::SpreadDelRow(*spList, grid::SpreadActive, true, true);
        else
            shell::MsgWarn(QStringLiteral("코드[%1]에 해당하는 자료를 삭제 할 수 없습니다.").arg(code));
    }
    spList->setFocus();
}

void FrmCash_AcntSel::SyncUpdateACNT(qint64 code, const QString& name, int gubun, long eUpdateMode)
{
    // An edit overwrites the active row, which relies on the modal editor keeping the user from
    // moving in the list meanwhile. A new account goes to the end, out of the sort order until the
    // next query.
    int row = spList->ActiveRow();
    if (eUpdateMode == 1) {
        row = spList->MaxRows() + 1;
        spList->SetMaxRows(row);
    }
    if (row < 1)
        return;
    spList->SetText(ColSection, row, SectionText(gubun == 0 ? 0 : 1));
    spList->SetText(ColCode, row, QString::number(code));
    spList->SetText(ColName, row, name);
    // Makes the saved row active, so a new account can be selected right away; the column is
    // raised to at least 1.
    spList->SetActiveCell(std::max(1, spList->ActiveCol()), row);
}

void FrmCash_AcntSel::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // The event comes on losing activation as well; isActiveWindow lets only the gain through, so
    // the list has the focus again after another window closes.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && spList->MaxRows() > 0)
        spList->setFocus();
}

void FrmCash_AcntSel::keyPressEvent(QKeyEvent* event)
{
    // F2 and F4 call the same methods as their buttons and are not passed on.
    switch (event->key()) {
    case Qt::Key_F2:
        addAccount();
        return;
    case Qt::Key_F4:
        deleteAccount();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

bool FrmCash_AcntSel::eventFilter(QObject* watched, QEvent* event)
{
    // The filter sees keys before the grid does, and returning true keeps them from it.
    if (watched == spList && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const int rows = spList->MaxRows(), row = spList->ActiveRow();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && rows > 0 && row > 0) {
            select();
            return true;
        }
        // Moving past either end wraps round: with 5 rows, Down on row 5 goes to row 1 and Up on
        // row 1 to row 5. Elsewhere the grid moves by itself.
        if (key == Qt::Key_Down && rows > 0 && row == rows) {
            spList->SetActiveCell(spList->ActiveCol(), 1);
            return true;
        }
        if (key == Qt::Key_Up && rows > 0 && row == 1) {
            spList->SetActiveCell(spList->ActiveCol(), rows);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace cashbook
