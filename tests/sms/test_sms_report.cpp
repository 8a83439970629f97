// The sent-message report over a local database: the period, the groups,
// the name filter, partners that no longer exist, the order of sending and
// the active row after a new query; and its place in the main frame.
#include "tests/support/ScriptedMsgBox.h"
#include "tests/support/TestEnv.h"

#include "controls/HCTerm.h"
#include "grid/fpSpread.h"
#include "shell/db/modMDB_Func.h"
#include "frame/frmMain.h"
#include "shell/rules/Clock.h"
#include "shell/startup/modMain.h"
#include "shell/ui/ChildWindows.h"
#include "sms/ui/FrmSMSRpt1.h"
#include "sms/ui/SmsWindows.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QTest>

using namespace sms;

namespace {

// Six messages to four customers around a fixed today, of which the report can list four: the one
// to gone has lost its customer, and the customer of the one to lost names a missing group.
class ReportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        shell::g_sAppTitle = QString::fromLatin1(shell::kProgramTitle);
        // The report opens with today as its period, so the date is pinned before one is built;
        // TearDown takes it back with an invalid date.
        shell::SetTodayForTests(QDate(2026, 3, 15));
        ASSERT_TRUE(env.openDatabase());
        // Only group 2 is added; the name of group 1, 기본그룹, comes with the opened database.
        exec("INSERT INTO group1 (seq, name) VALUES (2, 'VIP')");
        exec("INSERT INTO group2 (seq, name) VALUES (2, '서울')");
        kim = customer("김철수", "", 2, 1);
        lee = customer("이영희", "김씨", 1, 2);
        gone = customer("삭제될 고객", "", 1, 1);
        lost = customer("김없음", "", 99, 1); // names a group that does not exist
        sent("2026-03-14", "10:00", kim);
        sent("2026-03-15", "11:00", lee);
        sent("2026-03-15", "09:00", kim); // sent later than the 11:00 one
        sent("2026-03-15", "12:00", gone);
        sent("2026-03-15", "12:30", lost);
        sent("2026-03-16", "08:00", kim);
        // Deleted last, so that the message stays behind with a customer number that leads
        // nowhere.
        exec("DELETE FROM customer WHERE seq = ?", {qlonglong(gone)});
    }
    void TearDown() override
    {
        // TearDown runs before the members are destroyed, so the database is closed while env
        // still exists.
        shell::DBTerminate();
        shell::SetTodayForTests(QDate());
    }

    static void exec(const char* sql, const QVariantList& params = {})
    {
        // Zero affected rows is fine; only a negative result is an error.
        ASSERT_GE(shell::ExecSQL(QString::fromUtf8(sql), params), 0) << sql;
    }
    static long customer(const char* name1, const char* name2, int g1, int g2)
    {
        exec("INSERT INTO customer (name1, name2, hpno, group1, group2) VALUES (?, ?, '010-1111-2222', ?, ?)",
             {QString::fromUtf8(name1), QString::fromUtf8(name2), g1, g2});
        // Has to follow its insert directly: another insert in between would change the number.
        return shell::LastIdentity();
    }
    static void sent(const char* date, const char* time, long ccode)
    {
        exec("INSERT INTO smslist (sdate, stime, ccode, hpno) VALUES (?, ?, ?, '010-1111-2222')",
             {QLatin1String(date), QLatin1String(time), qlonglong(ccode)});
    }
    // Date, time, name and groups of each listed row.
    static QStringList listed(FrmSMSRpt1& report)
    {
        QStringList rows;
        grid::fpSpread* g = report.list();
        // Rows and columns of the grid count from 1; column 4 is left out.
        for (int r = 1; r <= g->MaxRows(); ++r)
            rows << QStringList{g->Text(1, r), g->Text(2, r), g->Text(3, r), g->Text(5, r), g->Text(6, r)}.join(u' ');
        return rows;
    }

    testing_support::TestEnv env;
    testing_support::ScriptedMsgBox boxes;
    long kim = 0, lee = 0, gone = 0, lost = 0;
};

TEST_F(ReportTest, TheListIsEmptyUntilAskedAndThenFilteredByPeriodGroupAndName)
{
    FrmSMSRpt1 report;
    report.show();
    QApplication::setActiveWindow(&report);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&report));
    EXPECT_EQ(report.list()->MaxRows(), 0);
    report.list()->setFocus();
    QTest::keyClick(report.list(), Qt::Key_F5); // wherever the focus is
    // Of the four messages of 15 March the two to gone and lost are missing. The 11:00 one comes
    // first because it was entered first: the order is that of sending, not of the time.
    EXPECT_EQ(listed(report), (QStringList{QStringLiteral("2026-03-15 11:00 이영희 기본그룹 서울"),
                                           QStringLiteral("2026-03-15 09:00 김철수 VIP 기본그룹")}));

    auto* term = report.findChild<controls::HCTerm*>(QStringLiteral("hmDate_0"));
    term->setText1(QStringLiteral("2026-03-14"));
    term->setText2(QStringLiteral("2026-03-16"));
    auto* group1 = report.findChild<QComboBox*>(QStringLiteral("cboGroup_0"));
    ASSERT_EQ(group1->itemText(0), QStringLiteral("[전체]"));
    group1->setCurrentIndex(group1->findText(QStringLiteral("VIP")));
    // setCurrentIndex does not emit activated, which stands for a choice by the user, so the test
    // emits it.
    emit group1->activated(group1->currentIndex()); // a choice queries at once
    EXPECT_EQ(listed(report).size(), 3);
    for (const QString& row : listed(report))
        EXPECT_TRUE(row.contains(QStringLiteral("김철수")));

    group1->setCurrentIndex(0);
    auto* name = report.findChild<QLineEdit*>(QStringLiteral("txtName"));
    // 김없음 begins with the same syllable but stays out because of its missing group, which leaves
    // the three messages to 김철수.
    name->setText(QStringLiteral("김"));
    QTest::keyClick(name, Qt::Key_Return);
    // Only name1 counts; 이영희 is "김씨" by her short name only.
    EXPECT_EQ(listed(report).size(), 3);
    // The percent sign is looked for as a plain character; as a wildcard it would have listed all
    // four rows.
    name->setText(QStringLiteral("%"));
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_TRUE(listed(report).isEmpty());
}

TEST_F(ReportTest, TheActiveRowFallsBackToTheFirstWhenItIsGone)
{
    FrmSMSRpt1 report;
    report.show();
    auto* term = report.findChild<controls::HCTerm*>(QStringLiteral("hmDate_0"));
    term->setText1(QStringLiteral("2026-03-14"));
    term->setText2(QStringLiteral("2026-03-16"));
    report.QueryList();
    ASSERT_EQ(report.list()->MaxRows(), 4);
    // Column first, then row: this is row 3, which the same query must keep.
    report.list()->SetActiveCell(2, 3);
    report.QueryList();
    EXPECT_EQ(report.list()->ActiveRow(), 3);
    term->setText1(QStringLiteral("2026-03-15"));
    term->setText2(QStringLiteral("2026-03-15"));
    report.QueryList();
    // The 15th alone has two rows, so row 3 no longer exists.
    EXPECT_EQ(report.list()->ActiveRow(), 1);
}

TEST_F(ReportTest, TheMainFrameOpensTheReportAsItsChildWindow)
{
    // The main frame opens the window by its name, which has to be registered first.
    RegisterSmsWindows();
    shell::frmMain main;
    main.load();
    QWidget* child = shell::ShowChildWindow(main.mdiArea(), QStringLiteral("FrmSMSRpt1"));
    EXPECT_TRUE(qobject_cast<FrmSMSRpt1*>(child));
    EXPECT_EQ(child->windowTitle(), QStringLiteral("발송내역"));
    EXPECT_EQ(shell::ShowChildWindow(main.mdiArea(), QStringLiteral("FrmSMSRpt1")), child); // one instance
}

} // namespace
