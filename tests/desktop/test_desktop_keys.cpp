// The real program at a desktop: an X server with the openbox window manager,
// keys and clicks sent through the X server. What only a window manager
// shows: which window is active after a dialog or a child window closes, and
// the keys of the dialogs the user meets there.
#include "cashbook/CashBookDb.h"
#include "shell/db/modMDB_Func.h"
#include "tests/desktop/DesktopSession.h"
#include "tests/support/Eventually.h"

#include <gtest/gtest.h>

namespace {

using testing_support::DesktopSession;

constexpr int kWaitMs = testing_support::kDesktopWaitMs;

#define EXPECT_SOON(cond) EXPECT_EVENTUALLY_WITHIN(cond, kWaitMs)
#define ASSERT_SOON(cond) ASSERT_ON_DESKTOP(desk, cond)

// What the program shows while the cash book is where the user works and takes the keys.
bool cashBookWorks(const testing_support::FocusState& s)
{
    return DesktopSession::takesKeys(s, QStringLiteral("frmMain")) && s.child == QStringLiteral("FrmCash_save") &&
           s.focusChild == QStringLiteral("FrmCash_save") && s.focus != s.focusChild;
}

// What a query that finds nothing says, in a notice that takes the keys for its half second.
const QString kNothingFound = QStringLiteral("검색된 결과가 없습니다.");

class DesktopTest : public ::testing::Test
{
protected:
    // One customer (so the register opens as a list) and one account.
    void SetUp() override
    {
        ASSERT_TRUE(desk.ready());
        ASSERT_TRUE(desk.env().openDatabase());
        testing_support::AddOneCustomer();
        cashbook::Account a;
        a.name = QStringLiteral("식비");
        a.section = 1;
        ASSERT_TRUE(cashbook::StoreAccount(a).has_value());
        shell::DBTerminate();
        ASSERT_TRUE(desk.start());
    }

    // The cash book opened from the menu (보조관리 > 입출금 관리) beside the customer register.
    void openCashBook()
    {
        ASSERT_NO_FATAL_FAILURE(desk.logIn());
        ASSERT_NO_FATAL_FAILURE(awaitNothingFound([this] {
            desk.keys({QStringLiteral("alt+t"), QStringLiteral("Down"), QStringLiteral("Return")});
        }));
        ASSERT_SOON(cashBookWorks(desk.state()));
    }

    // Runs `action`, whose first query finds nothing in this database, and
    // waits until the notice that says so has shown and gone.
    template <typename Action> void awaitNothingFound(Action action)
    {
        const qsizetype before = desk.notices().count(kNothingFound);
        action();
        ASSERT_SOON(desk.notices().count(kNothingFound) > before && desk.state().modal.isEmpty());
    }

    // F4 in the cash book asks about the cash book's row, never about a customer.
    void expectF4AsksAboutTheCashBook()
    {
        desk.keys({QStringLiteral("F4")});
        EXPECT_SOON(!desk.boxes().isEmpty());
        EXPECT_FALSE(desk.boxes().contains(QStringLiteral("빨간색"))) << desk.boxes().toStdString();
    }

    DesktopSession desk;
};

// How the account list (F6) is closed with an account chosen.
struct ListClosing
{
    const char* name;
    void (*close)(DesktopSession&);
};

void PrintTo(const ListClosing& c, std::ostream* os)
{
    *os << c.name;
}

const ListClosing kListClosings[] = {
    {"Enter", [](DesktopSession& d) { d.keys({QStringLiteral("Return")}); }},
    {"DoubleClick", [](DesktopSession& d) { d.click(QStringLiteral("FrmCash_AcntSel/spList#current"), 2); }},
    {"AltS", [](DesktopSession& d) { d.keys({QStringLiteral("alt+s")}); }},
};

class AccountListClosing : public DesktopTest, public ::testing::WithParamInterface<ListClosing>
{
};

TEST_P(AccountListClosing, LeavesTheCashBookActive)
{
    ASSERT_NO_FATAL_FAILURE(openCashBook());
    desk.keys({QStringLiteral("F6")});
    ASSERT_SOON(DesktopSession::takesKeys(desk.state(), QStringLiteral("FrmCash_AcntSel")) &&
                desk.state().focus == QStringLiteral("spList"));
    GetParam().close(desk);
    EXPECT_SOON(cashBookWorks(desk.state()));
    EXPECT_TRUE(cashBookWorks(desk.state())) << testing_support::Describe(desk.state());
    expectF4AsksAboutTheCashBook();
}

INSTANTIATE_TEST_SUITE_P(Desktop, AccountListClosing, ::testing::ValuesIn(kListClosings),
                         [](const ::testing::TestParamInfo<ListClosing>& info) {
                             return std::string(info.param.name);
                         });

// The cash report (현황) is a child window of its own: closed by its frame's
// close button or by Alt+C, the cash book it came from is active again, with
// the focus in the cell the user worked in.
TEST_F(DesktopTest, CashReportClosedReturnsToTheCashBooksCell)
{
    ASSERT_NO_FATAL_FAILURE(openCashBook());
    for (const bool byFrame : {true, false}) {
        SCOPED_TRACE(byFrame ? "closed by its frame" : "closed by Alt+C");
        const QString cell = desk.state().cell;
        ASSERT_TRUE(cell.startsWith(QStringLiteral("spList "))) << testing_support::Describe(desk.state());
        desk.keys({QStringLiteral("alt+l")});
        ASSERT_SOON(DesktopSession::takesKeys(desk.state(), QStringLiteral("frmMain")) &&
                    desk.state().child == QStringLiteral("FrmCash_Rpt") &&
                    desk.state().focusChild == QStringLiteral("FrmCash_Rpt"));
        if (byFrame)
            ASSERT_TRUE(desk.click(QStringLiteral("FrmCash_Rpt#close")));
        else
            desk.keys({QStringLiteral("alt+c")});
        EXPECT_SOON(cashBookWorks(desk.state()) && desk.state().cell == cell);
        EXPECT_TRUE(cashBookWorks(desk.state()) && desk.state().cell == cell)
            << testing_support::Describe(desk.state()) << " before: " << cell.toStdString();
    }
    expectF4AsksAboutTheCashBook();
}

// With the real, modal message box: a date box that refuses its text when the
// user goes to another child window (the customer register, by its toolbar
// button: the cash book opens over the whole register) keeps the focus, and
// what the user types next goes into it.
class RealBoxesDesktopTest : public DesktopTest
{
protected:
    void SetUp() override
    {
        desk.useRealMessageBoxes();
        DesktopTest::SetUp();
    }
};

TEST_F(RealBoxesDesktopTest, ARefusedDateKeepsTheFocusWhenTheUserClicksIntoAnotherWindow)
{
    ASSERT_NO_FATAL_FAILURE(openCashBook());
    ASSERT_TRUE(desk.click(QStringLiteral("FrmCash_save/meDate0")));
    ASSERT_SOON(desk.state().focus == QStringLiteral("meDate0"));
    desk.keys({QStringLiteral("Home")});
    desk.type(QStringLiteral("20241301"));
    ASSERT_TRUE(desk.click(QStringLiteral("btn_고객관리")));
    ASSERT_SOON(desk.boxes().contains(QStringLiteral("존재하지 않는 날짜입니다.")) &&
                DesktopSession::takesKeys(desk.state(), QStringLiteral("QMessageBox")));
    desk.keys({QStringLiteral("Return")});
    const auto inTheDateBox = [this] {
        const testing_support::FocusState s = desk.state();
        return DesktopSession::takesKeys(s, QStringLiteral("frmMain")) && s.child == QStringLiteral("FrmCash_save") &&
               s.focus == QStringLiteral("meDate0");
    };
    ASSERT_SOON(inTheDateBox());
    // The user corrects the date and moves on: the keys reach the refused box.
    desk.keys({QStringLiteral("Home")});
    desk.type(QStringLiteral("20240301"));
    desk.keys({QStringLiteral("Tab")});
    EXPECT_SOON(desk.state().focus == QStringLiteral("meDate1"));
    EXPECT_EQ(desk.state().child, QStringLiteral("FrmCash_save")) << testing_support::Describe(desk.state());
    EXPECT_EQ(desk.boxes().count(QStringLiteral("존재하지 않는 날짜입니다.")), 1) << desk.boxes().toStdString();
}

// The exit-time backup choice (데이터 백업): Enter presses the picture button
// that has the focus, Escape cancels the exit.
TEST_F(DesktopTest, BackupChoiceAnswersEnterAndEscape)
{
    ASSERT_NO_FATAL_FAILURE(desk.logIn());
    const auto askToExit = [this] {
        desk.keys({QStringLiteral("alt+F4")});
        ASSERT_SOON(DesktopSession::takesKeys(desk.state(), QStringLiteral("frmMsgBackUp")));
    };

    ASSERT_NO_FATAL_FAILURE(askToExit());
    desk.keys({QStringLiteral("Escape")});
    ASSERT_SOON(DesktopSession::takesKeys(desk.state(), QStringLiteral("frmMain")));
    EXPECT_EQ(desk.program().state(), QProcess::Running);
    EXPECT_EQ(desk.boxes(), QString());

    // 하드백업, reached by Tab: this installation has no backup tool, which it says, and stays open.
    ASSERT_NO_FATAL_FAILURE(askToExit());
    desk.keys({QStringLiteral("Tab")});
    ASSERT_SOON(desk.state().focus == QStringLiteral("cmdResult1"));
    desk.keys({QStringLiteral("Return")});
    EXPECT_SOON(desk.boxes().contains(QStringLiteral("데이터백업 프로그램을 찾을 수 없습니다.")));
    ASSERT_SOON(DesktopSession::takesKeys(desk.state(), QStringLiteral("frmMain")));
    EXPECT_EQ(desk.program().state(), QProcess::Running);

    // 종료: the program ends.
    ASSERT_NO_FATAL_FAILURE(askToExit());
    desk.keys({QStringLiteral("Tab"), QStringLiteral("Tab")});
    ASSERT_SOON(desk.state().focus == QStringLiteral("cmdResult2"));
    desk.keys({QStringLiteral("Return")});
    EXPECT_TRUE(desk.program().waitForFinished(kWaitMs));
    EXPECT_EQ(desk.program().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(desk.program().exitCode(), 0);
}

} // namespace
