#pragma once
// A temporary installation with an open database, scripted message boxes and
// a fixed today, plus small helpers to put entries in and read them back.
#include "shell/db/modMDB_Func.h"
#include "shell/rules/Clock.h"
#include "shell/startup/modMain.h"
#include "tests/support/ScriptedMsgBox.h"
#include "tests/support/TestEnv.h"
#include "tests/support/WindowCheck.h"

#include <QAbstractItemView>
#include <QDir>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace schedule_tests {

class ScheduleFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        shell::g_sAppTitle = QString::fromLatin1(shell::kProgramTitle);
        ASSERT_TRUE(env.openDatabase());
        ASSERT_GE(shell::ExecSQL(QStringLiteral("DELETE FROM schedules")), 0);
        shell::SetNowForTests(QDateTime(QDate(2008, 7, 18), QTime(15, 4, 5)));
    }

    void TearDown() override { shell::SetNowForTests(QDateTime()); }

    qint64 add(const char* sdate, const char* stime, const char* note, int cyclic = 0, int hidden = 0)
    {
        EXPECT_EQ(shell::ExecSQL(QStringLiteral("INSERT INTO schedules (sdate, stime, note, hidden, cyclic) "
                                                "VALUES (?, ?, ?, ?, ?)"),
                                 {QString::fromLatin1(sdate), QString::fromLatin1(stime), QString::fromUtf8(note),
                                  hidden, cyclic}),
                  1);
        return shell::LastIdentity();
    }

    // One column of the row seq, as text ("" when there is no such row).
    QString stored(qint64 seq, const char* column)
    {
        return shell::GetSQLValue(QStringLiteral("SELECT %1 FROM schedules WHERE seq = ?").arg(QLatin1String(column)),
                                  {seq})
            .toString();
    }

    long rows() { return shell::CountRows(QStringLiteral("schedules")); }

    testing_support::TestEnv env;
    testing_support::ScriptedMsgBox boxes;
};

// Saves a picture of the window when ORVANE_SCREENSHOTS names a folder.
inline void Screenshot(QWidget* window, const QString& name)
{
    const QString folder = qEnvironmentVariable("ORVANE_SCREENSHOTS");
    if (!folder.isEmpty())
        window->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

// Types any text, Hangul included, as key presses.
inline void TypeText(QWidget* target, const QString& text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, target, c == QLatin1Char('\n') ? Qt::Key_Return : Qt::Key_unknown, QString(c),
                            Qt::NoModifier);
}

inline void ClickCell(QAbstractItemView* view, int col, int row, bool twice = false)
{
    const QRect r = view->visualRect(view->model()->index(row - 1, col - 1));
    if (twice)
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, r.center());
    else
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, r.center());
}

} // namespace schedule_tests
