/*
 * Runs the shell's window, popup, focus, combo and dialog helpers against real Qt widgets and
 * checks the resulting geometry, focus, selection and messages. Steps that would wait for a user
 * or start another program are mostly replaced: ScriptedMsgBox collects message boxes, a runner
 * stands in for the popup menu, FakeDialogs answers the file and colour dialogs, and
 * RecordingShell takes the documents to open. The menu and dialog fixtures remove their
 * replacements in TearDown, because these refer to fixture members. Sizes and offsets go into the
 * helpers in twips and are checked in pixels. Tests that depend on keyboard focus first wait for
 * their window to become active.
 */
#include "platform/gui/CommonDialogs.h"
#include "shell/startup/modMain.h"
#include "shell/ui/Twips.h"
#include "shell/ui/modBasic.h"
#include "shell/ui/modCMDialog.h"
#include "shell/ui/modComboBox.h"
#include "shell/ui/modFrmCtrl.h"
#include "shell/ui/modOptionBtn.h"
#include "shell/ui/modSystem.h"
#include "shell/ui/modWinApi.h"
#include "tests/support/RecordingShell.h"
#include "tests/support/ScriptedMsgBox.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <memory>

using namespace shell;
using testing_support::ScriptedMsgBox;

namespace {

// Deletion through deleteLater(), which WA_DeleteOnClose leads to, is only a posted event, and
// processEvents() does not reliably carry it out at this level. Sending the DeferredDelete events
// directly makes the QPointers of closed windows null before the checks.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// ---- EnsureMinSize -------------------------------------------------------------

TEST(EnsureMinSize, GrowsNormalWindowsOnly)
{
    // The minimum that applies when -1 is passed for both sizes. At 15 twips per pixel it is 309
    // pixels wide and about 333 high.
    const QSize minPx(TwipsToPixelsX(4635), TwipsToPixelsY(5000));
    struct Case
    {
        const char* name;
        QSize start;
        Qt::WindowState state;
        // The return value is not "was resized": a window that is big enough or maximised also
        // gives true, and only the minimised one gives false.
        bool result;
        bool grows;
    };
    const Case cases[] = {
        {"normal 3000x3000 twips", QSize(200, 200), Qt::WindowNoState, true, true},
        {"normal, wide but low", QSize(500, 200), Qt::WindowNoState, true, true},
        {"normal, already big", QSize(500, 500), Qt::WindowNoState, true, false},
        {"maximised", QSize(200, 200), Qt::WindowMaximized, true, false},
        {"minimised", QSize(200, 200), Qt::WindowMinimized, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget w;
        w.resize(c.start);
        w.show();
        w.setWindowState(c.state);
        // The new state has to take effect before measuring, since maximising changes the size by
        // itself and would look like growth.
        QApplication::processEvents();
        const QSize before = w.frameGeometry().size();
        EXPECT_EQ(EnsureMinSize(&w, -1, -1), c.result);
        const QSize after = w.frameGeometry().size();
        // Each axis grows on its own. The 500 x 200 window keeps its width and gains only height.
        if (c.grows)
            EXPECT_EQ(after, before.expandedTo(minPx));
        else
            EXPECT_EQ(after, before);
    }
}

TEST(EnsureMinSize, ExplicitMinimumAndMdiChild)
{
    QMdiArea area;
    area.resize(900, 900);
    area.show();
    auto* form = new QWidget;
    QMdiSubWindow* sub = area.addSubWindow(form);
    sub->resize(100, 100);
    sub->show();
    // The form is passed, but the size has to be applied to the QMdiSubWindow around it. At 15
    // twips per pixel, 6000 x 4500 twips are 400 x 300 pixels.
    EXPECT_TRUE(EnsureMinSize(form, 6000, 4500));
    EXPECT_EQ(sub->size(), QSize(TwipsToPixelsX(6000), TwipsToPixelsY(4500)));
}

// ---- FixWindowSize -------------------------------------------------------------

TEST(FixWindowSize, DesignedSizeGrownOnlyWhereAControlWouldBeCutOff)
{
    // The expected inner size is the given size less 6 pixels in width and 26 in height. At 15
    // twips per pixel, 3765 x 1785 twips become 251 - 6 = 245 by 119 - 26 = 93.
    const int designedW = TwipsToPixelsX(3765) - 6;
    const int designedH = TwipsToPixelsY(1785) - 26;
    const struct
    {
        // The gap follows the control's left margin, held between 4 and 8 pixels, and is added
        // only on an axis where the control goes past the designed size. A control at (4, 80) that
        // is 25 high ends at 105, past 93, so the height becomes 109 while the width stays as
        // designed.
        const char* what;
        QRect control; // empty: no control
        QSize expected;
    } cases[] = {
        {"no control", QRect(), QSize(designedW, designedH)},
        {"control inside", QRect(10, 10, 100, 30), QSize(designedW, designedH)},
        {"below the lower edge, gap 4 at the left", QRect(4, 80, 100, 25), QSize(designedW, 80 + 25 + 4)},
        {"past both edges, gap kept to 8", QRect(200, 150, 120, 25), QSize(200 + 120 + 8, 150 + 25 + 8)},
        {"at the very edge, gap at least 4", QRect(0, 0, 300, 100), QSize(300 + 4, 100 + 4)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget window;
        if (!c.control.isNull())
            (new QWidget(&window))->setGeometry(c.control);
        auto* hidden = new QWidget(&window);
        // Far larger than the window, so counting it would spoil every expected size. The window
        // itself is not shown, and isVisible() is therefore false for the other children too; it
        // cannot be what tells them apart.
        hidden->setGeometry(0, 0, 2000, 2000);
        hidden->hide();
        FixWindowSize(&window, 3765, 1785);
        EXPECT_EQ(window.size(), c.expected);
        // Equal minimum and maximum sizes are what keep the user from resizing the window.
        EXPECT_EQ(window.minimumSize(), window.maximumSize());
    }
    // A background picture at the corner is covered to its edges, no further.
    QWidget window;
    // Larger than the designed size on both axes and placed at (0, 0), like the last row of the
    // table. A plain control there would get a gap of 4, giving 304 x 124, but the picture ends
    // flush with the window.
    QPixmap art(300, 120);
    art.fill(Qt::blue);
    auto* picture = new QLabel(&window);
    picture->setPixmap(art);
    picture->setGeometry(0, 0, 300, 120);
    (new QWidget(&window))->setGeometry(20, 20, 100, 30);
    FixWindowSize(&window, 3765, 1785);
    EXPECT_EQ(window.size(), QSize(300, 120));
}

// A fixed-size window asks the window manager for a title and a close box:
// no maximise or full-screen button, and no minimise button unless the window
// chose one itself, keeping its kind of window.
TEST(FixWindowSize, AsksForNoMinimiseOrMaximiseButton)
{
    const struct
    {
        const char* what;
        Qt::WindowFlags flags;
        // A window counts as having chosen the button when it combines CustomizeWindowHint with
        // the minimise hint. The second row has the min/max hints alone and loses both buttons;
        // the last row has both and loses only maximise.
        bool minimise; // the window keeps its minimise button
    } cases[] = {
        {"plain window", Qt::Window, false},
        {"window with both buttons", Qt::Window | Qt::WindowMinMaxButtonsHint, false},
        {"dialog", Qt::Dialog, false},
        {"dialog of its own look",
         Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
             Qt::WindowCloseButtonHint,
         false},
        {"window that chose a minimise button",
         Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint |
             Qt::WindowCloseButtonHint,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The set of flags that must be absent, which includes minimise unless the row keeps it.
        const Qt::WindowFlags buttons = Qt::WindowMaximizeButtonHint | Qt::WindowFullscreenButtonHint |
                                        (c.minimise ? Qt::WindowFlags() : Qt::WindowMinimizeButtonHint);
        QWidget window(nullptr, c.flags);
        FixWindowSize(&window, 3765, 1785);
        const Qt::WindowFlags flags = window.windowFlags();
        // Replacing the window flags can also replace the window type stored among them, so a
        // dialog must still be a dialog afterwards.
        EXPECT_EQ(window.windowType(), (c.flags & Qt::WindowType_Mask) == Qt::Dialog ? Qt::Dialog : Qt::Window);
        EXPECT_FALSE(flags & buttons);
        EXPECT_EQ(bool(flags & Qt::WindowMinimizeButtonHint), c.minimise);
        EXPECT_TRUE(flags & Qt::CustomizeWindowHint); // the window system adds no buttons of its own
        EXPECT_TRUE(flags & Qt::WindowTitleHint);
        EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
        window.show();
        // The native window exists once the widget has been shown. Its flags are checked as well,
        // because they are what the window system gets to see.
        ASSERT_TRUE(window.windowHandle());
        EXPECT_FALSE(window.windowHandle()->flags() & buttons);
    }
}

// ---- PlacePopup ----------------------------------------------------------------

class PlacePopupTest : public ::testing::Test
{
protected:
    // Both windows are shown and the events processed first, so that global positions and frame
    // sizes are settled before a test reads them.
    void SetUp() override
    {
        host.move(200, 150);
        host.resize(400, 300);
        anchor = new QLineEdit(&host);
        anchor->setGeometry(30, 40, 120, 24);
        host.show();
        popup.resize(300, 100);
        popup.show();
        QApplication::processEvents();
    }

    // Worked out at each call in screen coordinates, so a rectangle taken before the host moves no
    // longer applies afterwards.
    QRect anchorRect() const { return QRect(anchor->mapToGlobal(QPoint(0, 0)), anchor->size()); }

    QWidget host;
    QLineEdit* anchor = nullptr;
    // It has no parent, so its position is in screen coordinates, and no frame, so its frame
    // geometry is the 300 x 100 area itself.
    QWidget popup{nullptr, Qt::Tool | Qt::FramelessWindowHint};
};

TEST_F(PlacePopupTest, ModesTable)
{
    const QRect a = anchorRect();
    const int pw = popup.frameGeometry().width();
    const int ph = popup.frameGeometry().height();
    struct Case
    {
        // Two independent mode numbers. Horizontally 0 aligns left edges, 1 right edges and 2 the
        // centres; vertically 3 is below, 4 above, 5 centred and 6 aligns the top edges.
        long h, v;
        int left, top;
    };
    const Case cases[] = {
        {0, 3, a.left(), a.top() + a.height()},                        // left-aligned under the box
        {1, 4, a.left() + a.width() - pw, a.top() - ph},               // right edges, above
        {2, 3, a.left() - (pw - a.width()) / 2, a.top() + a.height()}, // centred under
        {2, 5, a.left() - (pw - a.width()) / 2, a.top() - (ph - a.height()) / 2},
        {0, 6, a.left(), a.top()},
        {7, 8, 0, 0}, // unknown modes leave the coordinate at 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "h " << c.h << " v " << c.v);
        PlacePopup(&popup, anchor, c.h, c.v, 0, 0);
        EXPECT_EQ(popup.frameGeometry().topLeft(), QPoint(c.left, c.top));
        // Placing moves the popup and must leave its size alone.
        EXPECT_EQ(popup.frameGeometry().size(), QSize(pw, ph));
    }
    // Centred under: the centre lines meet and the popup hangs from the anchor's bottom edge.
    PlacePopup(&popup, anchor, 2, 3, 0, 0);
    EXPECT_EQ(popup.frameGeometry().center().x(), a.center().x());
    // QRect::bottom() is top + height - 1, so the first row below the anchor is one further.
    EXPECT_EQ(popup.frameGeometry().top(), a.bottom() + 1);
}

TEST_F(PlacePopupTest, OffsetsInTwipsAndNoAnchorCentres)
{
    const QRect a = anchorRect();
    // Modes 0 and 6 put the popup on the anchor's corner, so only the offsets remain: at 15 twips
    // per pixel, 10 pixels right and 20 down.
    PlacePopup(&popup, anchor, 0, 6, 150, 300);
    EXPECT_EQ(popup.frameGeometry().topLeft(), a.topLeft() + QPoint(TwipsToPixelsX(150), TwipsToPixelsY(300)));

    // Without an anchor the modes have nothing to refer to, and the popup goes to the middle of
    // the screen's available area.
    PlacePopup(&popup, nullptr, 0, 3, 0, 0);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(popup.frameGeometry().center(), screen.center());
}

// Near an edge of the screen the popup moves just enough to stay whole on it;
// a popup inside a window stays inside that window.
TEST_F(PlacePopupTest, StaysWholeOnTheScreenAndInsideItsParent)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QSize p = popup.frameGeometry().size();
    struct Case
    {
        const char* where;
        QPoint host; // the host window's place; its anchor stays at (30, 40) in it
        long h, v;
        // A coordinate of -1 marks an axis that the row does not check. This works as long as the
        // wanted screen positions are not negative.
        QPoint wanted;
    };
    const Case cases[] = {
        {"left edge, centred under", {screen.left(), 200}, 2, 3, {screen.left(), -1}},
        {"right edge, left edges", {screen.right() - 160, 200}, 0, 3, {screen.right() + 1 - p.width(), -1}},
        {"bottom edge, below", {200, screen.bottom() - 70}, 0, 3, {-1, screen.bottom() + 1 - p.height()}},
        {"top edge, above", {200, screen.top()}, 0, 4, {-1, screen.top()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        host.move(c.host);
        // The host's move has to be processed first, or the anchor's global position could still
        // be the old one.
        QApplication::processEvents();
        PlacePopup(&popup, anchor, c.h, c.v, 0, 0);
        const QRect placed = popup.frameGeometry();
        EXPECT_TRUE(screen.contains(placed)) << placed.x() << "," << placed.y();
        if (c.wanted.x() >= 0) {
            EXPECT_EQ(placed.x(), c.wanted.x());
        }
        if (c.wanted.y() >= 0) {
            EXPECT_EQ(placed.y(), c.wanted.y());
        }
    }

    // As a child of the host, its pos() counts from the host's corner and not from the screen's.
    // Being a local, it is destroyed before the fixture's host, which would otherwise delete its
    // child itself.
    QWidget inside(&host);
    inside.resize(250, 80);
    inside.show();
    // 30 - (250 - 120) / 2 = -35, which is held at 0. The y position needs no correction.
    PlacePopup(&inside, anchor, 2, 3, 0, 0); // would start 35 pixels left of the window
    EXPECT_EQ(inside.pos(), QPoint(0, anchor->geometry().bottom() + 1));
    // 40 - 80 = -40, also held at 0, although the popup then covers the anchor.
    PlacePopup(&inside, anchor, 0, 4, 0, 0); // would end above the window
    EXPECT_EQ(inside.pos(), QPoint(anchor->x(), 0));
}

// ---- ShowPopupMenu -------------------------------------------------------------

struct MenuEntry
{
    QString text;
    bool enabled;
    // Read from the action's data, where ShowPopupMenu keeps the number it returns for a chosen
    // entry.
    long number;
    bool separator;
    // The defaulted comparison covers each field, so a field added later takes part in the list
    // checks by itself.
    bool operator==(const MenuEntry&) const = default;
};

// Replaces the blocking menu with a function that looks through the finished menu and answers at
// once. A test passes item texts to run(), gets back what ShowPopupMenu returned and finds the
// menu's contents in entries.
class PopupMenuTest : public ::testing::Test
{
protected:
    // Runs the menu through the seam, records its entries and picks the entry with `choose` as caption.
    long run(const QStringList& items, const QString& choose = {})
    {
        // A test may call run() several times, and entries must describe only the last menu.
        entries.clear();
        // The function refers to run()'s own parameter, so it is valid only during the
        // ShowPopupMenu call below.
        SetPopupMenuRunner([&](QMenu& menu, const QPoint&) -> QAction* {
            QAction* chosen = nullptr;
            for (QAction* a : menu.actions()) {
                entries.append(
                    {a->text(), a->isEnabled(), static_cast<long>(a->data().toLongLong()), a->isSeparator()});
                // The entry is picked by caption even when it is greyed, which leaves it to
                // ShowPopupMenu to refuse it. Returning null stands for a menu closed without a
                // choice.
                if (!a->isSeparator() && a->text() == choose)
                    chosen = a;
            }
            return chosen;
        });
        return ShowPopupMenu(nullptr, items);
    }
    // Without this the runner would outlive the fixture whose members it uses.
    void TearDown() override { SetPopupMenuRunner(nullptr); }

    QList<MenuEntry> entries;
};

TEST_F(PopupMenuTest, ItemRules)
{
    // Each item starts with two characters for the number, followed by the caption. A lone "-" is
    // a separator, and a lone "X" makes no entry of its own but greys the next real one. Here the
    // flag passes over the separator and reaches entry 2.
    const QStringList items = {QStringLiteral("01그리드 【줄높이】변경"), QStringLiteral("X"), QStringLiteral("-"),
                               QStringLiteral("02열 너비 저장")};
    EXPECT_EQ(run(items, QStringLiteral("그리드 【줄높이】변경")), 1);
    const QList<MenuEntry> expected = {
        {QStringLiteral("그리드 【줄높이】변경"), true, 1, false},
        {QString(), true, 0, true},
        {QStringLiteral("열 너비 저장"), false, 2, false},
    };
    EXPECT_EQ(entries, expected);
    // A greyed entry cannot be chosen; closing the menu gives 0.
    EXPECT_EQ(run(items, QStringLiteral("열 너비 저장")), 0);
    EXPECT_EQ(run(items), 0);
    // The flag only greys one entry, and a trailing "X" does nothing.
    run({QStringLiteral("X"), QStringLiteral("03가"), QStringLiteral("04나"), QStringLiteral("X")});
    // Four items make two entries, since neither "X" appears in the menu.
    ASSERT_EQ(entries.size(), 2);
    EXPECT_FALSE(entries[0].enabled);
    EXPECT_TRUE(entries[1].enabled);
}

TEST_F(PopupMenuTest, EntryNumbers)
{
    // The number is read from the first two characters as far as they form one: "7x" gives 7, " 5"
    // gives 5 and "ab" gives 0. The caption starts at the third character in each case. An entry
    // numbered 0 returns the same value as a closed menu.
    const QList<QPair<QString, long>> cases = {
        {QStringLiteral("12열두째"), 12}, {QStringLiteral("00닫기"), 0}, {QStringLiteral("7x캡션"), 7},
        {QStringLiteral("ab캡션"), 0},    {QStringLiteral(" 5다섯"), 5},
    };
    for (const auto& [item, number] : cases) {
        SCOPED_TRACE(item.toStdString());
        EXPECT_EQ(run({item}, item.mid(2)), number);
        ASSERT_EQ(entries.size(), 1);
        EXPECT_EQ(entries[0].text, item.mid(2));
    }
}

TEST_F(PopupMenuTest, RealMenuReturnsChosenEntry)
{
    // With no runner set, ShowPopupMenu opens a real menu and waits for it.
    SetPopupMenuRunner(nullptr);
    QWidget owner;
    owner.show();
    bool found = false;
    // Has to be queued beforehand, because ShowPopupMenu returns only after the menu has closed.
    // The timer fires inside the menu's own event loop.
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction* a : menu->actions()) {
            if (a->text() == QStringLiteral("둘째")) {
                found = true;
                menu->setActiveAction(a);
                QTest::keyClick(menu, Qt::Key_Return);
                return;
            }
        }
        // If the entry is missing, the menu is closed so that the test fails and does not hang.
        menu->close();
    });
    EXPECT_EQ(ShowPopupMenu(&owner, {QStringLiteral("05첫째"), QStringLiteral("-"), QStringLiteral("09둘째")}), 9);
    EXPECT_TRUE(found);
}

// ---- CheckRequired -------------------------------------------------------------

TEST(CheckRequired, MissingTextTable)
{
    QWidget host;
    auto* layout = new QVBoxLayout(&host);
    auto* other = new QLineEdit(&host);
    auto* edit = new QLineEdit(&host);
    auto* combo = new QComboBox(&host);
    // setEditText() has an effect only on an editable combo box.
    combo->setEditable(true);
    auto* memo = new QPlainTextEdit(&host);
    auto* label = new QLabel(&host);
    for (QWidget* w : std::initializer_list<QWidget*>{other, edit, combo, memo, label})
        layout->addWidget(w);
    host.show();
    host.activateWindow();
    // hasFocus() is true only in the active window, so the focus checks below depend on this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));

    // The four kinds of control share no common text setter, so the call is chosen by comparing
    // pointers.
    auto setText = [&](QWidget* w, const QString& t) {
        if (w == edit)
            edit->setText(t);
        else if (w == combo)
            combo->setEditText(t);
        else if (w == memo)
            memo->setPlainText(t);
        else
            label->setText(t);
    };
    struct Case
    {
        QWidget* control;
        const char* text;
        bool zeroIsEmpty;
        // Also the expected return value: CheckRequired answers true when the input is missing,
        // not when it is in order.
        bool missing;
    };
    // "0" counts as missing only with zeroIsEmpty set, and then only as exactly that text: "00" is
    // accepted. A single blank is input too, so the text is not trimmed before the test.
    const Case cases[] = {
        {edit, "", false, true},     {edit, "0", false, false}, {edit, "0", true, true},    {edit, "00", true, false},
        {edit, " ", false, false},   {combo, "", false, true},  {combo, "0", true, true},   {memo, "", false, true},
        {memo, "메모", true, false}, {label, "", false, true},  {label, "x", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.control->metaObject()->className() << " '" << c.text << "' "
                                        << c.zeroIsEmpty);
        // A new recorder for each row, so the box count belongs to that row alone.
        ScriptedMsgBox msg;
        setText(c.control, QString::fromUtf8(c.text));
        // Starting from another control makes a move of the focus visible, and equally its
        // absence.
        other->setFocus();
        EXPECT_EQ(CheckRequired(c.control, QStringLiteral("제목"), c.zeroIsEmpty), c.missing);
        if (c.missing) {
            ASSERT_EQ(msg.shown().size(), 1);
            EXPECT_EQ(msg.last().text, QStringLiteral("[제목]은(는) 필수 입력 사항입니다."));
            EXPECT_EQ(msg.last().title, QStringLiteral("필수입력"));
            EXPECT_EQ(msg.last().icon, MsgIcon::Information);
            // A label has no focus policy and cannot take the focus, so for it only the message is
            // checked.
            if (c.control->focusPolicy() != Qt::NoFocus) {
                EXPECT_TRUE(c.control->hasFocus());
            }
        } else {
            EXPECT_TRUE(msg.shown().isEmpty());
            EXPECT_TRUE(other->hasFocus());
        }
    }
}

TEST(CheckRequired, EmptyCaptionAndDisabledControl)
{
    QWidget host;
    auto* layout = new QVBoxLayout(&host);
    auto* other = new QLineEdit(&host);
    auto* edit = new QLineEdit(&host);
    layout->addWidget(other);
    layout->addWidget(edit);
    host.show();
    host.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    other->setFocus();
    // A disabled control cannot take the focus. The message must still appear, and the focus must
    // stay where it was.
    edit->setEnabled(false);

    ScriptedMsgBox msg;
    // With an empty caption the message uses a general sentence in place of one with empty
    // brackets.
    EXPECT_TRUE(CheckRequired(edit, QString(), false));
    EXPECT_EQ(msg.last().text, QStringLiteral("필수 입력사항을 입력하지 않았습니다."));
    EXPECT_TRUE(other->hasFocus());
}

// ---- Focus keys and text selection --------------------------------------------

TEST(FocusKeys, EnterDownUpAndComboKeys)
{
    QWidget host;
    auto* layout = new QVBoxLayout(&host);
    // Created in tab order. Each row starts from the middle box, so a move in either direction has
    // somewhere to go.
    QLineEdit* boxes[3];
    for (QLineEdit*& b : boxes) {
        b = new QLineEdit(&host);
        layout->addWidget(b);
    }
    host.show();
    host.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));

    struct Case
    {
        const char* name;
        std::function<void()> send;
        int expected; // index of the box that ends with the focus, starting from box 1
    };
    // The two functions react to different keys. EnterKeyToTab moves on Enter, Down and Up;
    // CmbKeyToTab moves on Enter, Right and Left and leaves Up and Down alone, since a combo box
    // uses these to change its selection.
    const Case cases[] = {
        {"Enter", [] { EnterKeyToTab(Qt::Key_Return); }, 2},
        {"keypad Enter", [] { EnterKeyToTab(Qt::Key_Enter); }, 2},
        {"Down", [] { EnterKeyToTab(Qt::Key_Down); }, 2},
        {"Up", [] { EnterKeyToTab(Qt::Key_Up); }, 0},
        {"Right in EnterKeyToTab", [] { EnterKeyToTab(Qt::Key_Right); }, 1},
        {"combo Enter", [] { CmbKeyToTab(Qt::Key_Return); }, 2},
        {"combo Right", [] { CmbKeyToTab(Qt::Key_Right); }, 2},
        {"combo Left", [] { CmbKeyToTab(Qt::Key_Left); }, 0},
        {"combo Down", [] { CmbKeyToTab(Qt::Key_Down); }, 1},
        {"combo Up", [] { CmbKeyToTab(Qt::Key_Up); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes[1]->setFocus();
        c.send();
        // Queued: the focus moves only once the current handler has returned.
        EXPECT_TRUE(boxes[1]->hasFocus());
        QApplication::processEvents();
        EXPECT_TRUE(boxes[c.expected]->hasFocus());
        // The key that moves the focus must not leave a character behind in the box.
        EXPECT_TRUE(boxes[1]->text().isEmpty());
    }
}

TEST(SelectAllText, SelectsFocusedControlsText)
{
    QWidget host;
    auto* layout = new QVBoxLayout(&host);
    auto* edit = new QLineEdit(QStringLiteral("홍길동"), &host);
    auto* masked = new QLineEdit(&host);
    masked->setInputMask(QStringLiteral("0000-00-00"));
    masked->setText(QStringLiteral("20240105"));
    auto* memo = new QPlainTextEdit(QStringLiteral("두 줄\n메모"), &host);
    layout->addWidget(edit);
    layout->addWidget(masked);
    layout->addWidget(memo);
    host.show();
    host.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));

    edit->setFocus();
    // Clears a selection that setting the focus might have made, so that what is found afterwards
    // comes from SelectAllText.
    edit->deselect();
    SelectAllText();
    EXPECT_EQ(edit->selectedText(), QStringLiteral("홍길동"));

    masked->setFocus();
    masked->deselect();
    SelectAllText();
    // With an input mask, text() includes the mask's hyphens, so the selection has to cover them
    // too.
    EXPECT_EQ(masked->selectedText(), masked->text());

    memo->setFocus();
    SelectAllText();
    // QTextCursor::selectedText() reports a line break as U+2029 and not as "\n".
    EXPECT_EQ(memo->textCursor().selectedText(), QStringLiteral("두 줄\u2029메모"));
}

// ---- Combo and option helpers -------------------------------------------------

TEST(ComboHelpers, FindAndGetItemData)
{
    QComboBox combo;
    combo.addItem(QStringLiteral("셋"), 3);
    combo.addItem(QStringLiteral("다섯"), 5);
    combo.addItem(QStringLiteral("또 다섯"), 5);
    combo.addItem(QStringLiteral("없음"));
    combo.setCurrentIndex(0);

    // Two items hold 5, and the first one wins. The last argument decides whether the item found
    // also becomes the current one; here it does not.
    EXPECT_EQ(CmbFindItemData(&combo, 5, false), 1);
    EXPECT_EQ(combo.currentIndex(), 0);
    EXPECT_EQ(CmbFindItemData(&combo, 5, true), 1);
    EXPECT_EQ(combo.currentIndex(), 1);
    // When nothing matches, the result is -1 and the current item stays, even though selecting was
    // asked for.
    EXPECT_EQ(CmbFindItemData(&combo, 9, true), -1);
    EXPECT_EQ(combo.currentIndex(), 1);
    // An item without data holds 0.
    EXPECT_EQ(CmbFindItemData(&combo, 0, false), 3);

    // -1 asks for the data of the current item, and another value such as 42 is handed back
    // unchanged. With no current item the answer is -1 as well.
    EXPECT_EQ(CmbGetItemData(&combo, -1), 5);
    combo.setCurrentIndex(0);
    EXPECT_EQ(CmbGetItemData(&combo, -1), 3);
    combo.setCurrentIndex(-1);
    EXPECT_EQ(CmbGetItemData(&combo, -1), -1);
    EXPECT_EQ(CmbGetItemData(&combo, 42), 42);
}

TEST(ComboHelpers, SetSizeDropWidthAndListHeight)
{
    QComboBox combo;
    for (int i = 0; i < 30; ++i)
        combo.addItem(QString::number(i));
    combo.show();
    const int rowPx = combo.view()->sizeHintForRow(0);
    ASSERT_GT(rowPx, 0);
    // The height passed to CmbSetSize covers the closed box plus the open list, so the box height
    // is added here to leave room for exactly six rows.
    const int boxTwips = static_cast<int>(PixelsToTwipsY(combo.height()));
    CmbSetSize(&combo, 4500, boxTwips + static_cast<int>(PixelsToTwipsY(rowPx * 6)));
    // The width goes to the drop-down list, not to the combo box itself.
    EXPECT_EQ(combo.view()->minimumWidth(), 4500 / qRound(TwipsPerPixelX()));
    EXPECT_EQ(combo.maxVisibleItems(), 6);

    ScriptedMsgBox msg;
    CmbSetSize(nullptr, 1, 1);
    ASSERT_EQ(msg.shown().size(), 1);
    // Only the end of the message is compared, which leaves the error number and its wording open.
    EXPECT_TRUE(msg.last().text.endsWith(QStringLiteral(") in procedure CmbSetSize of Module modComboBox")));
}

TEST(OptionButtons, SelectedIndex)
{
    QWidget host;
    // Radio buttons with the same parent exclude each other, so checking b2 later clears b0. Being
    // declared after host, they are destroyed before it, and host does not try to delete them.
    QRadioButton b0(&host), b1(&host), b2(&host);
    const QList<QAbstractButton*> options = {&b0, &b1, &b2};
    // No selection gives 0, the same as the first button, so a caller cannot tell the two apart.
    EXPECT_EQ(GetSelOptionIdx(options), 0);
    b0.setChecked(true);
    EXPECT_EQ(GetSelOptionIdx(options), 0);
    b2.setChecked(true);
    EXPECT_EQ(GetSelOptionIdx(options), 2);

    ScriptedMsgBox msg;
    // The search goes in order and meets the null at index 1 before the checked b2, so it reports
    // that index and returns 0, not 2.
    EXPECT_EQ(GetSelOptionIdx({&b0, nullptr, &b2}), 0);
    ASSERT_EQ(msg.shown().size(), 1);
    EXPECT_EQ(msg.last().text, QStringLiteral("Error 340 (Control array element '1' doesn't exist) in procedure "
                                              "GetSelOptionIdx of Module modOptionBtn"));
}

// ---- Windows: FormFocus, UnloadAllFormsExcept, IsFormLoaded ---------------------

class Window : public QWidget
{
public:
    // The name is stored as the objectName, which is what the form functions search by. With
    // refuse set, the window turns down requests to close.
    Window(const QString& name, bool refuse = false) : m_refuse(refuse)
    {
        setObjectName(name);
        setAttribute(Qt::WA_DeleteOnClose);
    }
    int closeEvents = 0;

protected:
    // An ignored close event makes close() fail and keeps the window open. The count goes up in
    // both cases, so a test can see how often closing was tried.
    void closeEvent(QCloseEvent* e) override
    {
        ++closeEvents;
        if (m_refuse)
            e->ignore();
        else
            e->accept();
    }

private:
    bool m_refuse;
};

TEST(Windows, UnloadAllFormsExceptAndIsFormLoaded)
{
    auto* main = new QMainWindow;
    main->setObjectName(QStringLiteral("frmMain"));
    main->setAttribute(Qt::WA_DeleteOnClose);
    auto* area = new QMdiArea;
    main->setCentralWidget(area);
    main->show();
    // QPointer turns null when its object is deleted, which lets the test ask whether a window
    // still exists without touching freed memory.
    QPointer<QMdiSubWindow> subA = area->addSubWindow(new Window(QStringLiteral("FrmCustList")));
    QPointer<QMdiSubWindow> subB = area->addSubWindow(new Window(QStringLiteral("FrmCashBook")));
    subA->setAttribute(Qt::WA_DeleteOnClose);
    subB->setAttribute(Qt::WA_DeleteOnClose);
    subA->show();
    subB->show();
    QPointer<Window> top = new Window(QStringLiteral("FrmSchedule"));
    top->show();
    // Stands for a form that refuses to close, for instance one with unsaved input.
    QPointer<Window> stubborn = new Window(QStringLiteral("FrmSaveFirst"), true);
    stubborn->show();
    // Not shown at any point, yet it counts as loaded and has to be closed with the others.
    QPointer<Window> hidden = new Window(QStringLiteral("FrmHidden"));

    // Names match regardless of case, both for forms inside the MDI area and for top-level
    // windows.
    EXPECT_TRUE(IsFormLoaded(QStringLiteral("frmcustlist")));
    EXPECT_TRUE(IsFormLoaded(QStringLiteral("FRMSCHEDULE")));
    EXPECT_TRUE(IsFormLoaded(QStringLiteral("FrmHidden")));
    EXPECT_FALSE(IsFormLoaded(QStringLiteral("FrmNowhere")));

    UnloadAllFormsExcept(QStringLiteral("FRMMAIN"));
    // The closed windows are deleted only when their posted events run, so the null checks need
    // this first.
    flushDeletes();

    EXPECT_TRUE(subA.isNull());
    EXPECT_TRUE(subB.isNull());
    EXPECT_TRUE(top.isNull());
    EXPECT_TRUE(hidden.isNull());
    // An assertion, because the lines after it use the pointer.
    ASSERT_FALSE(stubborn.isNull());
    // One attempt only: the refusal is accepted, and the window is neither asked again nor forced
    // to close.
    EXPECT_EQ(stubborn->closeEvents, 1);
    EXPECT_TRUE(stubborn->isVisible());
    EXPECT_TRUE(main->isVisible());

    EXPECT_FALSE(IsFormLoaded(QStringLiteral("FrmCustList")));
    EXPECT_FALSE(IsFormLoaded(QStringLiteral("FrmSchedule")));
    EXPECT_TRUE(IsFormLoaded(QStringLiteral("frmsavefirst")));
    EXPECT_TRUE(IsFormLoaded(QStringLiteral("frmMain")));

    // The refusing window and the spared main window are still alive. Deleting them directly sends
    // no close event, so the refusal does not matter.
    delete stubborn;
    delete main;
}

TEST(Windows, FormFocusRestoresAndActivates)
{
    QWidget other;
    other.show();
    Window form(QStringLiteral("FrmSchedule"));
    // The form is a local variable here, so the delete-on-close set by its constructor has to be
    // switched off.
    form.setAttribute(Qt::WA_DeleteOnClose, false);
    auto* layout = new QVBoxLayout(&form);
    auto* first = new QLineEdit(&form);
    layout->addWidget(first);
    form.show();
    form.showMinimized();
    // Another window is made active first, so that the form becoming active can be put down to
    // FormFocus.
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));

    FormFocus(&form);
    EXPECT_FALSE(form.isMinimized());
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(QTest::qWaitForWindowActive(&form));

    // A hidden child window of the main frame is shown, restored and made the active child.
    QMainWindow main;
    auto* area = new QMdiArea;
    main.setCentralWidget(area);
    main.show();
    auto* list = new QWidget;
    QMdiSubWindow* subList = area->addSubWindow(list);
    auto* cash = new QWidget;
    QMdiSubWindow* subCash = area->addSubWindow(cash);
    subList->show();
    subCash->show();
    subList->showMinimized();
    area->setActiveSubWindow(subCash);
    // The inner widget is passed, and the QMdiSubWindow around it has to be restored and
    // activated. Beforehand list is minimised and cash is the active child.
    FormFocus(list);
    EXPECT_FALSE(subList->isMinimized());
    EXPECT_EQ(area->activeSubWindow(), subList);

    ScriptedMsgBox msg;
    FormFocus(nullptr);
    ASSERT_EQ(msg.shown().size(), 1);
    EXPECT_TRUE(msg.last().text.endsWith(QStringLiteral(") in procedure FormFocus of Module modFrmCtrl")));
}

TEST(Windows, UserPanelStyle)
{
    QLabel panel(QStringLiteral("관리자"));
    SetUserPanelStyle(&panel);
    EXPECT_EQ(panel.palette().color(QPalette::Window), QColor(234, 233, 233));
    EXPECT_EQ(panel.palette().color(QPalette::WindowText), QColor(87, 159, 174));
    // A child label paints the Window colour of its palette only with this switched on, so the
    // colours alone would not be enough.
    EXPECT_TRUE(panel.autoFillBackground());
    EXPECT_TRUE(panel.font().bold());
    EXPECT_EQ(panel.font().pointSize(), 16);
    EXPECT_EQ(panel.lineWidth(), 2);
}

// ---- Shell, input method --------------------------------------------------------

TEST(System, ShellOpenAndHanEngMode)
{
    {
        testing_support::RecordingShell shellFake;
        testing_support::ScriptedMsgBox boxes;
        shellFake.succeed = false;
        EXPECT_FALSE(ShellOpen(nullptr, QStringLiteral("http://www.example.com")));
        // The request is recorded even though the shell then reports failure.
        EXPECT_EQ(shellFake.documents, QStringList{QStringLiteral("http://www.example.com")});
        // What could not be opened is told.
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_TRUE(boxes.last().text.endsWith(QStringLiteral("\r\nhttp://www.example.com")));
        shellFake.succeed = true;
        EXPECT_TRUE(ShellOpen(nullptr, QStringLiteral("http://www.example.com")));
        // The count is still 1, so the successful call added no message.
        EXPECT_EQ(boxes.shown().size(), 1);
    }

    QLineEdit edit;
    edit.show();
    edit.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&edit));
    edit.setFocus();
    // The function takes no control and works on the one with the focus, which is why the edit had
    // to be active first. False asks for Latin input, true takes that hint away again.
    SetHanEngMode(false);
    EXPECT_TRUE(edit.inputMethodHints().testFlag(Qt::ImhPreferLatin));
    SetHanEngMode(true);
    EXPECT_FALSE(edit.inputMethodHints().testFlag(Qt::ImhPreferLatin));
}

// ---- Common dialogs --------------------------------------------------------------

class FakeDialogs : public platform::CommonDialogs
{
public:
    std::optional<QString> openFile(QWidget*, const QString& title, const QString& folder, const QString& fileName,
                                    const QString& filter) override
    {
        // The folders are kept as a list, while title, file name and filter hold only the latest
        // call.
        folders << folder;
        lastTitle = title;
        lastFileName = fileName;
        lastFilter = filter;
        return nextFile;
    }
    std::optional<QColor> chooseColor(QWidget*, const QString& title, const QColor& initial) override
    {
        lastTitle = title;
        lastInitial = initial;
        return nextColor;
    }

    QStringList folders;
    QString lastTitle, lastFileName, lastFilter;
    QColor lastInitial;
    // An empty value stands for a dialog the user cancelled. The same holds for nextColor.
    std::optional<QString> nextFile;
    std::optional<QColor> nextColor;
};

// Gives each test its own temporary folder with "prog" as the program folder and "pics" as a place
// to choose files from, and answers the dialogs through fake.
class DialogsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        platform::SetDialogs(&fake);
        SetProgramFolder(root.filePath(QStringLiteral("prog")));
        QDir(root.path()).mkpath(QStringLiteral("prog"));
        QDir(root.path()).mkpath(QStringLiteral("pics"));
    }
    // Takes the dialogs out before fake, a member of the fixture, is destroyed.
    void TearDown() override { platform::SetDialogs(nullptr); }

    QTemporaryDir root;
    FakeDialogs fake;
};

TEST_F(DialogsTest, OpenDialogRemembersFolderForTheRun)
{
    const QString prog = QDir::cleanPath(root.filePath(QStringLiteral("prog")));
    const QString pics = root.filePath(QStringLiteral("pics"));

    fake.nextFile = pics + QStringLiteral("/로고.jpg");
    EXPECT_EQ(ShowOpenDlg(nullptr, QStringLiteral("그림 선택"), QStringLiteral("a.jpg")), pics + "/로고.jpg");
    // The folder offered is the one known before the choice. That choice makes "pics" the starting
    // folder from the next call on.
    EXPECT_EQ(fake.folders.last(), prog);
    EXPECT_EQ(fake.lastTitle, QStringLiteral("그림 선택"));
    EXPECT_EQ(fake.lastFileName, QStringLiteral("a.jpg"));
    // The filter used when the caller gives none: a description, then "|", then the patterns.
    EXPECT_EQ(fake.lastFilter, QStringLiteral("Pictures (*.bmp;*.jpg;*.gif)|*.bmp;*.jpg;*.gif"));

    // Cancelled: "", and the remembered folder stays.
    fake.nextFile.reset();
    EXPECT_EQ(ShowOpenDlg(nullptr, QString(), QString(), QStringLiteral("Text|*.txt")), QString());
    EXPECT_EQ(fake.folders.last(), pics);
    EXPECT_EQ(fake.lastFilter, QStringLiteral("Text|*.txt"));
    ShowOpenDlg(nullptr, QString());
    EXPECT_EQ(fake.folders.last(), pics);

    // The remembered folder was deleted: back to the program folder.
    ASSERT_TRUE(QDir(pics).removeRecursively());
    ShowOpenDlg(nullptr, QString());
    EXPECT_EQ(fake.folders.last(), prog);
}

TEST_F(DialogsTest, ColorDialogUsesRedInTheLowByte)
{
    fake.nextColor = QColor(0x12, 0x34, 0x56);
    // Red goes in the low byte, green in the next and blue in the third: 0x12 + (0x34 << 8) +
    // (0x56 << 16) = 0x563412.
    EXPECT_EQ(ShowColorDlg(nullptr, QStringLiteral("색상"), 12640511), 0x563412);
    // The start colour is unpacked the same way: 12640511 is 0xC0E0FF, so red is 0xFF = 255, green
    // 0xE0 = 224 and blue 0xC0 = 192.
    EXPECT_EQ(fake.lastInitial, QColor(255, 224, 192));
    EXPECT_EQ(fake.lastTitle, QStringLiteral("색상"));

    fake.nextColor.reset();
    // Cancelling gives -1, which lies outside the colour values; 0 would be black.
    EXPECT_EQ(ShowColorDlg(nullptr, QString(), 0), -1);
}

} // namespace
