// The date boxes (HCDate, HCDateAdv) driven offscreen with a fixed today.
#include "controls/FrmCalendar.h"
#include "controls/HCDate.h"
#include "controls/HCTerm.h"
#include "controls/PropBag.h"
#include "shell/rules/Clock.h"
#include "shell/ui/Twips.h"
#include "tests/support/ScriptedMsgBox.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QLineEdit>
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

// The run of blanks and the line break belong to the expected text, since the whole string is
// compared below.
const QString kMessage = QStringLiteral("날짜의 입력형식이 잘못 되었거나,          \r\n존재하지 않는 날짜입니다.");

// A shown window with a line edit, two date boxes and another line edit. Qt's default tab order
// follows the order of creation, so Tab goes from a to b and from b to after; the tests rely on
// that order. Both date boxes start empty.
struct Form
{
    QWidget w;
    QLineEdit* before = new QLineEdit(&w);
    HCDate* a = new HCDate(&w);
    HCDateAdv* b = new HCDateAdv(&w);
    QLineEdit* after = new QLineEdit(&w);
    ScriptedMsgBox boxes;

    Form()
    {
        // Comes before the window is shown, since entering an empty date box can write today's
        // date into it.
        shell::SetTodayForTests(QDate(2026, 12, 17));
        auto* layout = new QVBoxLayout(&w);
        for (QWidget* c : {static_cast<QWidget*>(before), static_cast<QWidget*>(a), static_cast<QWidget*>(b),
                           static_cast<QWidget*>(after)})
            layout->addWidget(c);
        w.show();
        w.activateWindow();
        // A widget gets the focus only while its window is active, so without this wait the focus
        // checks would depend on timing.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
    }
    ~Form() { shell::SetTodayForTests(QDate()); }
    // Runs the event loop until the focus arrives, or gives up after one second. Asking hasFocus()
    // directly could be too early for a queued focus move.
    static bool focusOn(QWidget* target)
    {
        return QTest::qWaitFor([&] { return target->hasFocus(); }, 1000);
    }
    void focus(DateBox* box)
    {
        // Entering an empty box that may not be empty fills in today, so tests that need another
        // text set it after this call.
        box->meDate()->setFocus(Qt::TabFocusReason);
        EXPECT_TRUE(focusOn(box->meDate()));
    }
    // Tab out of the box and let a refused check settle.
    void tabFrom(DateBox* box)
    {
        QTest::keyClick(box->meDate(), Qt::Key_Tab);
        QTest::qWait(20);
    }
};

// Answers the next calendar popup with `act`, run once it is shown.
void OnCalendar(std::function<void(FrmCalendar*)> act)
{
    // Must be called before the click that opens the popup: the click does not return until the
    // popup closes, and the queued zero timer runs inside the popup's own event loop. The lambda
    // keeps a copy of act, since this function has returned by then.
    QTimer::singleShot(0, [act] {
        auto* popup = qobject_cast<FrmCalendar*>(QApplication::activeModalWidget());
        ASSERT_NE(popup, nullptr);
        act(popup);
    });
}

void PressOnCalendar(FrmCalendar* popup, Qt::Key key)
{
    QWidget* target = popup->focusWidget() ? popup->focusWidget() : popup->MonthView1();
    QTest::keyClick(target, key);
}

} // namespace

// Compares the two ways in. The box's setText() reads a date value and stores it as yyyy-MM-dd, or
// empties the box if it can't, while setting the inner edit's text skips that reading and keeps
// incomplete text.
TEST(DateBox, TextReadsAndSetsDates)
{
    HCDate box;
    struct Case
    {
        const char* value;
        const char* text;
    };
    for (const Case& c : {Case{"2008/7/1", "2008-07-01"}, Case{"2008-07-01 09:30:00", "2008-07-01"}, Case{"", ""},
                          Case{"abc", ""}, Case{"2008-02-30", ""}, Case{"2008.12.31", "2008-12-31"}}) {
        box.setText(QString::fromLatin1(c.value));
        EXPECT_EQ(box.Text(), QString::fromLatin1(c.text)) << c.value;
    }
    box.setText({});
    EXPECT_EQ(box.meDate()->displayText(), QStringLiteral("____-__-__"));
    box.meDate()->setText(QStringLiteral("2008-07-__"));
    EXPECT_EQ(box.Text(), QStringLiteral("2008-07-__"));
}

TEST(DateBox, EnteringAnEmptyBoxShowsTodayUnlessItMayBeEmpty)
{
    Form f;
    QSignalSpy changes(f.a, &DateBox::Change);
    f.focus(f.a);
    EXPECT_EQ(f.a->Text(), QStringLiteral("2026-12-17"));
    EXPECT_EQ(changes.count(), 1);

    f.b->setAllowEmpty(true);
    f.focus(f.b);
    EXPECT_EQ(f.b->Text(), QString());
    f.tabFrom(f.b);
    EXPECT_TRUE(f.boxes.shown().isEmpty());
    // One Tab goes past b's stepper and calendar button, so neither of them is a tab stop.
    EXPECT_TRUE(f.after->hasFocus());
}

TEST(DateBox, LeavingChecksTheDate)
{
    struct Case
    {
        const char* text;
        bool passes;
    };
    const Case cases[] = {{"2008-02-29", true},  {"2007-02-29", false}, {"2008-04-31", false},
                          {"2008-13-01", false}, {"2008-07-__", false}, {"9999-12-31", true}};
    for (const Case& c : cases) {
        Form f;
        f.focus(f.a);
        // Written to the inner edit because the box's setText() would turn an impossible date into
        // an empty one.
        f.a->meDate()->setText(QString::fromLatin1(c.text));
        f.tabFrom(f.a);
        if (c.passes) {
            EXPECT_TRUE(f.boxes.shown().isEmpty()) << c.text;
            EXPECT_TRUE(f.b->meDate()->hasFocus()) << c.text;
            continue;
        }
        ASSERT_EQ(f.boxes.shown().size(), 1) << c.text;
        EXPECT_EQ(f.boxes.last().text, kMessage);
        EXPECT_EQ(f.boxes.last().title, QStringLiteral("날짜입력 확인"));
        EXPECT_TRUE(f.a->meDate()->hasFocus()) << c.text;
        EXPECT_EQ(f.a->meDate()->displayText(), QString::fromLatin1(c.text)) << "the text stays for correction";
        EXPECT_EQ(f.a->meDate()->selectedText(), QString::fromLatin1(c.text)) << "selected";
        // Tab moves towards b before the refusal brings the focus back. Entering an empty box
        // normally writes today into it, and that must not happen on this short visit.
        EXPECT_EQ(f.b->Text(), QString()) << "the box passed through is not filled";
    }
}

// Sending the focus back from b to a also means leaving b, whose text is incomplete. A second
// check there would show its own message and pull the focus back again, so a single message shows
// that b is not checked on this forced move.
TEST(DateBox, TwoWrongBoxesDoNotFightForTheFocus)
{
    Form f;
    f.b->meDate()->setText(QStringLiteral("2008-1_-__"));
    f.focus(f.a);
    f.a->meDate()->setText(QStringLiteral("2007-02-29"));
    f.tabFrom(f.a);
    QTest::qWait(50);
    EXPECT_EQ(f.boxes.shown().size(), 1);
    EXPECT_TRUE(f.a->meDate()->hasFocus());
    EXPECT_EQ(f.b->meDate()->displayText(), QStringLiteral("2008-1_-__"));
    EXPECT_FALSE(DateBox::CheckPending());
}

TEST(DateBox, DigitsOvertype)
{
    Form f;
    f.focus(f.a);
    f.a->setText(QStringLiteral("2008-07-01"));
    // Position 5 is the first digit of the month, after four year digits and a dash. Typing 1 over
    // the 0 gives month 17, which is accepted because dates are checked on leaving, not while
    // typing.
    f.a->meDate()->setCursorPosition(5);
    QTest::keyClick(f.a->meDate(), Qt::Key_1);
    EXPECT_EQ(f.a->meDate()->displayText(), QStringLiteral("2008-17-01"));
    // With 2008 selected, 1 replaces the 2 and 9 replaces the first 0, giving 1908. Clearing the
    // whole selection first would leave 19__ instead.
    f.a->meDate()->setSelection(0, 4);
    QTest::keyClicks(f.a->meDate(), "19");
    EXPECT_EQ(f.a->meDate()->displayText(), QStringLiteral("1908-17-01")) << "a selection shrinks to one character";
    QTest::keyClick(f.a->meDate(), Qt::Key_A);
    EXPECT_EQ(f.a->meDate()->displayText(), QStringLiteral("1908-17-01"));
}

TEST(DateBox, KeysMoveTheFocus)
{
    Form f;
    f.a->setText(QStringLiteral("2008-07-01"));
    f.b->setText(QStringLiteral("2008-07-02"));
    f.focus(f.a);
    QTest::keyClick(f.a->meDate(), Qt::Key_Down);
    EXPECT_TRUE(Form::focusOn(f.b->meDate()));
    QTest::keyClick(f.b->meDate(), Qt::Key_Up);
    EXPECT_TRUE(Form::focusOn(f.a->meDate()));
    QTest::keyClick(f.a->meDate(), Qt::Key_Return);
    EXPECT_TRUE(Form::focusOn(f.b->meDate()));

    f.b->setAutoTab(false);
    QTest::keyClick(f.b->meDate(), Qt::Key_Return);
    QTest::keyClick(f.b->meDate(), Qt::Key_Down);
    QTest::qWait(30);
    EXPECT_TRUE(f.b->meDate()->hasFocus());

    // The handler gets the key code by reference, and setting it to 0 cancels the key; 40 is the
    // Down arrow. Box a still has AutoTab on, so the handler alone must hold the focus.
    QObject::connect(f.a, &DateBox::KeyDown, [](int& code, int&) { code = code == 40 ? 0 : code; });
    f.focus(f.a);
    QTest::keyClick(f.a->meDate(), Qt::Key_Down);
    QTest::qWait(30);
    EXPECT_TRUE(f.a->meDate()->hasFocus()) << "the host cancelled the Down arrow";
}

TEST(DateBox, FocusColour)
{
    Form f;
    f.a->setBackColor(0x00FFFF);
    f.a->setFocusEffect(true);
    // Entering fills the box with today's date, so the Tab below passes the check and the focus
    // really leaves.
    f.focus(f.a);
    EXPECT_EQ(f.a->meDate()->palette().color(QPalette::Base), QColor(255, 224, 192));
    f.tabFrom(f.a);
    EXPECT_EQ(f.a->meDate()->palette().color(QPalette::Base), QColor(Qt::white));
}

TEST(DateBox, CalendarPicksAndDateClick)
{
    Form f;
    f.a->setAllowEmpty(true);
    QSignalSpy clicks(f.a, &DateBox::DateClick);
    QSignalSpy changes(f.a, &DateBox::Change);

    OnCalendar([](FrmCalendar* p) { PressOnCalendar(p, Qt::Key_Escape); });
    f.a->cmdCaln()->click();
    EXPECT_EQ(f.a->Text(), QString());
    EXPECT_EQ(clicks.count(), 0) << "Esc on an empty box";
    EXPECT_TRUE(Form::focusOn(f.a->meDate()));

    f.a->setText(QStringLiteral("2008-07-18"));
    changes.clear();
    OnCalendar([](FrmCalendar* p) { emit p->MonthView1()->clicked(QDate(2008, 7, 25)); });
    f.a->cmdCaln()->click();
    EXPECT_EQ(f.a->Text(), QStringLiteral("2008-07-25"));
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(clicks.count(), 1);

    // Return picks the date already shown. DateClick stays at 1 because it follows a changed date,
    // not the act of picking.
    OnCalendar([](FrmCalendar* p) { PressOnCalendar(p, Qt::Key_Return); });
    f.a->cmdCaln()->click();
    EXPECT_EQ(f.a->Text(), QStringLiteral("2008-07-25"));
    EXPECT_EQ(clicks.count(), 1) << "the shown date picked again";
    ASSERT_TRUE(Form::focusOn(f.a->meDate()));

    // A refused box opens no popup.
    f.a->meDate()->setText(QStringLiteral("2008-04-31"));
    // No calendar answer is queued here, so a popup that opened would keep the test waiting.
    f.a->cmdCaln()->click();
    EXPECT_EQ(f.boxes.shown().size(), 1);
    EXPECT_TRUE(f.a->meDate()->hasFocus());

    // Esc on an incomplete text empties it; that is a change of date.
    f.a->setText(QStringLiteral("2008-07-25"));
    // The focus moves away while the date is valid. The incomplete text goes in afterwards, so no
    // leave check meets it.
    f.after->setFocus();
    ASSERT_TRUE(Form::focusOn(f.after));
    f.a->meDate()->setText(QStringLiteral("2008-07-__"));
    OnCalendar([](FrmCalendar* p) { PressOnCalendar(p, Qt::Key_Escape); });
    f.a->cmdCaln()->click();
    EXPECT_EQ(f.a->Text(), QString());
    EXPECT_EQ(clicks.count(), 2);
}

TEST(DateBox, EscOnAnEmptyBoxThatMayNotBeEmptyShowsToday)
{
    Form f;
    f.focus(f.a); // the empty box is not the one being left
    QSignalSpy clicks(f.b, &DateBox::DateClick);
    OnCalendar([](FrmCalendar* p) { PressOnCalendar(p, Qt::Key_Escape); });
    f.b->cmdCaln()->click();
    // Esc picks nothing, but the box gets the focus and may not be empty, so today appears without
    // a DateClick.
    EXPECT_EQ(f.b->Text(), QStringLiteral("2026-12-17"));
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_TRUE(Form::focusOn(f.b->meDate()));
}

TEST(DateBox, CalendarPopup)
{
    shell::SetTodayForTests(QDate(2026, 12, 17));
    FrmCalendar given;
    given.setText(QStringLiteral("2008-7-5"));
    EXPECT_EQ(given.Text(), QStringLiteral("2008-7-5")) << "kept as given";
    EXPECT_EQ(given.MonthView1()->selectedDate(), QDate(2008, 7, 5));
    FrmCalendar none;
    none.setText(QStringLiteral("____-__-__"));
    EXPECT_EQ(none.Text(), QString());
    EXPECT_EQ(none.MonthView1()->selectedDate(), QDate(2026, 12, 17));
    EXPECT_EQ(none.windowTitle(), QStringLiteral("날짜 선택"));
    shell::SetTodayForTests(QDate());
}

TEST(DateBox, DayStepper)
{
    Form f;
    QSignalSpy changes(f.b, &DateBox::Change);
    f.b->setText(QStringLiteral("2008-03-01"));
    f.b->udMvDay()->downButton()->click();
    EXPECT_EQ(f.b->Text(), QStringLiteral("2008-02-29"));
    f.b->udMvDay()->upButton()->click();
    EXPECT_EQ(f.b->Text(), QStringLiteral("2008-03-01"));
    // One Change from setText() and one from each of the two steps.
    EXPECT_EQ(changes.count(), 3);
    f.b->setText({});
    // From an empty box a step gives today itself, not the day after.
    f.b->udMvDay()->upButton()->click();
    EXPECT_EQ(f.b->Text(), QStringLiteral("2026-12-17"));
    f.b->setText(QStringLiteral("9999-12-31"));
    changes.clear();
    f.b->udMvDay()->upButton()->click();
    EXPECT_EQ(f.b->Text(), QStringLiteral("9999-12-31"));
    EXPECT_EQ(changes.count(), 0);
    EXPECT_FALSE(f.b->meDate()->hasFocus()) << "a step does not take the focus";
}

TEST(DateBox, EnabledLayoutAndStoredProperties)
{
    HCDateAdv adv;
    adv.setEnabled(false);
    EXPECT_FALSE(adv.cmdCaln()->isEnabled());
    EXPECT_FALSE(adv.udMvDay()->isEnabled());
    adv.resize(shell::TwipsToPixelsX(1815), shell::TwipsToPixelsY(390));
    adv.show();
    EXPECT_EQ(adv.meDate()->geometry(), shell::TwipsRect(30, 30, 1170, 330));
    const QRect all = adv.rect();
    for (QWidget* part : {static_cast<QWidget*>(adv.meDate()), static_cast<QWidget*>(adv.udMvDay()),
                          static_cast<QWidget*>(adv.cmdCaln())})
        EXPECT_TRUE(all.contains(part->geometry())) << part->objectName().toStdString();

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("frm.ini"));
    PropBag bag(file, QStringLiteral("dtBirth"));
    adv.meDate()->setText(QStringLiteral("2008-07-__"));
    adv.setAllowEmpty(true);
    adv.UserControl_WriteProperties(bag);
    // ReadProperty() returns the given fallback when there is no entry, so "absent" shows that a
    // default value was not written.
    EXPECT_EQ(bag.ReadProperty(QStringLiteral("AutoTab"), QStringLiteral("absent")), QStringLiteral("absent"));
    // A plain HCDate reads what an HCDateAdv wrote, so the two must keep the same property names.
    HCDate loaded;
    loaded.UserControl_ReadProperties(bag);
    EXPECT_EQ(loaded.Text(), QStringLiteral("2008-07-__")) << "put back as stored, unchecked";
    EXPECT_TRUE(loaded.AllowEmpty());
    EXPECT_FALSE(loaded.cmdCaln()->isEnabled());
}

TEST(DateBox, ARefusalEndsWhenTheMessageTookTheWindowsFocus)
{
    Form f;
    QWidget other;
    // Runs while the refusal is still in progress and waits until the other window is active, so
    // the form has lost the focus in the middle of the check.
    f.boxes.onShow = [&](const shell::MsgBoxRequest&) {
        // A real message box activates its own window while it is open.
        other.show();
        other.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&other));
    };
    f.focus(f.a);
    f.a->meDate()->setText(QStringLiteral("2007-02-29"));
    f.tabFrom(f.a);
    ASSERT_EQ(f.boxes.shown().size(), 1);
    // Asked before waiting for the focus to come back: the pending state must not hang on that
    // return, which needs the form's window to be active again.
    EXPECT_FALSE(DateBox::CheckPending());
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.a->meDate()->hasFocus(); }, 1000));

    // Checks still run afterwards.
    f.boxes.onShow = nullptr;
    f.a->meDate()->setText(QStringLiteral("2008-02-29"));
    f.tabFrom(f.a);
    ASSERT_TRUE(Form::focusOn(f.b->meDate()));
    f.b->meDate()->setText(QStringLiteral("2008-04-31"));
    f.tabFrom(f.b);
    EXPECT_EQ(f.boxes.shown().size(), 2);
}

TEST(DateBox, AClickOnTheStepperLeavesTheFocusWhereItIs)
{
    // Mouse clicks on the stepper's arrows of every date box that carries one,
    // while another date box holding a wrong date has the focus.
    Form f;
    // Declared after f, so it is destroyed first and leaves f.w before that window deletes its
    // children.
    HCTerm term(&f.w);
    term.move(0, f.w.height() - term.height());
    term.show();
    term.dateBox(0)->setText({});
    term.dateBox(1)->setText(QStringLiteral("2026-01-31"));
    struct Case
    {
        const char* what;
        DateBox* box;
        bool up;
        QString expected;
    };
    const Case cases[] = {
        {"HCDateAdv, empty, back", f.b, false, "2026-12-17"},
        {"HCTerm's first box, empty, forward", term.dateBox(0), true, "2026-12-17"},
        {"HCTerm's second box, back", term.dateBox(1), false, "2026-01-30"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.box == f.b)
            f.b->setText({});
        f.focus(f.a);
        f.a->meDate()->setText(QStringLiteral("2007-02-29")); // fails the leave check
        f.boxes.clear();
        QSignalSpy changes(c.box, &DateBox::Change);
        QToolButton* arrow = c.up ? c.box->udMvDay()->upButton() : c.box->udMvDay()->downButton();
        // A real press and release, unlike click(), would move the focus if the arrow accepted it
        // on a click, and that would start a's leave check.
        QTest::mouseClick(arrow, Qt::LeftButton);
        QCoreApplication::processEvents(); // a leave check shows its message once the focus has settled
        EXPECT_EQ(c.box->Text(), c.expected);
        EXPECT_EQ(changes.count(), 1);
        EXPECT_TRUE(f.a->meDate()->hasFocus()) << "the focus stays in the other box";
        EXPECT_TRUE(f.boxes.shown().isEmpty()) << "the other box is not checked";
        f.a->meDate()->setText(QStringLiteral("2026-12-01"));
    }
}
