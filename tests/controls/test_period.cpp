// The quick-period dialog and the period control, offscreen with a fixed today.
#include "controls/DateBox.h"
#include "controls/FrmEasyDate.h"
#include "controls/HCTerm.h"
#include "controls/PropBag.h"
#include "shell/rules/Clock.h"
#include "tests/support/ScriptedMsgBox.h"
#include "tests/support/WindowCheck.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>

using namespace controls;
using testing_support::ScriptedMsgBox;

namespace {

// Fixes the day for as long as the object lives. It has to be made before the dialog or control
// under test, because these take today's date while they are built.
struct FixedToday
{
    explicit FixedToday(const QDate& day) { shell::SetTodayForTests(day); }
    // Passes a null date, so the fixed day does not reach the next test. It does not bring back an
    // earlier fixed day, so two of these must not overlap.
    ~FixedToday() { shell::SetTodayForTests(QDate()); }
};

// A shown dialog, as the period control shows it.
struct Dialog
{
    FrmEasyDate dlg;
    ScriptedMsgBox boxes;
    // Shown with show() and not exec(), so the test keeps control and can click and read while the
    // dialog is open.
    Dialog()
    {
        dlg.show();
        dlg.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dlg));
    }
    // The displayed text includes the blanks of the input mask, such as 2024-02-3_, which text()
    // would leave out.
    QString box(int i) const { return dlg.dateBox(i)->meDate()->displayText(); }
};

// Call it before the click that opens the dialog. That click blocks until the dialog is closed,
// and the timer fires inside the dialog's own event loop. The action therefore has to close the
// dialog, or the click never returns. For the same reason it may refer to the caller's local
// variables.
void OnEasyDate(std::function<void(FrmEasyDate*)> act)
{
    QTimer::singleShot(0, [act] {
        auto* dlg = qobject_cast<FrmEasyDate*>(QApplication::activeModalWidget());
        // Leaves only the timer's function. The failure is recorded, but the calling test runs on.
        ASSERT_NE(dlg, nullptr);
        act(dlg);
    });
}

// Waits up to a second and hands back the outcome, so each caller decides whether a miss ends the
// test or is only noted.
bool FocusOn(QWidget* w)
{
    return QTest::qWaitFor([&] { return w->hasFocus(); }, 1000);
}

} // namespace

TEST(FrmEasyDate, LoadsWithTodayAndTheCurrentQuarterAndHalfInBold)
{
    struct Case
    {
        QDate today;
        int quarter;
        int half;
    };
    // The two days lie on either side of a quarter and half-year border. 30 June is in the second
    // quarter and the first half, so 17 and 20 are bold; 1 July moves both on by one, to 18 and
    // 21.
    for (const Case& c : {Case{QDate(2024, 6, 30), 17, 20}, Case{QDate(2024, 7, 1), 18, 21}}) {
        FixedToday fixed(c.today);
        FrmEasyDate dlg;
        EXPECT_FALSE(dlg.OK());
        EXPECT_EQ(dlg.dateBox(0)->Text(), c.today.toString(Qt::ISODate));
        EXPECT_EQ(dlg.dateBox(1)->Text(), c.today.toString(Qt::ISODate));
        // Each button of the range is checked, so a bold one too many fails as well as a missing
        // one.
        for (int i = 16; i <= 21; ++i)
            EXPECT_EQ(dlg.cmdTermCng(i)->font().bold(), i == c.quarter || i == c.half) << i;
        // These four are bold on either day; they do not depend on the date.
        for (int i : {2, 6, 10, 14})
            EXPECT_TRUE(dlg.cmdTermCng(i)->font().bold()) << i;
        EXPECT_EQ(dlg.cmdTermCng(6)->text(), QStringLiteral("이번주   "));
    }
}

TEST(FrmEasyDate, EveryControlLiesInsideTheWindow)
{
    FixedToday fixed(QDate(2024, 3, 6));
    Dialog d;
    EXPECT_EQ(d.dlg.windowTitle(), QStringLiteral("기간 간편설정"));
    testing_support::ExpectAllControlsInside(&d.dlg);
}

TEST(FrmEasyDate, PresetsCloseWithThePeriod)
{
    FixedToday fixed(QDate(2024, 3, 31));
    Dialog d;
    // One click on a preset is enough: it fills in the period, accepts the dialog and closes it,
    // without the OK button.
    d.dlg.cmdTermCng(22)->click();
    EXPECT_TRUE(d.dlg.OK());
    EXPECT_EQ(d.dlg.result(), QDialog::Accepted);
    EXPECT_EQ(d.dlg.Text1(), QStringLiteral("2024-03-01"));
    EXPECT_EQ(d.dlg.Text2(), QStringLiteral("2024-03-31"));
}

TEST(FrmEasyDate, ValuesThatAreNoDatesAreIgnored)
{
    FixedToday fixed(QDate(2024, 3, 31));
    Dialog d;
    // Not a date, so it changes nothing: the box keeps today and Text1 stays empty. The next value
    // is a date in another spelling and is taken, shown as 2024-01-05.
    d.dlg.setText1(QStringLiteral("abc"));
    d.dlg.setText2(QStringLiteral("2024/1/5"));
    EXPECT_EQ(d.dlg.Text1(), QString());
    EXPECT_EQ(d.box(0), QStringLiteral("2024-03-31"));
    EXPECT_EQ(d.box(1), QStringLiteral("2024-01-05"));
    QTest::keyClick(&d.dlg, Qt::Key_Escape);
    EXPECT_FALSE(d.dlg.OK());
    EXPECT_EQ(d.dlg.result(), QDialog::Rejected);
}

TEST(FrmEasyDate, ArrowsShiftBothBoxesOrRefuse)
{
    FixedToday fixed(QDate(2024, 3, 31));
    Dialog d;
    // Both boxes start on the same last day of a month. Moving a month on does not keep that day
    // but spans the whole next month, 1 to 29 February, as 2024 is a leap year.
    d.dlg.setText1(QStringLiteral("2024-01-31"));
    d.dlg.setText2(QStringLiteral("2024-01-31"));
    d.dlg.cmdMvDate(5)->click();
    EXPECT_EQ(d.box(0), QStringLiteral("2024-02-01"));
    EXPECT_EQ(d.box(1), QStringLiteral("2024-02-29"));
    EXPECT_TRUE(d.dlg.isVisible());

    // Written straight into the line edit, past the check in setText2, to get a date that is only
    // half filled in.
    d.dlg.dateBox(1)->meDate()->setText(QStringLiteral("2024-02-3_"));
    d.dlg.cmdMvDate(1)->click();
    ASSERT_EQ(d.boxes.shown().size(), 1);
    EXPECT_EQ(d.boxes.last().title, QStringLiteral("날짜입력 확인"));
    // The focus goes to the box that is wrong. Neither box is shifted, not even the one with a
    // good date, so the two never drift apart.
    EXPECT_TRUE(FocusOn(d.dlg.dateBox(1)->meDate()));
    EXPECT_EQ(d.box(0), QStringLiteral("2024-02-01"));
    EXPECT_EQ(d.box(1), QStringLiteral("2024-02-3_"));
}

TEST(FrmEasyDate, OkChecksTheBoxesAndKeepsTheOrderAsTyped)
{
    FixedToday fixed(QDate(2024, 3, 31));
    Dialog d;
    // April has 30 days, so this is complete but no real date. OK reports it and the dialog stays
    // open.
    d.dlg.dateBox(0)->meDate()->setText(QStringLiteral("2024-04-31"));
    d.dlg.cmdOK()->click();
    EXPECT_EQ(d.boxes.shown().size(), 1);
    EXPECT_FALSE(d.dlg.OK());
    EXPECT_TRUE(d.dlg.isVisible());

    // Leaving a wrong box for the close button: the check runs and the click does not happen.
    ASSERT_TRUE(FocusOn(d.dlg.dateBox(0)->meDate()));
    // A real mouse click is needed, since it moves the focus and click() does not. The message
    // comes up a second time, the focus goes back to the box and the dialog stays open.
    QTest::mouseClick(d.dlg.cmdClose(), Qt::LeftButton);
    QTest::qWait(30);
    EXPECT_EQ(d.boxes.shown().size(), 2);
    EXPECT_TRUE(d.dlg.isVisible());
    EXPECT_TRUE(FocusOn(d.dlg.dateBox(0)->meDate()));

    // Both are real dates with the first after the second. They are accepted and returned as
    // typed, neither swapped nor refused.
    d.dlg.dateBox(0)->meDate()->setText(QStringLiteral("2024-05-20"));
    d.dlg.dateBox(1)->meDate()->setText(QStringLiteral("2024-04-15"));
    d.dlg.cmdOK()->click();
    EXPECT_TRUE(d.dlg.OK());
    EXPECT_EQ(d.dlg.Text1(), QStringLiteral("2024-05-20"));
    EXPECT_EQ(d.dlg.Text2(), QStringLiteral("2024-04-15"));
}

namespace {

struct Form
{
    // Stays the first member, as the control below already shows today when it is built.
    FixedToday fixed{QDate(2008, 7, 18)};
    QWidget w;
    QLineEdit* before = new QLineEdit(&w);
    HCTerm* term = new HCTerm(&w);
    QLineEdit* after = new QLineEdit(&w);
    ScriptedMsgBox boxes;

    Form()
    {
        auto* layout = new QVBoxLayout(&w);
        for (QWidget* c : {static_cast<QWidget*>(before), static_cast<QWidget*>(term), static_cast<QWidget*>(after)})
            layout->addWidget(c);
        w.resize(600, 200);
        w.show();
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
    }
    // Gives the line edit with the input mask, so tests can type into it and read half-typed
    // dates.
    QLineEdit* box(int i) const { return term->dateBox(i)->meDate(); }
};

} // namespace

TEST(HCTerm, PresetMethods)
{
    Form f;
    EXPECT_EQ(f.term->Text1(), QStringLiteral("2008-07-18")) << "a new control shows today";
    // The period ends today, not on the last day of the month; the year below works the same way.
    f.term->ThisMonth();
    EXPECT_EQ(f.term->Text1(), QStringLiteral("2008-07-01"));
    EXPECT_EQ(f.term->Text2(), QStringLiteral("2008-07-18"));
    f.term->ThisYear();
    EXPECT_EQ(f.term->Text1(), QStringLiteral("2008-01-01"));
    EXPECT_EQ(f.term->Text2(), QStringLiteral("2008-07-18"));
    f.term->setText1(QStringLiteral("2008-08-01"));
    f.term->setText2(QStringLiteral("2008-07-01"));
    EXPECT_EQ(f.term->Text1(), QStringLiteral("2008-08-01")) << "a from date after the to date is accepted";
    f.term->ToDay();
    EXPECT_EQ(f.term->Text1(), QStringLiteral("2008-07-18"));
    EXPECT_EQ(f.term->Text2(), QStringLiteral("2008-07-18"));
    // Replaces the day the Form has fixed, whose destructor still clears it. On 1 January the year
    // so far is a single day, so both dates are equal.
    shell::SetTodayForTests(QDate(2009, 1, 1));
    f.term->ThisYear();
    EXPECT_EQ(f.term->Text1(), f.term->Text2());
}

TEST(HCTerm, QuickPeriodDialogPlacementAndCancel)
{
    Form f;
    for (int pos : {0, 1, 2, 5}) {
        f.term->setEasyDateShowPos(pos);
        QSignalSpy changes(f.term, &HCTerm::Change);
        QPoint placed;
        int dialogWidth = 0;
        // Position and width are read while the dialog is open, as it is gone once the click below
        // returns.
        OnEasyDate([&](FrmEasyDate* dlg) {
            placed = dlg->pos();
            dialogWidth = dlg->width();
            dlg->reject();
        });
        f.term->cmdAdvn()->click();
        const QPoint origin = f.term->mapToGlobal(QPoint(0, 0));
        // How much wider the dialog is than the control. Position 1 lines up the right edges by
        // moving left by all of it, position 2 centres by moving half. With a dialog of 400 and a
        // control of 300, that is 100 or 50 pixels.
        const int extra = dialogWidth - f.term->width();
        if (pos == 0)
            EXPECT_EQ(placed, origin);
        else if (pos == 1)
            EXPECT_EQ(placed, QPoint(origin.x() - extra, origin.y()));
        else if (pos == 2)
            EXPECT_EQ(placed, QPoint(origin.x() - extra / 2, origin.y()));
        else
            EXPECT_NE(placed.y(), origin.y()) << "left where the window system puts it";
        // Rejecting the dialog reports no change, and the focus ends in the from box wherever the
        // dialog stood.
        EXPECT_EQ(changes.count(), 0);
        EXPECT_TRUE(FocusOn(f.box(0)));
    }
}

TEST(HCTerm, QuickPeriodDialogFillsBothBoxes)
{
    Form f;
    // Set before the spies are made, so that only the changes from the dialog are counted.
    f.term->setText1(QStringLiteral("2008-07-01"));
    QSignalSpy changes(f.term, &HCTerm::Change);
    QSignalSpy dateClicks(f.term, &HCTerm::DateClick);
    QString given;
    OnEasyDate([&](FrmEasyDate* dlg) {
        given = dlg->Text1();
        dlg->cmdTermCng(9)->click(); // last month
    });
    f.term->cmdAdvn()->click();
    EXPECT_EQ(given, QStringLiteral("2008-07-01"));
    EXPECT_EQ(f.term->Text1(), QStringLiteral("2008-06-01"));
    EXPECT_EQ(f.term->Text2(), QStringLiteral("2008-06-30"));
    // One Change for each of the two boxes. Filling them from the dialog does not count as a click
    // on a date.
    EXPECT_EQ(changes.count(), 2);
    EXPECT_EQ(dateClicks.count(), 0);
}

// Closing the dialog without taking a period leaves the control as it was:
// after the period was moved in the dialog, and also with a date typed only
// half, which the dialog has nothing of to give back.
TEST(HCTerm, QuickPeriodDialogClosedWithoutAPeriodChangesNothing)
{
    struct Case
    {
        // Names the case in the failure messages.
        const char* what;
        const char* typed; // typed into the from box first, if anything
        // Runs inside the open dialog and has to close it without taking a period.
        std::function<void(FrmEasyDate*)> close;
    };
    const Case cases[] = {
        {"moved a month back, then the close button", nullptr,
         [](FrmEasyDate* dlg) {
             dlg->cmdMvDate(4)->click();
             dlg->cmdClose()->click();
         }},
        {"moved a day on, then Esc", nullptr,
         [](FrmEasyDate* dlg) {
             dlg->cmdMvDate(1)->click();
             QTest::keyClick(dlg, Qt::Key_Escape);
         }},
        {"half a date typed, then Esc", "2009", [](FrmEasyDate* dlg) { QTest::keyClick(dlg, Qt::Key_Escape); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Form f;
        f.term->setText1(QStringLiteral("2008-07-01"));
        // Puts the focus where the half date is typed, so the dialog is opened while the from box
        // is still being edited.
        f.box(0)->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(FocusOn(f.box(0)));
        if (c.typed) {
            // The old date has to go first, or the typed digits would be mixed with what is left
            // of it under the mask. Four digits fill only the year.
            f.box(0)->selectAll();
            QTest::keyClick(f.box(0), Qt::Key_Backspace);
            QTest::keyClicks(f.box(0), QString::fromLatin1(c.typed));
            ASSERT_EQ(f.box(0)->displayText(), QStringLiteral("2009-__-__"));
        }
        // Compared as displayed, blanks included, so that a half-typed date has to survive exactly
        // as it was.
        const QString from = f.box(0)->displayText();
        const QString to = f.box(1)->displayText();
        QSignalSpy changes(f.term, &HCTerm::Change);
        // Filled in by the action, so the check that it is not empty proves the dialog really
        // opened. Without it the case would also pass if nothing had happened.
        QString moved;
        OnEasyDate([&](FrmEasyDate* dlg) {
            const QString before = dlg->dateBox(1)->meDate()->displayText();
            c.close(dlg);
            moved = before + " -> " + dlg->dateBox(1)->meDate()->displayText();
        });
        f.term->cmdAdvn()->click();
        EXPECT_FALSE(moved.isEmpty());
        EXPECT_EQ(f.box(0)->displayText(), from);
        EXPECT_EQ(f.box(1)->displayText(), to);
        EXPECT_EQ(changes.count(), 0);
    }
}

TEST(HCTerm, KeysStepperAndEmptyBoxes)
{
    Form f;
    f.box(0)->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(FocusOn(f.box(0)));
    // Enter first goes from the from box to the to box within the control and leaves it only from
    // the second. Up goes the other way.
    QTest::keyClick(f.box(0), Qt::Key_Return);
    EXPECT_TRUE(FocusOn(f.box(1)));
    QTest::keyClick(f.box(1), Qt::Key_Up);
    EXPECT_TRUE(FocusOn(f.box(0)));
    QTest::keyClick(f.box(0), Qt::Key_Return);
    ASSERT_TRUE(FocusOn(f.box(1)));
    QTest::keyClick(f.box(1), Qt::Key_Return);
    EXPECT_TRUE(FocusOn(f.after));

    QSignalSpy changes(f.term, &HCTerm::Change);
    // The stepper moves its own box alone, one day on, and reports one change. The from date stays
    // where it was.
    f.term->dateBox(1)->udMvDay()->upButton()->click();
    EXPECT_EQ(f.term->Text1(), QStringLiteral("2008-07-18"));
    EXPECT_EQ(f.term->Text2(), QStringLiteral("2008-07-19"));
    EXPECT_EQ(changes.count(), 1);

    f.term->setAllowEmpty(true);
    // An empty text is taken only because empty dates are allowed just before. Once they are no
    // longer allowed and the from box has the focus, today is back in it.
    f.term->setText1(QString());
    EXPECT_EQ(f.term->Text1(), QString());
    f.term->setAllowEmpty(false);
    f.box(0)->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(FocusOn(f.box(0)));
    EXPECT_EQ(f.term->Text1(), QStringLiteral("2008-07-18"));
}

TEST(HCTerm, PartsLieInsideAtTheDesignedSize)
{
    // Shown without setting a size, so it is the control's own size that has to hold all its
    // parts.
    HCTerm term;
    term.show();
    testing_support::ExpectAllControlsInside(&term);
    EXPECT_GT(term.dateBox(0)->meDate()->width(), 40);
}

TEST(HCTerm, AStoredPeriodOfTheDayOfSavingComesBackAsTheDayOfLoading)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("frm.ini"));
    {
        FixedToday saving(QDate(2008, 7, 18));
        HCTerm term;
        // Only the to date is changed. The from date still equals the day of saving and is
        // therefore left out of the file, as the check below shows.
        term.setText2(QStringLiteral("2008-07-31"));
        term.setEasyDateShowPos(2);
        PropBag bag(file, QStringLiteral("trmDate"));
        term.UserControl_WriteProperties(bag);
        EXPECT_EQ(bag.ReadProperty(QStringLiteral("Text1"), QStringLiteral("absent")), QStringLiteral("absent"));
    }
    FixedToday loading(QDate(2008, 9, 1));
    HCTerm term;
    term.UserControl_ReadProperties(PropBag(file, QStringLiteral("trmDate")));
    // With nothing stored, the from date becomes the day of loading, while the to date comes back
    // as saved. The period can thus begin after it ends, here 1 September to 31 July.
    EXPECT_EQ(term.Text1(), QStringLiteral("2008-09-01"));
    EXPECT_EQ(term.Text2(), QStringLiteral("2008-07-31"));
    EXPECT_EQ(term.EasyDateShowPos(), 2);
}
