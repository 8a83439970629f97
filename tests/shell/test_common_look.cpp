// Common window look, group lists, postal-code lookups and modal ownership.
#include "shell/db/modMDB_Func.h"
#include "shell/startup/modMain.h"
#include "shell/ui/SSPanel.h"
#include "shell/ui/modCommonLook.h"
#include "tests/support/Eventually.h"
#include "tests/support/ScriptedMsgBox.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

using namespace shell;

namespace {

// A panel's colour and caption before the call, and the two colours expected after it.
struct PanelCase
{
    QColor back;
    QString caption;
    QColor wantBack;
    QColor wantFore;
};

// Registers a main window whose icon the designed forms must take over. SetMainWindow and
// g_bUseColorScheme are global, so TearDown resets both, and does so while the main window still
// exists.
class CommonFormDesignTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QPixmap pix(16, 16);
        pix.fill(Qt::red);
        main.setWindowIcon(QIcon(pix));
        SetMainWindow(&main);
    }
    void TearDown() override
    {
        SetMainWindow(nullptr);
        g_bUseColorScheme = true;
    }
    QMainWindow main;
};

// Differs from every foreground in the cases, so a panel that still has it was not recoloured.
const QColor kOtherFore(10, 20, 30);

TEST_F(CommonFormDesignTest, PanelsFollowTheColourTable)
{
    // The first two cases share a background and differ in the caption: an asterisk in front gives
    // the foreground (3, 55, 150), one at the end does not count and gives (3, 55, 6). The last
    // background is off by one in blue, 129 instead of 128, and stays as it is, so colours must
    // match exactly.
    const PanelCase cases[] = {
        {QColor(0, 128, 128), QStringLiteral("*고객명"), QColor(185, 220, 185), QColor(3, 55, 150)},
        {QColor(0, 128, 128), QStringLiteral("고객명 *"), QColor(185, 220, 185), QColor(3, 55, 6)},
        {QColor(187, 176, 146), QStringLiteral("*제목"), QColor(141, 132, 205), QColor(254, 255, 255)},
        {QColor(0, 128, 129), QStringLiteral("*거의 같은 색"), QColor(0, 128, 129), kOtherFore},
    };
    QWidget form;
    auto* layout = new QVBoxLayout(&form);
    QList<SSPanel*> panels;
    for (const PanelCase& c : cases) {
        auto* panel = new SSPanel(c.caption, &form);
        panel->setBackColor(c.back);
        panel->setForeColor(kOtherFore);
        layout->addWidget(panel);
        panels.append(panel);
    }
    auto* button = new QPushButton(QStringLiteral("cmdOK"), &form);
    // Setting a cursor turns WA_SetCursor on. Without this the later check would pass even if the
    // call did nothing.
    button->setCursor(Qt::PointingHandCursor);

    CommonFormDesign(&form, true);

    for (int i = 0; i < panels.size(); ++i) {
        SCOPED_TRACE(cases[i].caption.toStdString());
        EXPECT_EQ(panels[i]->backColor(), cases[i].wantBack);
        EXPECT_EQ(panels[i]->foreColor(), cases[i].wantFore);
        // The palette has to follow backColor, or the property would change without the painted
        // colour.
        EXPECT_EQ(panels[i]->palette().color(QPalette::Window), cases[i].wantBack);
    }
    EXPECT_FALSE(button->testAttribute(Qt::WA_SetCursor)) << "buttons get the default pointer";
    // Copies of an icon share its data and therefore its cache key, so equal keys mean the form
    // has the main window's icon.
    EXPECT_EQ(form.windowIcon().cacheKey(), main.windowIcon().cacheKey());
}

// The arguments are the same as with the scheme on, so the global flag alone keeps panels and
// cursors untouched.
TEST_F(CommonFormDesignTest, WithoutTheColourSchemeOnlyTheIconChanges)
{
    g_bUseColorScheme = false;
    QWidget form;
    auto* panel = new SSPanel(QStringLiteral("*고객명"), &form);
    panel->setBackColor(QColor(0, 128, 128));
    panel->setForeColor(kOtherFore);
    auto* button = new QPushButton(&form);
    button->setCursor(Qt::PointingHandCursor);

    CommonFormDesign(&form, true);

    EXPECT_EQ(form.windowIcon().cacheKey(), main.windowIcon().cacheKey());
    EXPECT_EQ(panel->backColor(), QColor(0, 128, 128));
    EXPECT_EQ(panel->foreColor(), kOtherFore);
    EXPECT_TRUE(button->testAttribute(Qt::WA_SetCursor));
}

class GroupComboTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(env.openDatabase()); }

    // Joins text and key as "name/key", so one comparison covers names, keys and order.
    static QStringList items(const QComboBox& cmb)
    {
        QStringList out;
        for (int i = 0; i < cmb.count(); ++i)
            out << cmb.itemText(i) + QLatin1Char('/') + cmb.itemData(i).toString();
        return out;
    }

    testing_support::TestEnv env;
    testing_support::ScriptedMsgBox boxes;
    QComboBox cmb;
};

// "기본그룹" is already in group1 with key 1, so the inserted names get 2, 3 and 4 in the order of
// insertion. The list is sorted by name, which is why the keys come out as 3, 1, 4, 2.
TEST_F(GroupComboTest, ListsNamesInOrderWithTheirKeys)
{
    for (const char* name : {"다", "가", "나"})
        ASSERT_EQ(ExecSQL(QStringLiteral("INSERT INTO group1 (name) VALUES (?)"), {QString::fromUtf8(name)}), 1);

    ASSERT_TRUE(FillGroupCombo(&cmb, 0, 1, false));
    EXPECT_EQ(items(cmb), QStringList({QStringLiteral("가/3"), QStringLiteral("기본그룹/1"), QStringLiteral("나/4"),
                                       QStringLiteral("다/2")}));
    EXPECT_EQ(cmb.currentIndex(), 1);

    // Four groups plus the "[전체]" entry make five. Without emptying, the second call would leave
    // nine.
    ASSERT_TRUE(FillGroupCombo(&cmb, 0, -1, true));
    EXPECT_EQ(cmb.count(), 5) << "the list is emptied first";
    EXPECT_EQ(cmb.itemText(0), QStringLiteral("[전체]"));
    EXPECT_EQ(cmb.itemData(0).toInt(), 0);
    EXPECT_EQ(cmb.currentIndex(), -1);
    EXPECT_TRUE(boxes.shown().isEmpty());
}

// With its one row deleted, group2 leaves only "[전체]" at position 0. Position 0 can be selected; 1
// and 5 lie past the end and give -1, no selection, without making the call fail.
TEST_F(GroupComboTest, SelectsOnlyAnExistingItem)
{
    ASSERT_EQ(ExecSQL(QStringLiteral("DELETE FROM group2")), 1);
    struct Case
    {
        int index;
        int selected;
    };
    for (const Case& c : {Case{0, 0}, Case{1, -1}, Case{5, -1}, Case{-1, -1}}) {
        SCOPED_TRACE(c.index);
        ASSERT_TRUE(FillGroupCombo(&cmb, 1, c.index, true));
        EXPECT_EQ(items(cmb), QStringList({QStringLiteral("[전체]/0")}));
        EXPECT_EQ(cmb.currentIndex(), c.selected);
    }
}

// The second argument 1 reads group2, so dropping that table makes the query fail. One box means
// the database message is not followed by another from the combo code.
TEST_F(GroupComboTest, FailedQueryIsReportedOnce)
{
    ASSERT_GE(ExecSQL(QStringLiteral("DROP TABLE group2")), 0);
    EXPECT_FALSE(FillGroupCombo(&cmb, 1, 0, false));
    EXPECT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(cmb.currentIndex(), -1);
}

// Stands in for the postal-code window: answers initForm from a script and
// "chooses" in showModal.
class FakeZip : public ZipLookup
{
public:
    // Returned by initForm: 1 takes the choice at once, 2 leaves it to showModal, and 0 means
    // nothing was found.
    int result = 0;
    QString choice; // taken by initForm result 1 or chosen in showModal
    // These point into the fixture, because the object itself is handed over through the factory
    // and the test keeps no hold on it. Both must be set before use, as they are written without a
    // check.
    QString* seenWord = nullptr;
    bool* shown = nullptr;

    int initForm(const QString& sData) override
    {
        *seenWord = sData;
        if (result == 1)
            m_post = choice;
        return result;
    }
    QString post() const override { return m_post; }
    // Stays empty until a postal code is taken, so a list closed without a choice yields neither
    // code nor address.
    QString addr() const override { return m_post.isEmpty() ? QString() : QStringLiteral("서울 종로구 청운동"); }
    // Returns at once instead of waiting for a user. An empty choice plays the part of closing the
    // list.
    void showModal(QWidget*) override
    {
        *shown = true;
        m_post = choice;
    }

private:
    QString m_post;
};

class ZipTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The form must be shown and active, or none of its boxes could report the focus.
        form.show();
        QApplication::setActiveWindow(&form);
        txtZip = new QLineEdit(QStringLiteral("청운"), &form);
        txtAddr = new QLineEdit(QStringLiteral("old"), &form);
        txtNext = new QLineEdit(&form);
        txtZip->show();
        txtAddr->show();
        txtNext->show();
    }
    // The installed factory captures the fixture, so it must be gone before the fixture is
    // destroyed.
    void TearDown() override { SetZipLookupFactory(nullptr); }

    QString installedPostalDatabase() const
    {
        return QFileInfo(env.dbFile()).absolutePath() + QStringLiteral("/dbPost.mdb");
    }

    // Creates the postal database as an empty file. That is enough here, since the lookup only
    // needs to find it and the fake does the searching. The factory copies result and choice, so
    // each call to this helper sets up a new outcome.
    void installFake(int result, const QString& choice)
    {
        // Where the installation puts it: beside dbMain.mdb in the program folder's DBS.
        QFile db(installedPostalDatabase());
        ASSERT_TRUE(db.open(QIODevice::WriteOnly)) << db.fileName().toStdString();
        SetZipLookupFactory([this, result, choice] {
            auto zip = std::make_unique<FakeZip>();
            zip->result = result;
            zip->choice = choice;
            zip->seenWord = &seenWord;
            zip->shown = &shown;
            return std::unique_ptr<ZipLookup>(std::move(zip));
        });
    }

    testing_support::TestEnv env{false};
    testing_support::ScriptedMsgBox boxes;
    QWidget form;
    QLineEdit* txtZip;
    QLineEdit* txtAddr;
    QLineEdit* txtNext;
    QString seenWord;
    bool shown = false;
};

TEST_F(ZipTest, MissingPostalDatabaseIsReported)
{
    // The fake would report a hit, so once the file is removed its absence alone explains the
    // failure. The focus starts in the last box to show that it is sent back to the search word.
    installFake(1, QStringLiteral("110-030"));
    QFile::remove(installedPostalDatabase());
    txtNext->setFocus();

    EXPECT_FALSE(FillZipAddr(txtZip, txtAddr, txtNext));

    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.last().text, QStringLiteral("우편번호 DB를 찾을 수 없습니다.\r\n") + env.programFolder() +
                                     QStringLiteral("/DBS/dbPost.mdb"));
    EXPECT_EQ(boxes.last().icon, MsgIcon::Warning);
    EXPECT_EQ(txtZip->text(), QStringLiteral("청운"));
    EXPECT_TRUE(seenWord.isEmpty()) << "the search window is not loaded";
    EXPECT_EVENTUALLY(txtZip->hasFocus());
}

TEST_F(ZipTest, OutcomesOfTheSearch)
{
    struct Case
    {
        int result;
        QString choice;
        bool filled;
        bool listShown;
        QString box;
    };
    // Result 2 appears twice: with a choice the boxes are filled, without one they keep their text
    // and no message follows. Only result 0 raises a box. The focus moves on to txtNext after a
    // filled address and otherwise returns to txtZip.
    const Case cases[] = {
        {1, QStringLiteral("110-030"), true, false, {}},
        {2, QStringLiteral("110-031"), true, true, {}},
        {2, QString(), false, true, {}}, // list closed without a choice
        {0, QString(), false, false, QStringLiteral("해당 주소를 찾을 수 없습니다.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        SCOPED_TRACE(c.choice.toStdString());
        txtZip->setText(QStringLiteral("청운"));
        txtAddr->setText(QStringLiteral("old"));
        boxes.clear();
        shown = false;
        installFake(c.result, c.choice);

        EXPECT_EQ(FillZipAddr(txtZip, txtAddr, txtNext), c.filled);

        EXPECT_EQ(seenWord, QStringLiteral("청운"));
        EXPECT_EQ(shown, c.listShown);
        EXPECT_EQ(txtZip->text(), c.filled ? c.choice : QStringLiteral("청운"));
        EXPECT_EQ(txtAddr->text(), c.filled ? QStringLiteral("서울 종로구 청운동") : QStringLiteral("old"));
        EXPECT_EQ(boxes.texts(), c.box.isEmpty() ? QStringList() : QStringList(c.box));
        EXPECT_EVENTUALLY((c.filled ? txtNext : txtZip)->hasFocus());
    }
}

// Tries three owners: a widget inside an MDI child window, the main window and a separate
// top-level dialog. Only the first is replaced as parent, by the main window; the other two stay
// the parent themselves.
TEST(ShowModalOwnedTest, ChildWindowsHandOwnershipToTheMainWindow)
{
    QMainWindow main;
    auto* area = new QMdiArea(&main);
    main.setCentralWidget(area);
    main.show();
    SetMainWindow(&main);
    auto* child = new QWidget;
    area->addSubWindow(child)->show();
    QDialog loose; // a top-level window that is no child of the frame

    for (QWidget* owner : {static_cast<QWidget*>(child), static_cast<QWidget*>(&main), static_cast<QWidget*>(&loose)}) {
        QDialog dlg;
        QWidget* parentWhileShown = nullptr;
        bool wasModal = false;
        // ShowModalOwned blocks until the dialog ends, so parent and modality are read from a
        // timer that fires inside its event loop. The accept() there also ends the call; without
        // it the test would hang.
        QTimer::singleShot(0, &dlg, [&] {
            parentWhileShown = dlg.parentWidget();
            wasModal = dlg.isModal() && dlg.isVisible();
            dlg.accept();
        });
        EXPECT_EQ(ShowModalOwned(&dlg, owner), QDialog::Accepted);
        EXPECT_TRUE(wasModal);
        EXPECT_EQ(parentWhileShown, owner == child ? &main : owner);
    }
    // The main window is local to this test, so the global pointer must be cleared before it goes
    // out of scope.
    SetMainWindow(nullptr);
}

} // namespace
