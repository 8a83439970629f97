/*
 * Sizes the cash windows and their list columns, reads the filter controls and wires function keys
 * to buttons. Window widening adds up the widths the columns have at the time of the call, plus
 * the room ListRoomBesideColumns reserves, so columns fitted afterwards are not counted. The
 * filter read here is what the query builders take.
 */
#include "cashbook/CashWindowParts.h"

#include "controls/HCTerm.h"
#include "controls/HCText.h"
#include "grid/fpSpread.h"
#include "shell/ui/Twips.h"
#include "shell/ui/modCommonLook.h"
#include "shell/ui/modFormIni.h"
#include "shell/ui/modFrmCtrl.h"

#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>

#include <algorithm>

namespace cashbook {

void PlaceCashWindow(QWidget* window, int widthTwips, int heightTwips)
{
    window->resize(shell::TwipsToPixelsX(widthTwips), shell::TwipsToPixelsY(heightTwips));
    shell::SetStandardMinSize(window);
    new shell::FormLayoutKeeper(window, {}, shell::CentredAtTop(widthTwips));
}

int ListRoomBesideColumns(const grid::fpSpread& list)
{
    // The row header grows with the row numbers the query brings: room for four digits.
    const QHeaderView* numbers = list.verticalHeader();
    // The larger of the present width and the four-digit width counts, so a list that is still
    // empty already reserves the room. Hidden row headers take none.
    const int rowHeader = list.RowHeadersShow()
                              ? std::max(numbers->sizeHint().width(),
                                         numbers->fontMetrics().horizontalAdvance(QStringLiteral("9999")) +
                                             2 * list.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, numbers))
                              : 0;
    // Room for the vertical scroll bar too, which a longer list brings.
    const int scrollBar = list.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &list);
    return rowHeader + 2 * list.frameWidth() + scrollBar;
}

void WidenToShowColumns(QWidget* window, const grid::fpSpread& list, int margin)
{
    int columns = 0;
    for (int c = 1; c <= list.MaxCols(); ++c)
        if (!list.ColHidden(c))
            columns += list.ColWidthPixels(c);
    // With 800 pixels of columns, 60 beside them and a margin of 10, 880 are wanted. A 700 pixel
    // window in an 850 pixel main frame then becomes 850 wide; in a 600 pixel frame it keeps its
    // 700 and its left edge goes to 0.
    const int wanted = columns + ListRoomBesideColumns(list) + 2 * margin;
    if (wanted <= window->width())
        return;
    const QWidget* main = shell::MainWindow();
    const int width = main ? std::max(window->width(), std::min(wanted, main->width())) : wanted;
    window->resize(width, window->height());
    if (main)
        window->move(std::max(0, (main->width() - width) / 2), window->y());
}

void FitDateAndAmountColumns(grid::fpSpread& list, int dateCol, std::initializer_list<int> amountCols)
{
    // The samples are only measured; sign and commas are part of the second because they take
    // width too.
    list.FitColWidthToText(dateCol, QStringLiteral("0000-00-00"));
    for (int c : amountCols)
        list.FitColWidthToText(c, QStringLiteral("-9,999,999,999,999"));
}

void FitAmountColumn(grid::fpSpread& list, int col, qint64 least, qint64 most)
{
    // The widest texts of the range are those of its ends.
    for (const qint64 amount : {least, most})
        list.FitColWidthToText(col, grid::Decimal::fromInt(amount).toString(0, true));
}

void FitAmountColumns(grid::fpSpread& list, int incomeCol, int outlayCol, const std::vector<Amounts>& rows)
{
    // front() below needs at least one row.
    if (rows.empty())
        return;
    // Each column keeps its own extremes, so the pair may mix rows: (500, 0) and (0, -300) give
    // lowest (0, -300) and highest (500, 0).
    Amounts lowest = rows.front(), highest = rows.front();
    for (const Amounts& a : rows) {
        lowest = {std::min(lowest.income, a.income), std::min(lowest.outlay, a.outlay)};
        highest = {std::max(highest.income, a.income), std::max(highest.outlay, a.outlay)};
    }
    FitAmountColumn(list, incomeCol, lowest.income, highest.income);
    FitAmountColumn(list, outlayCol, lowest.outlay, highest.outlay);
}

CashFilter ReadCashFilter(const controls::HCTerm* period, const QComboBox* account, const controls::HCText* detail,
                          QRadioButton* const options[3])
{
    CashFilter f;
    f.from = period->Text1();
    f.to = period->Text2();
    f.account = account->currentText();
    f.detail = detail->Text();
    // The position of the checked button is the Gubun value, so the options must come in the order
    // income, outlay, all. With none checked the filter stays at all.
    for (int i = 0; i < 3; ++i)
        if (options[i]->isChecked())
            f.gubun = i;
    return f;
}

void BindFunctionKeys(QWidget* window, const QList<std::pair<int, QPushButton*>>& keys)
{
    for (const auto& [key, button] : keys) {
        auto* shortcut = new QShortcut(QKeySequence(key), window);
        // Limits the key to this window and its children, so other windows can bind the same key.
        // The click goes through the button, so a disabled button ignores its key.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        QObject::connect(shortcut, &QShortcut::activated, button, &QPushButton::click);
    }
}

void SetRedCaption(QPushButton* button)
{
    QPalette red = button->palette();
    red.setColor(QPalette::ButtonText, Qt::red);
    button->setPalette(red);
}

} // namespace cashbook
