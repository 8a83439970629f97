#pragma once
// Helpers every list window calls on its grid: the standard look, cell
// reading, number and lock settings, row deletion, totals and subtotals, the
// context menu, edit confirmation and the hot-key list. Columns and rows as
// fpSpread counts them; the helpers also take -2 for the active column or row.
#include "grid/fpSpread.h"

#include <QColor>
#include <QString>
#include <QVariant>

#include <vector>

class QWidget;

namespace modSpread60 {

using grid::fpSpread;

// The toolkit's colours.
QColor SpreadLockedColor();  // 225, 225, 225
QColor SpreadOddRowColor();  // white
QColor SpreadEvenRowColor(); // 243, 249, 251
inline const QColor SelBackColor{254, 254, 186};
inline const QColor CheckListSelBackColor{0, 80, 250};
inline const QColor ConfirmBackColor{0, 80, 250};
inline const QColor ConfirmTextColor{255, 255, 128};
inline const QColor ShadowColor{185, 220, 185};
inline const QColor ShadowTextColor{3, 55, 6};
inline const QColor TotalRowColor{224, 240, 224};
inline const QColor SubtotalRowColor{224, 255, 224};

inline const QString SubtotalLabel = QStringLiteral("[소 계]");
inline const QString RunningTotalLabel = QStringLiteral("[누 계]");
inline const QString GrandTotalLabel = QStringLiteral("[합 계]");
inline const QString BroughtForwardKey = QStringLiteral("[전기이월]");

// --- look and cells ---
// A locked list (every cell locked, whole-row selection when bSingleSel) or an
// editable grid (always in edit mode, typing replaces); see the list windows.
void CommonSpreadDesign(fpSpread& grid, bool bLockedList, bool bClearRows, bool bHeaderAction, bool bSingleSel,
                        bool bOddEven);
// A read-only list with one editable column (the check column).
void CheckListSpreadDesign(fpSpread& grid, long lEditCol, bool bHeaderAction, bool bOddEven);
// The cell's text; "" when the grid cannot give it.
QString SpreadGetText(const fpSpread& grid, long lCol, long lRow);
void SpreadBlockColor(fpSpread& grid, long lCol, long lRow, long lCol2, long lRow2, const QColor& color);
void SpreadNumCell(fpSpread& grid, long lCol, int iDecPlaces, bool bVCenter, long lRow, bool bNegRed, bool bHCenter);
void SpreadIntCol(fpSpread& grid, long lCol, bool bVCenter);
void SpreadDelRow(fpSpread& grid, long lRow, bool bShowMsg, bool bFitRows);
void SpreadLockCol(fpSpread& grid, long lCol, bool bColor, bool bLock);
void SpreadLockRow(fpSpread& grid, long lRow);

// --- totals and subtotals ---
void TotalSpreadDesign(fpSpread& total, const fpSpread& list, long lLabelCol);
void SpreadAddTotalRow(fpSpread& grid, long lLabelCol, bool bBold, const QString& label);
void SpreadSumLastRow(fpSpread& grid, long lCol);
void SpreadSumToCol(fpSpread& grid, long lSrcCol, long lTgtCol);
// Control-break subtotals; the arguments in the order the report windows pass them.
void InsertSubTotal(fpSpread& grid, long lKeyCol, const std::vector<long>& sumCols, int iLastSumIdx, long lLabelCol,
                    long lCopyCol, long lFirstRow, bool bHasTotalRow, long lEndRow, bool bTwoColKey, long lCopyCol2,
                    bool bRepeatKey, long lCopyFrom, bool bBold, const QVariant& unused, long lCopyTo,
                    const QString& label, int iSpacer, bool bPageBreak, int iRunningTotal);
void InsertSubTotalRows(fpSpread& grid, long lRow, bool bBold, int iCount);

// --- context menu, edit confirmation, hot keys ---
void SpreadPopupMenu(QWidget* form, fpSpread& grid, bool bReportCols, const QString& sSuffix, bool bHotKeys,
                     bool bSubtotal);
// Asks whether the edit of (col, row) is to be kept, showing the previous
// value; No puts the previous value back. True = keep.
bool ReallyEdit(fpSpread& grid, const QVariant& previous, long lCol, long lRow, bool bYesDefault,
                const QString& question = {});
void ShowSpreadHotKeys(fpSpread& grid);

} // namespace modSpread60
