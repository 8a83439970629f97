// Enter on a focused button presses it, in every dialog, whether or not the
// button is the dialog's default and whatever the dialog does with Enter in
// its text boxes.
#include "cashbook/FrmCash_AcntSave.h"
#include "controls/ImageButton.h"
#include "customers/FBCust_save.h"
#include "frame/frmCngPwd.h"
#include "frame/frmMsgBackUp.h"
#include "grid/frmCommSprEdit.h"
#include "schedules/FrmSchedule_sub.h"
#include "shell/rules/Clock.h"
#include "shell/startup/modMain.h"
#include "sms/ui/frmOrvane.h"
#include "sms/ui/frmSMSLogin.h"
#include "tests/support/ScriptedMsgBox.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// A dialog, the button that should be pressed, and how the focus gets there
// (nullptr: the button is given the focus directly).
struct DialogButton
{
    const char* name;
    std::function<QWidget*()> make;
    const char* button;
    Qt::Key key;
    std::function<void(QWidget*)> focusByUser;
};

void PrintTo(const DialogButton& d, std::ostream* os)
{
    *os << d.name << " " << d.button;
}

QWidget* smsLoginWithBothBoxesFilled()
{
    auto* login = new sms::frmSMSLogin;
    login->findChild<QLineEdit*>(QStringLiteral("txtUserName"))->setText(QStringLiteral("tester"));
    login->findChild<QLineEdit*>(QStringLiteral("txtPassword"))->setText(QStringLiteral("pw1234"));
    return login;
}

QWidget* customerEditor()
{
    auto* editor = new customers::FBCust_save;
    editor->SetFormMode(1);
    return editor;
}

// The SMS login puts the focus on its OK button by itself when both boxes are filled.
void waitForOwnFocus(QWidget* dialog)
{
    auto* ok = dialog->findChild<QPushButton*>(QStringLiteral("cmdOK"));
    EXPECT_TRUE(QTest::qWaitFor([ok] { return ok->hasFocus(); }));
}

// The customer editor's save button is reached by Tab from the last group box.
void tabToSave(QWidget* dialog)
{
    auto* lastBox = dialog->findChild<QComboBox*>(QStringLiteral("cboGroup_1"));
    ASSERT_TRUE(lastBox);
    lastBox->setFocus(Qt::TabFocusReason);
    QTest::keyClick(lastBox, Qt::Key_Tab);
    auto* save = dialog->findChild<QPushButton*>(QStringLiteral("btnSave"));
    EXPECT_TRUE(QTest::qWaitFor([save] { return save->hasFocus(); }));
}

const DialogButton kDialogButtons[] = {
    {"frmSMSLogin", smsLoginWithBothBoxesFilled, "cmdOK", Qt::Key_Return, waitForOwnFocus},
    {"frmSMSLogin", [] { return new sms::frmSMSLogin; }, "cmdCancel", Qt::Key_Enter, nullptr},
    {"FBCust_save", customerEditor, "btnSave", Qt::Key_Return, tabToSave},
    {"frmCngPwd", [] { return new shell::frmCngPwd; }, "btnOK", Qt::Key_Return, nullptr},
    {"frmCngPwd", [] { return new shell::frmCngPwd; }, "btnClose", Qt::Key_Enter, nullptr},
    {"FrmCash_AcntSave",
     [] {
         auto* editor = new cashbook::FrmCash_AcntSave;
         editor->SetFormMode(1);
         return editor;
     },
     "btnSave", Qt::Key_Return, nullptr},
    {"FrmSchedule_sub",
     [] {
         auto* editor = new schedules::FrmSchedule_sub;
         editor->SetDate(QDate(2026, 3, 15), true);
         return editor;
     },
     "btnClose", Qt::Key_Return, nullptr},
    {"frmCommSprEdit",
     [] {
         auto* editor = new grid::frmCommSprEdit;
         editor->SetFormMode(QStringLiteral("거래처 그룹(1) 관리"), QStringLiteral("group1"), QStringLiteral("seq"),
                             QStringLiteral("name"), QStringLiteral("seq>1"));
         return editor;
     },
     "btnClose", Qt::Key_Return, nullptr},
};

class DialogKeysTest : public ::testing::TestWithParam<DialogButton>
{
protected:
    DialogKeysTest()
    {
        shell::g_sAppTitle = QString::fromLatin1(shell::kProgramTitle);
        shell::SetTodayForTests(QDate(2026, 3, 15));
        EXPECT_TRUE(env.openDatabase());
        shell::g_sDBFile = env.dbFile();
    }
    ~DialogKeysTest() override { shell::SetTodayForTests(QDate()); }

    testing_support::TestEnv env;
    testing_support::ScriptedMsgBox boxes;
};

TEST_P(DialogKeysTest, EnterOnTheFocusedButtonPressesIt)
{
    const DialogButton& d = GetParam();
    std::unique_ptr<QWidget> dialog(d.make());
    auto* button = dialog->findChild<QPushButton*>(QLatin1String(d.button));
    ASSERT_TRUE(button);
    QSignalSpy pressed(button, &QPushButton::clicked);
    dialog->show();
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    QCoreApplication::processEvents(); // the dialog's own work after its first show
    if (d.focusByUser)
        d.focusByUser(dialog.get());
    else
        button->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(button->hasFocus()) << (QApplication::focusWidget()
                                            ? QApplication::focusWidget()->objectName().toStdString()
                                            : std::string("no focus"));

    QTest::keyClick(button, d.key);
    EXPECT_EQ(pressed.size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Program, DialogKeysTest, ::testing::ValuesIn(kDialogButtons),
                         [](const ::testing::TestParamInfo<DialogButton>& info) {
                             return std::string(info.param.name) + "_" + info.param.button;
                         });

// The exit-time backup choice is made of picture buttons: Enter presses the
// focused one, Escape cancels as the close box does.
TEST(DialogKeysPictureButtonTest, EnterPressesTheFocusedPictureButtonAndEscapeCancels)
{
    const struct
    {
        const char* button; // nullptr: Escape
        int choice;
        int result;
    } cases[] = {
        {"cmdResult1", shell::frmMsgBackUp::kHardBackup, QDialog::Accepted},
        {"cmdResult2", shell::frmMsgBackUp::kExit, QDialog::Accepted},
        {nullptr, shell::frmMsgBackUp::kCancel, QDialog::Rejected},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button ? c.button : "Escape");
        shell::frmMsgBackUp dialog;
        dialog.show();
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        QWidget* target = dialog.findChild<QWidget*>(QStringLiteral("cmdResult0"));
        if (c.button) {
            target = dialog.findChild<QWidget*>(QLatin1String(c.button));
            ASSERT_TRUE(target);
            target->setFocus(Qt::TabFocusReason);
        }
        ASSERT_TRUE(target && target->hasFocus());
        QTest::keyClick(target, c.button ? Qt::Key_Return : Qt::Key_Escape);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.choice(), c.choice);
        EXPECT_EQ(dialog.result(), c.result);
    }
}

// Every picture button of the program answers Enter when it has the focus.
// (The program login takes Enter anywhere in its window as its login.)
TEST(DialogKeysPictureButtonTest, EnterPressesEveryFocusedPictureButton)
{
    const struct
    {
        const char* window;
        std::function<QWidget*()> make;
        const char* button;
    } cases[] = {
        {"frmMsgBackUp", [] { return new shell::frmMsgBackUp; }, "cmdResult0"},
        {"frmOrvane", [] { return new sms::frmOrvane; }, "cImgSkin"},
    };
    testing_support::TestEnv env;
    testing_support::ScriptedMsgBox boxes;
    ASSERT_TRUE(env.openDatabase());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        std::unique_ptr<QWidget> window(c.make());
        auto* button = window->findChild<controls::ImageButton*>(QLatin1String(c.button));
        ASSERT_TRUE(button);
        QSignalSpy pressed(button, &controls::ImageButton::Click);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        button->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(button->hasFocus());
        QTest::keyClick(button, Qt::Key_Return);
        EXPECT_EQ(pressed.size(), 1);
    }
}

// Enter in a text box keeps moving the focus on: no button is pressed for it.
TEST(DialogKeysTextBoxTest, EnterInATextBoxPressesNoButton)
{
    testing_support::TestEnv env;
    testing_support::ScriptedMsgBox boxes;
    sms::frmSMSLogin login;
    auto* ok = login.findChild<QPushButton*>(QStringLiteral("cmdOK"));
    auto* name = login.findChild<QLineEdit*>(QStringLiteral("txtUserName"));
    auto* password = login.findChild<QLineEdit*>(QStringLiteral("txtPassword"));
    QSignalSpy pressed(ok, &QPushButton::clicked);
    login.show();
    login.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&login));
    name->setFocus();
    name->setText(QStringLiteral("tester"));
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([password] { return password->hasFocus(); }));
    EXPECT_EQ(pressed.size(), 0);
    EXPECT_TRUE(login.isVisible());
    // From the password, Enter leads to 확인, where the next Enter logs in.
    password->setText(QStringLiteral("pw1234"));
    QTest::keyClick(password, Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([ok] { return ok->hasFocus(); }));
    EXPECT_EQ(pressed.size(), 0);
}

// Alt with a letter is a menu or button key, never typed text: when no key of
// the window is bound to it (or its button is disabled), the text box it
// lands in stays as it was; the letter alone still types.
struct AltLetter
{
    const char* name;
    std::function<QWidget*()> make;
    const char* box; // a QLineEdit or QPlainTextEdit, or a widget holding one
    Qt::Key letter;
};

QString BoxText(QWidget* box)
{
    if (auto* memo = qobject_cast<QPlainTextEdit*>(box))
        return memo->toPlainText();
    if (auto* line = qobject_cast<QLineEdit*>(box))
        return line->text();
    return QString();
}

TEST(DialogKeysAltLetterTest, AltWithALetterTypesNothing)
{
    const AltLetter cases[] = {
        // "신규(&N)" is disabled while a new entry is being written.
        {"FrmSchedule_sub",
         [] {
             auto* editor = new schedules::FrmSchedule_sub;
             editor->SetDate(QDate(2026, 3, 15), true);
             return editor;
         },
         "txtMemo", Qt::Key_N},
        {"FBCust_save", customerEditor, "htField_0", Qt::Key_Z},
        {"frmSMSLogin", [] { return new sms::frmSMSLogin; }, "txtUserName", Qt::Key_Z},
    };
    testing_support::TestEnv env;
    testing_support::ScriptedMsgBox boxes;
    shell::g_sAppTitle = QString::fromLatin1(shell::kProgramTitle);
    ASSERT_TRUE(env.openDatabase());
    shell::g_sDBFile = env.dbFile();
    for (const AltLetter& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QWidget> dialog(c.make());
        dialog->show();
        dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
        auto* holder = dialog->findChild<QWidget*>(QLatin1String(c.box));
        ASSERT_TRUE(holder);
        QWidget* box = holder;
        if (!qobject_cast<QLineEdit*>(box) && !qobject_cast<QPlainTextEdit*>(box))
            box = holder->findChild<QLineEdit*>();
        ASSERT_TRUE(box);
        box->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(box->hasFocus());
        QTest::keyClick(box, c.letter, Qt::AltModifier);
        EXPECT_EQ(BoxText(box), QString());
        QTest::keyClick(box, c.letter);
        EXPECT_EQ(BoxText(box).size(), 1);
        EXPECT_TRUE(boxes.shown().isEmpty());
    }
}

} // namespace
