// The main frame's hosting of its child windows, over every child window of
// the program: a window that closes itself takes its frame and its "창" menu
// entry with it, and the active window's own access keys come before the
// main menu's.
#include "cashbook/modCashBook_Link.h"
#include "controls/DateBox.h"
#include "controls/HCTerm.h"
#include "customers/CustomerTables.h"
#include "customers/FBCust_admin.h"
#include "frame/frmMain.h"
#include "grid/fpSpread.h"
#include "platform/core/IniFile.h"
#include "schedules/ScheduleWindows.h"
#include "shell/rules/Clock.h"
#include "shell/startup/modMain.h"
#include "shell/ui/ChildWindows.h"
#include "shell/ui/Twips.h"
#include "shell/ui/modFormIni.h"
#include "shell/ui/modFrmCtrl.h"
#include "sms/ui/SmsWindows.h"
#include "tests/support/ScriptedMsgBox.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <array>

namespace {

// A condition that comes true within the wait (five seconds), or the test fails.
#define EXPECT_SOON(condition) EXPECT_TRUE(QTest::qWaitFor([&] { return bool(condition); })) << #condition

struct ChildWindow
{
    const char* name;
};

void PrintTo(const ChildWindow& window, std::ostream* os)
{
    *os << window.name;
}

const ChildWindow kChildWindows[] = {
    {"FBCust_admin"}, {"FrmSchedule"}, {"FrmSMSRpt1"}, {"FrmSkill"}, {"FrmCash_save"}, {"FrmCash_Rpt"},
};

// The main frame with every subsystem's windows registered, shown and active.
class HostFixture
{
protected:
    HostFixture()
    {
        shell::g_sAppTitle = QString::fromLatin1(shell::kProgramTitle);
        shell::SetTodayForTests(QDate(2026, 3, 15));
        EXPECT_TRUE(env.openDatabase());
        shell::g_sDBFile = env.dbFile();
        // An empty register would open the customer editor at once.
        customers::Customer c;
        c.name1 = QStringLiteral("홍길동");
        c.hpno = QStringLiteral("010-1234-5678");
        customers::SaveCustomer(c);

        schedules::RegisterScheduleWindows();
        cashbook::RegisterCashBookWindows();
        sms::RegisterSmsWindows();
        customers::RegisterCustomerWindows();
        main = new shell::frmMain;
        main->show();
        main->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(main));
    }
    ~HostFixture()
    {
        delete main.data();
        shell::SetTodayForTests(QDate());
    }

    QWidget* open(const QString& name)
    {
        QWidget* window = shell::ShowChildWindow(main->mdiArea(), name);
        // Queued work of a window's first show (its first query) runs before the test goes on.
        QTest::qWait(20);
        return window;
    }

    // The main frame active and the focus inside the child window, as after a
    // click into it; the focused control (nullptr when that failed).
    QWidget* focusInside(QWidget* window)
    {
        main->activateWindow();
        if (!QTest::qWaitForWindowActive(main))
            return nullptr;
        QWidget* focus = QApplication::focusWidget();
        if (!focus || !window->isAncestorOf(focus)) {
            shell::FormFocus(window);
            focus = QApplication::focusWidget();
        }
        return focus && window->isAncestorOf(focus) ? focus : nullptr;
    }

    // The frames in the work area that host the named window or no window at all.
    int framesOf(const QString& name) const
    {
        int n = 0;
        for (QMdiSubWindow* sub : main->mdiArea()->subWindowList())
            if (!sub->widget() || sub->widget()->objectName() == name)
                ++n;
        return n;
    }

    // The window entries of the "창" menu, as the user sees them when it opens.
    QStringList windowMenuEntries() const
    {
        auto* menu = main->findChild<QMenu*>(QStringLiteral("mnuWindow"));
        EXPECT_TRUE(menu);
        if (!menu)
            return {};
        menu->popup(main->mapToGlobal(QPoint(10, 10)));
        QStringList entries;
        for (QAction* a : menu->actions())
            if (a->isCheckable())
                entries << a->text();
        menu->hide();
        return entries;
    }

    testing_support::TestEnv env;
    testing_support::ScriptedMsgBox boxes;
    QPointer<shell::frmMain> main;
};

class ChildWindowCloseTest : public HostFixture, public ::testing::TestWithParam<ChildWindow>
{
};

TEST_P(ChildWindowCloseTest, ClosingItselfTakesItsFrameAndMenuEntry)
{
    const QString name = QString::fromLatin1(GetParam().name);
    for (const bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "closed by Alt+C" : "closed by its button");
        QPointer<QWidget> window = open(name);
        ASSERT_TRUE(window);
        ASSERT_EQ(framesOf(name), 1);
        const QString caption = window->windowTitle();
        ASSERT_EQ(windowMenuEntries().filter(caption).size(), 1);

        auto* close = window->findChild<QPushButton*>(QStringLiteral("btnClose"));
        ASSERT_TRUE(close);
        if (byKey) {
            QWidget* focus = focusInside(window);
            ASSERT_TRUE(focus);
            QTest::keyClick(focus, Qt::Key_C, Qt::AltModifier);
        } else {
            QTest::mouseClick(close, Qt::LeftButton);
        }
        EXPECT_SOON(framesOf(name) == 0);
        EXPECT_TRUE(windowMenuEntries().filter(caption).isEmpty());
        EXPECT_TRUE(boxes.texts().filter(QStringLiteral("FormFocus")).isEmpty());

        // Opened again: one frame, which is the window's.
        QPointer<QWidget> again = open(name);
        ASSERT_TRUE(again);
        EXPECT_EQ(framesOf(name), 1);
        EXPECT_EQ(windowMenuEntries().filter(caption).size(), 1);
        auto* sub = qobject_cast<QMdiSubWindow*>(again->parentWidget());
        ASSERT_TRUE(sub);
        EXPECT_TRUE(sub->isVisible());
        sub->close();
        EXPECT_SOON(framesOf(name) == 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Program, ChildWindowCloseTest, ::testing::ValuesIn(kChildWindows),
                         [](const ::testing::TestParamInfo<ChildWindow>& info) {
                             return std::string(info.param.name);
                         });

// A frame closed by its own X (the frame closes the window) stays closed, once.
class ChildFrameCloseTest : public HostFixture, public ::testing::Test
{
};

TEST_F(ChildFrameCloseTest, TheFramesOwnCloseAsksTheWindowOnce)
{
    QPointer<QWidget> window = open(QStringLiteral("FrmSchedule"));
    ASSERT_TRUE(window);
    int closes = 0;
    struct CloseCounter : QObject
    {
        int* count;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Close)
                ++*count;
            return false;
        }
    } counter;
    counter.count = &closes;
    window->installEventFilter(&counter);
    qobject_cast<QMdiSubWindow*>(window->parentWidget())->close();
    EXPECT_SOON(framesOf(QStringLiteral("FrmSchedule")) == 0);
    QTest::qWait(20);
    EXPECT_EQ(closes, 1);
}

// A window that closes itself gives the work back to the window the user came
// from, not to whichever window the focus happens to fall into.
class ReturnAfterCloseTest : public HostFixture, public ::testing::Test
{
};

TEST_F(ReturnAfterCloseTest, ClosingItselfReturnsToThePreviousWindow)
{
    enum Closing { ByButton, ByKey, ByFrame };
    for (const Closing closing : {ByButton, ByKey, ByFrame}) {
        SCOPED_TRACE(closing == ByKey     ? "closed by Alt+C"
                     : closing == ByFrame ? "closed by its frame"
                                          : "closed by its button");
        QPointer<QWidget> first = open(QStringLiteral("FBCust_admin"));
        QPointer<QWidget> cashBook = open(QStringLiteral("FrmCash_save"));
        ASSERT_TRUE(first && cashBook);
        ASSERT_TRUE(focusInside(cashBook));
        auto* list = cashBook->findChild<grid::fpSpread*>(QStringLiteral("spList"));
        ASSERT_TRUE(list);
        list->setFocus(Qt::MouseFocusReason);
        // The user works in the detail cell of the new entry's row.
        const int row = list->MaxRows(), col = 4;
        list->SetActiveCell(col, row);
        EXPECT_SOON(list->IsEditing() && list->isAncestorOf(QApplication::focusWidget()));
        QTest::keyClick(list, Qt::Key_L, Qt::AltModifier); // "현황": the cash report
        EXPECT_SOON(framesOf(QStringLiteral("FrmCash_Rpt")) == 1);
        QWidget* report = main->mdiArea()->activeSubWindow() ? main->mdiArea()->activeSubWindow()->widget() : nullptr;
        ASSERT_TRUE(report);
        ASSERT_EQ(report->objectName(), QStringLiteral("FrmCash_Rpt"));
        if (closing == ByKey) {
            QWidget* focus = focusInside(report);
            ASSERT_TRUE(focus);
            QTest::keyClick(focus, Qt::Key_C, Qt::AltModifier);
        } else if (closing == ByFrame) {
            main->mdiArea()->activeSubWindow()->close(); // what the frame's close button does
        } else {
            QTest::mouseClick(report->findChild<QPushButton*>(QStringLiteral("btnClose")), Qt::LeftButton);
        }
        EXPECT_SOON(framesOf(QStringLiteral("FrmCash_Rpt")) == 0);
        QTest::qWait(20);
        QMdiSubWindow* active = main->mdiArea()->activeSubWindow();
        ASSERT_TRUE(active);
        EXPECT_EQ(active->widget(), cashBook.data());
        // Back in the cell the user worked in, ready for typing.
        EXPECT_SOON(list->IsEditing() && list->isAncestorOf(QApplication::focusWidget()));
        EXPECT_EQ(list->ActiveCol(), col);
        EXPECT_EQ(list->ActiveRow(), row);
        for (QMdiSubWindow* sub : main->mdiArea()->subWindowList())
            sub->close();
        EXPECT_SOON(main->mdiArea()->subWindowList().isEmpty());
    }
}

// After a modal dialog the window manager activates the main frame again; on a
// busy machine that can take seconds. The work comes back whenever it does.
TEST_F(ReturnAfterCloseTest, ASlowActivationAfterADialogStillReturnsToTheWork)
{
    QPointer<QWidget> first = open(QStringLiteral("FBCust_admin"));
    QPointer<QWidget> cashBook = open(QStringLiteral("FrmCash_save"));
    ASSERT_TRUE(first && cashBook);
    ASSERT_TRUE(focusInside(cashBook));
    // A cell editor stands for the control the user worked in: it goes when the edit ends.
    auto* cellEditor = new QLineEdit(cashBook);
    cellEditor->show();
    cellEditor->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(cellEditor->hasFocus());

    QDialog dialog(main);
    dialog.setModal(true);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    // The dialog closes while the window manager has another window active, and the edit ends meanwhile.
    QWidget elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
    dialog.hide();
    QApplication::processEvents();
    delete cellEditor;
    QTest::qWait(2500); // the window manager, slowed down by a busy machine
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    QTest::qWait(20);

    ASSERT_TRUE(main->mdiArea()->activeSubWindow());
    EXPECT_EQ(main->mdiArea()->activeSubWindow()->widget(), cashBook.data());
    QWidget* focus = QApplication::focusWidget();
    EXPECT_TRUE(focus && cashBook->isAncestorOf(focus)) << (focus ? focus->objectName().toStdString() : "no focus");
}

// A box that refuses its date takes the focus back, also from a click into
// another child window: after the real message box (modal, offscreen) the
// focus stays in the refused box, and the click's window does not come back.
TEST_F(ReturnAfterCloseTest, ARefusedDateKeepsTheFocusAfterAClickIntoAnotherWindow)
{
    QPointer<QWidget> register_ = open(QStringLiteral("FBCust_admin"));
    QPointer<QWidget> report = open(QStringLiteral("FrmSMSRpt1"));
    ASSERT_TRUE(register_ && report);
    auto* from = report->findChild<controls::HCTerm*>()->dateBox(0)->meDate();
    auto* name = register_->findChild<QLineEdit*>(QStringLiteral("txtName"));
    ASSERT_TRUE(from && name);
    ASSERT_TRUE(focusInside(report));
    from->setFocus(Qt::MouseFocusReason);
    from->selectAll();
    QTest::keyClicks(from, QStringLiteral("20241301"));
    ASSERT_EQ(from->text(), QStringLiteral("2024-13-01"));

    shell::SetMsgBoxPresenter(nullptr); // the real, modal box
    QStringList shown;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&shown] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shown << box->text();
            QTest::keyClick(box, Qt::Key_Return);
        }
    });
    answer.start(10);
    QTest::mouseClick(name, Qt::LeftButton);
    EXPECT_SOON(shown.size() == 1 && !QApplication::activeModalWidget() && QApplication::activeWindow() == main &&
                QApplication::focusWidget() == from);
    QTest::qWait(50); // what the program queued after the box has run
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains(QStringLiteral("존재하지 않는 날짜입니다.")));
    EXPECT_EQ(QApplication::focusWidget(), from);
    EXPECT_EQ(main->mdiArea()->activeSubWindow()->widget(), report.data());
    EXPECT_EQ(from->text(), QStringLiteral("2024-13-01"));
    answer.stop();
    for (QMdiSubWindow* sub : main->mdiArea()->subWindowList())
        sub->close();
}

// A window's command key (F2-F8) comes before the focused control's own use
// of it: F4 on a list box deletes (asks first) instead of opening the list.
struct WindowKey
{
    const char* window;
    const char* control;
    Qt::Key key;
    const char* question; // the window's command asks this
};

void PrintTo(const WindowKey& k, std::ostream* os)
{
    *os << k.window << " " << k.control << " " << QKeySequence(k.key).toString().toStdString();
}

const WindowKey kWindowKeys[] = {
    {"FBCust_admin", "cboGroup_0", Qt::Key_F4, "선택된 자료(빨간색)를 정말로 삭제 하시겠습니까?"},
    {"FBCust_admin", "cboGroup_1", Qt::Key_F4, "선택된 자료(빨간색)를 정말로 삭제 하시겠습니까?"},
    {"FrmCash_save", "cmbAcnt", Qt::Key_F4, "삭제할 줄을 선택하세요."},
};

class WindowKeyTest : public HostFixture, public ::testing::TestWithParam<WindowKey>
{
};

TEST_P(WindowKeyTest, TheWindowSeesItsKeyBeforeTheControl)
{
    const WindowKey& k = GetParam();
    QWidget* window = open(QString::fromLatin1(k.window));
    ASSERT_TRUE(focusInside(window));
    auto* control = window->findChild<QComboBox*>(QLatin1String(k.control));
    ASSERT_TRUE(control);
    control->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(control->hasFocus());
    QTest::keyClick(control, k.key);
    EXPECT_EQ(boxes.texts(), QStringList{QString::fromUtf8(k.question)});
    EXPECT_FALSE(control->view()->isVisible());
    control->hidePopup();
}

INSTANTIATE_TEST_SUITE_P(Program, WindowKeyTest, ::testing::ValuesIn(kWindowKeys),
                         [](const ::testing::TestParamInfo<WindowKey>& info) {
                             return std::string(info.param.window) + "_" + info.param.control;
                         });

// A key, pressed in the named child window: which button of the window it
// presses, or (no button) what the main menu does with it.
struct AccessKey
{
    const char* window;
    Qt::Key key;
    const char* button;      // the window's own button that the key presses, or nullptr
    const char* menuOutcome; // without a button: the question or window the menu opens
};

void PrintTo(const AccessKey& k, std::ostream* os)
{
    *os << k.window << " Alt+" << QKeySequence(k.key).toString().toStdString();
}

const AccessKey kAccessKeys[] = {
    {"FBCust_admin", Qt::Key_E, "btnEdit", nullptr},
    {"FrmSchedule", Qt::Key_T, "btnToday", nullptr},
    {"FrmSchedule", Qt::Key_L, "btnList", nullptr},
    // Keys the active window does not use stay the menu's.
    {"FrmSchedule", Qt::Key_E, nullptr, "원격지원서비스를 실행하시겠습니까?"},
    {"FBCust_admin", Qt::Key_T, nullptr, "mnuTool"},
    {"FBCust_admin", Qt::Key_Q, nullptr, "FrmSkill"},
};

class AccessKeyTest : public HostFixture, public ::testing::TestWithParam<AccessKey>
{
};

TEST_P(AccessKeyTest, TheActiveWindowsKeysComeFirst)
{
    const AccessKey& k = GetParam();
    QPointer<QWidget> window = open(QString::fromLatin1(k.window));
    ASSERT_TRUE(window);
    QWidget* focus = focusInside(window);
    ASSERT_TRUE(focus);

    // Whatever opens modally (an editor, a list) is closed again and named.
    QStringList modals;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&modals] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            modals << modal->objectName();
            modal->close();
        }
    });
    closer.start(10);
    auto* tools = main->findChild<QMenu*>(QStringLiteral("mnuTool"));
    ASSERT_TRUE(tools);
    QSignalSpy toolsOpened(tools, &QMenu::aboutToShow);
    std::unique_ptr<QSignalSpy> pressed;
    if (k.button) {
        auto* button = window->findChild<QPushButton*>(QLatin1String(k.button));
        ASSERT_TRUE(button);
        pressed = std::make_unique<QSignalSpy>(button, &QPushButton::clicked);
    }

    QTest::keyClick(focus, k.key, Qt::AltModifier);

    const QString remote = QStringLiteral("원격지원서비스를 실행하시겠습니까?");
    if (k.button) {
        EXPECT_SOON(pressed->size() == 1);
        EXPECT_TRUE(boxes.texts().filter(remote).isEmpty());
        EXPECT_EQ(toolsOpened.size(), 0);
        EXPECT_FALSE(QApplication::activePopupWidget());
    } else if (QString::fromUtf8(k.menuOutcome) == remote) {
        EXPECT_SOON(boxes.texts().filter(remote).size() == 1);
    } else if (QLatin1String(k.menuOutcome) == QLatin1String("mnuTool")) {
        EXPECT_SOON(toolsOpened.size() == 1);
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    } else {
        EXPECT_SOON(framesOf(QLatin1String(k.menuOutcome)) == 1);
    }
    closer.stop();

    // The menu's keys work again once the window has had its own.
    if (k.button) {
        boxes.answer({shell::vbNo});
        QWidget* now = focusInside(window);
        ASSERT_TRUE(now);
        QTest::keyClick(now, Qt::Key_Q, Qt::AltModifier);
        EXPECT_SOON(framesOf(QStringLiteral("FrmSkill")) == 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Program, AccessKeyTest, ::testing::ValuesIn(kAccessKeys),
                         [](const ::testing::TestParamInfo<AccessKey>& info) {
                             return std::string(info.param.window) + "_Alt" +
                                    QKeySequence(info.param.key).toString().toStdString() + "_" +
                                    std::to_string(info.index);
                         });

// The list windows open where they were designed to and stay usable whatever
// their layout file holds: each first takes its designed place in the work
// area, then the file overrides what it stores.
struct ListWindow
{
    const char* name;
    int designedWidth; // twips; the window opens at left = (work area's width - this) / 2, top 0
};

void PrintTo(const ListWindow& window, std::ostream* os)
{
    *os << window.name;
}

const ListWindow kListWindows[] = {
    {"FBCust_admin", 15300},
    {"FrmSMSRpt1", 9930},
    {"FrmCash_save", 15300},
    {"FrmCash_Rpt", 11160},
};

class ListWindowLayoutTest : public HostFixture, public ::testing::TestWithParam<ListWindow>
{
protected:
    ListWindowLayoutTest()
    {
        // A work area wider than every list window, so that each has a place of its own to be centred in.
        main->resize(1800, 1100);
        QCoreApplication::processEvents();
    }

    QString name() const { return QString::fromLatin1(GetParam().name); }

    // The window's layout file holding exactly `values` (section, key, value); none when there are none.
    void writeLayout(const QList<std::array<const char*, 3>>& values) const
    {
        const QString file = shell::FormIniPath(name());
        QFile::remove(file);
        for (const auto& [section, key, value] : values)
            EXPECT_TRUE(platform::WriteProfileString(file, QString::fromLatin1(section), QString::fromLatin1(key),
                                                     QString::fromLatin1(value)));
    }

    QMdiSubWindow* openFrame()
    {
        QWidget* window = open(name());
        return window ? qobject_cast<QMdiSubWindow*>(window->parentWidget()) : nullptr;
    }

    void closeAll()
    {
        for (QMdiSubWindow* sub : main->mdiArea()->subWindowList())
            sub->close();
        EXPECT_SOON(main->mdiArea()->subWindowList().isEmpty());
    }

    QRect workArea() const { return main->mdiArea()->viewport()->rect(); }
};

TEST_P(ListWindowLayoutTest, ADamagedLayoutFileNeverHidesTheWindow)
{
    const QList<std::array<const char*, 3>> damaged[] = {
        {{"FormPosition", "Width", "0"}},
        {{"FormPosition", "Width", "-5000"}},
        {{"FormPosition", "Width", "100"}, {"FormPosition", "Height", "100"}},
        {{"FormPosition", "Height", "0"}, {"FormPosition", "Left", "90000"}, {"FormPosition", "Top", "90000"}},
    };
    // The smallest a list window gets: 4635 x 5000 twips.
    const QSize least(shell::TwipsToPixelsX(4635), shell::TwipsToPixelsY(5000));
    for (const auto& values : damaged) {
        SCOPED_TRACE(
            QStringLiteral("%1=%2").arg(QLatin1String(values[0][1]), QLatin1String(values[0][2])).toStdString());
        writeLayout(values);
        QMdiSubWindow* frame = openFrame();
        ASSERT_TRUE(frame);
        EXPECT_TRUE(frame->isVisible() && frame->widget()->isVisible());
        EXPECT_GE(frame->width(), least.width());
        EXPECT_GE(frame->height(), least.height());
        EXPECT_GT(frame->widget()->width(), 0);
        EXPECT_GT(frame->widget()->height(), 0);
        EXPECT_TRUE(workArea().contains(frame->geometry()))
            << frame->x() << "," << frame->y() << " " << frame->width() << "x" << frame->height() << " in "
            << workArea().width() << "x" << workArea().height();
        closeAll();
    }
}

TEST_P(ListWindowLayoutTest, OpensAtItsDesignedPlaceWhereTheFileStoresNone)
{
    const int designedLeft = std::max(0, (workArea().width() - shell::TwipsToPixelsX(GetParam().designedWidth)) / 2);
    ASSERT_GT(designedLeft, 0);
    struct Case
    {
        const char* what;
        QList<std::array<const char*, 3>> values;
        QPoint expected;
    };
    const Case cases[] = {
        {"no file", {}, QPoint(designedLeft, 0)},
        {"column widths only", {{"spList_ColsWidth", "1", "10"}}, QPoint(designedLeft, 0)},
        {"stored 0 and less", {{"FormPosition", "Left", "0"}, {"FormPosition", "Top", "-30"}}, QPoint(designedLeft, 0)},
        {"stored top only", {{"FormPosition", "Top", "750"}}, QPoint(designedLeft, shell::TwipsToPixelsY(750))},
        {"stored place",
         {{"FormPosition", "Left", "1500"}, {"FormPosition", "Top", "750"}},
         QPoint(shell::TwipsToPixelsX(1500), shell::TwipsToPixelsY(750))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeLayout(c.values);
        QMdiSubWindow* frame = openFrame();
        ASSERT_TRUE(frame);
        EXPECT_NEAR(frame->x(), c.expected.x(), 1);
        EXPECT_EQ(frame->y(), c.expected.y());
        closeAll();
    }
}

INSTANTIATE_TEST_SUITE_P(Program, ListWindowLayoutTest, ::testing::ValuesIn(kListWindows),
                         [](const ::testing::TestParamInfo<ListWindow>& info) { return std::string(info.param.name); });

} // namespace
