// The saved-message lists ("내문자함", "최근문자함") and their dialog: adding,
// keeping, deleting, the 60-entry limit, CR LF in stored texts, the order and
// scrolling of the tiles and their arrow keys.
#include "tests/support/ScriptedMsgBox.h"
#include "tests/support/TestEnv.h"

#include "platform/core/SettingsStore.h"
#include "shell/startup/modMain.h"
#include "sms/SmsMsgStore.h"
#include "sms/ui/FrmSMSRecentMsgs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

using namespace sms;

namespace {

// The lists live in the settings store, each as a section with a count, 갯수, and numbered entries
// such as 문자4. The store functions count entries from 1, the dialog's tiles from 0, and the tests
// step between the two.
class MsgBoxesTest : public ::testing::Test
{
protected:
    // The title is the key under which the settings are kept, so it is set before a test reads or
    // writes a list.
    MsgBoxesTest() { shell::g_sAppTitle = QString::fromLatin1(shell::kProgramTitle); }

    static QString raw(const QString& section, const QString& key)
    {
        // The default tells a missing entry from an empty one: 갯수 gives it before a first text is
        // stored, while 문자4 gives an empty text after a deletion.
        return platform::GetSetting(shell::g_sAppTitle, section, key, QStringLiteral("<none>"));
    }
    static QStringList tileTexts(const FrmSMSRecentMsgs& d)
    {
        QStringList texts;
        // toPlainText ends lines with LF alone, so the result equals the stored text only for
        // texts of one line.
        for (const QTextEdit* t : d.tiles())
            texts << t->toPlainText();
        return texts;
    }
    static void activate(QWidget* w)
    {
        w->show();
        QApplication::setActiveWindow(w);
        // The tiles get the keyboard focus only in an active window. A failed assertion here
        // leaves just this function, not the test.
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }
    static void click(QWidget* dialog, const char* name)
    {
        QTest::mouseClick(dialog->findChild<QPushButton*>(QLatin1String(name)), Qt::LeftButton);
    }

    testing_support::TestEnv env{false};
    testing_support::ScriptedMsgBox boxes;
};

TEST_F(MsgBoxesTest, MyBoxKeepsTextsInOrderAndDeletesByMovingUp)
{
    AddMyMsg(QString());
    EXPECT_EQ(raw(kMyMsgSection, QStringLiteral("갯수")), QStringLiteral("<none>")); // empty texts are not stored
    for (const char* t : {"one", "two", "three"})
        AddMyMsg(QLatin1String(t));
    AddMyMsg(QStringLiteral("줄 하나\r\n줄 둘"));
    EXPECT_EQ(ReadMsgList(kMyMsgSection), (QStringList{QStringLiteral("one"), QStringLiteral("two"),
                                                       QStringLiteral("three"), QStringLiteral("줄 하나\r\n줄 둘")}));
    // Positions count from 1: two goes, the entries 3 and 4 move up to 2 and 3, and the count
    // drops to 3.
    DeleteMyMsg(2);
    EXPECT_EQ(ReadMsgList(kMyMsgSection),
              (QStringList{QStringLiteral("one"), QStringLiteral("three"), QStringLiteral("줄 하나\r\n줄 둘")}));
    EXPECT_EQ(raw(kMyMsgSection, QStringLiteral("갯수")), QStringLiteral("3"));
    EXPECT_EQ(raw(kMyMsgSection, QStringLiteral("문자4")), QString()); // left empty, never read
    // 0 and 4 lie just outside the valid positions 1 to 3 and must change nothing.
    DeleteMyMsg(0);
    DeleteMyMsg(4);
    EXPECT_EQ(ReadMsgList(kMyMsgSection).size(), 3);
}

TEST_F(MsgBoxesTest, TheRecentBoxHoldsTheLastSixty)
{
    // With the repeated text there are 62 additions, so the two oldest drop out: the list begins
    // at 문자 3 and ends with 문자 61 twice, at indexes 58 and 59.
    for (int i = 1; i <= 61; ++i)
        AddRecentMsg(QStringLiteral("문자 %1").arg(i));
    AddRecentMsg(QStringLiteral("문자 61")); // the same text twice is kept twice
    const QStringList recent = ReadMsgList(kRecentMsgSection);
    ASSERT_EQ(recent.size(), 60);
    EXPECT_EQ(recent.first(), QStringLiteral("문자 3"));
    EXPECT_EQ(recent.at(58), QStringLiteral("문자 61"));
    EXPECT_EQ(recent.last(), QStringLiteral("문자 61"));
    EXPECT_EQ(raw(kRecentMsgSection, QStringLiteral("갯수")), QStringLiteral("60"));
}

TEST_F(MsgBoxesTest, TheDialogShowsMyBoxOldestFirstAndTheRecentBoxNewestFirst)
{
    for (const char* t : {"a", "b", "c"}) {
        AddMyMsg(QLatin1String(t));
        AddRecentMsg(QLatin1String(t));
    }
    FrmSMSRecentMsgs dialog;
    EXPECT_EQ(tileTexts(dialog), (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    // What is shown already lies in my box, so there is nothing to keep.
    EXPECT_FALSE(dialog.findChild<QPushButton*>(QStringLiteral("cmdAddMyMsg"))->isEnabled());
    click(&dialog, "Option1_1");
    EXPECT_EQ(tileTexts(dialog), (QStringList{QStringLiteral("c"), QStringLiteral("b"), QStringLiteral("a")}));
    EXPECT_TRUE(dialog.findChild<QPushButton*>(QStringLiteral("cmdAddMyMsg"))->isEnabled());

    // Keep a recent text: it joins the end of my box.
    click(&dialog, "cmdAddMyMsg");
    EXPECT_EQ(boxes.last().text, QStringLiteral("메시지를 선택후 보관버튼을 누르세요."));
    activate(&dialog);
    // A tile is selected by getting the focus; processing the events makes sure that this has
    // taken effect.
    dialog.tiles().at(0)->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(dialog.selectedTile(), 0);
    click(&dialog, "cmdAddMyMsg");
    EXPECT_EQ(boxes.last().text, QStringLiteral("내 문자함에 보관하였습니다."));
    // Tile 0 of the recent box is its newest entry, number 3 in the store, so the index has to be
    // turned round to find the text c.
    EXPECT_EQ(ReadMsgList(kMyMsgSection).last(), QStringLiteral("c"));

    click(&dialog, "btnDelete");
    EXPECT_EQ(boxes.last().text,
              QStringLiteral("[최근문자함]은 메시지 삭제를 지원하지 않습니다. [내 보관함]만 가능합니다."));
    click(&dialog, "Option1_0");
    EXPECT_EQ(dialog.tiles().size(), 4);
    // Changing the box drops the selection, so that an index from the recent box cannot pick a
    // text here.
    EXPECT_EQ(dialog.selectedTile(), -1);
    click(&dialog, "cmdOK");
    EXPECT_EQ(boxes.last().text, QStringLiteral("메시지를 선택후 확인을 클릭하세요."));
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(MsgBoxesTest, DeletingAsksFirstAndReloads)
{
    for (const char* t : {"a", "b", "c"})
        AddMyMsg(QLatin1String(t));
    FrmSMSRecentMsgs dialog;
    activate(&dialog);
    click(&dialog, "btnDelete");
    EXPECT_EQ(boxes.last().text, QStringLiteral("메시지를 선택후 삭제버튼을 누르세요."));
    dialog.tiles().at(1)->setFocus();
    QApplication::processEvents();
    // The answer is queued before the click, since the question is asked within it. No is the
    // default button, so a bare Enter deletes nothing.
    boxes.answer({shell::vbNo});
    click(&dialog, "btnDelete");
    EXPECT_EQ(boxes.last().text, QStringLiteral("정말 선택한 메시지를 지울까요?"));
    EXPECT_EQ(boxes.last().defaultButton, shell::vbNo);
    EXPECT_EQ(ReadMsgList(kMyMsgSection).size(), 3);
    boxes.answer({shell::vbYes});
    click(&dialog, "btnDelete");
    EXPECT_EQ(ReadMsgList(kMyMsgSection), (QStringList{QStringLiteral("a"), QStringLiteral("c")}));
    EXPECT_EQ(tileTexts(dialog), (QStringList{QStringLiteral("a"), QStringLiteral("c")}));
}

TEST_F(MsgBoxesTest, AnEmptyBoxSaysSoAndSixRowsScroll)
{
    {
        // The constructor itself loads the box and reports that it is empty; the dialog has not
        // been shown.
        FrmSMSRecentMsgs dialog;
        EXPECT_EQ(boxes.last().text, QStringLiteral("저장된 문자가 없습니다."));
        EXPECT_TRUE(dialog.tiles().isEmpty());
    }
    const struct
    {
        int entries;
        int maximum;
    } cases[] = {{14, 1}, {16, 2}, {21, 4}};
    // Carries over from case to case, so a round only tops up the list: 14 texts, then 2, then 5
    // more.
    int added = 0;
    for (const auto& c : cases) {
        for (; added < c.entries; ++added)
            AddMyMsg(QStringLiteral("m%1").arg(added + 1));
        FrmSMSRecentMsgs dialog;
        // The expected maximum equals entries / 3 - 3 in whole numbers: 14 / 3 = 4 gives 1, 16 / 3
        // = 5 gives 2, 21 / 3 = 7 gives 4.
        EXPECT_EQ(dialog.findChild<QScrollBar*>(QStringLiteral("VScroll1"))->maximum(), c.maximum) << c.entries;
    }
}

TEST_F(MsgBoxesTest, ArrowKeysMoveBetweenTilesAndScroll)
{
    for (int i = 1; i <= 16; ++i)
        AddMyMsg(QStringLiteral("m%1").arg(i));
    FrmSMSRecentMsgs dialog;
    activate(&dialog);
    const auto& tiles = dialog.tiles();
    // Tiles stand three to a row: up and down move by 3, left and right by 1, also across the end
    // of a row, as from 2 to 3. A move that would leave the range 0 to 15 stays put: 13 down would
    // be 16.
    const struct
    {
        int from;
        Qt::Key key;
        int to;
    } moves[] = {{3, Qt::Key_Down, 6},  {4, Qt::Key_Up, 1},      {1, Qt::Key_Up, 1},     {0, Qt::Key_Left, 0},
                 {2, Qt::Key_Right, 3}, {15, Qt::Key_Right, 15}, {13, Qt::Key_Down, 13}, {12, Qt::Key_Down, 15}};
    auto* scroll = dialog.findChild<QScrollBar*>(QStringLiteral("VScroll1"));
    for (const auto& m : moves) {
        // Only five rows fit. Tile 15 is in row 15 / 3 = 5, the sixth, and is in view only when
        // scrolled to 2; the other cases start at 1.
        scroll->setValue(m.from / 3 >= 5 ? 2 : 1);
        tiles[m.from]->setFocus();
        QApplication::processEvents();
        QTest::keyClick(tiles[m.from], m.key);
        QApplication::processEvents();
        EXPECT_EQ(dialog.selectedTile(), m.to) << m.from << " " << m.key;
    }
    // Down from the fifth row brings the sixth into view.
    scroll->setValue(1);
    tiles[12]->setFocus();
    QTest::keyClick(tiles[12], Qt::Key_Down);
    EXPECT_EQ(dialog.selectedTile(), 15);
    EXPECT_EQ(scroll->value(), 2);
    EXPECT_TRUE(tiles[15]->isVisible());
    EXPECT_FALSE(tiles[0]->isVisible());
}

TEST_F(MsgBoxesTest, ADoubleClickTakesTheText)
{
    AddMyMsg(QStringLiteral("가져갈 문자\r\n둘째 줄"));
    FrmSMSRecentMsgs dialog;
    dialog.show();
    // A QTextEdit gets its mouse events through its viewport, so the double click goes there.
    QTest::mouseDClick(dialog.tiles().first()->viewport(), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The text keeps its CR LF, so it is not simply what toPlainText gives, which has LF alone.
    EXPECT_EQ(dialog.ChosenText(), QStringLiteral("가져갈 문자\r\n둘째 줄"));
}

// A tile shows the five lines of a message whole.
TEST_F(MsgBoxesTest, ATileShowsAllFiveLinesOfAMessage)
{
    AddMyMsg(QStringLiteral("첫째 줄\r\n둘째 줄\r\n셋째 줄\r\n넷째 줄\r\n다섯째 줄"));
    AddMyMsg(QStringLiteral("010-1234-5678\r\n(주)한빛 gyj\r\n3\r\n4\r\n5 yg"));
    FrmSMSRecentMsgs dialog;
    activate(&dialog);
    ASSERT_EQ(dialog.tiles().size(), 2);
    for (QTextEdit* tile : dialog.tiles()) {
        // The end of the document lies on the fifth line; cursorRect gives its place in viewport
        // coordinates, in which the height is measured too.
        QTextCursor end(tile->document());
        end.movePosition(QTextCursor::End);
        // Hangul and digits stand on the base line: the last line's base line
        // lies inside the tile.
        EXPECT_LE(tile->cursorRect(end).top() + tile->fontMetrics().ascent(), tile->viewport()->height())
            << tile->toPlainText().toStdString();
    }
}

} // namespace
