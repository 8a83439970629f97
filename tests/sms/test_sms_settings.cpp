// How an installation reaches the SMS service: Setup.ini [SMS], with the
// account password never lying there in plain text.
#include "sms/SmsSettings.h"
#include "sms/modSMS_SK.h"
#include "platform/core/ProtectedData.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/ScriptedMsgBox.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace sms;

namespace {

QByteArray SetupText(const testing_support::TestEnv& env)
{
    QFile file(env.programFolder() + QStringLiteral("/Setup.ini"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteSetup(const testing_support::TestEnv& env, const QByteArray& text)
{
    QFile file(env.programFolder() + QStringLiteral("/Setup.ini"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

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
    ASSERT_TRUE(SaveSmsPassword(env.programFolder(), QStringLiteral("abc123def45")));
    const SmsSettings s = LoadSmsSettings(env.programFolder());
    EXPECT_EQ(s.host, QStringLiteral("sms.example.net"));
    EXPECT_EQ(s.port, 3307);
    EXPECT_EQ(s.password, QStringLiteral("abc123def45"));
    EXPECT_TRUE(s.requireTls);
    EXPECT_EQ(s.tlsCaFile, QStringLiteral("/etc/ssl/sms-ca.pem"));
    EXPECT_FALSE(SetupText(env).contains("abc123def45"));
    EXPECT_TRUE(SetupText(env).contains("Password=prot1:"));
}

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
        ASSERT_TRUE(full.set());
        EXPECT_EQ(LoadSmsSettings(env.programFolder()).password, QStringLiteral("plain9pass0"));
        EXPECT_FALSE(SaveSmsPassword(env.programFolder(), QStringLiteral("other")));
    }
    EXPECT_EQ(SetupText(env), old);
    // With room again the plain password is replaced at the next reading.
    EXPECT_EQ(LoadSmsSettings(env.programFolder()).port, 3307);
    EXPECT_FALSE(SetupText(env).contains("plain9pass0"));
}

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
