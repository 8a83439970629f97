// Two OS users of one group sharing one program folder (the office set-up
// the README describes), with a folder that is not setgid: what one user's
// run writes there stays usable by the other. Each user's run is this test
// program started again as that user (runuser); the users and their group are
// made for the test and removed afterwards.
#include "grid/fpSpread.h"
#include "grid/modExcel_sp.h"
#include "platform/core/IniFile.h"
#include "platform/core/SettingsStore.h"
#include "shell/db/InstallSettings.h"
#include "shell/startup/modMain.h"
#include "sms/SmsSettings.h"
#include "sms/modSMS_SK.h"
#include "tests/support/MissingSetUp.h"
#include "tests/support/ScriptedMsgBox.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <functional>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kStepVariable[] = "ORVANE_SHARED_STEP";
constexpr char kFolderVariable[] = "ORVANE_SHARED_FOLDER";

bool RunTool(const QString& program, const QStringList& arguments, QString* output = nullptr)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
    const bool ok = p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (output)
        *output = QString::fromLocal8Bit(p.readAll());
    return ok;
}

struct Rights
{
    QString owner, group;
    unsigned mode = 0; // the permission bits, set-id and sticky bits included
};

Rights RightsOf(const QString& file)
{
    struct stat st = {};
    if (::lstat(QFile::encodeName(file).constData(), &st) != 0)
        return {};
    const struct passwd* pw = ::getpwuid(st.st_uid);
    const struct group* gr = ::getgrgid(st.st_gid);
    return {pw ? QString::fromLocal8Bit(pw->pw_name) : QString::number(st.st_uid),
            gr ? QString::fromLocal8Bit(gr->gr_name) : QString::number(st.st_gid), unsigned(st.st_mode & 07777)};
}

bool SetRights(const QString& file, const char* owner, const QString& group, mode_t mode)
{
    const struct passwd* pw = ::getpwnam(owner);
    const struct group* gr = ::getgrnam(QFile::encodeName(group).constData());
    const QByteArray path = QFile::encodeName(file);
    return pw && gr && ::chown(path.constData(), pw->pw_uid, gr->gr_gid) == 0 && ::chmod(path.constData(), mode) == 0;
}

// Makes a group and two users in it (each with a primary group of their own)
// for the whole test program; removes them at its end.
class OfficeUsers
{
public:
    static OfficeUsers& Get()
    {
        static OfficeUsers users;
        return users;
    }
    bool ready() const { return m_ready; }
    QString why() const { return m_why; }
    QString group, userA, userB;

    ~OfficeUsers()
    {
        for (const QString& user : m_made)
            RunTool(QStringLiteral("userdel"), {user});
        if (m_groupMade)
            RunTool(QStringLiteral("groupdel"), {group});
    }

private:
    OfficeUsers()
    {
        if (::geteuid() != 0) {
            m_why = QStringLiteral("making OS users needs root");
            return;
        }
        for (const char* tool : {"useradd", "userdel", "groupadd", "groupdel", "runuser"}) {
            if (QStandardPaths::findExecutable(QLatin1String(tool), {"/usr/sbin", "/sbin", "/usr/bin"}).isEmpty()) {
                m_why = QStringLiteral("%1 is not installed").arg(QLatin1String(tool));
                return;
            }
        }
        const QString tag = QString::number(::getpid());
        group = QStringLiteral("orv41o") + tag;
        userA = QStringLiteral("orv41a") + tag;
        userB = QStringLiteral("orv41b") + tag;
        QString out;
        if (!(m_groupMade = RunTool(QStringLiteral("groupadd"), {group}, &out))) {
            m_why = QStringLiteral("groupadd failed: ") + out;
            return;
        }
        for (const QString& user : {userA, userB}) {
            // Their own primary group (-U), the office's as a supplementary one.
            if (!RunTool(QStringLiteral("useradd"), {"-M", "-U", "-G", group, "-s", "/usr/sbin/nologin", user}, &out)) {
                m_why = QStringLiteral("useradd failed: ") + out;
                return;
            }
            m_made << user;
        }
        m_ready = true;
    }

    bool m_ready = false;
    bool m_groupMade = false;
    QStringList m_made;
    QString m_why;
};

class SharedInstallation : public ::testing::Test
{
protected:
    void SetUp() override
    {
        OfficeUsers& users = OfficeUsers::Get();
        if (!users.ready())
            SKIP_FOR_MISSING_SET_UP() << users.why().toStdString();
        ASSERT_TRUE(m_root.isValid());
        // Others pass through to the program folder.
        ASSERT_TRUE(QFile::setPermissions(m_root.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                             QFile::ExeGroup | QFile::ExeOther));
        folder = m_root.path() + QStringLiteral("/program");
        ASSERT_TRUE(QDir().mkdir(folder));
        // root:office 0775, not setgid.
        ASSERT_TRUE(SetRights(folder, "root", users.group, 0775));
        setup = folder + QStringLiteral("/Setup.ini");
        key = folder + QStringLiteral("/Setup.key");
    }

    // Writes Setup.ini with a plain SMS password and the given rights.
    void writeSetup(const char* owner, mode_t mode)
    {
        QFile ini(setup);
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(
            "[Database]\r\nPassword=office-db-pw\r\n[SMS]\r\nHost=127.0.0.1\r\nPort=1\r\nPassword=plain9pass0\r\n");
        ini.close();
        ASSERT_TRUE(SetRights(setup, owner, OfficeUsers::Get().group, mode));
    }

    // Runs one step of the child test as `user` ("" for root); its output.
    QString runAs(const QString& user, const char* step)
    {
        QStringList arguments;
        if (!user.isEmpty())
            arguments << QStringLiteral("-u") << user << QStringLiteral("--");
        arguments << QStringLiteral("env") << QStringLiteral("-u") << QStringLiteral("ORVANE_SKIP_LOG")
                  << QStringLiteral("%1=%2").arg(QLatin1String(kStepVariable), QLatin1String(step))
                  << QStringLiteral("%1=%2").arg(QLatin1String(kFolderVariable), folder)
                  << QCoreApplication::applicationFilePath() << QStringLiteral("--gtest_filter=SharedChild.Run");
        QString out;
        const bool ok = user.isEmpty() ? RunTool(arguments.takeFirst(), arguments, &out)
                                       : RunTool(QStringLiteral("runuser"), arguments, &out);
        EXPECT_TRUE(ok) << step << " as " << user.toStdString() << ":\n" << out.toStdString();
        return out;
    }

    // What the child printed after `name=` on a line of its own.
    static QString Said(const QString& out, const char* name)
    {
        const QString marker = QStringLiteral("[%1]").arg(QLatin1String(name));
        const qsizetype at = out.indexOf(marker);
        if (at < 0)
            return QStringLiteral("<nothing>");
        const qsizetype end = out.indexOf(QStringLiteral("[/%1]").arg(QLatin1String(name)), at);
        return out.mid(at + marker.size(), end - at - marker.size());
    }

    QTemporaryDir m_root;
    QString folder, setup, key;
};

// Setup.ini root:office 0660 with a plain password: whoever runs first
// protects it, and the rewrite keeps the file the office's.
TEST_F(SharedInstallation, ProtectingThePasswordKeepsSetupIniTheGroups)
{
    const OfficeUsers& users = OfficeUsers::Get();
    const struct
    {
        QString first; // "" for root, the administrator
        QString owner; // of Setup.ini afterwards
    } cases[] = {{users.userA, users.userA}, {QString(), QStringLiteral("root")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first.isEmpty() ? "the administrator first" : "a user first");
        QFile::remove(key);
        writeSetup("root", 0660);
        for (const QString& user : {c.first, users.userB, users.userA}) {
            SCOPED_TRACE(user.toStdString());
            const QString out = runAs(user, "sms");
            EXPECT_EQ(Said(out, "password"), QStringLiteral("plain9pass0")) << out.toStdString();
            EXPECT_EQ(Said(out, "unreadable"), QString());
            EXPECT_EQ(Said(out, "database-password"), QStringLiteral("office-db-pw"));
        }
        QFile ini(setup);
        ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
        const QByteArray text = ini.readAll();
        EXPECT_TRUE(text.contains("Password=inst1:")) << text.constData();
        EXPECT_FALSE(text.contains("plain9pass0"));
        const Rights rights = RightsOf(setup);
        EXPECT_EQ(rights.owner, c.owner);
        EXPECT_EQ(rights.group, users.group);
        EXPECT_EQ(rights.mode, 0660u);
        const Rights keyRights = RightsOf(key);
        EXPECT_EQ(keyRights.group, users.group);
        EXPECT_EQ(keyRights.mode, 0640u);
    }
}

// The install step left Setup.ini for its owner only; the office widens it
// to the group later. The key follows as soon as its owner runs; until then
// the other user is told which file needs which rights.
TEST_F(SharedInstallation, TheKeyFollowsSetupIniWhenItsReadersChange)
{
    const OfficeUsers& users = OfficeUsers::Get();
    writeSetup(qPrintable(users.userA), 0600);
    EXPECT_EQ(Said(runAs(users.userA, "sms"), "password"), QStringLiteral("plain9pass0"));
    EXPECT_EQ(RightsOf(key).mode, 0600u);

    ASSERT_TRUE(QFile::setPermissions(setup, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    const QString refused = Said(runAs(users.userB, "sms"), "unreadable");
    EXPECT_TRUE(refused.contains(key)) << refused.toStdString();
    EXPECT_TRUE(refused.contains(QStringLiteral("chgrp %1 Setup.key; chmod g+r Setup.key").arg(users.group)))
        << refused.toStdString();

    EXPECT_EQ(Said(runAs(users.userA, "sms"), "password"), QStringLiteral("plain9pass0"));
    EXPECT_EQ(RightsOf(key).mode, 0640u);
    EXPECT_EQ(RightsOf(key).group, users.group);
    EXPECT_EQ(Said(runAs(users.userB, "sms"), "password"), QStringLiteral("plain9pass0"));

    // Narrowed again: the key closes with it.
    ASSERT_TRUE(QFile::setPermissions(setup, QFile::ReadOwner | QFile::WriteOwner));
    EXPECT_EQ(Said(runAs(users.userA, "sms"), "password"), QStringLiteral("plain9pass0"));
    EXPECT_EQ(RightsOf(key).mode, 0600u);
}

// A user who may not read Setup.ini is told so, with the file's name, rather
// than that no SMS server is set.
TEST_F(SharedInstallation, AnUnreadableSetupIniIsNamed)
{
    const OfficeUsers& users = OfficeUsers::Get();
    writeSetup(qPrintable(users.userA), 0600);
    const QString boxes = Said(runAs(users.userB, "start"), "boxes");
    EXPECT_TRUE(boxes.startsWith(QStringLiteral("설치 설정 파일(Setup.ini)을 읽을 수 없습니다.\n") + setup))
        << boxes.toStdString();
    EXPECT_FALSE(boxes.contains(QStringLiteral("SMS 서버 주소"))) << boxes.toStdString();
}

// The first export makes ExpExcel for the whole office; each user's files
// stay their own.
TEST_F(SharedInstallation, EveryUserExportsIntoTheFolderTheFirstOneMade)
{
    const OfficeUsers& users = OfficeUsers::Get();
    writeSetup("root", 0660);
    const QString first = Said(runAs(users.userA, "export"), "export");
    const QString second = Said(runAs(users.userB, "export"), "export");
    const Rights made = RightsOf(folder + QStringLiteral("/ExpExcel"));
    EXPECT_EQ(made.owner, users.userA);
    EXPECT_EQ(made.group, users.group);
    EXPECT_EQ(made.mode, unsigned(S_ISVTX | 0775));
    for (const auto& [file, user] : {std::pair{first, users.userA}, std::pair{second, users.userB}}) {
        SCOPED_TRACE(file.toStdString());
        ASSERT_TRUE(file.startsWith(folder + QStringLiteral("/ExpExcel/Exp")));
        for (const QString& f : {file, file.chopped(5) + QStringLiteral("LOG.TXT")}) {
            EXPECT_EQ(RightsOf(f).owner, user);
            EXPECT_EQ(RightsOf(f).mode, 0600u);
        }
    }
}

// Files the program keeps in the program folder beside Setup.ini
// (config.ini, the layout files) are rewritten by every user in turn: they
// keep or take the folder's group, and their rights.
TEST_F(SharedInstallation, OtherFilesOfTheFolderStayTheGroups)
{
    const OfficeUsers& users = OfficeUsers::Get();
    const QString config = folder + QStringLiteral("/config.ini");
    const struct
    {
        const char* name;
        std::function<void()> before; // config.ini before user B's write
        unsigned mode;                // its rights afterwards
    } cases[] = {
        {"made by user A",
         [&] {
             runAs(users.userA, "ini");
             // A new file: the folder's group, which may write it as it writes the folder.
             EXPECT_EQ(RightsOf(config).group, users.group);
             EXPECT_EQ(RightsOf(config).mode, 0664u);
         },
         0664},
        {"left with user A's own group, open to all",
         [&] { ASSERT_TRUE(SetRights(config, qPrintable(users.userA), users.userA, 0666)); }, 0666},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.before();
        runAs(users.userB, "ini");
        const Rights rights = RightsOf(config);
        EXPECT_EQ(rights.owner, users.userB);
        EXPECT_EQ(rights.group, users.group);
        EXPECT_EQ(rights.mode, c.mode);
        EXPECT_EQ(platform::ReadProfileString(config, QStringLiteral("LPID"), QStringLiteral("sms_enduser"), {}, 100),
                  users.userB);
    }
}

// The other user's side: started by the tests above, skipped otherwise.
TEST(SharedChild, Run)
{
    const QString step = qEnvironmentVariable(kStepVariable);
    if (step.isEmpty())
        GTEST_SKIP() << "only run as another user by the shared-installation tests";
    const QString folder = qEnvironmentVariable(kFolderVariable);
    QTemporaryDir settings; // this user's own settings
    ASSERT_TRUE(settings.isValid());
    platform::UseSettingsFolder(settings.path());
    shell::SetProgramFolder(folder);
    testing_support::ScriptedMsgBox boxes;
    const auto say = [](const char* name, const QString& value) {
        printf("[%s]%s[/%s]\n", name, qPrintable(value), name);
    };
    if (step == QLatin1String("sms")) {
        const sms::SmsSettings s = sms::LoadSmsSettings(folder);
        say("password", s.password);
        say("unreadable", s.unreadable);
        say("kept-plain", s.keptPlain);
        shell::ReloadInstallSettings();
        say("database-password", shell::Install().dbPassword);
    } else if (step == QLatin1String("ini")) {
        ::umask(022);
        const struct passwd* pw = ::getpwuid(::geteuid());
        ASSERT_TRUE(platform::WriteProfileString(folder + QStringLiteral("/config.ini"), QStringLiteral("LPID"),
                                                 QStringLiteral("sms_enduser"), QString::fromLocal8Bit(pw->pw_name)));
    } else if (step == QLatin1String("start")) {
        sms::SMS_Start();
        sms::SMS_End();
        say("boxes", boxes.texts().join(QLatin1Char('|')));
    } else if (step == QLatin1String("export")) {
        grid::fpSpread grid;
        grid.SetMaxCols(2);
        grid.SetMaxRows(1);
        grid.SetText(1, 1, QStringLiteral("홍길동"));
        grid.SetText(2, 1, QStringLiteral("010-1234-5678"));
        say("export", modExcel_sp::ExportToExcelFile(grid, QStringLiteral("Sheet1"), true, true, false, false, false));
        say("boxes", boxes.texts().join(QLatin1Char('|')));
    }
}

} // namespace
