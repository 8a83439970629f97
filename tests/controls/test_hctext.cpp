// The typed text box driven with real keys offscreen.
#include "controls/ControlLook.h"
#include "controls/HCText.h"
#include "controls/PropBag.h"
#include "controls/TextRules.h"
#include "shell/ui/Twips.h"
#include "shell/ui/modFormIni.h"
#include "tests/support/ScriptedMsgBox.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QFile>
#include <QInputMethodEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <functional>
#include <vector>

using controls::HCText;
using testing_support::ScriptedMsgBox;

namespace {

// A shown window with the box between two plain fields.
struct Form
{
    // Declared first so that it is destroyed last. The three fields below are its children, so w
    // deletes them and the raw pointers are never freed here.
    QWidget w;
    QLineEdit* before = new QLineEdit(&w);
    HCText* txt = new HCText(&w);
    QLineEdit* after = new QLineEdit(&w);
    // Counts calls of the beep hook. A new Form starts again at 0, so the expected counts in the
    // tables hold for one case and not for a running total.
    int beeps = 0;

    // With the defaults this is a plain kind 0 box. The properties are set before the window is
    // shown, and the window must be active, since a field of an inactive window never reports
    // focus and enter() would time out.
    Form(int kind = 0, bool separators = false, int decimals = 0)
    {
        txt->setObjectName(QStringLiteral("txtTest"));
        txt->setAcceptType(kind);
        txt->setShowSeparate(separators);
        txt->setDecPlace(decimals);
        auto* layout = new QVBoxLayout(&w);
        // The casts give the braced list one element type; three different pointer types would not
        // compile. The order matters too: the arrow and Enter tests rely on before and after lying
        // on either side of the box.
        for (QWidget* c : {static_cast<QWidget*>(before), static_cast<QWidget*>(txt), static_cast<QWidget*>(after)})
            layout->addWidget(c);
        // The hook is shared by all boxes, so a second Form in the same test takes over the
        // counting from the first. Check the first one's beeps before making the second.
        controls::SetBeepHookForTests([this] { ++beeps; });
        w.show();
        w.activateWindow();
        // EXPECT and not ASSERT: the ASSERT macros return from the function, which a constructor
        // does not allow.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
    }
    // The hook holds a pointer to this Form, so it has to be emptied before the Form goes away.
    // Otherwise the next beep would write to a dead counter.
    ~Form() { controls::SetBeepHookForTests({}); }
    QLineEdit* box() const { return txt->txtBox(); }
    // Focus is given to the control, while the wait looks at the line edit inside it. It succeeds
    // only once the control has passed the focus on.
    void enter()
    {
        txt->setFocus(Qt::TabFocusReason);
        EXPECT_TRUE(QTest::qWaitFor([&] { return box()->hasFocus(); }));
    }
    // Moves the focus to the next field and waits until it is there. The checks and rewriting done
    // on leaving the box have their trigger here, so tests read the result after this call.
    void leave()
    {
        after->setFocus(Qt::TabFocusReason);
        EXPECT_TRUE(QTest::qWaitFor([&] { return after->hasFocus(); }));
    }
    // Types the text; characters beyond ASCII arrive as key events carrying only their text.
    void type(const QString& keys)
    {
        // Goes through the string one UTF-16 unit at a time, which is enough for the Hangul
        // syllables used here, as each of them fits in one unit.
        for (QChar c : keys) {
            if (c.unicode() < 128) {
                QTest::keyClick(box(), c.toLatin1());
            } else {
                // The key code is 0, so the box can learn the character from the event's text
                // alone. The release is sent as well because the length limit cuts the text on key
                // release.
                QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
                QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
                QApplication::sendEvent(box(), &press);
                QApplication::sendEvent(box(), &release);
            }
        }
    }
};

} // namespace

TEST(HCText, TypedKeysPerKind)
{
    // One row: the settings, the text and caret before typing, the keys, and then what the box
    // shows, where the caret stands and how many keys were refused with a beep.
    struct Case
    {
        int kind;
        bool separators;
        int decimals;
        // 1 turns typed letters into capitals, so "ab1c" becomes ABC with the digit refused; 2
        // turns them into small letters, so "AbC-1" becomes abc-1.
        int convertCase;
        // Counted in bytes, with a Hangul syllable as 2 and an ASCII character as 1. 0 sets no
        // limit.
        int maxLength;
        const char* start;
        int caret;
        const char* keys;
        const char* text;
        int resultCaret;
        int beeps;
    };
    // With two decimals the caret stays in front of the point, so "1234" grows to 1,234.00 with
    // the caret at 5, behind the 4. Behind the point a digit overwrites: in 5.00 at caret 2, the
    // key 2 gives 5.20. A minus typed last still goes to the front. With limit 9, five syllables
    // make 10 bytes, so four stay with 8; with limit 4, "ab한" is full and the c is dropped. These
    // cuts give no beep, unlike a refused character.
    const Case cases[] = {
        {1, true, 2, 0, 0, "", 0, "5", "5.00", 1, 0},
        {1, true, 2, 0, 0, "", 0, "1234", "1,234.00", 5, 0},
        {1, true, 2, 0, 0, "5.00", 2, "2", "5.20", 3, 0},
        {1, true, 2, 0, 0, "5.00", 0, ".", "5.00", 2, 1}, // the point key jumps behind the point
        {1, true, 0, 0, 0, "", 0, "12-", "-12", 3, 0},
        {1, true, 0, 0, 0, "", 0, "-", "-", 1, 0},
        {1, true, 0, 0, 0, "", 0, "1234567", "1,234,567", 9, 0},
        {1, false, 0, 0, 0, "", 0, "12.5", "125", 3, 1}, // no decimal point without separators
        {1, true, 0, 0, 0, "", 0, "1a2", "12", 2, 1},
        {2, false, 0, 1, 0, "", 0, "ab1c", "ABC", 3, 1},
        {3, false, 0, 0, 0, "", 0, "02-12", "0212", 4, 1},
        {5, false, 0, 0, 0, "", 0, "1-2", "12", 2, 1},
        {0, false, 0, 2, 0, "", 0, "AbC-1", "abc-1", 5, 0},
        {0, false, 0, 0, 9, "", 0, "가나다라마", "가나다라", 4, 0}, // cut silently on key release
        {0, false, 0, 0, 4, "ab", 2, "한c", "ab한", 3, 0},
        {2, false, 0, 0, 0, "", 0, "한a", "a", 1, 1},
    };
    for (const Case& c : cases) {
        // Built anew for each row, so no property, text or beep count carries over from the row
        // before.
        Form f(c.kind, c.separators, c.decimals);
        f.txt->setConvertCase(c.convertCase);
        f.txt->setMaxLength(c.maxLength);
        f.enter();
        // Done after enter(), because entering selects the text and the first key would then
        // replace it. setText clears the selection and puts the caret at the end, so the caret has
        // to be set after it.
        f.box()->setText(QString::fromUtf8(c.start));
        f.box()->setCursorPosition(c.caret);
        f.type(QString::fromUtf8(c.keys));
        EXPECT_EQ(f.box()->text(), QString::fromUtf8(c.text)) << c.kind << " " << c.keys;
        EXPECT_EQ(f.box()->cursorPosition(), c.resultCaret) << c.kind << " " << c.keys;
        EXPECT_EQ(f.beeps, c.beeps) << c.kind << " " << c.keys;
    }
}

// The raw text is put in while the box has focus and is compared after the focus has left, so the
// rows show what leaving does for each kind.
TEST(HCText, LeavingRewritesTheText)
{
    struct Case
    {
        int kind;
        bool separators;
        int decimals;
        int maxLength;
        const char* text;
        const char* shown;
        // Only a part of the message, looked for inside the whole text. With nullptr the row
        // demands that no message box came up at all.
        const char* message; // nullptr: none
    };
    // Starts at the closing bracket, because the value quoted in front of it differs from row to
    // row.
    const char* noTime = "]는 시간형식이 아닙니다.(00:00~23:59)";
    // An empty number or a lone minus becomes 0, written with the decimals set. For kind 4 a lone
    // hour is padded, so 9 gives 09:00, but three digits such as 930 are refused and the box is
    // emptied, as with 2400. Kinds 3 and 5 split the same ten digits differently: kind 3 keeps 02
    // as the first group, while kind 5 counts from the right, four digits, then three, then the
    // rest, so eleven digits give 0101-234-5678.
    const Case cases[] = {
        {1, false, 0, 0, "", "0", nullptr},
        {1, false, 0, 0, "-", "0", nullptr},
        {1, true, 2, 0, "", "0.00", nullptr},
        {1, true, 2, 0, "1,234.50", "1,234.50", nullptr},
        {1, false, 0, 3, "123456", "123456", nullptr}, // numbers have no byte limit
        {3, false, 0, 0, "0212345678", "02-1234-5678", nullptr},
        {4, false, 0, 0, "9", "09:00", nullptr},
        {4, false, 0, 0, "0930", "09:30", nullptr},
        {4, false, 0, 0, "930", "", noTime},
        {4, false, 0, 0, "2400", "", noTime},
        {5, false, 0, 0, "0212345678", "021-234-5678", nullptr},
        {5, false, 0, 0, "01012345678", "0101-234-5678", nullptr},
        {0, false, 0, 0, "  ab  ", "ab", nullptr},
        {0, false, 0, 9, "가나다라마", "가나다라", "현재 입력된 길이는 10 이며, 최대입력 길이는 9 입니다."},
    };
    for (const Case& c : cases) {
        // Made before the Form so that it outlives it and also catches a message raised while the
        // window closes. A new one for each row starts with no messages.
        ScriptedMsgBox boxes;
        Form f(c.kind, c.separators, c.decimals);
        f.txt->setMaxLength(c.maxLength);
        f.enter();
        f.txt->setText(QString::fromUtf8(c.text));
        f.leave();
        EXPECT_EQ(f.box()->text(), QString::fromUtf8(c.shown)) << c.kind << " " << c.text;
        if (c.message) {
            // ASSERT, because last() below needs at least one message to read.
            ASSERT_EQ(boxes.shown().size(), 1) << c.text;
            EXPECT_TRUE(boxes.last().text.contains(QString::fromUtf8(c.message))) << boxes.last().text.toStdString();
        } else {
            EXPECT_TRUE(boxes.shown().isEmpty()) << c.text;
        }
    }
}

TEST(HCText, NumberTextAndTheLengthMessage)
{
    ScriptedMsgBox boxes;
    Form f(1, true, 2);
    // Set without the focus ever being in the box: the decimals are filled up to two and the
    // separators added at once, so 1234.5 shows as 1,234.50.
    f.txt->setText(QStringLiteral("1234.5"));
    EXPECT_EQ(f.box()->text(), QStringLiteral("1,234.50"));
    // Text() gives the value without the separators but with the filled decimals, so it can differ
    // from what the box shows.
    EXPECT_EQ(f.txt->Text(), QStringLiteral("1234.50"));
    // Switching the separators off rewrites the shown text straight away, without waiting for the
    // next key or for leaving.
    f.txt->setShowSeparate(false);
    EXPECT_EQ(f.box()->text(), QStringLiteral("1234.50"));

    // A plain box next to the number box. Both report to the same boxes object, so the count of 1
    // below also proves that the number box raised no message.
    Form t;
    t.txt->setMaxLength(9);
    t.enter();
    t.txt->setText(QStringLiteral("가나다라마"));
    t.leave();
    // Five syllables count as 10 against a limit of 9, and that gives one message, not one for
    // each character cut off.
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.last().title, QStringLiteral("입력길이 초과"));
    EXPECT_EQ(
        boxes.last().text,
        QStringLiteral("최대 입력 길이를 초과하였습니다. 입력된 자료는 길이에 맞게 자동으로 짤립니다.\r\n\r\n현재 "
                       "입력된 길이는 10 이며, 최대입력 길이는 9 입니다.\r\n(한글은 한 글자당 길이가 2입니다.)"));
}

TEST(HCText, HostSeesAndMayChangeOrCancelKeys)
{
    Form f;
    // The handler gets the key as a reference and runs before the box acts on it. Another value
    // replaces the character, 0 cancels the key. Typing "a1c" therefore gives b, nothing, and c.
    // Enter arrives here as 13.
    QObject::connect(f.txt, &HCText::KeyPress, [](int& key) {
        if (key == 'a')
            key = 'b';
        else if (key == '1' || key == 13)
            key = 0;
    });
    f.enter();
    f.type(QStringLiteral("a1c"));
    EXPECT_EQ(f.box()->text(), QStringLiteral("bc"));
    EXPECT_EQ(f.beeps, 0) << "a cancelled key is silent in a plain box";
    QTest::keyClick(f.box(), Qt::Key_Return);
    // Nothing is expected to happen, so there is no condition to wait for. The short pause lets a
    // queued focus move come through, which would otherwise go unnoticed.
    QTest::qWait(30);
    EXPECT_TRUE(f.box()->hasFocus()) << "a cancelled Enter sends no Tab";

    // From here on the hook counts for n, and f's count has already been checked. The same
    // cancelled key that is silent in the plain box above beeps in a number box.
    Form n(1);
    QObject::connect(n.txt, &HCText::KeyPress, [](int& key) { key = key == '7' ? 0 : key; });
    n.enter();
    n.type(QStringLiteral("27"));
    EXPECT_EQ(n.box()->text(), QStringLiteral("2"));
    EXPECT_EQ(n.beeps, 1) << "a cancelled key counts as refused in a number box";
}

TEST(HCText, EnterAndArrowsMoveTheFocus)
{
    Form f;
    f.enter();
    // Enter and Down go to the next field and Up to the one before. The tests wait for the focus
    // instead of reading it at once, as the move may come through the event loop. The box is
    // entered again before each key, because the previous key has left it.
    QTest::keyClick(f.box(), Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.after->hasFocus(); }));
    f.enter();
    QTest::keyClick(f.box(), Qt::Key_Up);
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.before->hasFocus(); }));
    f.enter();
    QTest::keyClick(f.box(), Qt::Key_Down);
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.after->hasFocus(); }));

    // Without AutoTab neither Enter nor Down may leave the box. Both keys are sent before the one
    // pause, since either of them moving the focus would fail the check.
    f.txt->setAutoTab(false);
    f.enter();
    QTest::keyClick(f.box(), Qt::Key_Return);
    QTest::keyClick(f.box(), Qt::Key_Down);
    QTest::qWait(30);
    EXPECT_TRUE(f.box()->hasFocus());
}

TEST(HCText, FocusColourSelectionAndChangedFlag)
{
    Form f;
    // Any colour other than white would do here. It lets the last check tell a box that turns
    // white on leaving from one that goes back to its BackColor.
    f.txt->setBackColor(0x00FFFF);
    f.txt->setFocusEffect(true);
    f.txt->setText(QStringLiteral("abc"));
    // Created after setText, so that only the typed key counts below.
    QSignalSpy changes(f.txt, &HCText::Change);
    f.enter();
    // Entering starts with the flag down, although the text was set by code just before.
    EXPECT_FALSE(f.txt->bChanged());
    EXPECT_EQ(f.box()->selectedText(), QStringLiteral("abc"));
    EXPECT_EQ(f.box()->palette().color(QPalette::Base), QColor(255, 224, 192));
    // The whole text is selected, so the x replaces abc. That replacement counts as one Change,
    // not as a deletion plus an insertion.
    f.type(QStringLiteral("x"));
    EXPECT_TRUE(f.txt->bChanged());
    EXPECT_EQ(changes.count(), 1);
    f.leave();
    EXPECT_EQ(f.box()->palette().color(QPalette::Base), QColor(Qt::white)) << "white, not BackColor";
}

TEST(HCText, PastedAndInputMethodTextIsFiltered)
{
    Form f(1);
    f.enter();
    // Starts from a box that is really empty, so that each expected text below consists of pasted
    // or committed characters only.
    f.box()->clear();
    QApplication::clipboard()->setText(QStringLiteral("12abc3"));
    QTest::keyClick(f.box(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(f.box()->text(), QString()) << "Ctrl+V is refused in a number box";
    EXPECT_EQ(f.beeps, 1);

    // Opens the line edit's menu as the keyboard would. The event needs both the local and the
    // global position.
    QContextMenuEvent menuEvent(QContextMenuEvent::Keyboard, QPoint(2, 2), f.box()->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(f.box(), &menuEvent);
    QMenu* menu = nullptr;
    // The predicate stores the popup as it looks for it, so menu is set as soon as the wait
    // succeeds. ASSERT keeps the code below from using a null pointer.
    ASSERT_TRUE(QTest::qWaitFor([&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())); }));
    QAction* paste = nullptr;
    // Finds the paste entry by the shortcut after the tab in its text, because the words in front
    // of the tab depend on the language.
    for (QAction* a : menu->actions())
        if (a->text().endsWith(QLatin1Char('\t') +
                               QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText)))
            paste = a;
    ASSERT_NE(paste, nullptr);
    // Triggering an action from code does not close the popup, so the menu is closed by hand
    // before the test goes on.
    paste->trigger();
    menu->close();
    // The refused Ctrl+V put nothing in, while the menu's paste lets the digits through: 12abc3
    // becomes 123.
    EXPECT_EQ(f.box()->text(), QStringLiteral("123"));

    QInputMethodEvent commit;
    // A text committed by the input method passes the same filter: the syllable between the digits
    // is dropped and 45 is added behind 123.
    commit.setCommitString(QStringLiteral("4한5"));
    QApplication::sendEvent(f.box(), &commit);
    EXPECT_EQ(f.box()->text(), QStringLiteral("12345"));
}

// A one-line box never stores a line break, whichever way a pasted text with
// one arrives: Ctrl+V (which only a kind 0 box takes), Shift+Insert or the
// context menu's paste.
TEST(HCText, APastedLineBreakIsNotStored)
{
    // One way of pasting, with the kinds of box it is tried on. Ctrl+V lists only the plain kind,
    // as the other kinds refuse it and would have no text to compare.
    struct Route
    {
        const char* what;
        std::vector<int> kinds;
        std::function<void(Form&)> paste;
    };
    const Route routes[] = {
        {"Ctrl+V", {controls::AnyText}, [](Form& f) { QTest::keyClick(f.box(), Qt::Key_V, Qt::ControlModifier); }},
        {"Shift+Insert",
         {controls::AnyText, controls::Letters},
         [](Form& f) { QTest::keyClick(f.box(), Qt::Key_Insert, Qt::ShiftModifier); }},
        {"the context menu",
         {controls::AnyText, controls::Letters},
         [](Form& f) {
             QContextMenuEvent menuEvent(QContextMenuEvent::Keyboard, QPoint(2, 2), f.box()->mapToGlobal(QPoint(2, 2)));
             QApplication::sendEvent(f.box(), &menuEvent);
             QMenu* menu = nullptr;
             // ASSERT inside a lambda leaves only the lambda. If no menu comes up the failure is
             // recorded, and the test goes on to compare a text that was never pasted.
             ASSERT_TRUE(
                 QTest::qWaitFor([&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())); }));
             for (QAction* a : menu->actions())
                 if (a->text().endsWith(QLatin1Char('\t') +
                                        QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText)))
                     a->trigger();
             menu->close();
         }},
    };
    for (const Route& route : routes) {
        for (const int kind : route.kinds) {
            // Names the route and kind in every failure below, as the same checks run for all the
            // pairs.
            SCOPED_TRACE(std::string(route.what) + ", kind " + std::to_string(kind));
            Form f(kind);
            f.enter();
            f.box()->clear();
            // Holds a break between the letters and one at the end. Both letters are allowed in
            // either kind, so only the handling of the breaks decides the result.
            QApplication::clipboard()->setText(QStringLiteral("a\r\nb\n"));
            route.paste(f);
            // Checked before leaving as well as after, because leaving trims blanks at the ends of
            // a plain box and could hide a break that had become a trailing space.
            EXPECT_EQ(f.box()->text(), QStringLiteral("ab"));
            f.leave();
            EXPECT_EQ(f.txt->Text(), QStringLiteral("ab"));
        }
    }
    // A paste by keys into a number box keeps its digits only, as a pasted text does.
    Form f(controls::Number);
    f.enter();
    f.box()->clear();
    QApplication::clipboard()->setText(QStringLiteral("12abc3"));
    QTest::keyClick(f.box(), Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(f.box()->text(), QStringLiteral("123"));
    // One beep for the whole paste, although three letters were dropped from it.
    EXPECT_EQ(f.beeps, 1);
}

TEST(HCText, TimeRuleAndNegativeDecimals)
{
    ScriptedMsgBox boxes;
    // No window is needed, as the rule is called directly and neither focus nor keys take part.
    HCText txt;
    EXPECT_EQ(txt.FormatTime(QStringLiteral("1425")), QStringLiteral("14:25"));
    EXPECT_TRUE(boxes.shown().isEmpty());
    // The lone hour is padded first and then checked, so the message quotes 99:00 and not the 99
    // passed in. The result is empty and not the refused text.
    EXPECT_EQ(txt.FormatTime(QStringLiteral("99")), QString());
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.last().text, QStringLiteral("[99:00]는 시간형식이 아닙니다.(00:00~23:59)\r\n시:분 방식으로 "
                                                "입력하세요.\r\n예) 14:25 또는 1425\r\n     01:05 또는 0105"));
    // The negative value is refused with a message and the setting stays at 0, its value before
    // the call. The count of 2 includes the message from the time check above.
    txt.setDecPlace(-1);
    EXPECT_EQ(txt.DecPlace(), 0);
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.last().text, QStringLiteral("음수는 설정할 수 없습니다."));
}

TEST(HCText, StoredPropertiesAndLoad)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("frm.ini"));
    {
        HCText txt;
        txt.setAcceptType(1);
        txt.setShowSeparate(true);
        txt.setDecPlace(2);
        txt.setMaxLength(20);
        controls::PropBag bag(file, QStringLiteral("txtAmt"));
        txt.UserControl_WriteProperties(bag);
        EXPECT_EQ(bag.ReadProperty(QStringLiteral("AcceptType"), {}), QStringLiteral("1"));
        // TopMagin was never set, and such a property is left out of the file. The fallback value
        // comes back, which shows that the key is missing and not merely empty.
        EXPECT_EQ(bag.ReadProperty(QStringLiteral("TopMagin"), QStringLiteral("absent")), QStringLiteral("absent"));
    }
    HCText loaded;
    // A second bag with the same file and name. The name must match the one used for writing, or
    // every property would come back as its default.
    loaded.UserControl_ReadProperties(controls::PropBag(file, QStringLiteral("txtAmt")));
    EXPECT_EQ(loaded.AcceptType(), 1);
    EXPECT_EQ(loaded.MaxLength(), 20);
    // The zero is written with the loaded settings, two decimals here, so the format is in place
    // by the time the text is shown.
    EXPECT_EQ(loaded.txtBox()->text(), QStringLiteral("0.00")) << "an empty number box loads as 0";
    EXPECT_TRUE(loaded.txtBox()->alignment() & Qt::AlignRight);
    // Loading fills the box, but this does not count as a change by the user.
    EXPECT_FALSE(loaded.bChanged());
}

TEST(HCText, EnterInADialogMovesOnWithoutTheDefaultButton)
{
    QDialog dialog;
    auto* txt = new HCText(&dialog);
    auto* next = new QLineEdit(&dialog);
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    // Qt's dialog clicks its default button when Enter reaches it. The button is here to show that
    // the box keeps the key to itself and only moves the focus.
    ok->setDefault(true);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(txt);
    layout->addWidget(next);
    layout->addWidget(ok);
    QSignalSpy pressed(ok, &QPushButton::clicked);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    txt->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return txt->txtBox()->hasFocus(); }));
    QTest::keyClick(txt->txtBox(), Qt::Key_Return);
    // Waiting for the next field first gives the dialog time to react, so the zero clicks below
    // are not just read too early.
    EXPECT_TRUE(QTest::qWaitFor([&] { return next->hasFocus(); }));
    EXPECT_EQ(pressed.count(), 0);
    EXPECT_TRUE(dialog.isVisible());
}

TEST(HCText, PropertiesLiveInTheWindowsLayoutFile)
{
    testing_support::TestEnv env(false);
    QWidget form;
    // The names decide the place: the window's object name picks the file and the control's object
    // name the section in it. Both must be set before the bag is asked for.
    form.setObjectName(QStringLiteral("FrmCustEdit"));
    HCText txt(&form);
    txt.setObjectName(QStringLiteral("txtName"));
    txt.setMaxLength(40);
    controls::PropBag bag = controls::ControlPropBag(&txt);
    txt.UserControl_WriteProperties(bag);
    ASSERT_TRUE(bag.ok());
    QFile file(shell::FormIniPath(QStringLiteral("FrmCustEdit")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Reads the bytes without a PropBag, so the layout of the file itself is checked and not only
    // that the bag can read back its own writing.
    const QByteArray written = file.readAll();
    EXPECT_TRUE(written.contains("[txtName]"));
    EXPECT_TRUE(written.contains("MaxLength=40"));
}

TEST(HCText, TopMarginOnlyWhereItFits)
{
    HCText txt;
    // In twips, taken off at the top and at the bottom. Of 330 twips, 210 remain for the line
    // edit; of 60 twips nothing would remain, so the margin is dropped and the line edit fills the
    // control.
    txt.setTopMagin(60);
    txt.resize(100, shell::TwipsToPixelsY(330));
    // Qt holds back the resize event of a hidden widget until it is shown, so the line edit's
    // place can only be read after this call.
    txt.show();
    // Each length is turned into pixels on its own before subtracting. Converting the difference
    // in one go could round to another pixel.
    EXPECT_EQ(txt.txtBox()->geometry(),
              QRect(0, shell::TwipsToPixelsY(60), 100, shell::TwipsToPixelsY(330) - 2 * shell::TwipsToPixelsY(60)));
    txt.resize(100, shell::TwipsToPixelsY(60));
    QCoreApplication::processEvents();
    EXPECT_EQ(txt.txtBox()->geometry(), QRect(0, 0, 100, shell::TwipsToPixelsY(60)));
}

TEST(HCText, ALockedBoxTakesNoTypedCharacter)
{
    // Tried with every conversion setting, because a locked box must refuse a letter whether or
    // not it would have been converted.
    for (const int convertCase : {0, 1, 2}) {
        SCOPED_TRACE(convertCase);
        Form f;
        f.txt->setConvertCase(convertCase);
        f.txt->setText(QStringLiteral("Fixed"));
        f.txt->setLocked(true);
        f.enter();
        QTest::keyClicks(f.box(), QStringLiteral("abC1"));
        QInputMethodEvent commit;
        // Input method text does not arrive as key presses, so the lock has to hold on this route
        // too.
        commit.setCommitString(QStringLiteral("가b"));
        QApplication::sendEvent(f.box(), &commit);
        EXPECT_EQ(f.txt->Text(), QStringLiteral("Fixed"));
    }
}

TEST(HCText, AMiddleClickPastesTheSelectionThroughTheFilter)
{
    // Only some platforms have a selection besides the clipboard. Without one a middle click has
    // nothing to paste, so the test is skipped and not failed.
    if (!QApplication::clipboard()->supportsSelection())
        GTEST_SKIP() << "the platform has no selection to paste (try under X11: QT_QPA_PLATFORM=xcb)";
    Form f(1);
    f.enter();
    f.box()->clear();
    QApplication::clipboard()->setText(QStringLiteral("12abc3"), QClipboard::Selection);
    QTest::mouseClick(f.box(), Qt::MiddleButton, {}, QPoint(5, f.box()->height() / 2));
    EXPECT_EQ(f.box()->text(), QStringLiteral("123"));
    // As with a paste by keys, three dropped letters give a single beep.
    EXPECT_EQ(f.beeps, 1);
    f.txt->setLocked(true);
    // The same selection is still there, so a paste that got past the lock would add its digits to
    // the 123.
    QTest::mouseClick(f.box(), Qt::MiddleButton, {}, QPoint(5, f.box()->height() / 2));
    EXPECT_EQ(f.box()->text(), QStringLiteral("123"));
}

TEST(HCText, IMEModeAsksTheInputMethodForHangulOrLatin)
{
    Form f;
    struct Case
    {
        int mode;
        bool latin;
    };
    // 10 Hangul, 9 full-width Hangul; 8 and 7 alphanumeric, 2 off, 3 disabled; 0 no control.
    const Case cases[] = {{8, true}, {10, false}, {2, true}, {9, false}, {3, true}, {0, false}, {7, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        f.txt->setIMEMode(c.mode);
        EXPECT_EQ(f.txt->IMEMode(), c.mode);
        EXPECT_EQ(f.box()->inputMethodHints().testFlag(Qt::ImhPreferLatin), c.latin);
    }
}
