// The login window against a real temporary database and settings folder.
#include "frame/FrmLogin.h"
#include "platform/core/ProtectedData.h"
#include "platform/core/SettingsStore.h"
#include "shell/db/modMDB_Func.h"
#include "shell/db/modOptions.h"
#include "shell/db/modPassword.h"
#include "shell/rules/modRadix64.h"
#include "shell/startup/modMain.h"
#include "tests/support/ScriptedMsgBox.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <memory>
#include <sodium.h>

using namespace shell;
using testing_support::ScriptedMsgBox;

namespace {

// Works the login window with key presses and clicks against a real options table and real saved
// settings, then compares message texts, stored values and the finished signal. A Login object
// builds and shows its window at once, so the password and settings a test needs must be stored
// before it is created. The tests follow the attempt limit, the replacement of older stored forms
// by the current one, the remembered password and the ways to leave without success.
const QString kHint = QStringLiteral("엔터를 치세요");
const QString kWrong =
    QStringLiteral("암호가 일치하지 않습니다.\r\n\r\n※최초 접속인 경우, 암호란을 비우고 엔터키를 치세요.");
const QString kLimit = QStringLiteral("암호입력 제한 횟수를 초과하여, 프로그램이 종료됩니다.");
const QString kQuit = QStringLiteral("프로그램을 종료하시겠습니까?");

// One shown login window, with what it reported when it closed.
struct Login
{
    // Must stay ahead of the spy: members are built in this order, and the spy needs the finished
    // window to connect to.
    std::unique_ptr<FrmLogin> w = std::make_unique<FrmLogin>();
    QSignalSpy finished{w.get(), &FrmLogin::finished};

    Login()
    {
        w->show();
        w->activateWindow();
        // Keys and clicks are sent only after the window is really on screen; before that, focus
        // is not dependable.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    }
    // Both widgets are found by object name, so renaming one in the window makes these return
    // null.
    QLineEdit* txtPass() const { return w->findChild<QLineEdit*>(QStringLiteral("txtPass")); }
    QCheckBox* chkSavePwd() const { return w->findChild<QCheckBox*>(QStringLiteral("chkSavePwd")); }

    // Types over whatever the box holds, then presses Enter.
    void enter(const QString& text)
    {
        QLineEdit* box = txtPass();
        box->setFocus();
        // The old content is deleted with a key of its own. Typing an empty text sends no keys at
        // all, so without the deletion an empty entry would submit whatever was still in the box.
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }
    // Exactly one finished() so far, with this outcome.
    void expectFinished(bool succeeded) const
    {
        // The ASSERT leaves the function when the count is wrong, so the signal's argument is not
        // read from an empty list.
        ASSERT_EQ(finished.count(), 1);
        EXPECT_EQ(finished.at(0).at(0).toBool(), succeeded);
        EXPECT_EQ(w->LoginSucc(), succeeded);
        EXPECT_FALSE(w->isVisible());
    }
};

class LoginTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The title is the application name under which settings are read and written, so it is
        // set before a window or helper can use it.
        g_sAppTitle = QString::fromLatin1(kProgramTitle);
        ASSERT_TRUE(env.openDatabase());
    }

    static QString setting(const QString& key)
    {
        return platform::GetSetting(g_sAppTitle, QStringLiteral("Config"), key);
    }
    static void saveSetting(const QString& key, const QString& value)
    {
        ASSERT_TRUE(platform::SaveSetting(g_sAppTitle, QStringLiteral("Config"), key, value));
    }
    // Stores the value exactly as given. The caller decides whether the row holds a hash, plain
    // text or nothing.
    static void storeLoginPwd(const QString& value) { ASSERT_TRUE(SetOption(QStringLiteral("loginpwd"), value)); }
    // Reads the row by SQL, so a test sees the raw stored text and not an interpretation of it.
    static QVariant loginPwdRow()
    {
        return GetSQLValue(QStringLiteral("SELECT optvalue FROM options WHERE optname = 'loginpwd'"));
    }

    testing_support::TestEnv env;
    ScriptedMsgBox boxes;
};

TEST_F(LoginTest, FreshInstallationInvitesEnterAndCreatesEmptyRow)
{
    ASSERT_EQ(ExecSQL(QStringLiteral("DELETE FROM options WHERE optname = 'loginpwd'")), 0);
    Login login;
    EXPECT_EQ(login.txtPass()->text(), kHint);
    EXPECT_EQ(login.txtPass()->echoMode(), QLineEdit::Normal);
    // Opening the window alone creates the row; no key has been pressed yet.
    EXPECT_EQ(CountRows(QStringLiteral("options"), QStringLiteral("optname = 'loginpwd' AND optvalue = ''")), 1);

    // The invitation is real text in the box, yet Enter on it counts as the empty entry and passes
    // when no password is set.
    QTest::keyClick(login.txtPass(), Qt::Key_Return);
    login.expectFinished(true);
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(LoginTest, TypingOverTheInvitationIsMasked)
{
    Login login;
    login.txtPass()->setFocus();
    // With everything selected, the first key replaces the invitation. From then on the box must
    // hide what is typed.
    login.txtPass()->selectAll();
    QTest::keyClicks(login.txtPass(), QStringLiteral("abc"));
    EXPECT_EQ(login.txtPass()->echoMode(), QLineEdit::Password);
    // With no password set only the empty entry passes.
    QTest::keyClick(login.txtPass(), Qt::Key_Return);
    EXPECT_EQ(boxes.texts(), QStringList{kWrong});
    // One wrong entry shows the message but leaves the window open for another try.
    EXPECT_EQ(login.finished.count(), 0);
}

struct AttemptCase
{
    const char* name;
    QString stored; // plain text to hash, or "" for no password
    QStringList typed;
    // The exact messages in order; an empty list means the login passed without any box.
    QStringList boxes;
    bool succeeded;
};

TEST_F(LoginTest, AttemptsAgainstStoredPassword)
{
    // Upper and lower case count, so "pw1" fails, and a trailing blank is not trimmed, so "Pw1 "
    // fails too. The third wrong entry brings the limit message in place of the usual one: three
    // failures give two kWrong and one kLimit.
    const AttemptCase cases[] = {
        {"right at once", QStringLiteral("Pw1"), {QStringLiteral("Pw1")}, {}, true},
        {"right on the third",
         QStringLiteral("Pw1"),
         {QStringLiteral("x"), QStringLiteral("pw1"), QStringLiteral("Pw1")},
         {kWrong, kWrong},
         true},
        {"three wrong",
         QStringLiteral("Pw1"),
         {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("Pw1 ")},
         {kWrong, kWrong, kLimit},
         false},
        {"empty entries do not open a set password",
         QStringLiteral("Pw1"),
         {QString(), QString(), QString()},
         {kWrong, kWrong, kLimit},
         false},
        {"no password refuses a typed one", QString(), {QStringLiteral("Pw1"), QString()}, {kWrong}, true},
    };
    for (const AttemptCase& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty text stays empty and is not hashed, since an empty row is what means "no
        // password".
        storeLoginPwd(c.stored.isEmpty() ? QString() : HashPassword(c.stored));
        boxes.clear();
        // Each case gets a new window and with it a new count. The case after "three wrong" again
        // has all three tries.
        Login login;
        for (const QString& t : c.typed)
            login.enter(t);
        EXPECT_EQ(boxes.texts(), c.boxes);
        login.expectFinished(c.succeeded);
    }
}

TEST_F(LoginTest, PlainValueOfEarlierInstallationIsReplacedByItsHash)
{
    storeLoginPwd(QStringLiteral("OldPw7"));
    Login login;
    // Differs from the stored text only in case. It must fail, and a failure must not trigger the
    // conversion to a hash.
    login.enter(QStringLiteral("oldpw7"));
    EXPECT_EQ(loginPwdRow().toString(), QStringLiteral("OldPw7")) << "a failed attempt must not touch the value";
    login.enter(QStringLiteral("OldPw7"));
    login.expectFinished(true);

    const QString stored = loginPwdRow().toString();
    EXPECT_TRUE(stored.startsWith(QStringLiteral("$argon2id$"))) << stored.toStdString();
    RecordsetPtr rs;
    // At least one row is required, since the loop below would prove nothing on an empty result.
    // It looks through names and values of the whole table, so a copy of the plain text under
    // another option would be found as well.
    ASSERT_GE(OpenRS(rs, QStringLiteral("SELECT optname, optvalue FROM options")), 1);
    for (const auto& row : rs->rows())
        for (const QVariant& v : row)
            EXPECT_FALSE(v.toString().contains(QStringLiteral("OldPw7")));
    // The new hash must accept the same password as before and still tell upper from lower case.
    EXPECT_EQ(CheckProgramPassword(QStringLiteral("OldPw7")), PwTest::Passed);
    EXPECT_EQ(CheckProgramPassword(QStringLiteral("oldpw7")), PwTest::Failed);
}

TEST_F(LoginTest, AHashWithOutdatedLimitsIsReplacedAfterAGoodPassword)
{
    // An Argon2id hash made with smaller limits than this program's.
    const QByteArray pw("Pw1");
    // The size covers the longest hash string with its closing zero, so the buffer can be read as
    // a C string afterwards.
    char weak[crypto_pwhash_argon2id_STRBYTES];
    ASSERT_EQ(crypto_pwhash_argon2id_str(weak, pw.constData(), pw.size(), crypto_pwhash_argon2id_OPSLIMIT_MIN,
                                         crypto_pwhash_argon2id_MEMLIMIT_MIN),
              0);
    storeLoginPwd(QString::fromLatin1(weak));

    EXPECT_EQ(CheckProgramPassword(QStringLiteral("pw1")), PwTest::Failed);
    EXPECT_EQ(loginPwdRow().toString(), QString::fromLatin1(weak)); // a wrong password changes nothing

    EXPECT_EQ(CheckProgramPassword(QStringLiteral("Pw1")), PwTest::Passed);
    const QString renewed = loginPwdRow().toString();
    EXPECT_NE(renewed, QString::fromLatin1(weak));
    EXPECT_TRUE(renewed.startsWith(QStringLiteral("$argon2id$")));
    // Zero means that the hash was made with exactly the limits given here, so the renewed one
    // follows the interactive limits.
    EXPECT_EQ(crypto_pwhash_argon2id_str_needs_rehash(renewed.toLatin1().constData(),
                                                      crypto_pwhash_argon2id_OPSLIMIT_INTERACTIVE,
                                                      crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE),
              0);

    // A current hash is left as it is.
    EXPECT_EQ(CheckProgramPassword(QStringLiteral("Pw1")), PwTest::Passed);
    EXPECT_EQ(loginPwdRow().toString(), renewed);
}

TEST_F(LoginTest, UnreadableOptionsRefuseEvenTheEmptyEntry)
{
    // With the table gone the password cannot be read at all. That has to be told apart from an
    // empty row, which would let the empty entry pass.
    ASSERT_EQ(ExecSQL(QStringLiteral("DROP TABLE options")), 0);
    boxes.clear();
    Login login;
    EXPECT_NE(login.txtPass()->text(), kHint) << "an unreadable password is not 'no password'";
    EXPECT_EQ(login.txtPass()->echoMode(), QLineEdit::Password);
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(login.txtPass(), Qt::Key_Return);
    login.expectFinished(false);
    const QStringList texts = boxes.texts();
    // The messages are counted and not compared as a list, because the read errors appear among
    // them.
    EXPECT_EQ(texts.count(kWrong), 2);
    EXPECT_EQ(texts.count(kLimit), 1);
    EXPECT_EQ(texts.last(), kLimit);
    // The read error itself is reported (after the database layer's own message).
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const QString& t) {
        return t.startsWith(QStringLiteral("프로그램 수행도중 오류가 발생했습니다."));
    }));
}

TEST_F(LoginTest, RememberedPasswordRoundTrip)
{
    storeLoginPwd(HashPassword(QStringLiteral("Pw1")));
    {
        Login login;
        EXPECT_FALSE(login.chkSavePwd()->isChecked());
        // The box is ticked while a wrong password stands in the field. The tick is stored at
        // once, the text only after a login that passed.
        QTest::keyClicks(login.txtPass(), QStringLiteral("bad"));
        QTest::mouseClick(login.chkSavePwd(), Qt::LeftButton);
        EXPECT_EQ(setting(QStringLiteral("SavePWD")), QStringLiteral("1"));
        EXPECT_EQ(setting(QStringLiteral("passwd")), QString()) << "the ticked text is kept only after a pass";
        QTest::keyClick(login.txtPass(), Qt::Key_Return);
        EXPECT_EQ(setting(QStringLiteral("passwd")), QString()) << "a wrong password is never remembered";
        login.enter(QStringLiteral("Pw1"));
        login.expectFinished(true);
    }
    const QString remembered = setting(QStringLiteral("passwd"));
    EXPECT_TRUE(platform::IsProtectedText(remembered)) << remembered.toStdString();
    EXPECT_FALSE(remembered.contains(QStringLiteral("Pw1")));
    // The wrong entry above left a message. It is cleared so that the next login can be checked
    // for having none.
    boxes.clear();
    {
        Login login;
        EXPECT_TRUE(login.chkSavePwd()->isChecked());
        EXPECT_EQ(login.txtPass()->text(), QStringLiteral("Pw1"));
        EXPECT_EQ(login.txtPass()->echoMode(), QLineEdit::Password);
        // Nothing is typed here: the remembered text filled in by the window has to be enough.
        QTest::keyClick(login.txtPass(), Qt::Key_Return);
        login.expectFinished(true);
        EXPECT_TRUE(boxes.shown().isEmpty());
    }
    {
        Login login;
        // Unticking takes effect at once, without a login: the flag goes to "0" and the stored
        // password is emptied.
        QTest::mouseClick(login.chkSavePwd(), Qt::LeftButton);
        EXPECT_EQ(setting(QStringLiteral("SavePWD")), QStringLiteral("0"));
        EXPECT_EQ(setting(QStringLiteral("passwd")), QString());
    }
    Login next;
    EXPECT_FALSE(next.chkSavePwd()->isChecked());
    EXPECT_EQ(next.txtPass()->text(), QString());
}

TEST_F(LoginTest, OlderBase64RememberedValueIsReadAndRewrittenProtected)
{
    storeLoginPwd(HashPassword(QStringLiteral("Pw1")));
    saveSetting(QStringLiteral("SavePWD"), QStringLiteral("1"));
    // The older form is plain Base64. It must still fill the box, and the login that follows must
    // replace it with the protected form.
    saveSetting(QStringLiteral("passwd"), Base64Encode(QStringLiteral("Pw1")));
    Login login;
    EXPECT_EQ(login.txtPass()->text(), QStringLiteral("Pw1"));
    QTest::keyClick(login.txtPass(), Qt::Key_Return);
    login.expectFinished(true);

    const QString remembered = setting(QStringLiteral("passwd"));
    ASSERT_TRUE(platform::IsProtectedText(remembered)) << remembered.toStdString();
    EXPECT_EQ(platform::UnprotectForUser(remembered), std::optional<QString>(QStringLiteral("Pw1")));
}

TEST_F(LoginTest, UndecodableRememberedValueCountsAsNothingRemembered)
{
    storeLoginPwd(HashPassword(QStringLiteral("Pw1")));
    saveSetting(QStringLiteral("SavePWD"), QStringLiteral("1"));
    // One value is not Base64 at all; the other starts like a protected value but has no usable
    // content. Both must leave the box empty and the login usable.
    for (const QString& value : {QStringLiteral("not base64!"), QStringLiteral("prot1:damaged")}) {
        SCOPED_TRACE(value.toStdString());
        // The login at the end of a round can store a new value, so each round plants its own
        // before the window opens.
        saveSetting(QStringLiteral("passwd"), value);
        Login login;
        EXPECT_EQ(login.txtPass()->text(), QString());
        login.enter(QStringLiteral("Pw1"));
        login.expectFinished(true);
    }
}

TEST_F(LoginTest, EscAsksBeforeQuitting)
{
    storeLoginPwd(HashPassword(QStringLiteral("Pw1")));
    Login login;
    // The answer is set before the key is pressed, because the question is asked while the key is
    // being handled.
    boxes.answer({vbNo});
    QTest::keyClick(login.txtPass(), Qt::Key_Escape);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.last().text, kQuit);
    EXPECT_EQ(boxes.last().buttons, MsgButtons::YesNo);
    EXPECT_EQ(boxes.last().defaultButton, vbYes);
    EXPECT_EQ(login.finished.count(), 0);
    EXPECT_TRUE(login.w->isVisible());

    boxes.answer({vbYes});
    // The key goes to the check box this time: Escape must work whichever of the two controls
    // receives it.
    QTest::keyClick(login.chkSavePwd(), Qt::Key_Escape);
    login.expectFinished(false);
}

TEST_F(LoginTest, CloseBoxEndsWithoutSuccessOnce)
{
    Login login;
    login.w->close();
    login.expectFinished(false);
    // The window is already closed. Closing it again must not send a second finished signal, as
    // whoever listens would then act twice.
    login.w->close();
    EXPECT_EQ(login.finished.count(), 1);
}

} // namespace

namespace {

// The login picture covers the whole window: no strip of bare window shows
// to its right or below it.
TEST_F(LoginTest, ThePictureCoversTheWholeWindow)
{
    Login login;
    const auto* picture = login.w->findChild<QLabel*>(QStringLiteral("picLogin"));
    ASSERT_NE(picture, nullptr);
    // geometry() is measured in the parent's coordinates, so equality needs the picture to start
    // at (0, 0) and to be as wide and high as the window's inside.
    EXPECT_EQ(picture->geometry(), login.w->rect());
}

} // namespace
