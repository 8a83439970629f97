/*
 * Gives spread grids a common look and behaviour, and offers small helpers for cells, columns and
 * rows. CommonSpreadDesign and CheckListSpreadDesign set up a whole grid and belong before
 * loading, since the second always clears the rows and the first does so on request. The helpers
 * act on the grid passed in and keep no state here; the one outside setting read is the colour
 * scheme switch.
 */
#include "grid/modSpread60.h"

#include "shell/startup/modMain.h"
#include "shell/ui/modFloatMsg.h"

using namespace grid;

namespace modSpread60 {

QColor SpreadLockedColor()
{
    return {225, 225, 225};
}

QColor SpreadOddRowColor()
{
    return {255, 255, 255};
}

QColor SpreadEvenRowColor()
{
    return {243, 249, 251};
}

namespace {

void switchOffActionKeys(fpSpread& grid)
{
    for (int action = 0; action <= 2; ++action)
        grid.SetActionKey(action, false, false, 0);
}

// With the scheme off, the grid keeps the header colours it already has.
void applySchemeShadow(fpSpread& grid)
{
    if (!shell::g_bUseColorScheme)
        return;
    grid.SetShadowColor(ShadowColor);
    grid.SetShadowText(ShadowTextColor);
}

void applyOddEven(fpSpread& grid)
{
    grid.SetOddEvenRowColor(SpreadOddRowColor(), Qt::black, SpreadEvenRowColor(), Qt::black);
}

// Only SpreadActive is translated; other values, SpreadAll among them, pass through unchanged.
long activeCol(const fpSpread& grid, long col)
{
    return col == SpreadActive ? grid.ActiveCol() : col;
}

long activeRow(const fpSpread& grid, long row)
{
    return row == SpreadActive ? grid.ActiveRow() : row;
}

} // namespace

// bLockedList chooses between a read-only list and a grid in permanent edit mode. bSingleSel is
// read only for the locked list, where it selects operation mode 3.
void CommonSpreadDesign(fpSpread& grid, bool bLockedList, bool bClearRows, bool bHeaderAction, bool bSingleSel,
                        bool bOddEven)
{
    if (bLockedList) {
        if (bSingleSel)
            grid.SetOperationMode(3);
        grid.SetCursorType(0);
        grid.SetCursorStyle(2);
        grid.SetSelectBlockOptions(0);
        grid.SetLock(SpreadAll, SpreadAll, true);
    } else {
        grid.SetEditModePermanent(true);
        grid.SetEditModeReplace(true);
    }
    grid.SetNoBeep(true);
    if (bHeaderAction)
        grid.SetUserColAction(1);
    applySchemeShadow(grid);
    grid.SetDAutoCellTypes(true);
    grid.SetBackColorStyle(1);
    grid.SetSelBackColor(SelBackColor);
    grid.SetTextTip(1);
    if (bClearRows)
        grid.SetMaxRows(0);
    grid.SetRefStyle(2);
    if (bOddEven)
        applyOddEven(grid);
    switchOffActionKeys(grid);
    // The corner caption is set only along with clearing, so a call that keeps the rows leaves the
    // corner text alone too.
    if (bClearRows && grid.RowHeadersShow())
        grid.SetText(0, 0, QStringLiteral("No"));
}

void CheckListSpreadDesign(fpSpread& grid, long lEditCol, bool bHeaderAction, bool bOddEven)
{
    grid.SetNoBeep(true);
    grid.SetCursorType(0);
    grid.SetCursorStyle(2);
    grid.SetLock(SpreadAll, SpreadAll, true);
    // Must follow the lock on the whole grid; in the other order the edit column would be locked
    // again.
    grid.SetLock(int(lEditCol), SpreadAll, false);
    grid.SetBackColorStyle(1);
    grid.SetSelBackColor(CheckListSelBackColor);
    grid.SetSelectBlockOptions(4);
    grid.SetMaxRows(0);
    grid.SetRefStyle(2);
    applySchemeShadow(grid);
    if (grid.RowHeadersShow())
        grid.SetText(0, 0, QStringLiteral("No"));
    grid.SetTextTip(1);
    if (bHeaderAction)
        grid.SetUserColAction(1);
    if (bOddEven)
        applyOddEven(grid);
    switchOffActionKeys(grid);
}

// A cell for which the grid reports no text gives an empty string, the same as a blank cell.
QString SpreadGetText(const fpSpread& grid, long lCol, long lRow)
{
    QString text;
    return grid.GetText(int(activeCol(grid, lCol)), int(activeRow(grid, lRow)), text) ? text : QString();
}

void SpreadBlockColor(fpSpread& grid, long lCol, long lRow, long lCol2, long lRow2, const QColor& color)
{
    grid.SetBlockBackColor(int(lCol), int(lRow), int(lCol2), int(lRow2), color);
}

// Limits entries to twelve whole digits either side of zero, with thousands separators. lCol and
// lRow go to the grid as given: SpreadActive is not translated here as it is in SpreadGetText.
void SpreadNumCell(fpSpread& grid, long lCol, int iDecPlaces, bool bVCenter, long lRow, bool bNegRed, bool bHCenter)
{
    NumberFormat format;
    format.decimals = iDecPlaces;
    format.showSeparator = true;
    format.max = 999999999999.0;
    format.min = -999999999999.0;
    format.negativeRed = bNegRed;
    grid.SetTypeNumber(int(lCol), int(lRow), format);
    if (bVCenter)
        grid.SetTypeVAlign(int(lCol), int(lRow), VAlignCenter);
    if (bHCenter)
        grid.SetTypeHAlign(int(lCol), int(lRow), HAlignCenter);
}

// Uses the NumberFormat defaults for the whole column, without the limits and separator that
// SpreadNumCell sets.
void SpreadIntCol(fpSpread& grid, long lCol, bool bVCenter)
{
    grid.SetTypeNumber(int(lCol), SpreadAll, NumberFormat());
    if (bVCenter)
        grid.SetTypeVAlign(int(lCol), SpreadAll, VAlignCenter);
}

void SpreadDelRow(fpSpread& grid, long lRow, bool bShowMsg, bool bFitRows)
{
    // Resolved before the deletion, which may move the active cell.
    lRow = activeRow(grid, lRow);
    grid.DeleteRows(int(lRow), 1);
    // Cuts the grid to its data after the row is gone. Empty rows at the end go too, so a caller
    // that keeps an entry row must add it again.
    if (bFitRows)
        grid.SetMaxRows(grid.DataRowCnt());
    grid.Refresh();
    if (bShowMsg)
        shell::ShowFloatMsg(QStringLiteral("자료를 삭제하였습니다."), 500, 1);
}

// With bColor the background follows the lock: grey when locking, the odd-row white when
// unlocking. Without it only the lock changes.
void SpreadLockCol(fpSpread& grid, long lCol, bool bColor, bool bLock)
{
    grid.SetLock(int(lCol), SpreadAll, bLock);
    if (bColor)
        grid.SetBackColor(int(lCol), SpreadAll, bLock ? SpreadLockedColor() : SpreadOddRowColor());
}

// SpreadAll as both column bounds covers the full width of the row. Unlike SpreadLockCol, this
// always colours and has no way to unlock.
void SpreadLockRow(fpSpread& grid, long lRow)
{
    grid.SetBlockLock(SpreadAll, int(lRow), SpreadAll, int(lRow), true);
    grid.SetBlockBackColor(SpreadAll, int(lRow), SpreadAll, int(lRow), SpreadLockedColor());
}

} // namespace modSpread60
