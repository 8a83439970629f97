// The code combo: item data, codes, selection events, focus keys and stored properties.
#include "controls/HCCombo.h"
#include "controls/PropBag.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

using controls::HCCombo;

namespace {

// A shown window: a box before the combo and one after it.
struct Form
{
    QWidget w;
    // The children are created in this order, which sets Qt's default tab order: before, combo,
    // after.
    QLineEdit* before = new QLineEdit(&w);
    HCCombo* cmb = new HCCombo(&w);
    QLineEdit* after = new QLineEdit(&w);

    Form()
    {
        w.setObjectName(QStringLiteral("frmTest"));
        cmb->setObjectName(QStringLiteral("cmbKind"));
        auto* layout = new QVBoxLayout(&w);
        for (QWidget* c : {static_cast<QWidget*>(before), static_cast<QWidget*>(cmb), static_cast<QWidget*>(after)})
            layout->addWidget(c);
        // The list opens on focus by default, and an open list would get in the way of the key
        // tests, so it stays off until a test turns it on.
        cmb->setAutoShowItem(false);
        cmb->AddItem(QStringLiteral("one"), -1, QStringLiteral("A01"));
        cmb->AddItem(QStringLiteral("two"), -1, QStringLiteral("B02"));
        w.show();
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        cmb->setFocus();
        EXPECT_TRUE(QTest::qWaitFor([&] { return cmb->cmbMain()->hasFocus(); }));
    }
    void press(Qt::Key key) { QTest::keyClick(cmb->cmbMain(), key); }
    bool focusGoesTo(QWidget* target)
    {
        return QTest::qWaitFor([&] { return target->hasFocus(); }, 1000);
    }
    // The posted focus moves have had their chance.
    bool focusStaysIn(QWidget* target)
    {
        // Waits the full time because a polling wait would succeed at once, before a queued move
        // has run.
        QTest::qWait(50);
        return target->hasFocus();
    }
};

} // namespace

TEST(HCCombo, ItemDataFromTheItemText)
{
    struct Case
    {
        const char* text;
        qint32 data;
    };
    // Halves go to the even neighbour: 12.5 gives 12, 13.5 gives 14 and -2.5 gives -2. Text that
    // is no number gives 0, and so does 3000000000, which is above the 32-bit limit of 2147483647.
    // Outer spaces are ignored.
    const Case cases[] = {
        {"12", 12}, {"abc", 0}, {"12.5", 12}, {"13.5", 14}, {"-2.5", -2}, {"3000000000", 0}, {"2147483647", 2147483647},
        {" 7 ", 7}};
    HCCombo cmb;
    for (const Case& c : cases) {
        cmb.AddItem(QString::fromLatin1(c.text));
        EXPECT_EQ(cmb.ItemData(cmb.NewIndex()), c.data) << c.text;
        EXPECT_EQ(cmb.List2(cmb.NewIndex()), QString()) << c.text;
    }
    EXPECT_EQ(cmb.ListIndex(), -1) << "adding items selects nothing";
    // The 14 came from 13.5 in the fourth row, hence index 3.
    EXPECT_EQ(cmb.FindItemData(14), 3);
    EXPECT_EQ(cmb.FindItemData(99), -1);
}

TEST(HCCombo, ItemsAndCodesStayParallel)
{
    HCCombo cmb;
    cmb.AddItem(QStringLiteral("12"), -1, QStringLiteral("A01"));
    // Inserting at 0 moves the earlier item to index 1, and its code A01 and data 12 must move
    // with it.
    cmb.AddItem(QStringLiteral("first"), 0, QStringLiteral("Z00"));
    EXPECT_EQ(cmb.NewIndex(), 0);
    EXPECT_EQ(cmb.List(1), QStringLiteral("12"));
    EXPECT_EQ(cmb.List2(1), QStringLiteral("A01"));
    EXPECT_EQ(cmb.ItemData(1), 12);
    EXPECT_EQ(cmb.List2(0), QStringLiteral("Z00"));

    QSignalSpy clicks(&cmb, &HCCombo::Click);
    EXPECT_EQ(cmb.FindCODE(QStringLiteral("A01")), 1);
    EXPECT_EQ(cmb.ListIndex(), -1) << "a plain search does not select";
    // Selecting was asked for, but without a match nothing is selected and no Click is raised.
    EXPECT_EQ(cmb.FindCODE(QStringLiteral("a01"), true), -1) << "codes compare exactly";
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_EQ(cmb.FindCODE(QStringLiteral("A01"), true), 1);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(cmb.Text(), QStringLiteral("12"));
    EXPECT_EQ(cmb.Text2(), QStringLiteral("A01"));

    // A text that is not in the list is refused and the selection stays at 1.
    EXPECT_FALSE(cmb.setText(QStringLiteral("none")));
    EXPECT_EQ(cmb.ListIndex(), 1);
    EXPECT_TRUE(cmb.setText(QStringLiteral("first")));
    EXPECT_EQ(cmb.Text2(), QStringLiteral("Z00"));

    cmb.Clear();
    EXPECT_EQ(cmb.ListCount(), 0);
    EXPECT_EQ(cmb.Text(), QString());
    EXPECT_EQ(cmb.Text2(), QString());
}

// The getters answer a bad index with an empty optional, the setters with false. Without an
// argument, ItemData() uses the selected item.
TEST(HCCombo, IndexOutsideTheListIsRefused)
{
    HCCombo cmb;
    cmb.AddItem(QStringLiteral("a"));
    EXPECT_FALSE(cmb.ItemData().has_value()) << "nothing selected";
    EXPECT_FALSE(cmb.List(1).has_value());
    EXPECT_FALSE(cmb.List2(-1).has_value());
    EXPECT_FALSE(cmb.setItemData(5, 1));
    EXPECT_FALSE(cmb.setList2(1, QStringLiteral("x")));
    EXPECT_TRUE(cmb.setItemData(0, 77));
    cmb.setListIndex(0);
    EXPECT_EQ(cmb.ItemData(), 77);
}

TEST(HCCombo, EnterAndRightMoveOnLeftMovesBack)
{
    Form f;
    f.press(Qt::Key_Return);
    EXPECT_TRUE(f.focusGoesTo(f.after));
    f.cmb->setFocus();
    // Must hold before the next key. The box after the combo still has the focus from the first
    // move, so without this return the following check would pass with no move at all.
    ASSERT_TRUE(f.focusGoesTo(f.cmb->cmbMain()));
    f.press(Qt::Key_Right);
    EXPECT_TRUE(f.focusGoesTo(f.after));
    f.cmb->setFocus();
    ASSERT_TRUE(f.focusGoesTo(f.cmb->cmbMain()));
    f.press(Qt::Key_Left);
    EXPECT_TRUE(f.focusGoesTo(f.before));
}

TEST(HCCombo, WithoutAutoTabOrWithTheKeyCancelledTheFocusStays)
{
    Form f;
    f.cmb->setAutoTab(false);
    f.press(Qt::Key_Return);
    EXPECT_TRUE(f.focusStaysIn(f.cmb->cmbMain()));
    // AutoTab is on again, so the handler alone can hold the focus. It does so by setting code 13,
    // Return, to 0 through the reference.
    f.cmb->setAutoTab(true);
    QObject::connect(f.cmb, &HCCombo::KeyDown, [](int& code, int&) {
        if (code == 13)
            code = 0;
    });
    f.press(Qt::Key_Return);
    EXPECT_TRUE(f.focusStaysIn(f.cmb->cmbMain()));
    f.press(Qt::Key_Down);
    EXPECT_EQ(f.cmb->ListIndex(), 0) << "Down keeps choosing in the list";
    EXPECT_TRUE(f.cmb->cmbMain()->hasFocus());
}

TEST(HCCombo, FocusColourAndTheListOpeningOnFocus)
{
    Form f;
    // Form has already focused the combo, so the focus has to leave first for the settings below
    // to act on a fresh entry.
    f.after->setFocus();
    ASSERT_TRUE(f.focusGoesTo(f.after));
    f.cmb->setBackColor(0x00FFFF); // yellow
    f.cmb->setFocusEffect(true);
    f.cmb->setAutoShowItem(true);
    f.cmb->setFocus();
    ASSERT_TRUE(f.focusGoesTo(f.cmb->cmbMain()));
    EXPECT_EQ(f.cmb->cmbMain()->palette().color(QPalette::Base), QColor(255, 224, 192));
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.cmb->cmbMain()->view()->isVisible(); }, 1000));

    // Choosing in the open list with Enter takes the item and moves on.
    QTest::keyClick(f.cmb->cmbMain()->view(), Qt::Key_Down);
    QTest::keyClick(f.cmb->cmbMain()->view(), Qt::Key_Return);
    EXPECT_TRUE(f.focusGoesTo(f.after));
    // Checks that code and row belong together rather than naming a row. The fallback "?" differs
    // from the empty code of a combo with nothing selected.
    EXPECT_EQ(f.cmb->Text2(), f.cmb->List2(f.cmb->ListIndex()).value_or(QStringLiteral("?")));
    EXPECT_GE(f.cmb->ListIndex(), 0);
    EXPECT_EQ(f.cmb->cmbMain()->palette().color(QPalette::Base), QColor(Qt::white)) << "white, not BackColor";
}

TEST(HCCombo, StoredPropertiesLeaveDefaultsOut)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("frmTest.ini"));
    {
        // The block ends the first combo and its bag, so the values loaded below have to come from
        // the file.
        HCCombo cmb;
        controls::PropBag bag(file, QStringLiteral("cmbKind"));
        cmb.setAutoTab(false);
        cmb.setFocusEffect(true);
        cmb.UserControl_WriteProperties(bag);
        ASSERT_TRUE(bag.ok());
        EXPECT_EQ(bag.ReadProperty(QStringLiteral("AutoTab"), {}), QStringLiteral("False"));
        EXPECT_EQ(bag.ReadProperty(QStringLiteral("AutoShowItem"), QStringLiteral("absent")), QStringLiteral("absent"));
    }
    HCCombo loaded;
    loaded.AddItem(QStringLiteral("x"));
    loaded.UserControl_ReadProperties(controls::PropBag(file, QStringLiteral("cmbKind")));
    EXPECT_FALSE(loaded.AutoTab());
    EXPECT_TRUE(loaded.FocusEffect());
    // AutoShowItem was not stored, so loading has to leave it at its default of true.
    EXPECT_TRUE(loaded.AutoShowItem());
}

TEST(HCCombo, ClearRaisesNoClick)
{
    HCCombo cmb;
    cmb.AddItem(QStringLiteral("one"), -1, QStringLiteral("A01"));
    cmb.setListIndex(0);
    // Attached after the selection is made, so a Click counted here could come only from Clear().
    QSignalSpy clicks(&cmb, &HCCombo::Click);
    cmb.Clear();
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_EQ(cmb.ListIndex(), -1);
    EXPECT_EQ(cmb.Text2(), QString());
}

TEST(HCCombo, KeysWithoutAKeyCodeKeepTheirEffectOnTheList)
{
    for (const char key : {'*', '#'}) {
        SCOPED_TRACE(key);
        // A new Form for each key starts with nothing selected, so the choice made in the first
        // round can't satisfy the second.
        Form f;
        f.cmb->AddItem(QStringLiteral("*전체"), -1, QStringLiteral("ALL"));
        f.cmb->AddItem(QStringLiteral("#기타"), -1, QStringLiteral("ETC"));
        QList<int> pressed;
        QObject::connect(f.cmb, &HCCombo::KeyPress, [&](int& ascii) { pressed << ascii; });
        // The key is sent as a character, and the list selects the item whose text begins with it.
        // The handler records 42 for * and 35 for # and leaves the value unchanged, so the key
        // keeps its effect.
        QTest::keyClick(f.cmb->cmbMain(), key);
        EXPECT_EQ(f.cmb->Text2(), key == '*' ? QStringLiteral("ALL") : QStringLiteral("ETC"));
        EXPECT_EQ(pressed, QList<int>{key}) << "the host sees it";
        EXPECT_TRUE(f.cmb->cmbMain()->hasFocus());
    }
}
