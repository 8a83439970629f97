// Hangul typed through an input method into a cash-book cell that is selected
// but not being edited arrives whole in the database.
#include "cashbook/FrmCash_save.h"
#include "controls/DateBox.h"
#include "controls/HCTerm.h"
#include "controls/HCText.h"
#include "grid/fpSpread.h"
#include "shell/rules/Clock.h"
#include "tests/cashbook/CashTestData.h"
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

TEST(CashHangul, ADetailComposedIntoASelectedCellIsStoredWhole)
{
    shell::SetTodayForTests(QDate(2026, 3, 15));
    testing_support::TestEnv env;
    testing_support::ScriptedMsgBox boxes;
    ASSERT_TRUE(env.openDatabase());
    AddAccount(QStringLiteral("임대료"), 1);
    const qint64 code = AddEntry(QStringLiteral("2026-03-05"), QStringLiteral("임대료"), 0, 700000);

    FrmCash_save w;
    w.hmDate->setText1(QStringLiteral("2026-03-01"));
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    ASSERT_TRUE(QTest::qWaitFor([&w] { return w.spList->MaxRows() > 0; }));
    grid::fpSpread& list = *w.spList;
    int row = 0;
    for (int r = 1; r <= list.MaxRows(); ++r)
        if (list.Text(Col::ColKey, r) == QString::number(code))
            row = r;
    ASSERT_GT(row, 0);

    for (const bool split : {false, true})
        for (const testing_support::HangulWord& word : testing_support::HangulWords()) {
            SCOPED_TRACE(word.text.toStdString() + (split ? ", commit apart from the next pre-edit" : ""));
            // Click the cell, Escape: the cell is selected, not being edited.
            const QRect cell = list.visualRect(list.Model()->index(row - 1, Col::ColDetail - 1));
            QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, cell.center());
            ASSERT_TRUE(QTest::qWaitFor([&] { return list.ActiveRow() == row && list.ActiveCol() == Col::ColDetail; }));
            if (list.IsEditing())
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            ASSERT_FALSE(list.IsEditing());

            testing_support::HangulTyping ime(split);
            ime.type(word.syllables);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            EXPECT_TRUE(
                QTest::qWaitFor([&] { return Column(QStringLiteral("detail"), code).toString() == word.text; }));
            EXPECT_EQ(Column(QStringLiteral("detail"), code).toString(), word.text);
            EXPECT_EQ(ime.resets(), 0);
        }
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
    shell::SetTodayForTests(QDate());
}

// A syllable still in composition when the focus leaves the grid (a click on
// another box, another child window, another application) belongs to the
// detail: the edit ended afterwards (F5, or Enter back in the cell) stores the
// whole word the cell shows.
TEST(CashHangul, ASyllableInCompositionStaysWhenTheFocusLeavesTheGrid)
{
    shell::SetTodayForTests(QDate(2026, 3, 15));
    testing_support::TestEnv env;
    testing_support::ScriptedMsgBox boxes;
    ASSERT_TRUE(env.openDatabase());
    AddAccount(QStringLiteral("임대료"), 1);
    const qint64 code = AddEntry(QStringLiteral("2026-03-05"), QStringLiteral("임대료"), 0, 700000);

    QMainWindow frame;
    auto* area = new QMdiArea(&frame);
    frame.setCentralWidget(area);
    auto* w = new FrmCash_save;
    w->hmDate->setText1(QStringLiteral("2026-03-01"));
    QMdiSubWindow* cashFrame = area->addSubWindow(w);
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
    ASSERT_TRUE(QTest::qWaitFor([w] { return w->spList->MaxRows() > 0; }));
    grid::fpSpread& list = *w->spList;
    int row = 0;
    for (int r = 1; r <= list.MaxRows(); ++r)
        if (list.Text(Col::ColKey, r) == QString::number(code))
            row = r;
    ASSERT_GT(row, 0);

    struct Case
    {
        const char* name;
        std::function<void()> leave; // the focus leaves the grid and, where it went elsewhere, comes back
    };
    const Case cases[] = {
        {"a click on the detail filter box",
         [&] {
             QTest::mouseClick(w->HCTxtDetail, Qt::LeftButton, {}, QPoint(5, 5));
             EXPECT_EVENTUALLY(w->HCTxtDetail->isAncestorOf(QApplication::focusWidget()) ||
                               QApplication::focusWidget() == w->HCTxtDetail);
         }},
        {"a click on the period box",
         [&] {
             auto* box = w->hmDate->findChild<controls::DateBox*>();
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
                const QRect cell = list.visualRect(list.Model()->index(row - 1, Col::ColDetail - 1));
                QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, cell.center());
                ASSERT_TRUE(
                    QTest::qWaitFor([&] { return list.ActiveRow() == row && list.ActiveCol() == Col::ColDetail; }));
                if (list.IsEditing())
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                ASSERT_FALSE(list.IsEditing());

                testing_support::HangulTyping ime;
                ime.compose(word.syllables); // the last syllable still in pre-edit
                c.leave();
                if (end == Qt::Key_Return)
                    list.setFocus(); // back into the cell, whose edit Enter ends
                QTest::keyClick(end == Qt::Key_F5 ? static_cast<QWidget*>(w) : QApplication::focusWidget(), end);
                EXPECT_EVENTUALLY_EQ(Column(QStringLiteral("detail"), code).toString(), word.text);
            }
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
    shell::SetTodayForTests(QDate());
}
