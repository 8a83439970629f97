/*
 * Asks for the SMS id and password, logs in through SMS_LogIn and ends accepted on success, or
 * rejected on cancel, maintenance or the third failure. The constructor builds the controls and
 * then fills them from the settings; the first show queues one call of activated, which logs in by
 * itself or sets the focus. While the dialog is visible, typing and ticking can be written to the
 * settings at once; the isVisible tests keep the initial filling from being written back.
 */
#include "sms/ui/frmSMSLogin.h"

#include "platform/core/SettingsStore.h"
#include "shell/startup/modMain.h"
#include "shell/ui/Twips.h"
#include "shell/ui/modFrmCtrl.h"
#include "shell/ui/modMsgBox.h"
#include "sms/modSMS_SK.h"
#include "sms/ui/SmsContact.h"
#include "sms/ui/SmsLoginSettings.h"
#include "sms/ui/SmsLook.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace sms {
namespace {

const QString kLoginID = QStringLiteral("LoginID");

} // namespace

frmSMSLogin::frmSMSLogin(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSMSLogin"));
    setWindowTitle(QStringLiteral("문자전송 로그인"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    FillBackground(this, kSmsBackColor);
    buildControls();
    loadSettings();
    shell::FixWindowSize(this, 5085, 5205);
    shell::CenterOnScreen(this);
}

void frmSMSLogin::buildControls()
{
    using shell::TwipsRect;
    auto* heading = MakeLabel(this, QStringLiteral("Label1_1"), QStringLiteral("사용자 아이디를 입력하세요."),
                              TwipsRect(240, 150, 4500, 255));
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Frame1"));
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setGeometry(TwipsRect(120, 450, 4740, 1395));
    MakeLabel(panel, QStringLiteral("lblLabels_0"), QStringLiteral("아이디(&U):"), TwipsRect(150, 165, 1200, 255));
    txtUserName = new QLineEdit(panel);
    txtUserName->setObjectName(QStringLiteral("txtUserName"));
    txtUserName->setGeometry(TwipsRect(1380, 120, 3150, 330));
    MakeLabel(panel, QStringLiteral("lblLabels_1"), QStringLiteral("암호(&P):"), TwipsRect(150, 555, 1200, 255));
    txtPassword = new QLineEdit(panel);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setEchoMode(QLineEdit::Password);
    txtPassword->setGeometry(TwipsRect(1380, 510, 3150, 330));
    panel->findChild<QLabel*>(QStringLiteral("lblLabels_0"))->setBuddy(txtUserName);
    panel->findChild<QLabel*>(QStringLiteral("lblLabels_1"))->setBuddy(txtPassword);
    const QString captions[3] = {QStringLiteral("ID저장"), QStringLiteral("암호저장"), QStringLiteral("자동로그인")};
    for (int i = 0; i < 3; ++i) {
        chkSave[i] = new QCheckBox(captions[i], panel);
        chkSave[i]->setObjectName(QStringLiteral("chkSave_%1").arg(i));
        const int lefts[3] = {1380, 2430, 3540}, widths[3] = {1020, 1080, 1170};
        chkSave[i]->setGeometry(TwipsRect(lefts[i], 960, widths[i], 300));
        // clicked, unlike toggled, is not emitted by setChecked, so loadSettings can tick the
        // boxes without a save.
        connect(chkSave[i], &QCheckBox::clicked, this, [this, i](bool ticked) { saveClicked(i, ticked); });
    }

    cmdOK = new QPushButton(QStringLiteral("확인(&O)"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(TwipsRect(1380, 1965, 1215, 420));
    cmdOK->setAutoDefault(false);
    cmdCancel = new QPushButton(QStringLiteral("닫기(&C)"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setGeometry(TwipsRect(2700, 1965, 1215, 420));
    cmdCancel->setAutoDefault(false);

    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("Line1"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(TwipsRect(120, 2550, 4740, 30));

    const ContactInfo contact = LoadContactInfo();
    const QString lines[7] = {QStringLiteral("[문자전송방법]"),
                              QStringLiteral("1. 선불결재(충전)를 합니다."),
                              QStringLiteral("- 기본 30,000원(1,000건) 이상 결재가능 (환불불가)"),
                              QStringLiteral("- 결제계좌: ") + contact.bankAccount,
                              QStringLiteral("2. 당사로 사용할 ID와 비밀번호를 통보합니다."),
                              QStringLiteral("3. ID,비밀번호 통보 후 15분뒤 사용 가능합니다."),
                              QStringLiteral("문의: ") + contact.telephone};
    const char* names[7] = {"Label1_0", "Label1_2", "Label1_3", "Label1_4", "Label1_6", "Label1_7", "lblTel_4"};
    // Tops run from 2670 in steps of 270 to 4290, above the notes at 4650. The two details of step
    // 1 are indented furthest, at 480.
    for (int i = 0; i < 7; ++i)
        MakeLabel(this, QLatin1String(names[i]), lines[i],
                  TwipsRect(i == 0             ? 240
                            : i == 2 || i == 3 ? 480
                                               : 360,
                            2670 + i * 270, 4600, 255));
    const QString notes[2] = {QStringLiteral("※ 매일 오전 07:20~07:50분은 서버 정기점검 시간이므로"),
                              QStringLiteral("   문자전송 사용이 제한됩니다.")};
    for (int i = 0; i < 2; ++i) {
        QLabel* note = MakeLabel(this, QStringLiteral("Label1_%1").arg(8 + i), notes[i],
                                 TwipsRect(240, 4650 + i * 255, 4700, 255));
        SetColor(note, QPalette::WindowText, Qt::red);
    }

    // id, Enter, password, Enter, Enter logs in: the boxes lead to 확인, the choices come after the buttons.
    setTabOrder(txtUserName, txtPassword);
    setTabOrder(txtPassword, cmdOK);
    setTabOrder(cmdOK, cmdCancel);
    setTabOrder(cmdCancel, chkSave[0]);
    setTabOrder(chkSave[0], chkSave[1]);
    setTabOrder(chkSave[1], chkSave[2]);
    // The filter casts what it watches to QLineEdit, so it may be installed on line edits only.
    for (QLineEdit* box : {txtUserName, txtPassword})
        box->installEventFilter(this);

    connect(cmdOK, &QPushButton::clicked, this, &frmSMSLogin::login);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(txtUserName, &QLineEdit::textChanged, this, &frmSMSLogin::idChanged);
    connect(txtPassword, &QLineEdit::textChanged, this, &frmSMSLogin::passwordChanged);
}

// The id and password boxes are ticked when a stored value exists; no tick state of their own is
// read. Automatic login has its own entry.
void frmSMSLogin::loadSettings()
{
    txtUserName->setText(platform::GetSetting(shell::g_sAppTitle, kSmsLoginSection, kLoginID).trimmed());
    const RememberedPassword remembered = ReadRememberedPassword();
    txtPassword->setText(remembered.password);
    // Marks a password that login should store again in the protected form; an empty one has
    // nothing to convert.
    m_oldPasswordForm = remembered.oldForm && !remembered.password.isEmpty();
    chkSave[2]->setChecked(AutoLoginOn());
    chkSave[0]->setChecked(!txtUserName->text().isEmpty());
    chkSave[1]->setChecked(!txtPassword->text().isEmpty());
    m_failures = 0;
}

void frmSMSLogin::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A later show of the same dialog must not start another login.
    if (m_activatedOnce)
        return;
    m_activatedOnce = true;
    // Waiting events run first; an automatic login runs once per opening.
    QTimer::singleShot(0, this, &frmSMSLogin::activated);
}

// With both boxes filled it logs in when automatic login is ticked and otherwise puts the focus on
// the OK button; with just the id it goes to the password. In the remaining cases the focus stays
// where it is.
void frmSMSLogin::activated()
{
    // The dialog may have been closed before the queued call ran.
    if (!isVisible())
        return;
    if (!txtUserName->text().isEmpty() && !txtPassword->text().isEmpty()) {
        if (chkSave[2]->isChecked())
            login();
        else
            cmdOK->setFocus();
    } else if (!txtUserName->text().isEmpty()) {
        txtPassword->setFocus();
    }
}

bool frmSMSLogin::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        auto* box = static_cast<QLineEdit*>(watched);
        QTimer::singleShot(0, box, [box] { box->selectAll(); });
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter acts as Tab in both boxes and is swallowed, so it follows the tab order set in
            // buildControls.
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// A missing entry is reported and nothing is sent. A good login stores the id and accepts;
// maintenance rejects at once without counting as a failure; another result leaves the dialog open
// for a new try until the third.
void frmSMSLogin::login()
{
    if (txtUserName->text().trimmed().isEmpty()) {
        shell::MsgPlain(QStringLiteral("아이디를 입력하세요."));
        txtUserName->setFocus();
        return;
    }
    if (txtPassword->text().trimmed().isEmpty()) {
        shell::MsgPlain(QStringLiteral("암호를 입력하세요."));
        txtPassword->setFocus();
        return;
    }
    // Override cursors stack, so this one is restored before any message or return below.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int result = SMS_LogIn(txtUserName->text(), txtPassword->text());
    QApplication::restoreOverrideCursor();

    if (result == kLoginOk) {
        m_loginSucceeded = true;
        // ShowComposer takes a non-empty id here as logged in and skips the dialog next time.
        shell::g_sSMSLoginID = SMS_GetUserID();
        // Rewritten only now that the login has proved the password right, and only if it is still
        // to be kept.
        if (m_oldPasswordForm && chkSave[1]->isChecked())
            storePassword(txtPassword->text());
        accept();
        return;
    }
    if (result == kLoginInMaintenance) {
        reject();
        return;
    }
    txtPassword->setFocus();
    // Failures 1 and 2 return to the password box; the third makes the count 3 and closes the
    // dialog.
    if (++m_failures >= 3) {
        shell::MsgInfo(QStringLiteral("3회이상 일치하지 않아 프로그램이 종료됩니다."), QStringLiteral("로그인"));
        reject();
    }
}

// Each change is saved while id saving is ticked, whether or not a login follows.
void frmSMSLogin::idChanged(const QString& text)
{
    if (isVisible() && chkSave[0]->isChecked())
        platform::SaveSetting(shell::g_sAppTitle, kSmsLoginSection, kLoginID, text);
}

void frmSMSLogin::passwordChanged(const QString& text)
{
    if (isVisible() && chkSave[1]->isChecked())
        storePassword(text);
}

// A failed store leaves the flag as it was, so an old-form password is tried again at a successful
// login.
void frmSMSLogin::storePassword(const QString& password)
{
    if (StoreRememberedPassword(password))
        m_oldPasswordForm = false;
}

// Ticking saves the box's present text at once; unticking writes an empty entry, so the next
// opening finds nothing and shows the box unticked. Index 2, automatic login, takes the default
// branch.
void frmSMSLogin::saveClicked(int index, bool ticked)
{
    if (!isVisible())
        return;
    switch (index) {
    case 0:
        platform::SaveSetting(shell::g_sAppTitle, kSmsLoginSection, kLoginID, ticked ? txtUserName->text() : QString());
        break;
    case 1:
        storePassword(ticked ? txtPassword->text() : QString());
        break;
    default:
        SetAutoLogin(ticked);
        break;
    }
}

} // namespace sms
