// Named installation options in the table `options`.
#include "shell/db/modMDB_Func.h"
#include "shell/db/modOptions.h"
#include "tests/support/ScriptedMsgBox.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

using namespace shell;
using testing_support::ScriptedMsgBox;
using testing_support::TestEnv;

namespace {

// Each test gets its own environment with an open database, so `options` starts out empty. Members
// are destroyed in reverse order, so `boxes` goes before `env`.
class Options : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(env.openDatabase()); }

    // Reads the row by plain SQL. Checking through GetOption would not do, since GetOption adds a
    // missing row itself.
    QVariant stored(const QString& name)
    {
        return GetSQLValue(QStringLiteral("SELECT optvalue FROM options WHERE optname = ?"), {name});
    }
    long rows() { return CountRows(QStringLiteral("options")); }

    TestEnv env;
    ScriptedMsgBox boxes;
};

} // namespace

TEST_F(Options, GetOptionCreatesAMissingRowWithTheDefault)
{
    bool ok = false;
    EXPECT_EQ(GetOption(QStringLiteral("loginpwd"), QString(), &ok), QString());
    EXPECT_TRUE(ok);
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(stored(QStringLiteral("loginpwd")), QVariant(QString()));

    // The apostrophe in both name and value, with Korean text around it, must reach the row
    // unchanged.
    EXPECT_EQ(GetOption(QStringLiteral("it's"), QStringLiteral("기본'값")), QStringLiteral("기본'값"));
    EXPECT_EQ(stored(QStringLiteral("it's")).toString(), QStringLiteral("기본'값"));

    // Present rows win over the default; names compare without case.
    EXPECT_EQ(GetOption(QStringLiteral("IT'S"), QStringLiteral("other")), QStringLiteral("기본'값"));
    // Two rows, loginpwd and it's: the lookup of IT'S found the second one and added none.
    EXPECT_EQ(rows(), 2);
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(Options, SetOptionUpdatesOrInserts)
{
    EXPECT_TRUE(SetOption(QStringLiteral("color"), QStringLiteral("red")));
    EXPECT_EQ(rows(), 1);
    // The name differs from the stored one only in case, so this updates the row and the count
    // stays at 1.
    EXPECT_TRUE(SetOption(QStringLiteral("Color"), QStringLiteral("blue")));
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(GetOption(QStringLiteral("color"), QString()), QStringLiteral("blue"));

    // Writing the value a row already holds still counts as written.
    EXPECT_TRUE(SetOption(QStringLiteral("color"), QStringLiteral("blue")));
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(Options, SetOptionReportsFalseWhenNothingWasWritten)
{
    ExecSQL(QStringLiteral("DROP TABLE options"));
    // Forgets any box shown so far, so that what is found below comes from the call under test.
    boxes.clear();
    EXPECT_FALSE(SetOption(QStringLiteral("color"), QStringLiteral("red")));
    EXPECT_FALSE(boxes.shown().isEmpty());
}

TEST_F(Options, GetOptionOnABrokenTableReportsAndGivesTheDefault)
{
    ExecSQL(QStringLiteral("DROP TABLE options"));
    boxes.clear();
    // Starts as true so that the false below must have been written by GetOption.
    bool ok = true;
    EXPECT_EQ(GetOption(QStringLiteral("loginpwd"), QStringLiteral("dflt"), &ok), QStringLiteral("dflt"));
    EXPECT_FALSE(ok);
    // A failed lookup shows two boxes in a fixed order. This must be an ASSERT because the next
    // line indexes the list.
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("ERROR"));
    EXPECT_EQ(boxes.last().title, QStringLiteral("오류"));
    // The engine's own wording of the description is its business: the number and the table name matter.
    EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("프로그램 수행도중 오류가 발생했습니다.\r\n오류번호 : 1\r\n"
                                                            "오류내용 : ")))
        << boxes.last().text.toStdString();
    EXPECT_TRUE(boxes.last().text.endsWith(QStringLiteral("options")));

    // With the database closed the default still comes back. `ok` is set to true again so that the
    // earlier false cannot pass for the new answer.
    DBTerminate();
    ok = true;
    EXPECT_EQ(GetOption(QStringLiteral("loginpwd"), QString(), &ok), QString());
    EXPECT_FALSE(ok);
}
