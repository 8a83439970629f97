// What the cash book and the cash report show of what is stored: merged runs
// of dates and accounts, amounts and balances of twelve and more digits, the
// blank entry row, and the refusal of amounts a cell cannot take.
#include "cashbook/FrmCash_Rpt.h"
#include "cashbook/FrmCash_save.h"
#include "controls/HCTerm.h"
#include "grid/fpSpread.h"
#include "shell/rules/Clock.h"
#include "tests/cashbook/CashTestData.h"
#include "tests/support/ScriptedMsgBox.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QScopeGuard>
#include <QStyle>
#include <QTest>

using namespace cashbook;
using namespace cash_test;
using Col = FrmCash_save::Col;

namespace {

// The text the grid's view shows in a cell (a cell merged into the one above shows nothing).
QString shown(const grid::fpSpread& g, int col, int row)
{
    return g.model()->index(row - 1, col - 1).data(Qt::DisplayRole).toString();
}

// True when the cell shows its text uncut: the text and the item margins fit the column.
bool fitsUncut(const grid::fpSpread& g, int col, int row)
{
    const QString text = shown(g, col, row);
    const int margins = 2 * (g.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &g) + 1);
    const int room = g.columnWidth(col - 1) - 1; // less the grid line
    return QFontMetrics(g.CellFont(col, row)).horizontalAdvance(text) + margins <= room;
}

class CashDisplay : public ::testing::Test
{
protected:
    void SetUp() override
    {
        shell::SetTodayForTests(QDate(2026, 3, 15));
        ASSERT_TRUE(env.openDatabase());
        AddAccount(QStringLiteral("임대료"), 1);
        AddAccount(QStringLiteral("매출"), 0);
    }
    void TearDown() override { shell::SetTodayForTests(QDate()); }

    void open()
    {
        w = std::make_unique<FrmCash_save>();
        w->hmDate->setText1(QStringLiteral("2026-03-01"));
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        ASSERT_TRUE(QTest::qWaitFor([this] { return w->spList->MaxRows() > 0; }));
    }
    grid::fpSpread& list() { return *w->spList; }
    QLineEdit* editorOf(int col, int row)
    {
        w->activateWindow();
        list().setFocus();
        list().SetActiveCell(col, row);
        if (!QTest::qWaitFor([this] { return list().IsEditing(); }))
            return nullptr;
        return qobject_cast<QLineEdit*>(list().indexWidget(list().model()->index(row - 1, col - 1)));
    }
    void type(int col, int row, const QString& value)
    {
        QLineEdit* editor = editorOf(col, row);
        ASSERT_TRUE(editor);
        editor->selectAll();
        editor->insert(value);
        QTest::keyClick(editor, Qt::Key_Return);
    }

    testing_support::TestEnv env;
    testing_support::ScriptedMsgBox boxes;
    std::unique_ptr<FrmCash_save> w;
};

} // namespace

TEST_F(CashDisplay, AnAccountIsMergedOnlyWithinADateAndEveryRunShowsItsText)
{
    AddEntry(QStringLiteral("2026-03-02"), QStringLiteral("매출"), 10, 0);
    AddEntry(QStringLiteral("2026-03-02"), QStringLiteral("매출"), 20, 0);
    AddEntry(QStringLiteral("2026-03-05"), QStringLiteral("매출"), 30, 0); // same account, a later date
    AddEntry(QStringLiteral("2026-03-05"), QStringLiteral("임대료"), 0, 40);
    open();
    ASSERT_EQ(list().MaxRows(), 6);
    const QString expected[][2] = {{"[전기이월]", ""},         {"2026-03-02", "매출"}, {"", ""},
                                   {"2026-03-05", "매출"}, {"", "임대료"},        {"", ""}};
    for (int r = 1; r <= 5; ++r) {
        EXPECT_EQ(shown(list(), Col::ColDate, r), expected[r - 1][0]) << "row " << r;
        EXPECT_EQ(shown(list(), Col::ColAcnt, r), expected[r - 1][1]) << "row " << r;
    }
    int first = 0, last = 0;
    list().MergedRun(Col::ColAcnt, 3, &first, &last);
    EXPECT_EQ(std::pair(first, last), std::pair(2, 3));
    list().MergedRun(Col::ColAcnt, 4, &first, &last);
    EXPECT_EQ(std::pair(first, last), std::pair(4, 4));
}

TEST_F(CashDisplay, TheReportShowsADateForEachAccountAndWholeDates)
{
    // In a font whose hyphen is as wide as a digit a date is as wide as ten digits.
    const QFont appFont = QApplication::font();
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans Mono"), 9));
    const auto restoreFont = qScopeGuard([&] { QApplication::setFont(appFont); });
    AddEntry(QStringLiteral("2026-03-02"), QStringLiteral("매출"), 10, 0);
    AddEntry(QStringLiteral("2026-03-02"), QStringLiteral("임대료"), 0, 30); // the same date, another account
    AddEntry(QStringLiteral("2026-03-02"), QStringLiteral("임대료"), 0, 40);
    AddEntry(QStringLiteral("2026-03-02"), QStringLiteral("잡비"), 0, 50);
    FrmCash_Rpt report;
    report.resize(900, 600);
    report.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&report));
    report.hmDate->setText1(QStringLiteral("2026-03-01"));
    report.hmDate->setText2(QStringLiteral("2026-03-31"));
    report.QueryList();
    const grid::fpSpread& g = *report.spList;
    // 매출, 임대료 x2 with its subtotal, 잡비, the total.
    ASSERT_EQ(g.MaxRows(), 6);
    const QString expected[][2] = {{"매출", "2026-03-02"}, {"임대료", "2026-03-02"}, {"", ""},
                                   {"", "[소 계]"},         {"잡비", "2026-03-02"},   {"[합 계]", ""}};
    for (int r = 1; r <= 6; ++r) {
        EXPECT_EQ(shown(g, FrmCash_Rpt::ColAcnt, r), expected[r - 1][0]) << "row " << r;
        EXPECT_EQ(shown(g, FrmCash_Rpt::ColDate, r), expected[r - 1][1]) << "row " << r;
    }
    EXPECT_EQ(g.CellFont(FrmCash_Rpt::ColDate, 1).family(), QStringLiteral("DejaVu Sans Mono"));
    for (int r : {1, 2, 5})
        EXPECT_TRUE(fitsUncut(g, FrmCash_Rpt::ColDate, r)) << "row " << r;
}

TEST_F(CashDisplay, TwelveDigitAmountsAndLargerBalancesShowInFull)
{
    AddEntry(QStringLiteral("2026-02-01"), QStringLiteral("매출"), 999999999999LL, 0);
    AddEntry(QStringLiteral("2026-03-02"), QStringLiteral("매출"), 999999999999LL, 0);
    AddEntry(QStringLiteral("2026-03-03"), QStringLiteral("임대료"), 0, 10000000000LL);
    AddEntry(QStringLiteral("2026-03-04"), QStringLiteral("매출"), 5, 0);
    open();
    ASSERT_EQ(list().MaxRows(), 5);
    const QString balances[] = {"999,999,999,999", "1,999,999,999,998", "1,989,999,999,998", "1,990,000,000,003"};
    for (int r = 1; r <= 4; ++r) {
        EXPECT_EQ(shown(list(), Col::ColBaln, r), balances[r - 1]) << "row " << r;
        EXPECT_TRUE(fitsUncut(list(), Col::ColBaln, r)) << "row " << r;
    }
    EXPECT_EQ(shown(list(), Col::ColIncome, 2), QStringLiteral("999,999,999,999"));
    EXPECT_TRUE(fitsUncut(list(), Col::ColIncome, 2));
    EXPECT_EQ(shown(list(), Col::ColOutlay, 3), QStringLiteral("10,000,000,000"));
    EXPECT_TRUE(fitsUncut(list(), Col::ColOutlay, 3));
    // A negative amount of twelve digits fits too.
    type(Col::ColOutlay, 4, QStringLiteral("-999999999999"));
    EXPECT_EQ(Column(QStringLiteral("outlay"), list().Text(Col::ColKey, 4).toLongLong()).toLongLong(),
              -999999999999LL);
    EXPECT_TRUE(fitsUncut(list(), Col::ColOutlay, 4)) << shown(list(), Col::ColOutlay, 4).toStdString();
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
}

TEST_F(CashDisplay, AnAmountBeyondTwelveDigitsOrNotANumberIsRefusedWithAMessage)
{
    const qint64 code = AddEntry(QStringLiteral("2026-03-02"), QStringLiteral("임대료"), 0, 700000);
    open();
    for (const QString& typed : {QStringLiteral("12345678901234"), QStringLiteral("1000000000000"),
                                 QStringLiteral("-")}) {
        boxes.clear();
        type(Col::ColOutlay, 2, typed);
        EXPECT_EQ(boxes.shown().size(), 1) << typed.toStdString();
        EXPECT_EQ(list().Text(Col::ColOutlay, 2), QStringLiteral("700000")) << typed.toStdString();
        EXPECT_EQ(Column(QStringLiteral("outlay"), code).toLongLong(), 700000) << typed.toStdString();
    }
    EXPECT_TRUE(boxes.texts().last().contains(QStringLiteral("999,999,999,999")));
}
