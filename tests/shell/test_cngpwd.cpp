// The password change window against a real temporary database.
#include "frame/FrmLogin.h"
#include "frame/frmCngPwd.h"
#include "platform/core/ProtectedData.h"
#include "platform/core/SettingsStore.h"
#include "shell/db/modMDB_Func.h"
#include "shell/db/modOptions.h"
#include "shell/db/modPassword.h"
#include "shell/startup/modMain.h"
#include "tests/support/ScriptedMsgBox.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <memory>

using namespace shell;
using testing_support::ScriptedMsgBox;

namespace {

// Compared as a whole with the recorded box text, line breaks included.
const QString kEmptyQuestion = QStringLiteral(
    "새암호가 공란입니다.\r\n암호가 없으면 누구나 쉽게 로그인이 가능합니다.\r\n\r\n정말 변경하시겠습니까?");

// Opens a fresh window for each test over a database whose stored password is the hash of "Old1".
// Tests type into the three boxes, click a button, then check the boxes raised, the focus and the
// stored option.
class CngPwdTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_sAppTitle = QString::fromLatin1(kProgramTitle);
        ASSERT_TRUE(env.openDatabase());
        ASSERT_TRUE(SetOption(QStringLiteral("loginpwd"), HashPassword(QStringLiteral("Old1"))));
        // Read back after the write, so unchanged() compares the value as the database holds it. A
        // test that later writes loginpwd itself can't use unchanged() any more.
        m_storedBefore = storedValue();
        dlg = std::make_unique<frmCngPwd>();
        dlg->show();
        // The focus and visibility checks need a window that is really on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
    }

    // Box 0 takes the old password, 1 the new one and 2 its repetition. A name that doesn't match
    // gives null, which the helpers below use unchecked.
    QLineEdit* box(int i) const { return dlg->findChild<QLineEdit*>(QStringLiteral("txtPass%1").arg(i)); }
    QPushButton* button(const char* name) const { return dlg->findChild<QPushButton*>(QString::fromLatin1(name)); }

    // Key clicks add to what a box already holds, so each box is cleared first. This lets one
    // window serve several attempts.
    void fill(const QString& oldText, const QString& newText, const QString& again)
    {
        const QString texts[3] = {oldText, newText, again};
        for (int i = 0; i < 3; ++i) {
            box(i)->clear();
            QTest::keyClicks(box(i), texts[i]);
        }
    }
    void clickOK() { QTest::mouseClick(button("btnOK"), Qt::LeftButton); }
    // Reads the table directly instead of going through the password functions. A missing row and
    // an empty password both come back as an empty string.
    static QString storedValue()
    {
        return GetSQLValue(QStringLiteral("SELECT optvalue FROM options WHERE optname = 'loginpwd'")).toString();
    }
    bool unchanged() const { return storedValue() == m_storedBefore; }

    testing_support::TestEnv env;
    ScriptedMsgBox boxes;
    std::unique_ptr<frmCngPwd> dlg;

private:
    QString m_storedBefore;
};

TEST_F(CngPwdTest, LooksAsDesigned)
{
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("로그인 암호변경"));
    EXPECT_EQ(button("btnOK")->text(), QStringLiteral("확인 &O   "));
    EXPECT_EQ(button("btnClose")->text(), QStringLiteral("닫기 &C   "));
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(box(i), nullptr);
        EXPECT_EQ(box(i)->echoMode(), QLineEdit::Password);
    }
}

struct Refusal
{
    const char* name;
    QString oldText, newText, again;
    QString message;
    int focusBox;
};

// The window stays open after a refusal, so all cases run in the same one. The second case has two
// faults, a wrong old password and differing new entries, and only the first is reported. In the
// last case "  Old1" and "Old1 " both trim to "Old1", so they pass the comparison with each other
// and fail the one with the old password.
TEST_F(CngPwdTest, RefusalsInOrderWithTheirFocus)
{
    const Refusal cases[] = {
        {"wrong old password", QStringLiteral("old1"), QStringLiteral("N1"), QStringLiteral("N1"),
         QStringLiteral("이전암호가 틀립니다."), 0},
        {"old checked before the new entries", QStringLiteral("x"), QStringLiteral("N1"), QStringLiteral("N2"),
         QStringLiteral("이전암호가 틀립니다."), 0},
        {"new entries differ", QStringLiteral("Old1"), QStringLiteral("N1"), QStringLiteral("N2"),
         QStringLiteral("새암호와 재입력이 같지 않습니다."), 1},
        {"new equals old after trimming", QStringLiteral("Old1"), QStringLiteral("  Old1"), QStringLiteral("Old1 "),
         QStringLiteral("이전암호와 새암호가 동일합니다."), 1},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        fill(c.oldText, c.newText, c.again);
        // No case expects the focus in box 2, so finding it in box 0 or 1 proves that the refusal
        // moved it.
        box(2)->setFocus();
        clickOK();
        EXPECT_EQ(boxes.texts(), QStringList{c.message});
        EXPECT_EQ(dlg->focusWidget(), box(c.focusBox));
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_TRUE(unchanged());
    }
}

// Only the outer spaces go: "  New 2 " becomes "New 2", with the inner space kept, and so equals
// the repetition.
TEST_F(CngPwdTest, TrimmedNewPasswordIsStoredHashed)
{
    fill(QStringLiteral("Old1"), QStringLiteral("  New 2 "), QStringLiteral("New 2"));
    clickOK();
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(dlg->result(), QDialog::Accepted);

    const QString stored = storedValue();
    EXPECT_TRUE(IsHashedPassword(stored)) << stored.toStdString();
    EXPECT_FALSE(stored.contains(QStringLiteral("New 2")));
    EXPECT_EQ(CheckProgramPassword(QStringLiteral("New 2")), PwTest::Passed);
    // Trimming belongs to the change window. The password check compares the text as given, so the
    // untrimmed form fails.
    EXPECT_EQ(CheckProgramPassword(QStringLiteral("  New 2 ")), PwTest::Failed);
    EXPECT_EQ(CheckProgramPassword(QStringLiteral("Old1")), PwTest::Failed);
}

TEST_F(CngPwdTest, EmptyNewPasswordNeedsYes)
{
    fill(QStringLiteral("Old1"), QStringLiteral("  "), QString());
    // The answer must be queued before the click, because the question is raised and answered
    // while the click is being handled.
    boxes.answer({vbNo});
    clickOK();
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.last().text, kEmptyQuestion);
    EXPECT_EQ(boxes.last().buttons, MsgButtons::YesNo);
    EXPECT_EQ(boxes.last().defaultButton, vbNo);
    EXPECT_EQ(dlg->focusWidget(), box(1));
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_TRUE(unchanged());

    // The entries are still in the boxes after No, so a second click asks again without retyping.
    boxes.clear();
    boxes.answer({vbYes});
    clickOK();
    EXPECT_EQ(boxes.texts(), QStringList{kEmptyQuestion});
    EXPECT_FALSE(dlg->isVisible());
    // An empty password is stored as an empty string, not as the hash of one.
    EXPECT_EQ(storedValue(), QString());
    EXPECT_TRUE(HasNoProgramPassword());
}

// Overwrites the hash from SetUp with plain text. The old password is accepted in that form, and
// the change goes through as usual.
TEST_F(CngPwdTest, PlainOldPasswordOfEarlierInstallationIsAccepted)
{
    ASSERT_TRUE(SetOption(QStringLiteral("loginpwd"), QStringLiteral("Legacy9")));
    fill(QStringLiteral("Legacy9"), QStringLiteral("N3"), QStringLiteral("N3"));
    clickOK();
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_EQ(CheckProgramPassword(QStringLiteral("N3")), PwTest::Passed);
}

// The old entry is left empty on purpose: an unreadable option must not pass for "no password
// set". Only the last text is compared, as the failed read may raise a message of its own first.
TEST_F(CngPwdTest, UnreadableStoredPasswordFailsTheOldCheck)
{
    ASSERT_EQ(ExecSQL(QStringLiteral("DROP TABLE options")), 0);
    fill(QString(), QStringLiteral("N1"), QStringLiteral("N1"));
    clickOK();
    EXPECT_EQ(boxes.texts().last(), QStringLiteral("이전암호가 틀립니다."));
    EXPECT_EQ(dlg->focusWidget(), box(0));
    EXPECT_TRUE(dlg->isVisible());
}

TEST_F(CngPwdTest, FailedWriteIsReportedAndWindowStays)
{
    // The trigger blocks updates but not reads, so the old password still passes and the failure
    // comes from the write alone. It works because SetUp has already created the loginpwd row.
    ASSERT_EQ(ExecSQL(QStringLiteral("CREATE TRIGGER no_update BEFORE UPDATE ON options "
                                     "BEGIN SELECT RAISE(ABORT, 'read only'); END")),
              0);
    fill(QStringLiteral("Old1"), QStringLiteral("N1"), QStringLiteral("N1"));
    clickOK();
    ASSERT_FALSE(boxes.texts().isEmpty());
    EXPECT_EQ(boxes.texts().last(), QStringLiteral("암호저장에 실패했습니다."));
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(CheckProgramPassword(QStringLiteral("Old1")), PwTest::Passed);
}

// These entries would be accepted by OK, so an unchanged value shows that closing discards them.
TEST_F(CngPwdTest, CloseSavesNothing)
{
    fill(QStringLiteral("Old1"), QStringLiteral("N1"), QStringLiteral("N1"));
    QTest::mouseClick(button("btnClose"), Qt::LeftButton);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(dlg->result(), QDialog::Rejected);
    EXPECT_TRUE(unchanged());
    EXPECT_TRUE(boxes.shown().isEmpty());
}

// The login's remembered password ("저장" ticked) follows a change: the next
// login fills in the new password and passes at the first Enter. Unticked,
// nothing is remembered; a refused change keeps the old one.
TEST_F(CngPwdTest, TheRememberedLoginPasswordFollowsAChange)
{
    const struct
    {
        const char* what;
        bool ticked;
        QString oldTyped;
        QString expectedFill; // what the next login fills in
    } cases[] = {
        {"ticked, changed", true, QStringLiteral("Old1"), QStringLiteral("New2")},
        {"ticked, refused change", true, QStringLiteral("Wrong"), QStringLiteral("Old1")},
        {"not ticked", false, QStringLiteral("Old1"), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // An earlier case may have changed the password to "New2", so each one starts again from
        // "Old1".
        ASSERT_TRUE(SetOption(QStringLiteral("loginpwd"), HashPassword(QStringLiteral("Old1"))));
        platform::SaveSetting(g_sAppTitle, QStringLiteral("Config"), QStringLiteral("SavePWD"),
                              c.ticked ? QStringLiteral("1") : QStringLiteral("0"));
        // The remembered password is kept in protected form, while the login shows it as plain
        // text in its box.
        platform::SaveSetting(g_sAppTitle, QStringLiteral("Config"), QStringLiteral("passwd"),
                              c.ticked ? platform::ProtectForUser(QStringLiteral("Old1")) : QString());
        boxes.clear();
        fill(c.oldTyped, QStringLiteral("New2"), QStringLiteral("New2"));
        clickOK();

        FrmLogin login;
        login.show();
        auto* txtPass = login.findChild<QLineEdit*>(QStringLiteral("txtPass"));
        ASSERT_TRUE(txtPass);
        EXPECT_EQ(txtPass->text(), c.expectedFill);
        // Pressing Enter alone can only log in when the box was filled. After the refused change
        // this still works with "Old1", since neither the stored nor the remembered password
        // moved.
        if (c.ticked) {
            QSignalSpy finished(&login, &FrmLogin::finished);
            boxes.clear();
            QTest::keyClick(txtPass, Qt::Key_Return);
            ASSERT_EQ(finished.size(), 1);
            EXPECT_TRUE(finished[0][0].toBool());
            EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(QLatin1Char('|')).toStdString();
        }
        // An accepted change closes the window, so the next case needs a new one.
        dlg = std::make_unique<frmCngPwd>();
        dlg->show();
    }
}

} // namespace
