#pragma once
// The cash book window as the window tests open it: today is 2026-03-15, the
// accounts 임대료 (outlay) and 매출 (income) exist, and `open()` shows the
// window for March, whose first activation runs the first query.
#include "cashbook/FrmCash_save.h"
#include "controls/HCTerm.h"
#include "grid/fpSpread.h"
#include "shell/rules/Clock.h"
#include "tests/cashbook/CashTestData.h"
#include "tests/support/ScriptedMsgBox.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <QTest>

#include <memory>

namespace cash_test {

class CashWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        shell::SetTodayForTests(QDate(2026, 3, 15));
        ASSERT_TRUE(env.openDatabase());
        AddAccount(QStringLiteral("임대료"), 1);
        AddAccount(QStringLiteral("매출"), 0);
    }
    void TearDown() override { shell::SetTodayForTests(QDate()); }

    void open()
    {
        w = std::make_unique<cashbook::FrmCash_save>();
        w->hmDate->setText1(QStringLiteral("2026-03-01"));
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        ASSERT_TRUE(QTest::qWaitFor([this] { return w->spList->MaxRows() > 0; }));
    }
    grid::fpSpread& list() { return *w->spList; }

    testing_support::TestEnv env;
    testing_support::ScriptedMsgBox boxes;
    std::unique_ptr<cashbook::FrmCash_save> w;
};

} // namespace cash_test
