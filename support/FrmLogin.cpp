/*
 * Builds the dialog by hand and, on the button or on Enter in the password box, passes the typed
 * account to OpenLoginPage once a yes/no question is answered with yes. The id lives in the
 * settings store between runs: the constructor reads it and the click handler writes it, while the
 * password is cleared after use. Declining and a page that fails to open also end in accept(), so
 * the dialog's result does not tell these outcomes apart.
 */
#include "support/FrmLogin.h"

#include "platform/core/SettingsStore.h"
#include "platform/gui/PasswordChar.h"
#include "shell/ui/modMsgBox.h"
#include "support/DialogLook.h"
#include "support/WebLogin.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace support {
namespace {

const QString kApp = QStringLiteral("Tessaly");
const QString kSection = QStringLiteral("config");
const QString kKey = QStringLiteral("login_id");

} // namespace

FrmLogin::FrmLogin(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmLogin"));
    setWindowTitle(QStringLiteral("Velsa홈페이지 로그인"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    auto* prompt = new QLabel(QStringLiteral("아이디와 패스워드를 적어 주십시요."), this);
    prompt->setObjectName(QStringLiteral("Label1"));
    auto* idLabel = new QLabel(QStringLiteral("아 이 디  : "), this);
    idLabel->setObjectName(QStringLiteral("Label2"));
    auto* pwLabel = new QLabel(QStringLiteral("패스워드 : "), this);
    pwLabel->setObjectName(QStringLiteral("Label3"));
    txtID = new QLineEdit(this);
    txtID->setObjectName(QStringLiteral("txtID"));
    txtPW = new QLineEdit(this);
    txtPW->setObjectName(QStringLiteral("txtPW"));
    platform::SetPasswordChar(txtPW);
    btnWebLogin = new QPushButton(QStringLiteral("접 속"), this);
    btnWebLogin->setObjectName(QStringLiteral("btnWebLogin"));
    // Buttons in a QDialog are auto-default, and Enter in the password box already reaches the
    // handler through returnPressed; left on, one key press could run it twice.
    btnWebLogin->setAutoDefault(false);
    btnWebLogin->setMinimumHeight(50);

    auto* grid = new QGridLayout(this);
    grid->addWidget(prompt, 0, 0, 1, 3);
    grid->addWidget(idLabel, 1, 0);
    grid->addWidget(txtID, 1, 1);
    grid->addWidget(pwLabel, 2, 0);
    grid->addWidget(txtPW, 2, 1);
    grid->addWidget(btnWebLogin, 1, 2, 2, 1);

    connect(btnWebLogin, &QPushButton::clicked, this, &FrmLogin::btnWebLogin_Click);
    connect(txtPW, &QLineEdit::returnPressed, this, &FrmLogin::btnWebLogin_Click);

    txtID->setText(platform::GetSetting(kApp, kSection, kKey));
    FixDesignedSize(this, 3930, 1635);
}

void FrmLogin::btnWebLogin_Click()
{
    // Saved before the empty check, so an id typed without a password is still remembered.
    platform::SaveSetting(kApp, kSection, kKey, txtID->text());
    if (txtID->text().isEmpty() || txtPW->text().isEmpty())
        return;
    if (shell::MsgYesNo(QStringLiteral("제품 A/S요청답변 으로 이동하시겠습니까?"), {}, true) == shell::vbYes &&
        !OpenLoginPage(txtID->text(), txtPW->text()))
        shell::MsgWarn(QStringLiteral("로그인 화면을 열 수 없습니다."));
    txtPW->clear();
    accept();
}

} // namespace support
