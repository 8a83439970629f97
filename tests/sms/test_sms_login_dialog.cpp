// The SMS login dialog against the test server: remembered id and password
// (protected, the older Base64 form read and rewritten), the automatic login
// once per opening, three failures, blank input and the maintenance window.
#include "tests/sms/SmsWindowTest.h"

#include "platform/core/ProtectedData.h"
#include "platform/core/SettingsStore.h"
#include "shell/rules/modRadix64.h"
#include "sms/ui/SmsLoginSettings.h"
#include "sms/ui/frmSMSLogin.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

using namespace sms;
using sms_testing::SmsWindowTest;

namespace {

const QString kWrongLogin = QStringLiteral("사용자 아이디와 암호가 일치하지 않습니다.");

// exec() blocks until the dialog closes, so a test hands its clicks to onNextDialog beforehand and
// they run while the dialog is open. Tests without such a script expect the dialog to close by
// itself.
class LoginDialogTest : public SmsWindowTest
{
protected:
    void SetUp() override
    {
        SmsWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        // The dialog logs in over the link, which therefore has to be connected before one is run.
        ASSERT_TRUE(SMS_Start());
    }

    // Gives the stored entry as it is, without undoing its protection.
    static QString setting(const char* key)
    {
        return platform::GetSetting(shell::g_sAppTitle, kSmsLoginSection, QLatin1String(key));
    }
    // Leaves the settings as an earlier session would have. storedPw is written unchanged, so the
    // caller picks the protected or the Base64 form. The call has to come before the dialog is
    // built, because the constructor already loads the fields.
    static void remember(const QString& id, const QString& storedPw, bool autoLogin)
    {
        platform::SaveSetting(shell::g_sAppTitle, kSmsLoginSection, QStringLiteral("LoginID"), id);
        platform::SaveSetting(shell::g_sAppTitle, kSmsLoginSection, QStringLiteral("LoginPW"), storedPw);
        SetAutoLogin(autoLogin);
    }
    template <typename W> static W* part(QWidget* dialog, const char* name)
    {
        // findChild looks for both the type and the object name, so the names used in the tests
        // have to match those the dialog sets.
        return dialog->findChild<W*>(QLatin1String(name));
    }
    static void click(QWidget* dialog, const char* name)
    {
        QTest::mouseClick(part<QPushButton>(dialog, name), Qt::LeftButton);
    }
};

TEST_F(LoginDialogTest, AnAutomaticLoginClosesTheDialogAtOnce)
{
    remember(QStringLiteral("tester"), platform::ProtectForUser(QStringLiteral("pw1234")), true);
    frmSMSLogin login;
    EXPECT_EQ(login.exec(), QDialog::Accepted);
    EXPECT_TRUE(login.LoginSucc());
    EXPECT_EQ(shell::g_sSMSLoginID, QStringLiteral("tester"));
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxTexts().toStdString();
}

TEST_F(LoginDialogTest, ABase64PasswordIsReadAndStoredProtectedAfterTheLogin)
{
    remember(QStringLiteral("tester"), shell::Base64Encode(QStringLiteral("pw1234")), false);
    frmSMSLogin login;
    // remember() stores no ticks for these two; the dialog derives them from the stored id and
    // password.
    EXPECT_TRUE(part<QCheckBox>(&login, "chkSave_0")->isChecked());
    EXPECT_TRUE(part<QCheckBox>(&login, "chkSave_1")->isChecked());
    EXPECT_EQ(part<QLineEdit>(&login, "txtPassword")->text(), QStringLiteral("pw1234"));
    // Not automatic: the dialog waits on its OK button.
    onNextDialog<frmSMSLogin>([](frmSMSLogin* d) {
        // With both fields filled the focus goes to OK; the wait lets the dialog finish opening
        // before it is clicked.
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == part<QPushButton>(d, "cmdOK"); }));
        click(d, "cmdOK");
    });
    login.exec();
    EXPECT_TRUE(login.LoginSucc());
    // The login rewrites the entry: the raw setting is now in the protected form, and reading it
    // back gives the same password.
    EXPECT_TRUE(platform::IsProtectedText(setting("LoginPW")));
    EXPECT_EQ(ReadRememberedPassword().password, QStringLiteral("pw1234"));
    EXPECT_FALSE(ReadRememberedPassword().oldForm);
}

TEST_F(LoginDialogTest, AFailedAutomaticLoginWaitsForTheUser)
{
    remember(QStringLiteral("tester"), platform::ProtectForUser(QStringLiteral("wrong")), true);
    frmSMSLogin login;
    onNextDialog<frmSMSLogin>([this](frmSMSLogin* d) {
        QTest::qWait(100); // time enough for a second automatic attempt, were there one
        // The whole list is compared, so a second automatic attempt would show up as a second
        // entry.
        EXPECT_EQ(boxes.texts(), QStringList{kWrongLogin});
        auto* pw = part<QLineEdit>(d, "txtPassword");
        pw->setText(QStringLiteral("pw1234"));
        click(d, "cmdOK");
    });
    EXPECT_EQ(login.exec(), QDialog::Accepted);
    EXPECT_TRUE(login.LoginSucc());
    // The corrected password is what is remembered now.
    EXPECT_EQ(ReadRememberedPassword().password, QStringLiteral("pw1234"));
}

TEST_F(LoginDialogTest, TheThirdWrongLoginClosesTheDialog)
{
    frmSMSLogin login;
    onNextDialog<frmSMSLogin>([](frmSMSLogin* d) {
        part<QLineEdit>(d, "txtUserName")->setText(QStringLiteral("tester"));
        part<QLineEdit>(d, "txtPassword")->setText(QStringLiteral("nope"));
        // The dialog hides itself after the third refusal; the visibility check keeps the loop
        // from clicking a closed dialog if that came sooner.
        for (int i = 0; i < 3 && d->isVisible(); ++i)
            click(d, "cmdOK");
    });
    EXPECT_EQ(login.exec(), QDialog::Rejected);
    EXPECT_FALSE(login.LoginSucc());
    // The third refusal still gets its own box before the notice of closing, which makes four.
    EXPECT_EQ(boxes.texts(), (QStringList{kWrongLogin, kWrongLogin, kWrongLogin,
                                          QStringLiteral("3회이상 일치하지 않아 프로그램이 종료됩니다.")}));
    EXPECT_EQ(boxes.last().title, QStringLiteral("로그인"));
    EXPECT_TRUE(shell::g_sSMSLoginID.isEmpty());
}

TEST_F(LoginDialogTest, BlankInputIsRefusedBeforeTheServerIsAsked)
{
    // Spaces alone count as blank. focus names the field in which the cursor has to land, ready
    // for the missing text.
    const struct
    {
        QString id, pw, box;
        const char* focus;
    } cases[] = {
        {QStringLiteral("   "), QStringLiteral("pw1234"), QStringLiteral("아이디를 입력하세요."), "txtUserName"},
        {QStringLiteral("tester"), QStringLiteral("  "), QStringLiteral("암호를 입력하세요."), "txtPassword"}};
    for (const auto& c : cases) {
        boxes.clear();
        frmSMSLogin login;
        onNextDialog<frmSMSLogin>([&c](frmSMSLogin* d) {
            part<QLineEdit>(d, "txtUserName")->setText(c.id);
            part<QLineEdit>(d, "txtPassword")->setText(c.pw);
            click(d, "cmdOK");
            // QWidget::focusWidget gives the dialog's own focus child, whether or not its window
            // is active.
            EXPECT_EQ(d->focusWidget(), part<QWidget>(d, c.focus));
            // Refused input leaves the dialog open, so it has to be cancelled for exec() to
            // return.
            click(d, "cmdCancel");
        });
        login.exec();
        EXPECT_EQ(boxes.texts(), QStringList{c.box});
        EXPECT_FALSE(login.LoginSucc());
    }
}

TEST_F(LoginDialogTest, TheTickBoxesWriteTheSettingsOnlyWhileShown)
{
    remember(QStringLiteral("tester"), platform::ProtectForUser(QStringLiteral("pw1234")), false);
    frmSMSLogin login;
    // Ticks set while loading must not be taken for clicks by the user, which would rewrite or
    // clear the entries.
    EXPECT_FALSE(setting("LoginPW").isEmpty()); // loading wrote nothing
    onNextDialog<frmSMSLogin>([](frmSMSLogin* d) {
        QTest::mouseClick(part<QCheckBox>(d, "chkSave_1"), Qt::LeftButton);
        EXPECT_TRUE(setting("LoginPW").isEmpty()); // unticked: forgotten at once
        part<QLineEdit>(d, "txtPassword")->setText(QStringLiteral("other"));
        EXPECT_TRUE(setting("LoginPW").isEmpty());
        // Ticking again stores what the field holds now, the text other, not the password that was
        // remembered before.
        QTest::mouseClick(part<QCheckBox>(d, "chkSave_1"), Qt::LeftButton);
        EXPECT_EQ(ReadRememberedPassword().password, QStringLiteral("other"));
        QTest::mouseClick(part<QCheckBox>(d, "chkSave_0"), Qt::LeftButton);
        EXPECT_TRUE(setting("LoginID").isEmpty());
        QTest::mouseClick(part<QCheckBox>(d, "chkSave_2"), Qt::LeftButton);
        EXPECT_TRUE(AutoLoginOn());
        click(d, "cmdCancel");
    });
    login.exec();
    EXPECT_FALSE(login.LoginSucc());
}

TEST_F(LoginDialogTest, ALoginInTheMaintenanceWindowClosesWithoutLogin)
{
    admin->exec(sms_testing::FixedClock(QStringLiteral("2026-01-05 07:35:00")));
    // SetUp has already connected under the usual clock; the link is opened again after the change
    // to 07:35, which lies inside the window from 07:20 to 07:50.
    SMS_End();
    ASSERT_TRUE(SMS_Start());
    remember(QStringLiteral("tester"), platform::ProtectForUser(QStringLiteral("pw1234")), true);
    frmSMSLogin login;
    EXPECT_EQ(login.exec(), QDialog::Rejected);
    EXPECT_FALSE(login.LoginSucc());
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.last().title, QStringLiteral("서버점검시간"));
    // SMS_GetUserID is filled in even inside the window, but the shell's own login id must stay
    // empty, since this login did not count.
    EXPECT_TRUE(shell::g_sSMSLoginID.isEmpty());
}

} // namespace
