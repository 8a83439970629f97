// Opens every window of the program offscreen and checks that each visible
// control lies inside its window. A subsystem's windows join the test with one
// line each in kWindows (and the subsystem's library in tests/CMakeLists.txt).
#include "cashbook/FrmCash_AcntSave.h"
#include "cashbook/FrmCash_AcntSel.h"
#include "cashbook/FrmCash_Rpt.h"
#include "cashbook/FrmCash_save.h"
#include "cashbook/modCashBook_Link.h"
#include "controls/FrmCalendar.h"
#include "controls/FrmEasyDate.h"
#include "controls/ImageButton.h"
#include "customers/FBCust_admin.h"
#include "customers/FBCust_save.h"
#include "customers/PostalDb.h"
#include "customers/frmZipcode.h"
#include "frame/FrmLogin.h"
#include "frame/frmAbout.h"
#include "frame/frmCngPwd.h"
#include "frame/frmMain.h"
#include "frame/frmMsgBackUp.h"
#include "grid/FrmFindFldList.h"
#include "grid/FrmFindInSpread.h"
#include "grid/FrmSprRPTCol.h"
#include "grid/fpSpread.h"
#include "grid/frmCommSprEdit.h"
#include "grid/print/FrmSPPrint_HeaderFooter.h"
#include "grid/print/FrmSPPrint_PageSetup.h"
#include "grid/print/FrmSPPrint_Preview.h"
#include "grid/print/FrmSPPrint_PrintDlg.h"
#include "grid/print/HeaderFooterCode.h"
#include "grid/print/SpreadPrintSettings.h"
#include "grid/print/modSpreadPrint.h"
#include "platform/core/IniFile.h"
#include "schedules/FrmSchedule.h"
#include "schedules/FrmSchedule_sub.h"
#include "shell/db/InstallSettings.h"
#include "shell/rules/Clock.h"
#include "shell/startup/modMain.h"
#include "shell/ui/ChildWindows.h"
#include "shell/ui/FrmFloatMsg.h"
#include "shell/ui/modCommonLook.h"
#include "sms/SmsMsgStore.h"
#include "sms/ui/FrmSMSDetail.h"
#include "sms/ui/FrmSMSRecentMsgs.h"
#include "sms/ui/FrmSMSRpt1.h"
#include "sms/ui/SmsWindows.h"
#include "sms/ui/frmOrvane.h"
#include "sms/ui/frmSMSLogin.h"
#include "tests/support/Eventually.h"
#include "tests/support/ScriptedMsgBox.h"
#include "tests/support/TestEnv.h"
#include "tests/support/WindowCheck.h"
#include "tests/windows/TextFit.h"
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace {

// Makes one window, ready to be shown (loaded, filled with what it shows).
struct ProgramWindow
{
    const char* name;
    std::function<QWidget*()> make;
    // The one message the window raises while it opens as part of its working (not a fault met), if any.
    const char* expectedBox = nullptr;
    // Where the window shows English by design or shows data (a file name, a
    // server's answer): places as text_fit::ShownTexts names them, "*" = all.
    std::vector<const char*> allowedEnglish = {};
};

void PrintTo(const ProgramWindow& window, std::ostream* os)
{
    *os << window.name;
}

QWidget* mainFrameWithChildren()
{
    // The suggestion form logs in as it opens: a closed port on this machine, never the real site.
    EXPECT_TRUE(platform::WriteProfileString(shell::ProgramPath(QStringLiteral("Setup.ini")), QStringLiteral("Web"),
                                             QStringLiteral("Host"), QStringLiteral("127.0.0.1:1")));
    shell::ReloadInstallSettings();
    EXPECT_EQ(shell::Install().webHost, QStringLiteral("127.0.0.1:1"));
    cashbook::RegisterCashBookWindows();
    sms::RegisterSmsWindows();
    auto* main = new shell::frmMain;
    main->load();
    for (const char* child : {"FrmSMSRpt1", "FrmCash_save", "FrmSchedule", "FrmSkill"})
        shell::ShowChildWindow(main->mdiArea(), QString::fromLatin1(child));
    return main;
}

// With one customer listed (an empty register opens the editor at once).
QWidget* customerRegister()
{
    customers::Customer c;
    c.name1 = QStringLiteral("홍길동");
    c.hpno = QStringLiteral("010-1234-5678");
    c.day1 = QStringLiteral("1980-03-15");
    c.addr1 = QStringLiteral("서울 종로구 관훈동");
    customers::SaveCustomer(c);
    return new customers::FBCust_admin;
}

QWidget* customerEditor()
{
    auto* editor = new customers::FBCust_save;
    editor->SetFormMode(1);
    editor->chkContinueAdd->show();
    return editor;
}

QWidget* postalSearch()
{
    customers::CreatePostDb(shell::ZipDatabasePath(), customers::SamplePostRows());
    auto* frm = new customers::frmZipcode;
    frm->InitForm(QStringLiteral("서"));
    return frm;
}

// A list window's grid with header texts, living as long as `window`.
grid::fpSpread* sampleGrid(QWidget* window)
{
    auto* form = new QWidget;
    form->setObjectName(QStringLiteral("FBCust_admin"));
    QObject::connect(window, &QObject::destroyed, form, [form] { delete form; });
    auto* sp = new grid::fpSpread(form);
    sp->setObjectName(QStringLiteral("spList"));
    const QStringList headers{"선택",  "고객명", "휴대폰", "전화번호", "그룹1",
                              "그룹2", "기념일", "주소",   "메모",     "최근발송일"};
    sp->SetMaxCols(int(headers.size()));
    sp->SetMaxRows(3);
    for (int c = 1; c <= headers.size(); ++c)
        sp->SetText(c, 0, headers[c - 1]);
    return sp;
}

QWidget* reportColumnChooser()
{
    auto* chooser = new grid::FrmSprRPTCol;
    grid::fpSpread* sp = sampleGrid(chooser);
    chooser->SetParam(sp->parentWidget(), sp);
    return chooser;
}

QWidget* findInSpread()
{
    auto* find = new grid::FrmFindInSpread;
    find->SetFormInit(sampleGrid(find));
    return find;
}

QWidget* fieldFinder()
{
    auto* finder = new grid::FrmFindFldList;
    finder->ParentName(QStringLiteral("FBCust_admin"));
    finder->AddFItem(QStringLiteral("고객명"), QStringLiteral("name1"), QStringLiteral("*s*"));
    finder->AddFItem(QStringLiteral("휴대폰"), QStringLiteral("hpno"), QStringLiteral("*s"));
    finder->AddFItem(QStringLiteral("전화번호"), QStringLiteral("telno"), QStringLiteral("*s"));
    finder->AddFItem(QStringLiteral("주소"), QStringLiteral("addr1,addr2"), QStringLiteral("*s*"));
    finder->AddFItem(QStringLiteral("메모"), QStringLiteral("memo"), QStringLiteral("*s*"));
    finder->SelDefFItem(0);
    finder->SelDefFItem(1);
    finder->ReadSetting();
    return finder;
}

// A print window over a small grid being printed; the grid lives hidden in the window.
template <typename Window> QWidget* printWindow()
{
    auto* grid = new grid::fpSpread;
    grid->SetMaxCols(4);
    grid->SetMaxRows(60);
    for (int r = 1; r <= 60; ++r)
        grid->SetText(1, r, QStringLiteral("홍길동 %1").arg(r));
    grid::print::PrintSettingsOf(*grid).headerCode =
        grid::print::BuildHeaderCode(QStringLiteral("고객 명부"), QStringLiteral("그룹: 전체"), {});
    grid::modSpreadPrint::State().m_oPrintGrid = grid;
    auto* window = new Window;
    grid->setParent(window);
    grid->hide();
    return window;
}

const ProgramWindow kWindows[] = {
    {"FBCust_admin", customerRegister},
    {"FBCust_save", customerEditor, nullptr, {"shell::SSPanel pnlLabel_7"}}, // " E-MAIL"
    {"frmZipcode", postalSearch},
    {"FrmLogin", [] { return new shell::FrmLogin; }},
    // The suggestion form's login reaches the closed port and says so.
    {"frmMain",
     mainFrameWithChildren,
     "개선건의 사이트에 로그인하지 못했습니다.\r\n연결이 거부됨",
     // The program's name, the "About" menu, the user's name and the database file.
     {"window title", "QMenuBar (unnamed)", "QLabel pnlUserName", "QLabel pnlDBName"}},
    {"frmCngPwd", [] { return new shell::frmCngPwd; }},
    {"frmMsgBackUp", [] { return new shell::frmMsgBackUp; }},
    {"frmAbout", [] { return new shell::frmAbout; }, nullptr, {"window title", "QLabel lblTitle"}},
    {"FrmCalendar", [] { return new controls::FrmCalendar; }},
    {"FrmEasyDate", [] { return new controls::FrmEasyDate; }},
    {"FrmSchedule", [] { return new schedules::FrmSchedule; }},
    {"FrmSchedule_sub",
     [] {
         auto* editor = new schedules::FrmSchedule_sub;
         editor->SetDate(QDate(2026, 3, 15), true);
         return editor;
     },
     nullptr,
     {"QCheckBox chkDate", "grid::fpSpread spList column 2"}}, // "Time(&T)", "Time"
    {"FrmFloatMsg",
     [] {
         auto* notice = new shell::FrmFloatMsg;
         notice->InitForm(QStringLiteral("자료가 저장되었습니다."), 60000);
         return notice;
     }},
    {"frmCommSprEdit",
     [] {
         auto* editor = new grid::frmCommSprEdit;
         editor->SetFormMode(QStringLiteral("거래처 그룹(1) 관리"), QStringLiteral("group1"), QStringLiteral("seq"),
                             QStringLiteral("name"), QStringLiteral("seq>1"));
         return editor;
     }},
    {"FrmCash_save", [] { return new cashbook::FrmCash_save; }},
    {"FrmCash_AcntSel",
     [] {
         auto* list = new cashbook::FrmCash_AcntSel;
         list->FindRecords();
         return list;
     }},
    {"FrmCash_AcntSave",
     [] {
         auto* editor = new cashbook::FrmCash_AcntSave;
         editor->SetFormMode(1);
         return editor;
     }},
    {"FrmCash_Rpt",
     [] {
         auto* report = new cashbook::FrmCash_Rpt;
         report->QueryList();
         return report;
     }},
    {"FrmSprRPTCol", reportColumnChooser},
    {"FrmFindInSpread", findInSpread},
    {"FrmFindFldList", fieldFinder},
    // The print windows are English in part or whole.
    {"FrmSPPrint_Preview",
     printWindow<grid::FrmSPPrint_Preview>,
     nullptr,
     {"QToolButton Next", "QToolButton Previous", "QToolButton Zoom", "QToolButton Print", "QToolButton Setup",
      "QToolButton Close", "QLabel PageCounter"}},
    {"FrmSPPrint_PrintDlg",
     printWindow<grid::FrmSPPrint_PrintDlg>,
     nullptr,
     {"window title", "QRadioButton Option1_3", "QLabel Label1"}},
    {"FrmSPPrint_PageSetup", printWindow<grid::FrmSPPrint_PageSetup>, nullptr, {"*"}},
    {"FrmSPPrint_HeaderFooter", printWindow<grid::FrmSPPrint_HeaderFooter>, nullptr, {"*"}},
    {"frmSMSLogin",
     [] { return new sms::frmSMSLogin; },
     nullptr,
     {"QCheckBox chkSave_0", "QLabel Label1_6", "QLabel Label1_7"}}, // "ID"
    {"frmOrvane",
     [] { return new sms::frmOrvane; },
     nullptr,
     {"QLabel Label2_0", "QLabel Label4", "QLabel lblWebLink"}}, // "Byte", "(Tel)", the web address
    {"FrmSMSDetail",
     [] {
         auto* detail = new sms::FrmSMSDetail;
         detail->Refresh_Sheet(QStringLiteral("20260315"), -55,
                               QStringLiteral("전송실패:SKT CallHistory 기록기준 메세지 유효시간 초과"));
         return detail;
     },
     nullptr,
     {"QLabel lblDesc"}}, // the service's own result text
    {"FrmSMSRecentMsgs",
     [] {
         sms::AddMyMsg(QStringLiteral("첫째 줄\r\n둘째 줄\r\n셋째 줄\r\n넷째 줄\r\n다섯째 줄"));
         for (int i = 2; i <= 16; ++i)
             sms::AddMyMsg(QStringLiteral("저장한 문자 %1번입니다.\r\n내일 뵙겠습니다.").arg(i));
         return new sms::FrmSMSRecentMsgs;
     }},
    {"FrmSMSRpt1", [] { return new sms::FrmSMSRpt1; }},
};

// A throwaway installation with its database open, and a fixed today.
class ProgramFixture
{
protected:
    ProgramFixture()
    {
        shell::g_sAppTitle = QString::fromLatin1(shell::kProgramTitle);
        shell::SetTodayForTests(QDate(2026, 3, 15));
        EXPECT_TRUE(env.openDatabase());
        shell::g_sDBFile = env.dbFile();
    }
    ~ProgramFixture() { shell::SetTodayForTests(QDate()); }

    testing_support::TestEnv env;
    testing_support::ScriptedMsgBox boxes;
};

class EveryWindowTest : public ProgramFixture, public ::testing::TestWithParam<ProgramWindow>
{
};

// With ORVANE_SCREENSHOT_DIR set, each window is also saved as <name>.png there.
void saveScreenshot(QWidget* window, const char* name)
{
    const QString folder = qEnvironmentVariable("ORVANE_SCREENSHOT_DIR");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    EXPECT_TRUE(window->grab().save(folder + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png")));
}

TEST_P(EveryWindowTest, ShowsAllItsControlsInside)
{
    std::unique_ptr<QWidget> window(GetParam().make());
    ASSERT_TRUE(window);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QTest::qWait(50); // layouts settle after the first show
    // A window opens without a message: a box raised while it loads is a fault it met.
    if (const char* expected = GetParam().expectedBox) {
        EXPECT_TRUE(QTest::qWaitFor([this] { return !boxes.shown().isEmpty(); }));
        EXPECT_EQ(boxes.texts(), QStringList{QString::fromUtf8(expected)});
    } else {
        EXPECT_EQ(boxes.texts(), QStringList());
    }
    testing_support::ExpectAllControlsInside(window.get());
    saveScreenshot(window.get(), GetParam().name);
}

// At its design size each window shows its captions whole: labels, buttons,
// check boxes, option buttons and grid column headers.
TEST_P(EveryWindowTest, ShowsEveryCaptionWhole)
{
    std::unique_ptr<QWidget> window(GetParam().make());
    ASSERT_TRUE(window);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QTest::qWait(50); // layouts settle after the first show
    const QStringList cut = text_fit::TextsCutOff(window.get());
    EXPECT_TRUE(cut.isEmpty()) << GetParam().name << ":\n" << cut.join(QLatin1Char('\n')).toStdString();
}

// Each window speaks Korean: no caption holds an English word, apart from
// those the window is designed with in English (its allowedEnglish).
TEST_P(EveryWindowTest, ShowsItsTextsInKorean)
{
    std::unique_ptr<QWidget> window(GetParam().make());
    ASSERT_TRUE(window);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QStringList allowed;
    for (const char* text : GetParam().allowedEnglish)
        allowed << QString::fromUtf8(text);
    const QStringList english = text_fit::TextsInEnglish(window.get(), allowed);
    EXPECT_TRUE(english.isEmpty()) << GetParam().name << ":\n" << english.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Program, EveryWindowTest, ::testing::ValuesIn(kWindows),
                         [](const ::testing::TestParamInfo<ProgramWindow>& info) {
                             return std::string(info.param.name);
                         });

// Escape on whichever control has the focus closes a dialog, as its close box
// does. The customer editor has no Escape key (it closes by its button only);
// in the code-table editor Escape belongs to the grid's cell edit.
class EscapeTest : public ProgramFixture, public ::testing::Test
{
};

TEST_F(EscapeTest, EscapeClosesEveryDialog)
{
    for (const ProgramWindow& w : kWindows) {
        const std::string name = w.name;
        if (name == "FBCust_save" || name == "frmCommSprEdit")
            continue;
        std::unique_ptr<QWidget> window(w.make());
        auto* dialog = qobject_cast<QDialog*>(window.get());
        if (!dialog)
            continue;
        SCOPED_TRACE(name);
        dialog->show();
        dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
        QTest::qWait(50); // the dialog's own work after its first show
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : dialog, Qt::Key_Escape);
        EXPECT_EVENTUALLY(!dialog->isVisible());
        EXPECT_EQ(dialog->result(), QDialog::Rejected);
    }
}

// The windows that take input, editors and lists alike: each opens with the
// focus in its first input (or where its own keys say the work starts: the
// entries with a comment), and Tab visits every input, grids included, in
// reading order (top to bottom, left to right in a row) before the buttons,
// the named ones included, and reaches every check box and option group.
struct EditorWindow
{
    const char* name;
    const char* firstInput;
    std::vector<const char*> buttons; // reached by Tab after the inputs
    // A panel beside the window's inputs, read after them (its own inputs in reading order).
    const char* sidePanel = nullptr;
};

void PrintTo(const EditorWindow& window, std::ostream* os)
{
    *os << window.name;
}

const EditorWindow kEditorWindows[] = {
    {"FBCust_save", "htField_0", {"btnSave", "btnClose"}},
    {"FrmSchedule_sub", "txtMemo", {"btnSave", "btnClose"}},
    // 구분 comes preset: a new account starts at its name.
    {"FrmCash_AcntSave", "htField_1", {"btnSave", "btnClose"}},
    {"frmCngPwd", "txtPass0", {"btnOK", "btnClose"}},
    {"frmSMSLogin", "txtUserName", {"cmdOK", "cmdCancel"}},
    {"FBCust_admin", "txtName", {"btnQuery", "btnAdd", "btnClose"}},
    // A search that found rows opens in the list, the other windows in the search word.
    {"frmZipcode", "spList", {"btnSel", "btnClose"}},
    {"FrmLogin", "txtPass", {"btnLogin"}},
    {"FrmCalendar", "MonthView1", {}},
    {"FrmEasyDate", "RectRound0", {"cmdOK", "cmdClose"}},
    // The month view works in its grid: every move between months puts the focus back there.
    {"FrmSchedule", "spList", {"btnToday", "btnClose"}},
    // The account list works in its grid (it takes the focus whenever the list becomes active).
    {"FrmCash_AcntSel", "spList", {"btnSel", "btnClose"}},
    {"FrmCash_Rpt", "RectRound0", {"btnQuery", "btnPrint", "btnClose"}},
    {"FrmSprRPTCol", "chkAll", {"cmdSave", "cmdClose"}},
    {"FrmFindInSpread", "txtFindWd", {"cmdFind", "cmdClose"}},
    {"FrmFindFldList", "chkAll", {"btnClose"}},
    {"FrmSPPrint_PrintDlg", "Option1_0", {}},
    // The page setup starts at the orientation, above its inputs.
    {"FrmSPPrint_PageSetup", "porientation_0", {"Command1", "Command2_0", "Command2_1"}},
    {"FrmSPPrint_HeaderFooter", "Option3_0", {}},
    // The code-table editor opens in its list, where typing goes into a name.
    {"frmCommSprEdit", "spList", {"btnRecDel", "btnClose"}},
    {"frmOrvane", "txtText", {"cImgSubmit", "cImgClose", "cmdQuery"}, "pnlHistory"},
    // The message picker opens with no message chosen, and a message box taking the focus chooses it:
    // the focus starts on 확인.
    {"FrmSMSRecentMsgs", "cmdOK", {"cmdOK", "cmdCancel"}},
    {"FrmSMSRpt1", "RectRound0", {"btnQuery", "btnPrint", "btnClose"}},
    // The cash book opens in its list, where the new entry's row takes the typing.
    {"FrmCash_save", "spList", {"btnQuery", "btnClose", "btnRecDel"}},
};

const ProgramWindow& windowNamed(const char* name)
{
    for (const ProgramWindow& w : kWindows)
        if (std::string(w.name) == name)
            return w;
    ADD_FAILURE() << "no window " << name;
    return kWindows[0];
}

bool isButton(const QWidget* w)
{
    return qobject_cast<const QPushButton*>(w) || qobject_cast<const controls::ImageButton*>(w);
}

// What the user types into or picks a value from: text, number and date boxes, drop-down and open lists, grids.
bool isInput(const QWidget* w)
{
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const grid::fpSpread*>(w) ||
           qobject_cast<const QListWidget*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
           qobject_cast<const QTextEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QComboBox*>(w);
}

// Check boxes and the chosen option of a group: reached by Tab too, before or after the buttons.
bool isChoice(const QWidget* w)
{
    if (auto* option = qobject_cast<const QRadioButton*>(w))
        return option->isChecked();
    return qobject_cast<const QCheckBox*>(w) != nullptr;
}

// The control a compound control (a box whose inner box takes its focus) is named by.
QString controlName(const QWidget* w, const QWidget* window)
{
    const QWidget* outer = w->parentWidget();
    return outer && outer != window && outer->focusProxy() == w ? outer->objectName() : w->objectName();
}

// The control that has the focus: a grid's open cell editor stands for its grid.
QWidget* focusStop()
{
    QWidget* w = QApplication::focusWidget();
    for (QWidget* up = w; up; up = up->parentWidget())
        if (qobject_cast<grid::fpSpread*>(up))
            return up;
    return w;
}

class EditorTabOrderTest : public ProgramFixture, public ::testing::TestWithParam<EditorWindow>
{
};

TEST_P(EditorTabOrderTest, OpensInItsFirstInputAndTabsThroughTheInputsBeforeTheButtons)
{
    const EditorWindow& editor = GetParam();
    std::unique_ptr<QWidget> window(windowNamed(editor.name).make());
    ASSERT_TRUE(window);
    window->show();
    QTest::qWait(50); // the window's own work after its first show
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));

    QWidget* first = focusStop();
    ASSERT_TRUE(first && window->isAncestorOf(first)) << "no focus at open";
    EXPECT_EQ(controlName(first, window.get()), QLatin1String(editor.firstInput));

    // One round of Tab from the first input (a date box's Tab first walks its own parts).
    QList<QWidget*> round{first};
    for (int i = 0; i < 80; ++i) {
        // Tab leaves a grid, from its open cell editor too; only the header/footer designer's grid
        // walks its cells with it, and the round steps past that one as one stop.
        auto* grid = qobject_cast<grid::fpSpread*>(focusStop());
        const bool walksCells = grid && QLatin1String(editor.name) == QLatin1String("FrmSPPrint_HeaderFooter");
        if (grid) {
            EXPECT_EQ(grid->tabKeyNavigation(), walksCells) << grid->objectName().toStdString();
        }
        if (walksCells)
            grid->setTabKeyNavigation(false);
        QTest::keyClick(walksCells ? grid : QApplication::focusWidget(), Qt::Key_Tab);
        if (walksCells)
            grid->setTabKeyNavigation(true);
        QWidget* now = focusStop();
        if (!now || now == first)
            break;
        if (now != round.last())
            round << now;
    }
    // Read from the input that comes first in reading order.
    const QWidget* panel = editor.sidePanel ? window->findChild<QWidget*>(QLatin1String(editor.sidePanel)) : nullptr;
    const auto inPanel = [panel](const QWidget* w) { return panel && panel->isAncestorOf(w); };
    const auto placeOf = [&](const QWidget* w) { return w->mapTo(inPanel(w) ? panel : window.get(), QPoint(0, 0)); };
    const auto readingKey = [&](const QWidget* w) {
        const QPoint at = placeOf(w);
        return std::tuple(inPanel(w), at.y() / 12, at.x());
    };
    const auto start = std::min_element(round.begin(), round.end(), [&](const QWidget* a, const QWidget* b) {
        return isInput(a) != isInput(b) ? isInput(a) : readingKey(a) < readingKey(b);
    });
    std::rotate(round.begin(), start, round.end());
    QStringList visited;
    for (QWidget* w : round)
        visited << controlName(w, window.get());
    const std::string order = visited.join(QStringLiteral(" ")).toStdString();

    // Every input is reached, before any button, in reading order.
    int lastInput = -1, firstButton = int(round.size());
    QPoint previous(-1, -1);
    int previousHeight = 0;
    bool readingPanel = false;
    for (int i = 0; i < round.size(); ++i) {
        if (isButton(round[i])) {
            firstButton = std::min(firstButton, i);
        } else if (isInput(round[i])) {
            lastInput = i;
            if (inPanel(round[i]) != readingPanel) {
                EXPECT_FALSE(readingPanel) << visited[i].toStdString() << " after the side panel: " << order;
                readingPanel = true;
                previous = QPoint(-1, -1); // the side panel's inputs start over at its top
                previousHeight = 0;
            }
            const QPoint at = placeOf(round[i]);
            const bool sameRow = std::abs(at.y() - previous.y()) <= std::min(round[i]->height(), previousHeight) / 2;
            EXPECT_TRUE(sameRow ? at.x() > previous.x() : at.y() > previous.y())
                << visited[i].toStdString() << " out of reading order: " << order;
            previous = at;
            previousHeight = round[i]->height();
        }
    }
    EXPECT_LT(lastInput, firstButton) << order;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // The inner boxes of date and list boxes and a grid's cell editor are their controls' parts.
        const QWidget* outer = w->parentWidget();
        if (qobject_cast<const QAbstractSpinBox*>(outer) || qobject_cast<const QComboBox*>(outer) ||
            qobject_cast<const grid::fpSpread*>(outer ? outer->parentWidget() : nullptr))
            continue;
        // An option group is reached through any of its options.
        const auto reached = [&round](const QWidget* w) {
            return std::any_of(round.begin(), round.end(), [w](const QWidget* r) {
                return r == w || (qobject_cast<const QRadioButton*>(w) && qobject_cast<const QRadioButton*>(r) &&
                                  r->parentWidget() == w->parentWidget());
            });
        };
        if ((isInput(w) || isChoice(w)) && w->isVisible() && w->isEnabled() && w->focusPolicy() != Qt::NoFocus) {
            EXPECT_TRUE(reached(w)) << controlName(w, window.get()).toStdString() << " not reached: " << order;
        }
    }
    for (const char* button : editor.buttons)
        EXPECT_TRUE(visited.contains(QLatin1String(button))) << button << " not reached: " << order;
}

INSTANTIATE_TEST_SUITE_P(Program, EditorTabOrderTest, ::testing::ValuesIn(kEditorWindows),
                         [](const ::testing::TestParamInfo<EditorWindow>& info) {
                             return std::string(info.param.name);
                         });

} // namespace

namespace {

TEST(ControlsOutsideTest, NamesACutOffControlAndLeavesScrolledContentAlone)
{
    QWidget window;
    window.resize(100, 60);
    auto* inside = new QWidget(&window);
    inside->setObjectName(QStringLiteral("inside"));
    inside->setGeometry(10, 10, 80, 40);
    auto* cut = new QWidget(inside);
    cut->setObjectName(QStringLiteral("cut"));
    cut->setGeometry(60, 30, 30, 20); // 10 pixels below its container's edge
    auto* hidden = new QWidget(&window);
    hidden->setGeometry(90, 50, 50, 50);
    hidden->hide();

    auto* area = new QMdiArea(&window);
    area->setGeometry(0, 0, 50, 50);
    auto* big = new QWidget;
    big->resize(400, 400);
    area->addSubWindow(big)->setGeometry(0, 0, 400, 400);
    window.show();

    const QStringList outside = testing_support::ControlsOutside(&window);
    ASSERT_EQ(outside.size(), 1) << outside.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(outside[0].startsWith(QStringLiteral("QWidget cut (60,30 30x20) lies outside QWidget inside")))
        << outside[0].toStdString();
}

} // namespace

namespace {

TEST(TextsCutOffTest, NamesEachCutCaptionAndPassesTheWholeOnes)
{
    QWidget window;
    window.resize(400, 300);
    auto* whole = new QLabel(QStringLiteral("고객명:"), &window);
    whole->setGeometry(0, 0, 200, 20);
    auto* narrow = new QLabel(QStringLiteral("금일 스케줄"), &window);
    narrow->setObjectName(QStringLiteral("narrow"));
    narrow->setGeometry(0, 30, 20, 20);
    auto* low = new QLabel(QStringLiteral("받는사람:"), &window);
    low->setObjectName(QStringLiteral("low"));
    low->setGeometry(0, 60, 200, 5);
    auto* pushed = new QLabel(QStringLiteral("\n\n\n\n받는사람:"), &window);
    pushed->setObjectName(QStringLiteral("pushed"));
    pushed->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    pushed->setGeometry(210, 0, 190, 40); // room for the text, not for the blank lines above it
    auto* button = new QPushButton(QStringLiteral("닫기(&C)"), &window);
    button->setObjectName(QStringLiteral("button"));
    button->setGeometry(0, 90, 20, 24);
    auto* check = new QCheckBox(QStringLiteral("시작시 알림"), &window);
    check->setObjectName(QStringLiteral("check"));
    check->setGeometry(0, 120, 40, 20);
    auto* list = new grid::fpSpread(&window);
    list->setObjectName(QStringLiteral("list"));
    list->setGeometry(0, 150, 400, 150);
    list->SetMaxCols(2);
    list->SetText(1, 0, QStringLiteral("주민번호"));
    list->SetText(2, 0, QStringLiteral("전화"));
    list->SetColWidthPixels(1, 20);
    list->SetColWidthPixels(2, 100);
    window.show();

    const QStringList cut = text_fit::TextsCutOff(&window);
    const QString all = cut.join(QLatin1Char('\n'));
    EXPECT_EQ(cut.size(), 6) << all.toStdString();
    for (const char* name : {"QLabel narrow \"금일 스케줄\"", "QLabel low", "QLabel pushed",
                             "QPushButton button \"닫기(C)\"", "QCheckBox check", "column 1 \"주민번호\""})
        EXPECT_TRUE(all.contains(QString::fromUtf8(name))) << name << " not in:\n" << all.toStdString();
}

} // namespace
