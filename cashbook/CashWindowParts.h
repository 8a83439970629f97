#pragma once
// Pieces the cash book windows share: placement, the filter they query with,
// function keys and the red delete caption.
#include "cashbook/CashBookRules.h"

#include <QList>

#include <initializer_list>
#include <utility>

class QComboBox;
class QPushButton;
class QRadioButton;
class QWidget;

namespace grid {
class fpSpread;
}

namespace controls {
class HCTerm;
class HCText;
} // namespace controls

namespace cashbook {

// Gives the window its designed size (twips), no smaller than 4635 x 5000
// twips, and its layout file; it opens centred on the main frame's width at
// the top, unless its layout file places it.
void PlaceCashWindow(QWidget* window, int widthTwips, int heightTwips);
// Widens the window, when its designed width is too narrow for the designed
// widths of `list`'s columns in this system's font, so that every column shows
// without scrolling sideways; wider than the main frame only where the designed
// width already was, and centred again on it.
// `margin` is the room the window keeps on each side of the list.
void WidenToShowColumns(QWidget* window, const grid::fpSpread& list, int margin);
// The width a list takes beside its columns: its frame, its row-number column
// (room for four digits) and a vertical scroll bar, shown or not.
int ListRoomBesideColumns(const grid::fpSpread& list);
// Widens the date column and the amount columns of a cash list, where they are
// narrower, so that whole dates and amounts of up to thirteen digits show uncut.
void FitDateAndAmountColumns(grid::fpSpread& list, int dateCol, std::initializer_list<int> amountCols);
// Widens an amount column of a cash list, where it is narrower, so that every
// amount from `least` to `most` shows whole, also in the bold of a totals row.
void FitAmountColumn(grid::fpSpread& list, int col, qint64 least, qint64 most);
// The same for the income and the outlay column of a list of entries: every
// amount listed shows whole, also one stored beyond what a cell takes.
void FitAmountColumns(grid::fpSpread& list, int incomeCol, int outlayCol, const std::vector<Amounts>& rows);
// The period, account text, detail text and income/outlay option as set now.
CashFilter ReadCashFilter(const controls::HCTerm* period, const QComboBox* account, const controls::HCText* detail,
                          QRadioButton* const options[3]);
// Each key clicks its button while the focus is anywhere in the window.
void BindFunctionKeys(QWidget* window, const QList<std::pair<int, QPushButton*>>& keys);
void SetRedCaption(QPushButton* button);

} // namespace cashbook
