// The cash report: rows by account, subtotals for groups of two or more,
// the grand total, filters, and the period that printing names.
#include "cashbook/FrmCash_Rpt.h"
#include "controls/HCTerm.h"
#include "controls/HCText.h"
#include "grid/SpreadModel.h"
#include "grid/fpSpread.h"
#include "shell/rules/Clock.h"
#include "tests/cashbook/CashTestData.h"
#include "tests/support/ScriptedMsgBox.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QRadioButton>
#include <QTest>

using namespace cashbook;
using namespace cash_test;
using Col = FrmCash_Rpt::Col;

namespace {

// Runs the cash report window's queries on a test database and compares the grid they fill as
// lines of text. A test adds entries, sets filters on the real widgets, fills the grid through
// query() or QueryList(), and reads it back with rows(). Entries have to be stored before the
// query, because the grid holds what the last query found.
class CashReport : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The day is fixed before the window is built, since the form takes its first period from
        // it: 2026-03-15 gives 2026-03-01 to 2026-03-15.
        shell::SetTodayForTests(QDate(2026, 3, 15));
        ASSERT_TRUE(env.openDatabase());
        report = std::make_unique<FrmCash_Rpt>();
    }
    // The null date replaces the fixed day, so that it does not carry over into later tests of the
    // same process.
    void TearDown() override { shell::SetTodayForTests(QDate()); }

    // One line per row: column 1 | column 2 | income | outlay.
    QStringList rows()
    {
        QStringList out;
        const grid::fpSpread& g = *report->spList;
        // Rows count from 1. Amounts are read with Value, not Text, because the cell of a 0 amount
        // shows an empty text while its value still reads 0.
        for (int r = 1; r <= g.MaxRows(); ++r)
            out << QStringList{g.Text(Col::ColAcnt, r), g.Text(Col::ColDate, r), g.Value(Col::ColIncome, r).toString(0),
                               g.Value(Col::ColOutlay, r).toString(0)}
                       .join(u'|');
        return out;
    }
    void query()
    {
        // All of March, beyond the 15th where the form's own period ends. Filters a test has set
        // before stay in force.
        report->hmDate->setText1(QStringLiteral("2026-03-01"));
        report->hmDate->setText2(QStringLiteral("2026-03-31"));
        report->QueryList();
    }

    // Members are destroyed in reverse order, so the window goes first, while the message box
    // script and the environment still exist.
    testing_support::TestEnv env;
    testing_support::ScriptedMsgBox boxes;
    std::unique_ptr<FrmCash_Rpt> report;
};

} // namespace

TEST_F(CashReport, LoadsWithThisMonthAllEntriesAndAnEmptyGrid)
{
    EXPECT_EQ(report->hmDate->Text1(), QStringLiteral("2026-03-01"));
    EXPECT_EQ(report->hmDate->Text2(), QStringLiteral("2026-03-15"));
    EXPECT_TRUE(report->optGubun[GubunAll]->isChecked());
    EXPECT_EQ(report->cmbAcnt->currentText(), QString());
    // Even a query that finds nothing lists a grand total, so 0 rows mean that opening the window
    // has not queried.
    EXPECT_EQ(report->spList->MaxRows(), 0);
}

TEST_F(CashReport, SubtotalsForGroupsOfTwoOrMoreAndAGrandTotal)
{
    // A has three entries, B one and C two, so only A and C get a subtotal. A's income, 100 +
    // 3000000000, also exceeds 32 bits. The grand total adds the entries and not the subtotal
    // rows: 3000000100 + 7 = 3000000107.
    AddEntry(QStringLiteral("2026-03-02"), QStringLiteral("A"), 100, 0);
    AddEntry(QStringLiteral("2026-03-03"), QStringLiteral("A"), 0, 30);
    AddEntry(QStringLiteral("2026-03-04"), QStringLiteral("A"), 3000000000LL, 5);
    AddEntry(QStringLiteral("2026-03-02"), QStringLiteral("B"), 7, 0);
    AddEntry(QStringLiteral("2026-03-05"), QStringLiteral("C"), 0, 40);
    AddEntry(QStringLiteral("2026-03-06"), QStringLiteral("C"), 0, 60);
    AddEntry(QStringLiteral("2026-04-01"), QStringLiteral("C"), 0, 999); // outside the period
    query();
    EXPECT_EQ(rows(), (QStringList{
                          QStringLiteral("A|2026-03-02|100|0"),
                          QStringLiteral("A|2026-03-03|0|30"),
                          QStringLiteral("A|2026-03-04|3000000000|5"),
                          QStringLiteral("A|[소 계]|3000000100|35"),
                          QStringLiteral("B|2026-03-02|7|0"),
                          QStringLiteral("C|2026-03-05|0|40"),
                          QStringLiteral("C|2026-03-06|0|60"),
                          QStringLiteral("C|[소 계]|0|100"),
                          QStringLiteral("[합 계]||3000000107|135"),
                      }));
    EXPECT_EQ(report->spList->Text(Col::ColIncome, 2), QString()) << "a 0 amount stays empty";
    // Row 4 is A's subtotal, right below its three entries.
    EXPECT_EQ(report->spList->CellTag(0, 4), grid::SubtotalTag);
}

TEST_F(CashReport, OneAccountOrNoEntriesGiveNoSubtotal)
{
    AddEntry(QStringLiteral("2026-03-02"), QStringLiteral("A"), 100, 0);
    AddEntry(QStringLiteral("2026-03-03"), QStringLiteral("A"), 0, 30);
    query();
    // A has two entries, yet gets no subtotal: with a single account it would only repeat the
    // grand total.
    EXPECT_EQ(rows(), (QStringList{QStringLiteral("A|2026-03-02|100|0"), QStringLiteral("A|2026-03-03|0|30"),
                                   QStringLiteral("[합 계]||100|30")}));

    report->hmDate->setText1(QStringLiteral("2026-01-01"));
    report->hmDate->setText2(QStringLiteral("2026-01-31"));
    report->QueryList();
    EXPECT_EQ(rows(), QStringList{QStringLiteral("[합 계]||0|0")});
}

TEST_F(CashReport, FiltersByContainedAccountDetailAndIncomeOnly)
{
    AddEntry(QStringLiteral("2026-03-02"), QStringLiteral("매출"), 100, 0, QStringLiteral("O'Neil"));
    AddEntry(QStringLiteral("2026-03-03"), QStringLiteral("매출할인"), 0, 30);
    AddEntry(QStringLiteral("2026-03-04"), QStringLiteral("임대료"), 50, 0);
    report->cmbAcnt->setEditText(QStringLiteral("매출"));
    query();
    // Both 매출 and 매출할인 contain the typed word. Each has one entry, so no subtotal joins them: two
    // entries and the grand total make 3.
    EXPECT_EQ(report->spList->MaxRows(), 3);
    report->cmbAcnt->setEditText(QString());
    // The click queries by itself, so rows() follows without QueryList().
    report->optGubun[GubunIncome]->click();
    EXPECT_EQ(rows(), (QStringList{QStringLiteral("매출|2026-03-02|100|0"), QStringLiteral("임대료|2026-03-04|50|0"),
                                   QStringLiteral("[합 계]||150|0")}));
    // The apostrophe would end a quoted SQL text if it were pasted into the statement. The income
    // option still applies here.
    report->HCTxtDetail->setText(QStringLiteral("O'N")); // searched as typed
    report->QueryList();
    EXPECT_EQ(rows(), (QStringList{QStringLiteral("매출|2026-03-02|100|0"), QStringLiteral("[합 계]||100|0")}));
}

TEST_F(CashReport, PrintingNamesThePeriodOfTheLastQuery)
{
    query();
    // Changed after the query and not queried again, so the filter must keep the period of the
    // rows still in the grid.
    report->hmDate->setText1(QStringLiteral("2025-01-01"));
    EXPECT_EQ(report->lastFilter().from, QStringLiteral("2026-03-01"));
    EXPECT_EQ(report->lastFilter().to, QStringLiteral("2026-03-31"));
}
