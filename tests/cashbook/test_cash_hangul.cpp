// Hangul typed through an input method into a cash-book cell that is selected
// but not being edited arrives whole in the database.
#include "cashbook/FrmCash_save.h"
#include "controls/DateBox.h"
#include "controls/HCTerm.h"
#include "controls/HCText.h"
#include "grid/fpSpread.h"
#include "shell/rules/Clock.h"
#include "tests/cashbook/CashTestData.h"
#include "tests/cashbook/CashWindowTest.h"
#include "tests/support/Eventually.h"
#include "tests/support/HangulTyping.h"
#include "tests/support/HangulWords.h"
#include "tests/support/ScriptedMsgBox.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include <functional>

using namespace cashbook;
using namespace cash_test;
using Col = FrmCash_save::Col;

namespace {

// One entry of March, whose detail the tests type.
class CashHangul : public CashWindowTest
{
protected:
    void SetUp() override
    {
        CashWindowTest::SetUp();
        code = AddEntry(QStringLiteral("2026-03-05"), QStringLiteral("임대료"), 0, 700000);
    }
    void TearDown() override
    {
        EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
        CashWindowTest::TearDown();
    }

    // The entry's row, once the window's first query listed it.
    int entryRow(const grid::fpSpread& list) const
    {
        for (int r = 1; r <= list.MaxRows(); ++r)
            if (list.Text(Col::ColKey, r) == QString::number(code))
                return r;
        return 0;
    }

    // Click the detail cell, Escape: the cell is selected, not being edited.
    static void selectDetail(grid::fpSpread& list, int row)
    {
        const QRect cell = list.visualRect(list.Model()->index(row - 1, Col::ColDetail - 1));
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, cell.center());
        EXPECT_EVENTUALLY(list.ActiveRow() == row && list.ActiveCol() == Col::ColDetail);
        if (list.IsEditing())
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_FALSE(list.IsEditing());
    }

    QString storedDetail() const { return Column(QStringLiteral("detail"), code).toString(); }

    qint64 code = 0;
};

} // namespace

TEST_F(CashHangul, ADetailComposedIntoASelectedCellIsStoredWhole)
{
    open();
    const int row = entryRow(list());
    ASSERT_GT(row, 0);

    for (const bool split : {false, true})
        for (const testing_support::HangulWord& word : testing_support::HangulWords()) {
            SCOPED_TRACE(word.text.toStdString() + (split ? ", commit apart from the next pre-edit" : ""));
            selectDetail(list(), row);
            testing_support::HangulTyping ime(split);
            ime.type(word.syllables);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            EXPECT_EVENTUALLY_EQ(storedDetail(), word.text);
            EXPECT_EQ(ime.resets(), 0);
        }
}

// A syllable still in composition when the focus leaves the grid (a click on
// another box, another child window, another application) belongs to the
// detail: the edit ended afterwards (F5, or Enter back in the cell) stores the
// whole word the cell shows.
TEST_F(CashHangul, ASyllableInCompositionStaysWhenTheFocusLeavesTheGrid)
{
    QMainWindow frame;
    auto* area = new QMdiArea(&frame);
    frame.setCentralWidget(area);
    auto* cash = new FrmCash_save;
    cash->hmDate->setText1(QStringLiteral("2026-03-01"));
    QMdiSubWindow* cashFrame = area->addSubWindow(cash);
    auto* other = new QWidget;
    auto* otherBox = new QLineEdit(other);
    QMdiSubWindow* otherFrame = area->addSubWindow(other);
    QWidget elsewhere; // a window of another application
    frame.resize(1000, 700);
    frame.show();
    otherFrame->show();
    cashFrame->show();
    area->setActiveSubWindow(cashFrame);
    frame.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    ASSERT_TRUE(QTest::qWaitFor([cash] { return cash->spList->MaxRows() > 0; }));
    grid::fpSpread& spList = *cash->spList;
    const int row = entryRow(spList);
    ASSERT_GT(row, 0);

    struct Case
    {
        const char* name;
        std::function<void()> leave; // the focus leaves the grid and, where it went elsewhere, comes back
    };
    const Case cases[] = {
        {"a click on the detail filter box",
         [&] {
             QTest::mouseClick(cash->HCTxtDetail, Qt::LeftButton, {}, QPoint(5, 5));
             EXPECT_EVENTUALLY(cash->HCTxtDetail->isAncestorOf(QApplication::focusWidget()) ||
                               QApplication::focusWidget() == cash->HCTxtDetail);
         }},
        {"a click on the period box",
         [&] {
             auto* box = cash->hmDate->findChild<controls::DateBox*>();
             ASSERT_TRUE(box && box->focusProxy());
             QWidget* from = box->focusProxy();
             QTest::mouseClick(from, Qt::LeftButton, {}, from->rect().center());
             EXPECT_EVENTUALLY(from->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == from);
         }},
        {"another child window and back",
         [&] {
             area->setActiveSubWindow(otherFrame);
             otherBox->setFocus();
             QApplication::processEvents();
             EXPECT_EQ(QApplication::focusWidget(), otherBox);
             area->setActiveSubWindow(cashFrame);
             QApplication::processEvents();
         }},
        {"another application and back",
         [&] {
             elsewhere.show();
             elsewhere.activateWindow();
             EXPECT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
             frame.activateWindow();
             EXPECT_TRUE(QTest::qWaitForWindowActive(&frame));
         }},
    };
    for (const Case& c : cases)
        for (const Qt::Key end : {Qt::Key_F5, Qt::Key_Return})
            for (const testing_support::HangulWord& word : testing_support::HangulWords()) {
                SCOPED_TRACE(std::string(c.name) + (end == Qt::Key_F5 ? ", F5, " : ", Enter, ") +
                             word.text.toStdString());
                area->setActiveSubWindow(cashFrame);
                selectDetail(spList, row);

                testing_support::HangulTyping ime;
                ime.compose(word.syllables); // the last syllable still in pre-edit
                c.leave();
                if (end == Qt::Key_Return)
                    spList.setFocus(); // back into the cell, whose edit Enter ends
                QTest::keyClick(end == Qt::Key_F5 ? static_cast<QWidget*>(cash) : QApplication::focusWidget(), end);
                EXPECT_EVENTUALLY_EQ(storedDetail(), word.text);
            }
}
