// The real orvane program, started as its own process on the offscreen
// platform against a throwaway program folder and settings folder.
#include "tools/CreateDatabase.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

namespace {

// A complete program folder under a temporary root, which is removed with the object. Declare it
// before any QProcess that runs from it: locals are destroyed in reverse order, so the process is
// gone before its folder.
class Installation
{
public:
    // The database is always created with one fixed password, while `password` goes only into
    // Setup.ini. Passing another value therefore gives an installation whose settings do not fit
    // its database file.
    explicit Installation(bool withDatabase = true, const QString& password = QStringLiteral("rk5318"))
    {
        QDir root(m_root.path());
        for (const char* sub : {"prog/DBS", "prog/FormIni", "prog/Image", "config", "run", "hooks"})
            root.mkpath(QString::fromLatin1(sub));
        // This folder becomes XDG_RUNTIME_DIR below, which must belong to its owner alone (mode
        // 0700). mkpath leaves the mode to the umask, so it is set explicitly.
        QFile::setPermissions(path(QStringLiteral("run")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // The build with the hooks is copied into prog, so that the program finds its Setup.ini
        // and DBS beside itself.
        const QString built = qEnvironmentVariable("ORVANE_HOOKED_PROGRAM");
        EXPECT_TRUE(QFile::copy(built, program())) << built.toStdString();
        QFile ini(path(QStringLiteral("prog/Setup.ini")));
        EXPECT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Database]\r\nPassword=" + password.toUtf8() + "\r\n");
        ini.close();
        if (withDatabase) {
            QString error;
            EXPECT_TRUE(setup::CreateDatabase(dbFile(), QStringLiteral("rk5318"), &error)) << error.toStdString();
        }
    }

    QString path(const QString& relative) const { return m_root.path() + QLatin1Char('/') + relative; }
    QString program() const { return path(QStringLiteral("prog/orvane")); }
    QString dbFile() const { return path(QStringLiteral("prog/DBS/dbMain.mdb")); }

    // Starts the program; `hooks` names the folder that records its boxes.
    void start(QProcess& process, const QString& hooks, bool quitOnShow)
    {
        QDir().mkpath(path(hooks));
        // The marker's presence is the signal, so the file stays empty. It must exist before the
        // process starts. Without it the program stays open after showing its form, as the
        // second-instance test needs.
        if (quitOnShow) {
            QFile marker(path(hooks + QStringLiteral("/quit-on-show")));
            marker.open(QIODevice::WriteOnly);
        }
        // Builds on the inherited environment, so that paths to libraries keep working, and
        // replaces only what ties the process to the user's display and settings.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), path(QStringLiteral("run")));
        env.insert(QStringLiteral("ORVANE_TEST_HOOKS"), path(hooks));
        process.setProcessEnvironment(env);
        process.start(program(), {});
        // An ASSERT leaves only this function, not the test that called it. After a failed start
        // the test goes on and stops at its own wait.
        ASSERT_TRUE(process.waitForStarted(10000));
    }

    // A file that cannot be opened reads as a null string, which compares equal to an empty one.
    // "No box was shown" therefore holds for a missing log as well as for an empty one.
    QString read(const QString& relative) const
    {
        QFile f(path(relative));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    // Lists every plain file, so a leftover beside the database shows up in the comparison as an
    // extra entry.
    QStringList dbsEntries() const { return QDir(path(QStringLiteral("prog/DBS"))).entryList(QDir::Files); }

private:
    QTemporaryDir m_root;
};

// Polls every 20 ms, 1000 times with the default of 20000. Only the sleeps are counted, so the
// real wait can be somewhat longer than `ms`.
bool waitForFile(const QString& file, int ms = 20000)
{
    for (int waited = 0; waited < ms; waited += 20) {
        if (QFileInfo::exists(file))
            return true;
        QThread::msleep(20);
    }
    return false;
}

TEST(Program, OpensTheDatabaseShowsTheLoginAndClosesCleanly)
{
    Installation inst;
    QProcess p;
    inst.start(p, QStringLiteral("hooks"), true);
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_TRUE(inst.read(QStringLiteral("hooks/shown")).startsWith(QStringLiteral("FrmLogin\t")));
    EXPECT_EQ(inst.read(QStringLiteral("hooks/msgbox.log")), QString());
    // Abandoning the login ends the program after closing the database.
    EXPECT_EQ(p.exitCode(), 1);
    // Only the database itself may remain: a journal or other side file would mean that it was not
    // closed properly.
    EXPECT_EQ(inst.dbsEntries(), QStringList{QStringLiteral("dbMain.mdb")});
}

TEST(Program, ASecondInstanceIsRefused)
{
    Installation inst;
    QProcess first;
    inst.start(first, QStringLiteral("hooks1"), false);
    // The first instance must be up before the second starts, or the two would race and either
    // could be the one refused.
    ASSERT_TRUE(waitForFile(inst.path(QStringLiteral("hooks1/shown"))));

    QProcess second;
    // Both share the program, settings and runtime folders, which is what makes them collide.
    // Separate hook folders keep their records apart.
    inst.start(second, QStringLiteral("hooks2"), false);
    ASSERT_TRUE(second.waitForFinished(30000));
    EXPECT_EQ(second.exitCode(), 1);
    EXPECT_EQ(inst.read(QStringLiteral("hooks2/msgbox.log")),
              QStringLiteral("Parlen\t이미 프로그램이 실행 중입니다.\n"));
    EXPECT_FALSE(QFileInfo::exists(inst.path(QStringLiteral("hooks2/shown"))));

    // Nothing tells the first instance to quit, so it is killed, and waited for before its folder
    // is removed.
    first.kill();
    first.waitForFinished(10000);
}

TEST(Program, MissingDatabaseEndsWithTheMessageAndCreatesNoFile)
{
    Installation inst(false);
    QProcess p;
    inst.start(p, QStringLiteral("hooks"), true);
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 1);
    const QString log = inst.read(QStringLiteral("hooks/msgbox.log"));
    // The log writes line breaks inside a text as the characters \r\n, so the expected text
    // escapes the backslashes. Each box thus stays on one line.
    EXPECT_TRUE(log.startsWith(QStringLiteral("오류\tDB 연결 실패\\r\\n"))) << log.toStdString();
    EXPECT_TRUE(inst.dbsEntries().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(inst.path(QStringLiteral("hooks/shown"))));
}

TEST(Program, WrongDatabasePasswordEndsWithTheMessageAndLeavesTheFileAlone)
{
    Installation inst(true, QStringLiteral("not-the-key"));
    QFile db(inst.dbFile());
    ASSERT_TRUE(db.open(QIODevice::ReadOnly));
    const QByteArray before = db.readAll();
    db.close();
    // An unencrypted SQLite file begins with this text. Its absence shows that the file really is
    // keyed, so that a wrong password matters.
    EXPECT_FALSE(before.startsWith("SQLite format 3"));

    QProcess p;
    inst.start(p, QStringLiteral("hooks"), true);
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 1);
    const QString log = inst.read(QStringLiteral("hooks/msgbox.log"));
    // 26 is SQLite's code for "not a database", which is how a wrong key shows: the decrypted
    // header makes no sense.
    EXPECT_TRUE(log.startsWith(QStringLiteral("오류\tDB 연결 실패\\r\\n26 : "))) << log.toStdString();
    EXPECT_TRUE(log.endsWith(QStringLiteral("파일: ") + inst.dbFile() + u'\n')) << log.toStdString();
    // One line break means one box, since breaks inside a text are escaped.
    EXPECT_EQ(log.count(u'\n'), 1);
    ASSERT_TRUE(db.open(QIODevice::ReadOnly));
    // Compares every byte, as even a failed open could have rewritten the header or started a new
    // database in place.
    EXPECT_EQ(db.readAll(), before);
    EXPECT_EQ(inst.dbsEntries(), QStringList{QStringLiteral("dbMain.mdb")});
}

// The hooks answer every box and write box texts to a file: the program
// users run must not carry them, whatever its environment says.
TEST(Program, TheShippedProgramCarriesNoTestHooks)
{
    QFile shipped(qEnvironmentVariable("ORVANE_PROGRAM_DIR") + QStringLiteral("/orvane"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly)) << shipped.fileName().toStdString();
    // Looks for the variable's name in the raw bytes of the program; code that reads the variable
    // has to contain it.
    EXPECT_FALSE(shipped.readAll().contains("ORVANE_TEST_HOOKS"));

    QFile hooked(qEnvironmentVariable("ORVANE_HOOKED_PROGRAM"));
    ASSERT_TRUE(hooked.open(QIODevice::ReadOnly));
    // The counterpart that gives the check above its meaning: the same search does find the name
    // in a program that has the hooks.
    EXPECT_TRUE(hooked.readAll().contains("ORVANE_TEST_HOOKS"));
}

} // namespace
