// Hangul typed through an input method into a cash-book cell that is selected
// but not being edited arrives whole in the database.
#include "cashbook/FrmCash_save.h"
#include "controls/HCTerm.h"
#include "grid/fpSpread.h"
#include "shell/rules/Clock.h"
#include "tests/cashbook/CashTestData.h"
#include "tests/support/HangulTyping.h"
#include "tests/support/HangulWords.h"
#include "tests/support/ScriptedMsgBox.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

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
