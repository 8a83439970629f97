/*
 * Finds a text in a bound grid and moves the grid's active cell to it. A press of the find button
 * reads the controls, picks the row-wise or column-wise search and gets back a (column, row) pair,
 * with -1 for no match; the searches only read, and the click handler alone moves the cell. The
 * active cell is the search position, so nothing else has to be kept between presses. A grid must
 * be bound with SetFormInit before each showing, because closing drops it, while the last inputs
 * stay in m_last.
 */
#include "grid/FrmFindInSpread.h"

#include "grid/DialogControls.h"
#include "grid/fpSpread.h"

#include "shell/ui/modCommonLook.h"
#include "shell/ui/modFrmCtrl.h"
#include "shell/ui/modMsgBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>

namespace grid {

FrmFindInSpread::FrmFindInSpread(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmFindInSpread"));
    setWindowTitle(QStringLiteral("찾기"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    Label1[0] = PlaceControl<QLabel>(this, "Label1_0", {105, 135, 1200, 300}, QStringLiteral("찾을 내용(&F):"));
    Label1[1] = PlaceControl<QLabel>(this, "Label1_1", {105, 555, 1200, 300}, QStringLiteral("검색 방향(&D):"));
    txtFindWd = PlaceControl<QLineEdit>(this, "txtFindWd", {1320, 105, 1890, 330});
    txtFindWd->installEventFilter(this);
    cboFindDir = PlaceControl<QComboBox>(this, "cboFindDir", {1320, 525, 1890, 330});
    cboFindDir->addItems({QStringLiteral("행(가로방향)"), QStringLiteral("열(세로방향)")});
    Label1[0]->setBuddy(txtFindWd);
    Label1[1]->setBuddy(cboFindDir);
    chkSameAll = PlaceControl<QCheckBox>(this, "chkSameAll", {1320, 945, 1965, 300}, QStringLiteral("완전일치(&A)"));
    cmdFind = PlaceButton(this, "cmdFind", {3315, 105, 1380, 375}, QStringLiteral("다음 찾기(&N)"));
    // As the default button it takes Enter from the text box, so repeated Enter steps from match
    // to match.
    cmdFind->setDefault(true);
    cmdClose = PlaceButton(this, "cmdClose", {3315, 525, 1380, 375}, QStringLiteral("닫기(&C)"));

    connect(cmdFind, &QPushButton::clicked, this, &FrmFindInSpread::cmdFind_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::close);

    shell::CommonFormDesign(this, true);
    shell::FixWindowSize(this, 4800, 1635);
}

// The default last column is read once, here: a grid of 12 columns gives 1 to 12, and columns
// added later stay out. A null grid gives 1 to 0, an empty range.
void FrmFindInSpread::SetFormInit(fpSpread* sp, long MinCol, long MaxCol)
{
    m_grid = sp;
    m_minCol = MinCol == -1 ? 1 : int(MinCol);
    m_maxCol = MaxCol == -1 ? (sp ? sp->MaxCols() : 0) : int(MaxCol);
}

void FrmFindInSpread::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, as when a minimized window is restored.
    // Refilling the controls then would overwrite what was typed since.
    if (event->spontaneous())
        return;
    cboFindDir->setCurrentIndex(0);
    txtFindWd->setText(m_last.text);
    cboFindDir->setCurrentIndex(m_last.direction);
    chkSameAll->setChecked(m_last.wholeCell);
    shell::CenterOnScreen(this);
}

// Closing by button, close box or Esc ends here, so this is the one place that saves the inputs.
// With the grid released, cmdFind_Click does nothing until the next SetFormInit.
void FrmFindInSpread::done(int result)
{
    m_last = {txtFindWd->text(), qMax(0, cboFindDir->currentIndex()), chkSameAll->isChecked()};
    m_grid = nullptr;
    QDialog::done(result);
}

bool FrmFindInSpread::eventFilter(QObject* watched, QEvent* event)
{
    // Getting the focus selects the whole search text (after the click that
    // gave it has placed the cursor).
    if (watched == txtFindWd && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, txtFindWd, &QLineEdit::selectAll);
    return QDialog::eventFilter(watched, event);
}

// Steps from match to match, passing each hidden match as the new starting point. With matches in
// hidden column 3 and shown column 5, the first call gives 3, the second searches after 3 and
// gives 5.
int FrmFindInSpread::firstShownMatchInRow(int row, int after, const QString& text, int flags) const
{
    // The grid may have fewer columns now than when SetFormInit fixed the range.
    const int hi = qMin(m_maxCol, m_grid->MaxCols());
    for (int col = m_grid->SearchRow(row, after, hi, text, flags); col != -1;
         col = m_grid->SearchRow(row, col, hi, text, flags)) {
        if (!m_grid->ColHidden(col))
            return col;
    }
    return -1;
}

// The search never leaves the searchable columns, also in the active row.
QPair<int, int> FrmFindInSpread::findAlongRows(const QString& text, int flags) const
{
    const int activeRow = m_grid->ActiveRow(), activeCol = m_grid->ActiveCol();
    // A search begins after the given column, so one less than the first searchable column
    // includes that column.
    const int before = m_minCol - 1;
    if (activeRow >= 1) {
        if (const int col = firstShownMatchInRow(activeRow, qMax(activeCol, before), text, flags); col != -1)
            return {col, activeRow};
    }
    for (int row = activeRow + 1; row <= m_grid->MaxRows(); ++row)
        if (const int col = firstShownMatchInRow(row, before, text, flags); col != -1)
            return {col, row};
    // The wrap takes in the whole active row again, for matches left of the active cell and, last
    // of all, the active cell itself. From row 4 of 10 the order is the rest of 4, then 5 to 10,
    // then 1 to 4.
    for (int row = 1; row <= activeRow; ++row)
        if (const int col = firstShownMatchInRow(row, before, text, flags); col != -1)
            return {col, row};
    return {-1, -1};
}

// Same round trip as findAlongRows, column by column; a hidden column is passed over without being
// searched. Starting after row 0, the header, makes row 1 the first one looked at.
QPair<int, int> FrmFindInSpread::findDownColumns(const QString& text, int flags) const
{
    const int activeRow = m_grid->ActiveRow(), activeCol = m_grid->ActiveCol();
    const int hi = qMin(m_maxCol, m_grid->MaxCols()), rows = m_grid->MaxRows();
    auto search = [&](int col, int after) {
        return m_grid->ColHidden(col) ? -1 : m_grid->SearchCol(col, after, rows, text, flags);
    };
    if (activeCol >= m_minCol && activeCol <= hi) {
        if (const int row = search(activeCol, activeRow); row != -1)
            return {activeCol, row};
    }
    // An active cell left of the range starts at its first column: with range 3 to 8 and active
    // column 1 this loop covers all of 3 to 8, and the wrap below has nothing left to do.
    for (int col = qMax(activeCol + 1, m_minCol); col <= hi; ++col)
        if (const int row = search(col, 0); row != -1)
            return {col, row};
    for (int col = m_minCol; col <= qMin(activeCol, hi); ++col)
        if (const int row = search(col, 0); row != -1)
            return {col, row};
    return {-1, -1};
}

void FrmFindInSpread::cmdFind_Click()
{
    if (!m_grid)
        return;
    const QString text = txtFindWd->text();
    const int flags = chkSameAll->isChecked() ? SearchFlagsNone : SearchFlagsPartialMatch;
    const auto [col, row] = cboFindDir->currentIndex() == 1 ? findDownColumns(text, flags) : findAlongRows(text, flags);
    // A match on the active cell means the search came all the way round without finding another,
    // so it is told like no match and the grid stays put.
    if (row == -1 || (col == m_grid->ActiveCol() && row == m_grid->ActiveRow())) {
        shell::MsgInfo(QStringLiteral("일치하는 데이터가 없습니다."), QStringLiteral("검색실패"));
        return;
    }
    m_grid->SetActiveCell(col, row);
    m_grid->SetTopRow(row);
}

} // namespace grid
