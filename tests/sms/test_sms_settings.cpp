// How an installation reaches the SMS service: Setup.ini [SMS], with the
// account password never lying there in plain text.
#include "platform/core/IniFile.h"
#include "platform/core/ProtectedData.h"
#include "platform/core/SettingsStore.h"
#include "sms/SmsSettings.h"
#include "sms/modSMS_SK.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/ScriptedMsgBox.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace sms;

namespace {

// Reads the raw bytes from disk rather than going through the settings code, so a test sees what
// anyone opening the file would see. A file that cannot be opened gives an empty array, the same
// as an empty file.
QByteArray SetupText(const testing_support::TestEnv& env)
{
    QFile file(env.programFolder() + QStringLiteral("/Setup.ini"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces the whole file, so anything saved into it earlier is lost. The file is flushed and
// closed when the helper returns, which lets the caller load the settings straight away. A failed
// ASSERT leaves only this helper: the failure is recorded, but the calling test goes on.
void WriteSetup(const testing_support::TestEnv& env, const QByteArray& text)
{
    QFile file(env.programFolder() + QStringLiteral("/Setup.ini"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

// No [SMS] values are written first, so every field checked here has to come from the loader's
// fallbacks.
TEST(SmsSettings, DefaultsWithoutAnSmsSection)
{
    testing_support::TestEnv env(false);
    const SmsSettings s = LoadSmsSettings(env.programFolder());
    EXPECT_EQ(s.host, QString());
    EXPECT_EQ(s.port, 3306);
    EXPECT_EQ(s.password, QString());
    EXPECT_EQ(s.charset, QStringLiteral("euckr"));
    EXPECT_FALSE(s.requireTls);
}

TEST(SmsSettings, ReadsEveryValue)
{
    testing_support::TestEnv env(false);
    WriteSetup(env, "[SMS]\r\nHost=sms.example.net\r\nPort=3307\r\nCharset=euckr\r\nRequireTLS=1\r\n"
                    "TlsCaFile=/etc/ssl/sms-ca.pem\r\n");
    // Must come after WriteSetup, which truncates the file and would wipe a password saved before
    // it. The save adds its line to the section and leaves the other values readable.
    ASSERT_TRUE(SaveSmsPassword(env.programFolder(), QStringLiteral("abc123def45")));
    const SmsSettings s = LoadSmsSettings(env.programFolder());
    EXPECT_EQ(s.host, QStringLiteral("sms.example.net"));
    EXPECT_EQ(s.port, 3307);
    EXPECT_EQ(s.password, QStringLiteral("abc123def45"));
    EXPECT_TRUE(s.requireTls);
    EXPECT_EQ(s.tlsCaFile, QStringLiteral("/etc/ssl/sms-ca.pem"));
    EXPECT_FALSE(SetupText(env).contains("abc123def45"));
    EXPECT_TRUE(SetupText(env).contains("Password=inst1:"));
}

// Loading is not read-only: the first load returns the plain password and also rewrites the line
// in the file. The second load therefore reads the protected form and must arrive at the same
// password.
TEST(SmsSettings, APlainPasswordIsReplacedByItsProtectedForm)
{
    testing_support::TestEnv env(false);
    WriteSetup(env, "[SMS]\r\nHost=127.0.0.1\r\nPassword=plain9pass0\r\nPort=none\r\n");
    EXPECT_EQ(LoadSmsSettings(env.programFolder()).password, QStringLiteral("plain9pass0"));
    EXPECT_FALSE(SetupText(env).contains("plain9pass0"));
    const SmsSettings again = LoadSmsSettings(env.programFolder());
    EXPECT_EQ(again.password, QStringLiteral("plain9pass0"));
    EXPECT_EQ(again.port, 3306); // an unreadable port falls back to the default
}

TEST(SmsSettings, AFullDiskKeepsSetupIniAsItWas)
{
    testing_support::TestEnv env(false);
    const QByteArray old = "[Database]\r\nPassword=dbpass\r\n[SMS]\r\nHost=127.0.0.1\r\nPort=3307\r\n"
                           "Password=plain9pass0\r\n";
    WriteSetup(env, old);
    ASSERT_FALSE(platform::ProtectForUser(QStringLiteral("x")).isEmpty()); // the user's key exists beforehand
    {
        // No room for the longer protected form.
        testing_support::FileSizeLimit full(rlim_t(old.size()));
        // The limit equals the file's present size, so a rewrite of the same length would fit and
        // only a longer one fails.
        ASSERT_TRUE(full.set());
        EXPECT_EQ(LoadSmsSettings(env.programFolder()).password, QStringLiteral("plain9pass0"));
        // "other" has 5 characters against the 11 of "plain9pass0", so written plainly it would
        // fit under the limit. The refusal shows that a password which can't be protected is not
        // stored in plain form instead.
        EXPECT_FALSE(SaveSmsPassword(env.programFolder(), QStringLiteral("other")));
    }
    // Compares every byte, so a half-written file or a change to the [Database] password would
    // show up too.
    EXPECT_EQ(SetupText(env), old);
    {
        testing_support::FileSizeLimit full(rlim_t(old.size()));
        const SmsSettings s = LoadSmsSettings(env.programFolder());
        // keptPlain has to name both the setting and the file, so that a message built from it
        // tells the user where the plain password lies.
        EXPECT_TRUE(s.keptPlain.contains(QStringLiteral("[SMS] Password"))) << s.keptPlain.toStdString();
        EXPECT_TRUE(s.keptPlain.contains(env.programFolder() + QStringLiteral("/Setup.ini")));
    }
    // With room again the plain password is replaced at the next reading.
    EXPECT_EQ(LoadSmsSettings(env.programFolder()).port, 3307);
    // The load just above looks only at the port, yet it is what replaced the password: any load
    // does so once the write can succeed.
    EXPECT_FALSE(SetupText(env).contains("plain9pass0"));
}

// Two users of one PC: the first to run the program must not lock the other out.
TEST(SmsSettings, EveryUserOfTheInstallationReadsThePassword)
{
    testing_support::TestEnv env(false);
    const QString userA = env.settingsFolder();
    QTemporaryDir userB;
    ASSERT_TRUE(userB.isValid());
    const QString setup = env.programFolder() + QStringLiteral("/Setup.ini");
    // Has to precede ProtectForUser below, which protects for the user whose settings folder is in
    // use. This is what makes the prepared value readable for user A and not for user B.
    platform::UseSettingsFolder(userA);
    const QByteArray byEarlierVersion =
        "Password=" + platform::ProtectForUser(QStringLiteral("plain9pass0")).toLatin1();
    const struct
    {
        const char* name;
        QByteArray password; // the [SMS] Password line at the start
        bool userBFirst;     // user B starts first: unreadable until user A has run once
    } cases[] = {
        {"a plain value put there by hand, user A first", "Password=plain9pass0", false},
        {"a plain value put there by hand, user B first", "Password=plain9pass0", true},
        {"protected for user A by an earlier version, user A first", byEarlierVersion, false},
        {"protected for user A by an earlier version, user B first", byEarlierVersion, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, a case would start with the installation key left by the case before it
        // instead of having one made afresh.
        QFile::remove(env.programFolder() + QStringLiteral("/Setup.key"));
        WriteSetup(env, "[SMS]\r\nHost=127.0.0.1\r\n" + c.password + "\r\n");
        // The office lets the group that runs the program read it.
        ASSERT_TRUE(QFile::setPermissions(setup, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        // True only for the fourth case: the value is in the per-user form and the wrong user
        // comes first. A plain value can be read and converted by whoever starts first.
        const bool unreadableForB = c.userBFirst && c.password.startsWith("Password=prot1:");
        // The third run is always user B, after both have started once. In the fourth case the
        // runs are B (unreadable), A (reads it and converts it for the installation), then B, who
        // can now read it.
        const std::pair<QString, bool> runs[] = {{c.userBFirst ? userB.path() : userA, unreadableForB},
                                                 {c.userBFirst ? userA : userB.path(), false},
                                                 {userB.path(), false}};
        for (const auto& [user, unreadable] : runs) {
            SCOPED_TRACE(user == userA ? "user A" : "user B");
            platform::UseSettingsFolder(user);
            const SmsSettings s = LoadSmsSettings(env.programFolder());
            EXPECT_EQ(s.password, unreadable ? QString() : QStringLiteral("plain9pass0"));
            // Checks both directions: an unreadable password must be reported with its setting and
            // file, and a readable one must not be reported.
            EXPECT_EQ(s.unreadable.contains(QStringLiteral("[SMS] Password")) && s.unreadable.contains(setup),
                      unreadable)
                << s.unreadable.toStdString();
            EXPECT_TRUE(s.keptPlain.isEmpty());
        }
        EXPECT_TRUE(SetupText(env).contains("Password=inst1:"));
        EXPECT_FALSE(SetupText(env).contains("plain9pass0"));
        // Those who read Setup.ini read its key: here the group, not others.
        const QFileDevice::Permissions key = QFile::permissions(env.programFolder() + QStringLiteral("/Setup.key"));
        EXPECT_TRUE(key.testFlag(QFile::ReadGroup));
        EXPECT_FALSE(key & (QFile::ReadOther | QFile::WriteOther | QFile::WriteGroup));
    }
    // The last run left user B's folder in use, and that temporary folder is deleted when the test
    // ends.
    platform::UseSettingsFolder(userA);
}

TEST(SmsSettings, APasswordThatCannotBeReadIsNamedAndNoConnectionIsTried)
{
    testing_support::TestEnv env(false);
    ASSERT_TRUE(SaveSmsPassword(env.programFolder(), QStringLiteral("plain9pass0")));
    // Keeps the protected text as stored, so that each case can put the same line back before
    // damaging it.
    const QByteArray saved = platform::ReadProfileString(env.programFolder() + QStringLiteral("/Setup.ini"),
                                                         QStringLiteral("SMS"), QStringLiteral("Password"), {}, 1024)
                                 .toLatin1();
    ASSERT_TRUE(saved.startsWith("inst1:"));
    const struct
    {
        const char* name;
        std::function<void()> damage;
    } cases[] = {
        {"the installation's key is gone", [&] { QFile::remove(env.programFolder() + QStringLiteral("/Setup.key")); }},
        {"the value is damaged", [&] { WriteSetup(env, "[SMS]\r\nHost=127.0.0.1\r\nPassword=inst1:AAAA\r\n"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Restores a good value first, so that only this case's damage can be the reason the start
        // fails.
        WriteSetup(env, "[SMS]\r\nHost=127.0.0.1\r\nPassword=" + saved + "\r\n");
        c.damage();
        testing_support::ScriptedMsgBox boxes;
        EXPECT_FALSE(SMS_Start());
        // Must be an ASSERT, because the checks below use the last box and need one to exist.
        ASSERT_EQ(boxes.shown().size(), 1) << boxes.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(boxes.last().icon, shell::MsgIcon::Warning);
        EXPECT_TRUE(boxes.last().text.contains(QStringLiteral("[SMS] Password"))) << boxes.last().text.toStdString();
        EXPECT_TRUE(boxes.last().text.contains(env.programFolder() + QStringLiteral("/Setup.ini")));
        SMS_End();
    }
}

TEST(SmsSettings, APlainPasswordThatCannotBeProtectedIsToldOnceARun)
{
    testing_support::TestEnv env(false);
    const QByteArray old = "[SMS]\r\nHost=127.0.0.1\r\nPort=1\r\nPassword=plain9pass0\r\n";
    WriteSetup(env, old);
    // Stays in force to the end of the test, so neither start can replace the plain password.
    testing_support::FileSizeLimit full(rlim_t(old.size()));
    ASSERT_TRUE(full.set());
    testing_support::ScriptedMsgBox boxes;
    for (int start = 0; start < 2; ++start) {
        EXPECT_FALSE(SMS_Start()); // nothing listens on port 1
        SMS_End();
    }
    // Picks out only the boxes saying that the password stays in plain text, since the failed
    // connection may show boxes of its own.
    const QStringList told = boxes.texts().filter(QStringLiteral("평문 그대로"));
    // Two starts with an SMS_End between them give one notice, so ending the service must not
    // reset the record of having told the user.
    ASSERT_EQ(told.size(), 1) << boxes.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(told.first().contains(QStringLiteral("[SMS] Password")));
    EXPECT_EQ(SetupText(env), old);
}

// No host is configured, so the start has to stop with a single warning naming the missing
// setting.
TEST(SmsSettings, NoServerAddressNoConnection)
{
    testing_support::TestEnv env(false);
    testing_support::ScriptedMsgBox boxes;
    EXPECT_FALSE(SMS_Start());
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.last().icon, shell::MsgIcon::Warning);
    EXPECT_TRUE(boxes.last().text.contains(QStringLiteral("[SMS] Host")));
    SMS_End();
}

} // namespace
