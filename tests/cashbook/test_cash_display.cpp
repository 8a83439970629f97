// What the cash book and the cash report show of what is stored: merged runs
// of dates and accounts, amounts and balances of twelve and more digits, the
// blank entry row, and the refusal of amounts a cell cannot take.
#include "cashbook/FrmCash_AcntSel.h"
#include "cashbook/FrmCash_Rpt.h"
#include "cashbook/FrmCash_save.h"
#include "controls/HCTerm.h"
#include "grid/fpSpread.h"
#include "grid/print/FrmSPPrint_Preview.h"
#include "grid/print/SpreadPrintEngine.h"
#include "grid/print/cFpPreview.h"
#include "shell/rules/Clock.h"
#include "tests/cashbook/CashTestData.h"
#include "tests/cashbook/CashWindowTest.h"
#include "tests/grid/PrintFixture.h"
#include "tests/support/RecordingShell.h"
#include "tests/support/ScriptedMsgBox.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontDatabase>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStyle>
#include <QTest>

using namespace cashbook;
using namespace cash_test;
using Col = FrmCash_save::Col;

namespace {

// The text the grid's view shows in a cell (a cell merged into the one above shows nothing).
QString shown(const grid::fpSpread& g, int col, int row)
{
    // The grid counts rows and columns from 1, its model from 0.
    return g.model()->index(row - 1, col - 1).data(Qt::DisplayRole).toString();
}

// True when the cell shows its text uncut: the text and the item margins fit the column.
bool fitsUncut(const grid::fpSpread& g, int col, int row)
{
    const QString text = shown(g, col, row);
    // Qt's item delegate keeps the focus frame margin plus one pixel free on both sides of the
    // text: a margin of 2 takes 2 * (2 + 1) = 6 pixels.
    const int margins = 2 * (g.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &g) + 1);
    const int room = g.columnWidth(col - 1) - 1; // less the grid line
    // Measured in the cell's own font, since a bold total is wider than the same digits in a plain
    // row.
    return QFontMetrics(g.CellFont(col, row)).horizontalAdvance(text) + margins <= room;
}

// Adds to the window fixture the means to type into a cell as a user would, through its editor,
// and to show the report for March. The helpers assert inside themselves, which ends the helper
// but not the calling test; a caller that cannot go on without the result has to check for a fatal
// failure.
class CashDisplay : public CashWindowTest
{
protected:
    QLineEdit* editorOf(int col, int row)
    {
        // The window must be active and the list focused before the cell is chosen, as the test
        // waits for editing to start from that. Null comes back if no editor opens in time, or if
        // it is not a line edit.
        w->activateWindow();
        list().setFocus();
        list().SetActiveCell(col, row);
        if (!QTest::qWaitFor([this] { return list().IsEditing(); }))
            return nullptr;
        return qobject_cast<QLineEdit*>(list().indexWidget(list().model()->index(row - 1, col - 1)));
    }
    // The report shown, queried for March.
    void showMarch(FrmCash_Rpt& report)
    {
        report.resize(900, 600);
        report.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&report));
        // Both dates have to be set before QueryList, which fills the list from them.
        report.hmDate->setText1(QStringLiteral("2026-03-01"));
        report.hmDate->setText2(QStringLiteral("2026-03-31"));
        report.QueryList();
    }
    void type(int col, int row, const QString& value)
    {
        QLineEdit* editor = editorOf(col, row);
        ASSERT_TRUE(editor);
        // Selecting first makes the insert replace the old value instead of adding to it; Return
        // then commits the cell.
        editor->selectAll();
        editor->insert(value);
        QTest::keyClick(editor, Qt::Key_Return);
    }
};

} // namespace

TEST_F(CashDisplay, AnAccountIsMergedOnlyWithinADateAndEveryRunShowsItsText)
{
    AddEntry(QStringLiteral("2026-03-02"), QStringLiteral("매출"), 10, 0);
    AddEntry(QStringLiteral("2026-03-02"), QStringLiteral("매출"), 20, 0);
    AddEntry(QStringLiteral("2026-03-05"), QStringLiteral("매출"), 30, 0); // same account, a later date
    AddEntry(QStringLiteral("2026-03-05"), QStringLiteral("임대료"), 0, 40);
    open();
    // The balance brought forward, four entries and the blank entry row.
    ASSERT_EQ(list().MaxRows(), 6);
    // An empty text stands for a cell merged into the one above. Row 4 names 매출 again although row
    // 3 has the same account, because the date changes between them; row 5 keeps the date's run
    // but starts a new account.
    const QString expected[][2] = {{"[전기이월]", ""},     {"2026-03-02", "매출"}, {"", ""},
                                   {"2026-03-05", "매출"}, {"", "임대료"},         {"", ""}};
    for (int r = 1; r <= 5; ++r) {
        EXPECT_EQ(shown(list(), Col::ColDate, r), expected[r - 1][0]) << "row " << r;
        EXPECT_EQ(shown(list(), Col::ColAcnt, r), expected[r - 1][1]) << "row " << r;
    }
    int first = 0, last = 0;
    // Asked about row 3, the run is reported from its first row: 2 to 3. Row 4 is a run of its
    // own, cut off by the date.
    list().MergedRun(Col::ColAcnt, 3, &first, &last);
    EXPECT_EQ(std::pair(first, last), std::pair(2, 3));
    list().MergedRun(Col::ColAcnt, 4, &first, &last);
    EXPECT_EQ(std::pair(first, last), std::pair(4, 4));
}

TEST_F(CashDisplay, TheReportShowsADateForEachAccountAndWholeDates)
{
    // In a font whose hyphen is as wide as a digit a date is as wide as ten digits.
    const QFont appFont = QApplication::font();
    // Set before the report is built, so that its column widths are worked out with this font. The
    // guard puts the old font back even when an ASSERT leaves the test early, as the application
    // is shared with other tests.
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setPointSize(9);
    QApplication::setFont(fixed);
    const auto restoreFont = qScopeGuard([&] { QApplication::setFont(appFont); });
    AddEntry(QStringLiteral("2026-03-02"), QStringLiteral("매출"), 10, 0);
    AddEntry(QStringLiteral("2026-03-02"), QStringLiteral("임대료"), 0, 30); // the same date, another account
    AddEntry(QStringLiteral("2026-03-02"), QStringLiteral("임대료"), 0, 40);
    AddEntry(QStringLiteral("2026-03-02"), QStringLiteral("잡비"), 0, 50);
    FrmCash_Rpt report;
    ASSERT_NO_FATAL_FAILURE(showMarch(report));
    const grid::fpSpread& g = *report.spList;
    // 매출, 임대료 x2 with its subtotal, 잡비, the total.
    ASSERT_EQ(g.MaxRows(), 6);
    // The date starts anew with the account, although all four entries share it. A subtotal
    // follows 임대료, which has two entries, and not the accounts with a single one.
    const QString expected[][2] = {{"매출", "2026-03-02"}, {"임대료", "2026-03-02"}, {"", ""},
                                   {"", "[소 계]"},        {"잡비", "2026-03-02"},   {"[합 계]", ""}};
    for (int r = 1; r <= 6; ++r) {
        EXPECT_EQ(shown(g, FrmCash_Rpt::ColAcnt, r), expected[r - 1][0]) << "row " << r;
        EXPECT_EQ(shown(g, FrmCash_Rpt::ColDate, r), expected[r - 1][1]) << "row " << r;
    }
    const QFontMetrics metrics(g.CellFont(FrmCash_Rpt::ColDate, 1));
    ASSERT_EQ(metrics.horizontalAdvance(u'-'), metrics.horizontalAdvance(u'0')) << "a font of fixed pitch";
    // The rows that show a date; the others are merged, a subtotal or the total.
    for (int r : {1, 2, 5})
        EXPECT_TRUE(fitsUncut(g, FrmCash_Rpt::ColDate, r)) << "row " << r;
    // Sums of thirteen digits show in full, in the bold of the total rows too.
    AddEntry(QStringLiteral("2026-03-03"), QStringLiteral("매출"), 999999999999LL, 0);
    AddEntry(QStringLiteral("2026-03-04"), QStringLiteral("매출"), 999999999999LL, 0);
    report.QueryList();
    // 매출 now has three entries and so gains a subtotal: 3 + 1, 2 + 1 for 임대료, 1 for 잡비 and the
    // total make 9. Its subtotal in row 4 is 10 + 2 * 999999999999 = 2000000000008.
    ASSERT_EQ(g.MaxRows(), 9);
    EXPECT_EQ(shown(g, FrmCash_Rpt::ColIncome, 4), QStringLiteral("2,000,000,000,008"));
    EXPECT_TRUE(g.FontBold(FrmCash_Rpt::ColIncome, 4));
    EXPECT_TRUE(fitsUncut(g, FrmCash_Rpt::ColIncome, 4));
    EXPECT_TRUE(fitsUncut(g, FrmCash_Rpt::ColIncome, 9));
}

// Sums of fourteen digits and more widen their columns, in both windows, so
// that every number on screen shows whole.
TEST_F(CashDisplay, FourteenDigitSumsShowWhole)
{
    // Eleven times 999999999999 is 10999999999989, the fourteen digits looked for below. The day
    // is padded to two digits to give a date such as 2026-03-01.
    for (int day = 1; day <= 11; ++day)
        AddEntry(QStringLiteral("2026-03-%1").arg(day, 2, 10, QLatin1Char('0')), QStringLiteral("매출"), 999999999999LL,
                 0);
    AddEntry(QStringLiteral("2026-03-12"), QStringLiteral("임대료"), 0, 5);
    AddEntry(QStringLiteral("2026-03-13"), QStringLiteral("임대료"), 0, 6);
    FrmCash_Rpt report;
    ASSERT_NO_FATAL_FAILURE(showMarch(report));
    const grid::fpSpread& g = *report.spList;
    ASSERT_EQ(g.MaxRows(), 16); // 11 + subtotal, 2 + subtotal, total
    EXPECT_EQ(shown(g, FrmCash_Rpt::ColIncome, 12), QStringLiteral("10,999,999,999,989")) << "the subtotal";
    EXPECT_EQ(shown(g, FrmCash_Rpt::ColIncome, 16), QStringLiteral("10,999,999,999,989")) << "the total";
    for (int r : {1, 12, 16})
        EXPECT_TRUE(fitsUncut(g, FrmCash_Rpt::ColIncome, r)) << "row " << r;
    EXPECT_TRUE(fitsUncut(g, FrmCash_Rpt::ColOutlay, 16));

    open();
    // The balance brought forward, 13 entries and the blank row. Row 12 therefore holds the
    // eleventh income, where the balance peaks before the two outlays lower it.
    ASSERT_EQ(list().MaxRows(), 15);
    EXPECT_EQ(shown(*w->spTotal, Col::ColIncome, 1), QStringLiteral("10,999,999,999,989"));
    EXPECT_TRUE(fitsUncut(*w->spTotal, Col::ColIncome, 1));
    EXPECT_EQ(shown(list(), Col::ColBaln, 12), QStringLiteral("10,999,999,999,989"));
    for (int r = 1; r <= 14; ++r)
        EXPECT_TRUE(fitsUncut(list(), Col::ColBaln, r)) << "row " << r;
    // The totals are a separate grid, so a column that widens in the list has to widen there as
    // well.
    EXPECT_EQ(w->spTotal->ColWidthPixels(Col::ColIncome), list().ColWidthPixels(Col::ColIncome))
        << "the totals stay under their column";
}

TEST_F(CashDisplay, TwelveDigitAmountsAndLargerBalancesShowInFull)
{
    // Dated before March, this entry shows up as the opening balance in row 1 and is left out of
    // the month's totals.
    AddEntry(QStringLiteral("2026-02-01"), QStringLiteral("매출"), 999999999999LL, 0);
    AddEntry(QStringLiteral("2026-03-02"), QStringLiteral("매출"), 999999999999LL, 0);
    AddEntry(QStringLiteral("2026-03-03"), QStringLiteral("임대료"), 0, 10000000000LL);
    AddEntry(QStringLiteral("2026-03-04"), QStringLiteral("매출"), 5, 0);
    open();
    ASSERT_EQ(list().MaxRows(), 5);
    // Running balance: 999999999999 brought forward, plus the same again, minus 10000000000, plus
    // 5.
    const QString balances[] = {"999,999,999,999", "1,999,999,999,998", "1,989,999,999,998", "1,990,000,000,003"};
    for (int r = 1; r <= 4; ++r) {
        EXPECT_EQ(shown(list(), Col::ColBaln, r), balances[r - 1]) << "row " << r;
        EXPECT_TRUE(fitsUncut(list(), Col::ColBaln, r)) << "row " << r;
    }
    EXPECT_EQ(shown(list(), Col::ColIncome, 2), QStringLiteral("999,999,999,999"));
    EXPECT_TRUE(fitsUncut(list(), Col::ColIncome, 2));
    // Just the month's incomes: 999999999999 + 5.
    EXPECT_EQ(shown(*w->spTotal, Col::ColIncome, 1), QStringLiteral("1,000,000,000,004")) << "the totals row";
    EXPECT_TRUE(fitsUncut(*w->spTotal, Col::ColIncome, 1));
    EXPECT_EQ(shown(list(), Col::ColOutlay, 3), QStringLiteral("10,000,000,000"));
    EXPECT_TRUE(fitsUncut(list(), Col::ColOutlay, 3));
    // A negative amount of twelve digits fits too.
    type(Col::ColOutlay, 4, QStringLiteral("-999999999999"));
    // The key column holds the entry's code, which lets the stored amount be read back apart from
    // what the cell shows.
    EXPECT_EQ(Column(QStringLiteral("outlay"), list().Text(Col::ColKey, 4).toLongLong()).toLongLong(), -999999999999LL);
    EXPECT_TRUE(fitsUncut(list(), Col::ColOutlay, 4)) << shown(list(), Col::ColOutlay, 4).toStdString();
    // The minus sign must not count towards the twelve digits, or this amount would have been
    // refused with a message.
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
}

TEST_F(CashDisplay, AnAmountBeyondTwelveDigitsOrNotANumberIsRefusedWithAMessage)
{
    const qint64 code = AddEntry(QStringLiteral("2026-03-02"), QStringLiteral("임대료"), 0, 700000);
    open();
    // Fourteen digits, the smallest number of thirteen digits, which is one above the limit, and a
    // sign without digits.
    for (const QString& typed :
         {QStringLiteral("12345678901234"), QStringLiteral("1000000000000"), QStringLiteral("-")}) {
        // Cleared on each pass, so that the count below belongs to this text alone.
        boxes.clear();
        type(Col::ColOutlay, 2, typed);
        EXPECT_EQ(boxes.shown().size(), 1) << typed.toStdString();
        // A refusal has to leave both places alone: the cell returns to its old amount and the
        // stored one does not change.
        EXPECT_EQ(list().Text(Col::ColOutlay, 2), QStringLiteral("700000")) << typed.toStdString();
        EXPECT_EQ(Column(QStringLiteral("outlay"), code).toLongLong(), 700000) << typed.toStdString();
    }
    EXPECT_TRUE(boxes.texts().last().contains(QStringLiteral("999,999,999,999")));
}

TEST_F(CashDisplay, TypingInTheBlankRowLandsInTheHighlightedCellAndTheNextBlankRowShowsItsDate)
{
    AddEntry(QStringLiteral("2026-03-02"), QStringLiteral("매출"), 10, 0);
    open();
    // The blank entry row is the last one; its number stays valid below because the next blank row
    // is added after it.
    const int blank = list().MaxRows();
    ASSERT_EQ(list().ActiveCol(), Col::ColAcnt);
    // A click on the date cell, a date typed and Enter; then the account.
    QTest::mouseClick(list().viewport(), Qt::LeftButton, {},
                      list().visualRect(list().model()->index(blank - 1, Col::ColDate - 1)).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return list().ActiveCol() == Col::ColDate && list().IsEditing(); }));
    // Keys go to whatever widget has the focus, not to a chosen editor, so a cell that is
    // highlighted while another takes the input is caught. The four digits are month and day: 0310
    // becomes 2026-03-10.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("0310"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(list().Text(Col::ColDate, blank), QStringLiteral("2026-03-10"));
    EXPECT_EQ(list().Text(Col::ColAcnt, blank), QString());
    // Enter has moved on to the account. Its editor opens a little later, hence the wait.
    ASSERT_EQ(list().ActiveCol(), Col::ColAcnt);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list().IsEditing(); }));
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor, list().indexWidget(list().currentIndex())) << "the keys go to the highlighted cell";
    // Part of a name is enough: the cell ends up with the full 임대료.
    editor->insert(QStringLiteral("임대"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(list().Text(Col::ColAcnt, blank), QStringLiteral("임대료"));
    EXPECT_EQ(list().Text(Col::ColDate, blank), QStringLiteral("2026-03-10"));
    // Finishing the account adds a blank row with the same date. Merged into the row above it
    // would show nothing, so the text is checked as displayed.
    EXPECT_EQ(shown(list(), Col::ColDate, blank + 1), QStringLiteral("2026-03-10"))
        << "the new blank row shows its date";
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
}

TEST_F(CashDisplay, ClosingTheAccountChooserPutsTheCellBackForGood)
{
    AddEntry(QStringLiteral("2026-03-02"), QStringLiteral("매출"), 10, 0);
    open();
    const int blank = list().MaxRows();
    // Every chooser that opens is closed without a choice, and counted.
    int choosers = 0;
    // The chooser is modal and holds up the click that opens it, so the test cannot close it in
    // the next statement. The timer still fires while it is open, looks for it and presses its
    // close button.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* chooser = qobject_cast<FrmCash_AcntSel*>(QApplication::activeModalWidget())) {
            ++choosers;
            chooser->btnClose->click();
        }
    });
    closer.start(10);
    auto at = [&](int col, int row) { return list().visualRect(list().model()->index(row - 1, col - 1)).center(); };
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_TRUE(editor);
    // A name that matches no account, which makes leaving the cell ask for one.
    editor->insert(QStringLiteral("없는계정"));
    // Leaving the cell by a click opens the chooser once; closing it puts the old text back.
    QTest::mouseClick(list().viewport(), Qt::LeftButton, {}, at(Col::ColDate, blank));
    EXPECT_EQ(choosers, 1);
    // The way back to the account cell and the reopening of its editor finish after the click
    // returns, so they are waited for.
    ASSERT_TRUE(QTest::qWaitFor([&] { return list().ActiveCol() == Col::ColAcnt; }));
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return list().IsEditing(); }));
    auto* open = qobject_cast<QLineEdit*>(list().indexWidget(list().currentIndex()));
    ASSERT_TRUE(open);
    // A highlighted cell with an open editor is not enough: after the chooser the focus itself has
    // to be back in that editor.
    EXPECT_EQ(QApplication::focusWidget(), open)
        << "the keys go to the highlighted cell, not to " << QApplication::focusWidget()->metaObject()->className()
        << " " << QApplication::focusWidget()->objectName().toStdString();
    EXPECT_EQ(open->text(), QString()) << "the typed text does not stay in the cell";
    EXPECT_EQ(list().Text(Col::ColAcnt, blank), QString());
    // Leaving the cell again, and closing the window, ask for no account.
    QTest::mouseClick(list().viewport(), Qt::LeftButton, {}, at(Col::ColDetail, 2));
    ASSERT_TRUE(QTest::qWaitFor([&] { return list().ActiveRow() == 2; }));
    // Back in the empty account cell, so that the close happens from the very place where a
    // chooser could open again.
    list().SetActiveCell(Col::ColAcnt, blank);
    // Ownership is given up first, or the window would be deleted twice. From here on neither w
    // nor list() may be used.
    QPointer<FrmCash_save> closing = w.release(); // the window deletes itself on close
    closing->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return closing.isNull(); }));
    EXPECT_EQ(choosers, 1);
    // Just the entry added at the start: the unfinished blank row was not stored.
    EXPECT_EQ(shell::CountRows(QStringLiteral("cashbook")), 1);
}

TEST_F(CashDisplay, TheBlankEntryRowIsNeitherPrintedNorExported)
{
    AddEntry(QStringLiteral("2026-03-02"), QStringLiteral("매출"), 10, 0); // the blank row carries 2026-03-15
    open();
    const int blank = list().MaxRows();
    ASSERT_EQ(list().Text(Col::ColDate, blank), QStringLiteral("2026-03-15"));
    // The preview object is global. It is made here just when none exists, and the guard removes
    // it in that case alone, so one that belongs to others survives.
    const bool made = !grid::g_oFpPreview;
    if (made)
        grid::g_oFpPreview = std::make_unique<grid::cFpPreview>();
    const auto release = qScopeGuard([made] {
        if (made)
            grid::g_oFpPreview.reset();
    });
    QStringList printed;
    // Set up before F7 is pressed, because the preview is modal and the key press does not return
    // until it closes.
    WhenModalShown<grid::FrmSPPrint_Preview>(w.get(), [&](grid::FrmSPPrint_Preview* preview) {
        // Drawn while the preview is open, so the page shows the list as it stands for printing.
        // Rejecting the preview lets the key press return.
        const grid::print::SpreadPrintEngine engine(list(), grid::print::SpreadPrintSettings(), QSizeF(8.27, 11.69));
        print_fixture::TextDevice device;
        QPainter painter(&device);
        engine.RenderPage(painter, 1);
        painter.end();
        printed = device.texts();
        preview->reject();
    });
    QTest::keyClick(w.get(), Qt::Key_F7);
    EXPECT_TRUE(printed.contains(QStringLiteral("2026-03-02"))) << printed.join(u'|').toStdString();
    EXPECT_FALSE(printed.contains(QStringLiteral("2026-03-15"))) << printed.join(u'|').toStdString();
    EXPECT_EQ(list().Text(Col::ColDate, blank), QStringLiteral("2026-03-15")) << "the row keeps its date";

    testing_support::RecordingShell launcher;
    boxes.clear();
    // The answer has to be queued before the click, since the question comes up during it.
    boxes.answer({shell::vbYes});
    w->btnExcel->click();
    ASSERT_EQ(launcher.documents.size(), 1) << boxes.texts().join(u'|').toStdString();
    QProcess unzip;
    // The exported workbook is a zip archive. A cell's text may stand in the sheet or in the
    // shared strings, so both parts are written to standard output and searched together.
    unzip.start(QStringLiteral("unzip"),
                {QStringLiteral("-p"), launcher.documents.first(), QStringLiteral("xl/worksheets/sheet1.xml"),
                 QStringLiteral("xl/sharedStrings.xml")});
    ASSERT_TRUE(unzip.waitForFinished(10000));
    const QString book = QString::fromUtf8(unzip.readAllStandardOutput());
    // Finding the entry's date shows that the output was really read; with empty output the check
    // for the missing date would pass by itself.
    EXPECT_TRUE(book.contains(QStringLiteral("2026-03-02")));
    EXPECT_FALSE(book.contains(QStringLiteral("2026-03-15")));
    EXPECT_EQ(list().Text(Col::ColDate, blank), QStringLiteral("2026-03-15"));
}

TEST_F(CashDisplay, DeleteAsksWhileTheWholeRowIsHighlighted)
{
    AddEntry(QStringLiteral("2026-03-02"), QStringLiteral("매출"), 10, 0);
    AddEntry(QStringLiteral("2026-03-03"), QStringLiteral("임대료"), 0, 20);
    open();
    list().setFocus();
    list().SetActiveCell(Col::ColDetail, 3);
    // Both start at the failing value, so the test cannot pass if the question is never shown.
    bool wholeRow = false, otherRows = true;
    boxes.onShow = [&](const shell::MsgBoxRequest&) {
        // The selection model counts from 0: grid row 3 is row 2 here, and its neighbours are 1
        // and 3.
        wholeRow = list().selectionModel()->isRowSelected(2, {});
        otherRows = list().selectionModel()->isRowSelected(1, {}) || list().selectionModel()->isRowSelected(3, {});
    };
    // Answering no keeps the entry, so the same row is still there for the checks on the selection
    // afterwards.
    boxes.answer({shell::vbNo});
    w->btnRecDel->click();
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(wholeRow);
    EXPECT_FALSE(otherRows);
    // Back to cells afterwards: the active cell alone is selected, in edit mode.
    EXPECT_FALSE(list().selectionModel()->isRowSelected(2, {}));
    EXPECT_EQ(list().ActiveCol(), Col::ColDetail);
    EXPECT_EQ(list().ActiveRow(), 3);
    EXPECT_TRUE(QTest::qWaitFor([&] { return list().IsEditing(); }));
}

// Both windows open wide enough for every column their lists show: nothing to
// scroll sideways to reach an amount or a balance.
TEST_F(CashDisplay, BothWindowsOpenShowingEveryColumn)
{
    AddEntry(QStringLiteral("2026-03-02"), QStringLiteral("매출"), 999999999999, 0);
    open();
    FrmCash_Rpt report;
    // Shown without a resize, unlike in showMarch, because the width the window opens with is what
    // is tested.
    report.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&report));
    for (const grid::fpSpread* g : {w->spList, report.spList}) {
        // Lets pending layout work finish, so that the widths read below are the final ones.
        QApplication::processEvents();
        // A maximum of 0 means there is nothing to scroll to.
        EXPECT_EQ(g->horizontalScrollBar()->maximum(), 0) << g->window()->objectName().toStdString();
        for (int c = 1; c <= g->MaxCols(); ++c) {
            if (!g->ColHidden(c)) {
                // The right edge of a visible column must lie inside the viewport: one that starts
                // at 300 and is 120 wide needs at least 420 pixels.
                EXPECT_LE(g->columnViewportPosition(c - 1) + g->columnWidth(c - 1), g->viewport()->width())
                    << g->window()->objectName().toStdString() << " column " << c;
            }
        }
    }
}
