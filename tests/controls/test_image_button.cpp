// The picture button: pictures per state, mouse and key events, check-box
// behaviour, access keys and stored properties.
#include "controls/ImageButton.h"
#include "controls/PropBag.h"
#include "shell/ui/Twips.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using controls::ImageButton;

namespace {

// Four pictures of 50 x 22 pixels, one colour each.
struct Pictures
{
    // Must stay the first member: the initialisers below call make(), which already needs the
    // folder. The folder is removed with this object, so the paths are good only while it lives.
    QTemporaryDir dir;
    QString normal = make("n.png", Qt::white);
    QString over = make("o.png", Qt::yellow);
    QString click = make("c.png", Qt::blue);
    QString disabled = make("d.png", Qt::gray);

    // Writes a picture of a single colour and returns its path. The colour is what tells the
    // states apart later, and PNG keeps it exactly.
    QString make(const char* name, Qt::GlobalColor colour)
    {
        QImage image(50, 22, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = dir.filePath(QString::fromLatin1(name));
        image.save(path);
        return path;
    }
};

// Names the shown picture by one pixel. Any point inside the picture would do, as each one is
// filled with a single colour.
QColor Shown(const ImageButton& b)
{
    return b.shownPicture().toImage().pixelColor(10, 10);
}

struct Form
{
    // Declared before the window, so the picture files are still there when the button is
    // destroyed.
    Pictures pics;
    QWidget w;
    QLineEdit* before = new QLineEdit(&w);
    ImageButton* btn = new ImageButton(&w);
    QLineEdit* after = new QLineEdit(&w);
    // The signals in the order they came, with the mouse button's number added for presses and
    // releases: Down1 is the left button, Down2 the right.
    QStringList events;

    Form()
    {
        auto* layout = new QHBoxLayout(&w);
        for (QWidget* c : {static_cast<QWidget*>(before), static_cast<QWidget*>(btn), static_cast<QWidget*>(after)})
            layout->addWidget(c);
        btn->setPictureNormal(pics.normal);
        btn->setPictureOver(pics.over);
        btn->setPictureClick(pics.click);
        btn->setPictureDisEnable(pics.disabled);
        QObject::connect(btn, &ImageButton::Click, [this] { events << QStringLiteral("Click"); });
        QObject::connect(btn, &ImageButton::MouseDown,
                         [this](int& b, int&, float&, float&) { events << QStringLiteral("Down%1").arg(b); });
        QObject::connect(btn, &ImageButton::MouseUp,
                         [this](int& b, int&, float&, float&) { events << QStringLiteral("Up%1").arg(b); });
        QObject::connect(btn, &ImageButton::MouseOver, [this] { events << QStringLiteral("Over"); });
        QObject::connect(btn, &ImageButton::MouseOut, [this] { events << QStringLiteral("Out"); });
        w.show();
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        // The focus is put on another field because a focused button keeps its over picture, and
        // the tests expect to start from the normal one.
        before->setFocus();
        EXPECT_TRUE(QTest::qWaitFor([&] { return before->hasFocus(); }));
        // Drops whatever showing the window and moving the focus produced, so each test compares
        // only its own events.
        events.clear();
    }
    // Sends the event straight to the button. The real pointer does not move, so the outcome does
    // not depend on where it happens to be.
    void mouse(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, QPoint at = QPoint(5, 5))
    {
        QMouseEvent e(type, at, btn->mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(btn, &e);
    }
    // A move has no button of its own; held says which ones are down while moving.
    void move(Qt::MouseButtons held = Qt::NoButton) { mouse(QEvent::MouseMove, Qt::NoButton, held); }
    // Qt reports the buttons as they are after the event, so a press includes its own button in
    // the held ones and a release no longer does.
    void press(Qt::MouseButton b) { mouse(QEvent::MouseButtonPress, b, b); }
    void release(Qt::MouseButton b) { mouse(QEvent::MouseButtonRelease, b, Qt::NoButton); }
    void leave()
    {
        QEvent e(QEvent::Leave);
        QApplication::sendEvent(btn, &e);
    }
};

} // namespace

TEST(ImageButton, AccessKeysFromCaptions)
{
    struct Case
    {
        const char* caption;
        char key; // 0: none
    };
    // A double ampersand stands for the character itself and marks no key, so "A&&B" has none. In
    // "A&&&B" the first two form a pair and the third marks B. An ampersand at the end has nothing
    // to mark. The key comes back in small letters.
    for (const Case& c : {Case{"Send &Now", 'n'}, Case{"A&&B", 0}, Case{"A&&B&C", 'c'}, Case{"A&&&B", 'b'},
                          Case{"AB&", 0}, Case{"&", 0}, Case{"&x", 'x'}, Case{"A&&B&", 0}, Case{"", 0}}) {
        const QChar key = controls::AccessKeyFromCaption(QString::fromLatin1(c.caption));
        // A caption without a key must give the null character, which is what the 0 in the table
        // is turned into.
        EXPECT_EQ(key, c.key ? QChar(QLatin1Char(c.key)) : QChar()) << c.caption;
    }
}

TEST(ImageButton, HoverShowsTheOverPictureOnce)
{
    Form f;
    EXPECT_EQ(Shown(*f.btn), QColor(Qt::white));
    f.move();
    // A second move inside the button must not report Over again; the list below holds it once.
    f.move();
    EXPECT_EQ(Shown(*f.btn), QColor(Qt::yellow));
    f.leave();
    EXPECT_EQ(Shown(*f.btn), QColor(Qt::white));
    EXPECT_EQ(f.events, (QStringList{QStringLiteral("Over"), QStringLiteral("Out")}));

    // With the focus on the button, leaving it no longer brings back the normal picture.
    f.btn->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.btn->hasFocus(); }));
    f.move();
    f.leave();
    EXPECT_EQ(Shown(*f.btn), QColor(Qt::yellow)) << "the focused button stays in its over picture";
}

TEST(ImageButton, LeftClickPressMoveAndReleaseThenEnterAgain)
{
    Form f;
    f.move();
    f.press(Qt::LeftButton);
    EXPECT_EQ(Shown(*f.btn), QColor(Qt::blue));
    // Moving with the button held down adds nothing to the list of events.
    f.move(Qt::LeftButton);
    f.release(Qt::LeftButton);
    EXPECT_EQ(Shown(*f.btn), QColor(Qt::white));
    // The second Over comes without an Out before it: the release ends the hover state, so the
    // next move counts as entering again.
    f.move();
    EXPECT_EQ(f.events, (QStringList{QStringLiteral("Over"), QStringLiteral("Down1"), QStringLiteral("Up1"),
                                     QStringLiteral("Click"), QStringLiteral("Over")}));
}

TEST(ImageButton, RightClickGivesNoClick)
{
    Form f;
    // Down and Up are reported for the right button too, but the picture stays as it is and no
    // Click follows.
    f.press(Qt::RightButton);
    EXPECT_EQ(Shown(*f.btn), QColor(Qt::white));
    f.release(Qt::RightButton);
    EXPECT_EQ(f.events, (QStringList{QStringLiteral("Down2"), QStringLiteral("Up2")}));
}

TEST(ImageButton, CheckBoxBehaviour)
{
    Form f;
    // Set before the check-box behaviour is on. The value is kept, and the picture follows as soon
    // as the behaviour is switched on.
    f.btn->setValue(true);
    EXPECT_EQ(Shown(*f.btn), QColor(Qt::white)) << "Value alone changes no picture";
    f.btn->setCheckBoxBehaviour(true);
    EXPECT_EQ(Shown(*f.btn), QColor(Qt::blue));
    f.btn->setValue(false);
    QTest::mouseClick(f.btn, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_TRUE(f.btn->Value());
    EXPECT_EQ(Shown(*f.btn), QColor(Qt::blue)) << "stays down after release";
    QTest::mouseClick(f.btn, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_FALSE(f.btn->Value());
    // Only the pressed picture is ruled out. Whether the normal or the over picture shows now
    // depends on hover and focus, which do not matter here.
    EXPECT_NE(Shown(*f.btn), QColor(Qt::blue));
}

TEST(ImageButton, DisabledAndRefreshSwitchedOff)
{
    Form f;
    // Mouse events are still handled from here on, but the shown picture stays put until Refresh.
    f.btn->DisableRefresh();
    f.move();
    f.press(Qt::LeftButton);
    EXPECT_EQ(Shown(*f.btn), QColor(Qt::white));
    // Shows yellow and not blue: the hover was noted while drawing was off, but the press did not
    // become part of the drawn state.
    f.btn->Refresh();
    EXPECT_EQ(Shown(*f.btn), QColor(Qt::yellow)) << "the drawn state (up, the mouse over it) was kept";
    // Lets go of the button pressed above, so that the second half does not begin with it held
    // down.
    f.release(Qt::LeftButton);

    f.events.clear();
    // The disabled picture appears with no further call of Refresh.
    f.btn->setEnabled(false);
    EXPECT_EQ(Shown(*f.btn), QColor(Qt::gray));
    QTest::mouseClick(f.btn, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_TRUE(f.events.isEmpty());
}

TEST(ImageButton, SpaceArrowsAndTheHostCancellingKeys)
{
    Form f;
    f.btn->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.btn->hasFocus(); }));
    QTest::keyClick(f.btn, Qt::Key_Space);
    EXPECT_EQ(f.events, QStringList{QStringLiteral("Click")});
    // The arrow moves the focus on and adds no event, which is why the count further down can
    // still be 1.
    QTest::keyClick(f.btn, Qt::Key_Right);
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.after->hasFocus(); }));

    f.btn->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.btn->hasFocus(); }));
    // Setting the code to 0 cancels the key before the button acts on it, so Space gives no second
    // Click and Left does not move the focus.
    QObject::connect(f.btn, &ImageButton::KeyDown, [](int& code, int&) { code = 0; });
    QTest::keyClick(f.btn, Qt::Key_Space);
    QTest::keyClick(f.btn, Qt::Key_Left);
    QTest::qWait(30);
    EXPECT_EQ(f.events.size(), 1);
    EXPECT_TRUE(f.btn->hasFocus());
}

TEST(ImageButton, AccessKeyClicks)
{
    Form f;
    f.btn->setCaption(QStringLiteral("Send &Now"));
    // The key goes to the window and not to the button, which does not have the focus. The
    // ampersand in the caption alone makes Alt+N reach it.
    QTest::keyClick(&f.w, Qt::Key_N, Qt::AltModifier);
    EXPECT_EQ(f.events, QStringList{QStringLiteral("Click")});
}

TEST(ImageButton, SizedToThePicture)
{
    Form f;
    // The layout does not stretch the button. At 15 twips to a pixel the 50 by 22 picture measures
    // 750 by 330 twips, and the button comes out 30 narrower and 45 lower than that.
    EXPECT_EQ(f.btn->size(), QSize(shell::TwipsToPixelsX(720), shell::TwipsToPixelsY(285)));
}

TEST(ImageButton, EveryStoredKeyIsWritten)
{
    // Has to outlive the loading below, which reads the same picture path again.
    Pictures pics;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("frm.ini"));
    controls::PropBag bag(file, QStringLiteral("cmdSend"));
    {
        ImageButton b;
        b.setCaption(QStringLiteral("&Send"));
        b.setPictureNormal(pics.normal);
        b.setHandPointer(true);
        b.setFontName(QStringLiteral("NanumGothic"));
        b.setFontSize(9);
        b.setFontBold(true);
        b.UserControl_WriteProperties(bag);
    }
    // Unlike the text box, the button also writes properties nobody has set. The fallback is a
    // character that no property holds, so a key stored with an empty value still counts as
    // written.
    for (const char* key :
         {"TX",   "ENAB", "FONT",  "FOCUSR", "FCOL",   "FCOLO", "MCOL", "MPTR", "MICON", "PICN", "PICC",
          "PICD", "PICH", "UMCOL", "SOFT",   "PICPOS", "NGREY", "FX",   "HAND", "CHECK", "VALUE"})
        EXPECT_NE(bag.ReadProperty(QString::fromLatin1(key), QStringLiteral("\x01")), QStringLiteral("\x01")) << key;
    ImageButton loaded;
    loaded.UserControl_ReadProperties(bag);
    // The access key follows from the loaded caption "&Send"; it has no key of its own in the list
    // above.
    EXPECT_EQ(loaded.AccessKey(), QLatin1Char('s'));
    EXPECT_TRUE(loaded.HandPointer());
    // Never set directly: the value comes with the hand pointer switched on before saving.
    EXPECT_EQ(loaded.MousePointer(), 99);
    EXPECT_EQ(loaded.PictureNormal(), pics.normal);
    EXPECT_EQ(loaded.Version(), QStringLiteral("2.0.6"));
    EXPECT_TRUE(loaded.FontBold());
    EXPECT_EQ(loaded.FontSize(), 9);
    EXPECT_EQ(loaded.FontName(), QStringLiteral("NanumGothic"));
}
