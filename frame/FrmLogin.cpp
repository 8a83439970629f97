/*
 * Asks for the program password in a small fixed window and reports the outcome once through
 * finished(). The constructor builds the controls and fills the password box with the invitation,
 * the remembered password or nothing; Enter or the button then leads to attempt(), which checks
 * the text. A pass, a third failure, a confirmed Esc and the close box all end in closeEvent(),
 * the one place that emits the signal. The remembered password is written only after a pass and is
 * cleared as soon as the box is unticked.
 */
#include "frame/FrmLogin.h"

#include "controls/ImageButton.h"
#include "frame/RememberedLogin.h"
#include "shell/db/modPassword.h"
#include "shell/startup/modMain.h"
#include "shell/ui/Twips.h"
#include "shell/ui/modBasic.h"
#include "shell/ui/modCompileEnv.h"
#include "shell/ui/modFrmCtrl.h"
#include "shell/ui/modMsgBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace shell {
namespace {

// Both the text shown and the value typedText() compares with, so the two cannot drift apart.
const QString kHint = QStringLiteral("엔터를 치세요");

} // namespace

FrmLogin::FrmLogin(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("FrmLogin"));
    setWindowTitle(QStringLiteral("로그인"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    txtPass = new QLineEdit(this);
    txtPass->setObjectName(QStringLiteral("txtPass"));
    txtPass->setGeometry(TwipsRect(3420, 2325, 1650, 315));
    SetPasswordBoxStyle(txtPass);

    chkSavePwd = new QCheckBox(QStringLiteral("저장"), this);
    chkSavePwd->setObjectName(QStringLiteral("chkSavePwd"));
    chkSavePwd->setGeometry(TwipsRect(3420, 2790, 690, 225));
    chkSavePwd->setAutoFillBackground(true);
    QPalette chkPal = chkSavePwd->palette();
    chkPal.setColor(QPalette::Window, Qt::white);
    chkSavePwd->setPalette(chkPal);

    // Enter anywhere in the window is this button (see eventFilter).
    btnLogin = new controls::ImageButton(this);
    btnLogin->setObjectName(QStringLiteral("btnLogin"));
    btnLogin->move(TwipsRect(4230, 2655, 840, 405).topLeft());
    btnLogin->setPictureNormal(QStringLiteral(":/shell/images/btnLogin_n.png"));
    btnLogin->setPictureOver(QStringLiteral(":/shell/images/btnLogin_o.png"));
    btnLogin->setPictureClick(QStringLiteral(":/shell/images/btnLogin_c.png"));
    btnLogin->setPictureDisEnable(QStringLiteral(":/shell/images/btnLogin_d.png"));

    // The window sees keys before its controls: Enter is the default button, Esc asks to quit.
    for (QWidget* w :
         {static_cast<QWidget*>(txtPass), static_cast<QWidget*>(chkSavePwd), static_cast<QWidget*>(btnLogin)})
        w->installEventFilter(this);

    connect(btnLogin, &controls::ImageButton::Click, this, &FrmLogin::attempt);
    connect(chkSavePwd, &QCheckBox::clicked, this, &FrmLogin::savePwdClicked);
    // textEdited fires for the user's typing but not for setText(), so filling in the invitation
    // or the remembered password leaves m_changed false.
    connect(txtPass, &QLineEdit::textEdited, this, [this] {
        m_changed = true;
        // Whatever is typed over the invitation is masked like any password.
        if (m_showsHint) {
            m_showsHint = false;
            txtPass->setEchoMode(QLineEdit::Password);
        }
    });

    chkSavePwd->setChecked(SavePasswordTicked());
    // Without a program password the invitation is shown readable instead of masked, and no
    // remembered password is looked up.
    if (HasNoProgramPassword()) {
        m_showsHint = true;
        txtPass->setEchoMode(QLineEdit::Normal);
        txtPass->setText(kHint);
    } else if (chkSavePwd->isChecked()) {
        loadRemembered();
    }

    LoadLoginBG(this);

    FixWindowSize(this, 5340, 3450);
    CenterOnScreen(this);
    txtPass->setFocus();
}

void FrmLogin::loadRemembered()
{
    if (const std::optional<RememberedPassword> remembered = ReadRememberedLoginPassword()) {
        m_rememberPending = remembered->oldForm;
        txtPass->setText(remembered->password);
    }
}

bool FrmLogin::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Enter on the keypad carries KeypadModifier, so that bit is masked out; with Shift, Ctrl
        // or Alt held the key goes on to the control.
        if (key->modifiers() & ~Qt::KeypadModifier) {
            // Only plain Enter and Esc belong to the window.
        } else if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            attempt();
            return true;
        } else if (key->key() == Qt::Key_Escape) {
            askQuit();
            return true;
        }
    } else if (watched == txtPass && event->type() == QEvent::FocusIn) {
        // From here on m_changed tells of edits made since the box last took the focus.
        m_changed = false;
        SelectAllText();
    }
    return QWidget::eventFilter(watched, event);
}

void FrmLogin::keyPressEvent(QKeyEvent* event)
{
    if (event->modifiers() == Qt::NoModifier && event->key() == Qt::Key_Escape) {
        askQuit();
        return;
    }
    if (event->modifiers() == Qt::NoModifier && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        attempt();
        return;
    }
    QWidget::keyPressEvent(event);
}

void FrmLogin::askQuit()
{
    if (MsgYesNo(QStringLiteral("프로그램을 종료하시겠습니까?"), {}, true) == vbYes)
        close();
}

void FrmLogin::savePwdClicked(bool ticked)
{
    if (!isVisible())
        return;
    SetSavePasswordTicked(ticked);
    // A ticked box remembers the text only once it has proved right.
    m_rememberPending = ticked;
    if (!ticked)
        RememberLoginPassword(QString());
}

QString FrmLogin::typedText() const
{
    // The untouched invitation stands for an empty password and must not be checked or remembered
    // as if it had been typed.
    return m_showsHint && txtPass->text() == kHint ? QString() : txtPass->text();
}

void FrmLogin::rememberTyped()
{
    // Writing needs the ticked box and a reason: edited text or a pending value. A remembered
    // password that passes unedited is not stored again.
    if (!chkSavePwd->isChecked() || !(m_changed || m_rememberPending))
        return;
    RememberLoginPassword(typedText());
}

void FrmLogin::attempt()
{
    // Once finished() has gone out, a late Enter or click must not count as another attempt.
    if (m_finishedSent)
        return;
    ++m_attempts;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const PwTest result = CheckProgramPassword(typedText());
    QApplication::restoreOverrideCursor();

    if (result == PwTest::Passed) {
        // Set before close(), because closeEvent() runs inside that call and hands this value to
        // finished().
        m_succeeded = true;
        rememberTyped();
        close();
        return;
    }
    // The count includes the present try: failures 1 and 2 return to the box, failure 3 closes the
    // window with m_succeeded still false.
    if (m_attempts >= 3) {
        MsgInfo(QStringLiteral("암호입력 제한 횟수를 초과하여, 프로그램이 종료됩니다."));
        close();
        return;
    }
    MsgInfo(QStringLiteral("암호가 일치하지 않습니다.\r\n\r\n※최초 접속인 경우, 암호란을 비우고 엔터키를 치세요."));
    txtPass->setFocus();
}

void FrmLogin::closeEvent(QCloseEvent* event)
{
    event->accept();
    if (!m_finishedSent) {
        // Set before the signal, so a slot that closes the window again cannot cause a second one.
        m_finishedSent = true;
        emit finished(m_succeeded);
    }
}

} // namespace shell
