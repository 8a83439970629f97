// The SMS login at a desktop (the real program under openbox, keys through
// the X server), against the test SMS server: id, Enter, password, Enter,
// Enter tries the login.
#include "customers/CustomerTables.h"
#include "shell/db/modMDB_Func.h"
#include "sms/SmsSettings.h"
#include "tests/desktop/DesktopSession.h"
#include "tests/sms/SmsTestServer.h"

#include <gtest/gtest.h>

namespace {

constexpr int kWaitMs = 30000; // the sanitizer build starts slowly

std::string describe(const testing_support::FocusState& s)
{
    return QStringLiteral("active=%1 child=%2 focus=%3 in %4")
        .arg(s.active, s.child, s.focus, s.focusChild)
        .toStdString();
}

#define ASSERT_SOON(cond)                                                                                              \
    ASSERT_TRUE(QTest::qWaitFor([&] { return bool(cond); }, kWaitMs)) << "still false: " #cond << "\n"               \
                                                                      << describe(desk.state())

TEST(DesktopSmsLogin, IdEnterPasswordEnterEnterTriesTheLogin)
{
    const std::optional<sms_testing::ServerInfo> server = sms_testing::ReadServerInfo();
    ASSERT_TRUE(server) << "no SMS test server";
    testing_support::DesktopSession desk;
    ASSERT_TRUE(desk.ready());
    // One customer, so the register opens as a list.
    ASSERT_TRUE(desk.env().openDatabase());
    customers::Customer c;
    c.name1 = QStringLiteral("홍길동");
    c.hpno = QStringLiteral("010-1234-5678");
    ASSERT_GT(customers::SaveCustomer(c), 0);
    shell::DBTerminate();
    QFile ini(desk.env().programFolder() + QStringLiteral("/Setup.ini"));
    ASSERT_TRUE(ini.open(QIODevice::Append));
    ini.write(QStringLiteral("\r\n[SMS]\r\nHost=127.0.0.1\r\nPort=%1\r\n").arg(server->port).toLatin1());
    ini.close();
    ASSERT_TRUE(sms::SaveSmsPassword(desk.env().programFolder(), server->password));
    ASSERT_TRUE(desk.start());

    ASSERT_SOON(desk.state().active == QStringLiteral("FrmLogin"));
    desk.keys({QStringLiteral("Return")});
    ASSERT_SOON(desk.state().active == QStringLiteral("frmMain") &&
                desk.state().focusChild == QStringLiteral("FBCust_admin"));
    // 문자전송 opens the composer, which asks for the SMS login first.
    ASSERT_TRUE(desk.click(QStringLiteral("FBCust_admin/btnSend")));
    ASSERT_SOON(desk.state().active == QStringLiteral("frmSMSLogin") &&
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
