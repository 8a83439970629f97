/*
 * Gives customer tests an open database with two rows in each group table, a fixed current day and
 * scripted message boxes. The constructor opens the database before it inserts the groups that
 * saved customers refer to by default. The day is global state, so the destructor hands it back.
 */
#pragma once
// A temporary installation with a small customer register.
#include "customers/CustomerTables.h"
#include "shell/db/modMDB_Func.h"
#include "shell/rules/Clock.h"
#include "shell/startup/modMain.h"
#include "tests/support/ScriptedMsgBox.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

namespace customers_test {

class CustomerFixture : public ::testing::Test
{
protected:
    CustomerFixture()
    {
        shell::g_sAppTitle = QStringLiteral("Parlen");
        shell::SetTodayForTests(QDate(2024, 3, 15)); // a leap year
        // The checks are EXPECT and not ASSERT because a constructor cannot use the returning
        // kind.
        EXPECT_TRUE(env.openDatabase());
        EXPECT_GT(shell::ExecSQL(QStringLiteral("INSERT INTO group1 (name) VALUES ('VIP'), ('일반')")), 0);
        EXPECT_GT(shell::ExecSQL(QStringLiteral("INSERT INTO group2 (name) VALUES ('서울'), ('부산')")), 0);
    }
    ~CustomerFixture() override { shell::SetTodayForTests(QDate()); }

    long add(const QString& name, long g1 = 1, long g2 = 1, const QString& day1 = {}, const QString& day4 = {},
             const QString& hpno = {})
    {
        customers::Customer c;
        c.name1 = name;
        c.group1 = g1;
        c.group2 = g2;
        c.day1 = day1;
        c.day4 = day4;
        c.hpno = hpno;
        EXPECT_EQ(customers::SaveCustomer(c), 1);
        return c.seq;
    }

    testing_support::TestEnv env;
    testing_support::ScriptedMsgBox boxes;
};

} // namespace customers_test
