// The cash book window driven through its real widgets against a real database:
// the first query, balances and totals, the cell-by-cell editing cycle with
// the account chooser, the cursor rules and deleting.
#include "cashbook/FrmCash_AcntSel.h"
#include "cashbook/FrmCash_Rpt.h"
#include "cashbook/FrmCash_save.h"
#include "controls/HCTerm.h"
#include "grid/fpSpread.h"
#include "shell/rules/Clock.h"
#include "tests/cashbook/CashTestData.h"
#include "tests/cashbook/CashWindowTest.h"
#include "tests/support/ScriptedMsgBox.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <limits>

using namespace cashbook;
using namespace cash_test;
using Col = FrmCash_save::Col;

namespace {

class CashWindow : public CashWindowTest
{
protected:
    void SetUp() override
    {
        CashWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        AddAccount(QStringLiteral("매출할인"), 1);
        AddEntry(QStringLiteral("2026-02-20"), QStringLiteral("매출"), 3000000000LL, 0);
        AddEntry(QStringLiteral("2026-02-25"), QStringLiteral("임대료"), 0, 1000000);
        m_first = AddEntry(QStringLiteral("2026-03-02"), QStringLiteral("매출"), 500000, 0, QStringLiteral("3월 매출"));
        m_second = AddEntry(QStringLiteral("2026-03-05"), QStringLiteral("임대료"), 0, 700000);
        AddEntry(QStringLiteral("2026-03-09"), QStringLiteral("매출할인"), 20000, 30000); // both amounts
    }
    QString text(int col, int row) { return list().Text(col, row); }
    QStringList balances()
    {
        QStringList out;
        for (int r = 1; r <= list().MaxRows(); ++r)
            out << text(Col::ColBaln, r);
        return out;
    }
    // Types into the cell as a user does: move there, replace its text, leave it with Enter.
    void type(int col, int row, const QString& value)
    {
        w->activateWindow();
        list().setFocus();
        list().SetActiveCell(col, row);
        ASSERT_TRUE(QTest::qWaitFor([this] { return list().IsEditing(); }));
        ASSERT_TRUE(QTest::qWaitFor([] { return qobject_cast<QLineEdit*>(QApplication::focusWidget()); }));
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        editor->selectAll();
        editor->insert(value);
        QTest::keyClick(editor, Qt::Key_Return);
    }
    qint64 countEntries() { return shell::CountRows(QStringLiteral("cashbook")); }

    qint64 m_first = 0, m_second = 0;
};

} // namespace

TEST_F(CashWindow, FirstQueryShowsBroughtForwardRunningBalanceAndTotals)
{
    open();
    ASSERT_EQ(list().MaxRows(), 5); // brought forward, three entries, the blank entry row
    EXPECT_EQ(text(Col::ColDate, 1), QStringLiteral("[전기이월]"));
    EXPECT_EQ(balances(), (QStringList{QStringLiteral("2999000000"), QStringLiteral("2999500000"),
                                       QStringLiteral("2998800000"), QStringLiteral("2998790000"), QString()}));
    EXPECT_EQ(text(Col::ColKey, 2), QString::number(m_first));
    EXPECT_EQ(text(Col::ColOutlay, 2), QString()) << "a 0 amount stays empty";
    EXPECT_EQ(list().CellForeColor(Col::ColAcnt, 2), QColor(0, 80, 250)) << "income rows are blue";
    EXPECT_EQ(text(Col::ColDate, 5), QStringLiteral("2026-03-15")) << "the blank row carries the last date";
    EXPECT_EQ(w->spTotal->Text(Col::ColIncome, 1), QStringLiteral("520000")) << "without the brought-forward";
    EXPECT_EQ(w->spTotal->Text(Col::ColOutlay, 1), QStringLiteral("730000"));
    EXPECT_EQ(list().ActiveCol(), Col::ColAcnt);
    EXPECT_EQ(list().ActiveRow(), 5);
}

TEST_F(CashWindow, FiltersListByContainsButBringForwardTheExactAccount)
{
    open();
    w->cmbAcnt->setEditText(QStringLiteral("매출"));
    w->optGubun[GubunIncome]->click(); // an option queries at once
    ASSERT_EQ(list().MaxRows(), 4);
    EXPECT_EQ(text(Col::ColAcnt, 2), QStringLiteral("매출"));
    EXPECT_EQ(text(Col::ColAcnt, 3), QStringLiteral("매출할인"));
    EXPECT_EQ(balances(), (QStringList{QStringLiteral("3000000000"), QStringLiteral("3000500000"),
                                       QStringLiteral("3000490000"), QString()}))
        << "a listed row moves the balance by both its amounts";
}

TEST_F(CashWindow, TypedEntryIsStoredCellByCellAndANewBlankRowAppears)
{
    open();
    const int blank = list().MaxRows();
    type(Col::ColDate, blank, QStringLiteral("0310"));
    EXPECT_EQ(text(Col::ColDate, blank), QStringLiteral("2026-03-10"));
    EXPECT_EQ(countEntries(), 5) << "a date alone stores nothing";
    EXPECT_EQ(list().ActiveCol(), Col::ColAcnt) << "Enter moves right";

    type(Col::ColAcnt, blank, QStringLiteral("임대")); // one account fits: taken without the list
    EXPECT_EQ(text(Col::ColAcnt, blank), QStringLiteral("임대료"));
    ASSERT_EQ(countEntries(), 6);
    const qint64 code = text(Col::ColKey, blank).toLongLong();
    EXPECT_GT(code, 0);
    EXPECT_EQ(Column(QStringLiteral("sdate"), code).toString(), QStringLiteral("2026-03-10"));
    ASSERT_EQ(list().MaxRows(), blank + 1);
    EXPECT_EQ(text(Col::ColDate, blank + 1), QStringLiteral("2026-03-10")) << "the next blank row keeps the date";

    type(Col::ColDetail, blank, QStringLiteral("사무실"));
    EXPECT_EQ(Column(QStringLiteral("detail"), code).toString(), QStringLiteral("사무실"));
    type(Col::ColOutlay, blank, QStringLiteral("4000000000"));
    EXPECT_EQ(Column(QStringLiteral("outlay"), code).toLongLong(), 4000000000LL);
    EXPECT_EQ(text(Col::ColBaln, blank), QStringLiteral("-1001210000"));
    EXPECT_EQ(w->spTotal->Text(Col::ColOutlay, 1), QStringLiteral("4000730000"));
    // Enter after an outlay in the last entry row goes to the account of the blank row.
    EXPECT_EQ(list().ActiveRow(), blank + 1);
    EXPECT_EQ(list().ActiveCol(), Col::ColAcnt);

    type(Col::ColOutlay, blank, QString()); // an emptied amount stores 0
    EXPECT_EQ(Column(QStringLiteral("outlay"), code).toLongLong(), 0);
    EXPECT_EQ(text(Col::ColBaln, blank), QStringLiteral("2998790000"));
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
}

TEST_F(CashWindow, SeveralMatchesShowTheListAndNoChoiceRestoresTheCell)
{
    open();
    const int blank = list().MaxRows();
    bool listShown = false;
    WhenModalShown<FrmCash_AcntSel>(w.get(), [&](FrmCash_AcntSel* chooser) {
        listShown = true;
        ASSERT_EQ(chooser->spList->MaxRows(), 2);
        // Outlay accounts first: 매출할인, then 매출. The choice differs from the typed word.
        chooser->spList->SetActiveCell(2, 1);
        chooser->btnSel->click();
    });
    type(Col::ColAcnt, blank, QStringLiteral("매출"));
    EXPECT_TRUE(listShown);
    EXPECT_EQ(text(Col::ColAcnt, blank), QStringLiteral("매출할인"));
    ASSERT_EQ(countEntries(), 6);
    EXPECT_EQ(Column(QStringLiteral("acntname"), text(Col::ColKey, blank).toLongLong()).toString(),
              QStringLiteral("매출할인"));

    // Closing the list without a choice puts the old text back and stores nothing:
    // the second entry's account (임대료) is typed over with a word of two other accounts.
    WhenModalShown<FrmCash_AcntSel>(w.get(), [](FrmCash_AcntSel* chooser) { chooser->btnClose->click(); });
    ASSERT_EQ(text(Col::ColKey, 3), QString::number(m_second));
    type(Col::ColAcnt, 3, QStringLiteral("매출"));
    EXPECT_EQ(text(Col::ColAcnt, 3), QStringLiteral("임대료"));
    EXPECT_EQ(Column(QStringLiteral("acntname"), m_second).toString(), QStringLiteral("임대료"));
    EXPECT_EQ(countEntries(), 6);
}

// A new query (F5 or the query button) while a cell is still being typed in
// stores the typed text first, as leaving the cell does.
TEST_F(CashWindow, QueryingWhileACellIsTypedStoresTheTypedTextFirst)
{
    struct Case
    {
        const char* name;
        int col;
        QString typed;
        const char* field;
        QVariant stored;
        bool byKey;
    };
    const Case cases[] = {
        {"detail, F5", Col::ColDetail, QStringLiteral("임대 3월분"), "detail", QStringLiteral("임대 3월분"), true},
        {"outlay, query button", Col::ColOutlay, QStringLiteral("750000"), "outlay", 750000LL, false},
    };
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        w->activateWindow();
        list().setFocus();
        list().SetActiveCell(c.col, 3); // the second entry of March
        ASSERT_EQ(text(Col::ColKey, 3), QString::number(m_second));
        ASSERT_TRUE(QTest::qWaitFor([this] { return list().IsEditing(); }));
        ASSERT_TRUE(QTest::qWaitFor([] { return qobject_cast<QLineEdit*>(QApplication::focusWidget()); }));
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        editor->selectAll();
        editor->insert(c.typed);
        if (c.byKey)
            QTest::keyClick(editor, Qt::Key_F5);
        else
            w->btnQuery->click();
        EXPECT_EQ(Column(QString::fromLatin1(c.field), m_second), c.stored);
        ASSERT_EQ(text(Col::ColKey, 3), QString::number(m_second)) << "the list was queried again";
        EXPECT_EQ(text(c.col, 3), c.typed);
    }
    EXPECT_EQ(text(Col::ColBaln, 3), QStringLiteral("2998750000")) << "the new outlay counts";
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
}

// A query that ends the typing of an account nobody then chooses puts the old
// account back and leaves the cursor where the new list puts it, on the blank row.
TEST_F(CashWindow, AQueryEndingAnAccountLeftUnchosenLeavesTheCursorOnTheBlankRow)
{
    open();
    w->activateWindow();
    list().setFocus();
    list().SetActiveCell(Col::ColAcnt, 3);
    ASSERT_EQ(text(Col::ColKey, 3), QString::number(m_second));
    ASSERT_TRUE(QTest::qWaitFor([this] { return list().IsEditing(); }));
    ASSERT_TRUE(QTest::qWaitFor([] { return qobject_cast<QLineEdit*>(QApplication::focusWidget()); }));
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    editor->selectAll();
    editor->insert(QStringLiteral("매출"));
    bool listShown = false;
    WhenModalShown<FrmCash_AcntSel>(w.get(), [&](FrmCash_AcntSel* chooser) {
        listShown = true;
        chooser->btnClose->click();
    });
    QTest::keyClick(editor, Qt::Key_F5);
    EXPECT_TRUE(listShown);
    // Whatever the window left for later has run once a later call has.
    bool later = false;
    QTimer::singleShot(0, w.get(), [&later] { later = true; });
    ASSERT_TRUE(QTest::qWaitFor([&later] { return later; }));
    EXPECT_EQ(text(Col::ColAcnt, 3), QStringLiteral("임대료"));
    EXPECT_EQ(Column(QStringLiteral("acntname"), m_second).toString(), QStringLiteral("임대료"));
    EXPECT_EQ(list().ActiveRow(), list().MaxRows());
    EXPECT_EQ(list().ActiveCol(), int(Col::ColAcnt));
}

TEST_F(CashWindow, BlankRowRefusesDetailBeforeAccountAndBadDatesComeBack)
{
    open();
    const int blank = list().MaxRows();
    type(Col::ColDetail, blank, QStringLiteral("먼저"));
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("계정을 먼저 입력하세요.")});
    EXPECT_EQ(text(Col::ColDetail, blank), QString());
    EXPECT_EQ(countEntries(), 5);

    boxes.clear();
    type(Col::ColDate, 2, QStringLiteral("2026-02-30"));
    EXPECT_EQ(boxes.shown().size(), 1) << "the date help";
    EXPECT_EQ(text(Col::ColDate, 2), QStringLiteral("2026-03-02"));
    EXPECT_EQ(Column(QStringLiteral("sdate"), m_first).toString(), QStringLiteral("2026-03-02"));
}

TEST_F(CashWindow, MovingIntoTheBlankRowLandsOnItsAccount)
{
    open();
    list().setFocus();
    list().SetActiveCell(Col::ColDetail, 2);
    list().SetActiveCell(Col::ColDetail, list().MaxRows());
    EXPECT_TRUE(QTest::qWaitFor([this] { return list().ActiveCol() == Col::ColAcnt; }));
    // Within the blank row the cursor moves freely.
    list().SetActiveCell(Col::ColDate, list().MaxRows());
    QTest::qWait(20);
    EXPECT_EQ(list().ActiveCol(), Col::ColDate);
}

TEST_F(CashWindow, DeleteAsksWithNoAsDefaultAndRecomputesBalances)
{
    open();
    list().SetActiveCell(Col::ColDetail, 1);
    w->btnRecDel->click();
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("삭제할 줄을 선택하세요.")});

    boxes.clear();
    boxes.answer({shell::vbNo});
    list().SetActiveCell(Col::ColDetail, 2);
    QTest::keyClick(&list(), Qt::Key_F4);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.last().defaultButton, shell::vbNo);
    EXPECT_EQ(countEntries(), 5);

    boxes.answer({shell::vbYes});
    list().SetActiveCell(Col::ColDetail, 2);
    w->btnRecDel->click();
    EXPECT_EQ(countEntries(), 4);
    ASSERT_EQ(list().MaxRows(), 4);
    EXPECT_EQ(text(Col::ColKey, 2), QString::number(m_second));
    EXPECT_EQ(balances(), (QStringList{QStringLiteral("2999000000"), QStringLiteral("2998300000"),
                                       QStringLiteral("2998290000"), QString()}));
    EXPECT_EQ(w->spTotal->Text(Col::ColIncome, 1), QStringLiteral("20000"));
    EXPECT_EQ(text(Col::ColDate, 4), QStringLiteral("2026-03-15")) << "the blank row stays";
}

TEST_F(CashWindow, EnterOnAnEmptyAccountCellListsEveryAccount)
{
    open();
    int listed = -1;
    WhenModalShown<FrmCash_AcntSel>(w.get(), [&](FrmCash_AcntSel* chooser) {
        listed = chooser->spList->MaxRows();
        chooser->btnClose->click();
    });
    type(Col::ColAcnt, list().MaxRows(), QString());
    EXPECT_EQ(listed, 3);
    EXPECT_EQ(countEntries(), 5);
}

// An amount the cell refuses stays in its cell to be corrected: the Enter
// that was refused moves nothing, and the corrected amount is stored as the
// outlay it was typed as.
TEST_F(CashWindow, ARefusedAmountStaysInItsCellAndTheCorrectionIsStoredThere)
{
    AddAccount(QStringLiteral("관리비"), 1);
    open();
    const int row = list().MaxRows();
    type(Col::ColAcnt, row, QStringLiteral("관리비"));
    ASSERT_EQ(countEntries(), 6);
    const qint64 code = text(Col::ColKey, row).toLongLong();
    type(Col::ColDetail, row, QStringLiteral("테스트"));
    ASSERT_EQ(list().ActiveCol(), Col::ColOutlay);
    ASSERT_EQ(list().ActiveRow(), row);
    ASSERT_TRUE(QTest::qWaitFor([] { return qobject_cast<QLineEdit*>(QApplication::focusWidget()); }));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1234567890123"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_EQ(boxes.texts(), QStringList{QStringLiteral("입력 범위를 벗어난 숫자입니다.\r\n"
                                                        "(-999999999999 ~ 999999999999)")});
    QCoreApplication::processEvents();
    EXPECT_EQ(list().ActiveCol(), Col::ColOutlay) << "the cursor stays on the refused amount";
    EXPECT_EQ(list().ActiveRow(), row);
    ASSERT_TRUE(list().IsEditing());
    auto* editor = qobject_cast<QLineEdit*>(list().indexWidget(list().currentIndex()));
    ASSERT_TRUE(editor);
    EXPECT_EQ(QApplication::focusWidget(), editor);
    EXPECT_EQ(editor->text(), QStringLiteral("1234567890123"));
    // The correction replaces the typed text and is the outlay.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("7"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(Column(QStringLiteral("outlay"), code).toLongLong(), 7);
    EXPECT_EQ(Column(QStringLiteral("income"), code).toLongLong(), 0);
    EXPECT_EQ(text(Col::ColOutlay, row), QStringLiteral("7"));
    EXPECT_EQ(text(Col::ColIncome, row), QString());
    EXPECT_EQ(list().ActiveCol(), Col::ColAcnt) << "an outlay sends the cursor to the next entry";
    EXPECT_EQ(list().ActiveRow(), row + 1);
    EXPECT_EQ(boxes.shown().size(), 1);
}

// An amount stored beyond what a cell takes counts wherever it shows: in the
// running balance and in the totals, as the cash report counts it.
TEST_F(CashWindow, AStoredAmountBeyondACellCountsInTheBalancesAndTotals)
{
    AddEntry(QStringLiteral("2026-03-10"), QStringLiteral("매출"), kMaxAmount + 1, 0);
    open();
    ASSERT_EQ(list().MaxRows(), 6);
    EXPECT_EQ(text(Col::ColIncome, 5), QStringLiteral("1000000000000"));
    EXPECT_EQ(balances(),
              (QStringList{QStringLiteral("2999000000"), QStringLiteral("2999500000"), QStringLiteral("2998800000"),
                           QStringLiteral("2998790000"), QStringLiteral("1002998790000"), QString()}));
    EXPECT_EQ(w->spTotal->Text(Col::ColIncome, 1), QStringLiteral("1000000520000"));
    EXPECT_EQ(w->spTotal->Text(Col::ColOutlay, 1), QStringLiteral("730000"));
    // The cash report of the same period totals the same.
    FrmCash_Rpt report;
    report.hmDate->setText1(QStringLiteral("2026-03-01"));
    report.hmDate->setText2(QStringLiteral("2026-03-15"));
    report.QueryList();
    const int total = report.spList->MaxRows();
    EXPECT_EQ(report.spList->Text(FrmCash_Rpt::ColIncome, total), w->spTotal->Text(Col::ColIncome, 1));
    EXPECT_EQ(report.spList->Text(FrmCash_Rpt::ColOutlay, total), w->spTotal->Text(Col::ColOutlay, 1));
    // An edit of another amount recomputes them with it.
    type(Col::ColOutlay, 2, QStringLiteral("1000"));
    EXPECT_EQ(text(Col::ColBaln, 5), QStringLiteral("1002998789000"));
    EXPECT_EQ(w->spTotal->Text(Col::ColOutlay, 1), QStringLiteral("731000"));
    EXPECT_EQ(w->spTotal->Text(Col::ColIncome, 1), QStringLiteral("1000000520000"));
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
}

// Amounts whose sum 64 bits cannot hold leave the balances from there on and
// that total empty rather than wrong.
TEST_F(CashWindow, BalancesAndTotalsBeyondSixtyFourBitsStayEmpty)
{
    const qint64 huge = std::numeric_limits<qint64>::max() - 1000;
    AddEntry(QStringLiteral("2026-03-10"), QStringLiteral("매출"), huge, 0);
    open();
    ASSERT_EQ(list().MaxRows(), 6);
    EXPECT_EQ(balances(),
              (QStringList{QStringLiteral("2999000000"), QStringLiteral("2999500000"), QStringLiteral("2998800000"),
                           QStringLiteral("2998790000"), QString(), QString()}));
    EXPECT_EQ(w->spTotal->Text(Col::ColIncome, 1), QString());
    EXPECT_EQ(w->spTotal->Text(Col::ColOutlay, 1), QStringLiteral("730000"));
}

TEST_F(CashWindow, AFailedBroughtForwardLeavesTheBalancesEmpty)
{
    open();
    shell::DBTerminate();
    w->btnQuery->click();
    EXPECT_FALSE(boxes.shown().isEmpty()) << "the failure is shown";
    ASSERT_EQ(list().MaxRows(), 2); // the brought-forward row and the blank entry row
    EXPECT_EQ(text(Col::ColBaln, 1), QString());
}
