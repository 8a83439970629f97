// The SMS login at a desktop (the real program under openbox, keys through
// the X server), against the test SMS server: id, Enter, password, Enter,
// Enter tries the login.
#include "shell/db/modMDB_Func.h"
#include "sms/SmsSettings.h"
#include "tests/desktop/DesktopSession.h"
#include "tests/sms/SmsTestServer.h"

#include <gtest/gtest.h>

namespace {

#define ASSERT_SOON(cond) ASSERT_ON_DESKTOP(desk, cond)

TEST(DesktopSmsLogin, IdEnterPasswordEnterEnterTriesTheLogin)
{
    const std::optional<sms_testing::ServerInfo> server = sms_testing::ReadServerInfo();
    ASSERT_TRUE(server) << "no SMS test server";
    testing_support::DesktopSession desk;
    ASSERT_TRUE(desk.ready());
    ASSERT_TRUE(desk.env().openDatabase());
    testing_support::AddOneCustomer();
    shell::DBTerminate();
    QFile ini(desk.env().programFolder() + QStringLiteral("/Setup.ini"));
    ASSERT_TRUE(ini.open(QIODevice::Append));
    ini.write(QStringLiteral("\r\n[SMS]\r\nHost=127.0.0.1\r\nPort=%1\r\n").arg(server->port).toLatin1());
    ini.close();
    ASSERT_TRUE(sms::SaveSmsPassword(desk.env().programFolder(), server->password));
    ASSERT_TRUE(desk.start());

    ASSERT_NO_FATAL_FAILURE(desk.logIn());
    // 문자전송 opens the composer, which asks for the SMS login first.
    ASSERT_TRUE(desk.click(QStringLiteral("FBCust_admin/btnSend")));
    ASSERT_SOON(testing_support::DesktopSession::takesKeys(desk.state(), QStringLiteral("frmSMSLogin")) &&
                desk.state().focus == QStringLiteral("txtUserName"));
    desk.type(QStringLiteral("nosuchuser"));
    desk.keys({QStringLiteral("Return")});
    ASSERT_SOON(desk.state().focus == QStringLiteral("txtPassword"));
    desk.type(QStringLiteral("pw1234"));
    desk.keys({QStringLiteral("Return")});
    ASSERT_SOON(desk.state().focus == QStringLiteral("cmdOK"));
    EXPECT_EQ(desk.boxes(), QString());
    desk.keys({QStringLiteral("Return")});
    // The login was tried: the server refuses the unknown id (or, 07:20-07:50, says it is being serviced).
    ASSERT_SOON(!desk.boxes().isEmpty());
}

} // namespace
