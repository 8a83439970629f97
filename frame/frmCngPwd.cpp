/*
 * Changes the program password after checking the old one and a new one typed twice. okClicked()
 * runs the checks in a fixed order, and the first that fails goes through refuse(), which leaves
 * the dialog open for correction. Only when the new password has been stored is the login's
 * remembered copy updated and the dialog accepted.
 */
#include "frame/frmCngPwd.h"

#include "frame/RememberedLogin.h"
#include "shell/db/modOptions.h"
#include "shell/db/modPassword.h"
#include "shell/rules/modString.h"
#include "shell/ui/Twips.h"
#include "shell/ui/modBasic.h"
#include "shell/ui/modCommonLook.h"
#include "shell/ui/modFloatMsg.h"
#include "shell/ui/modFrmCtrl.h"
#include "shell/ui/modMsgBox.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace shell {

frmCngPwd::frmCngPwd(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCngPwd"));
    setWindowTitle(QStringLiteral("로그인 암호변경"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);

    // Labels, tops and txtPass share one index: 0 is the old password, 1 the new one, 2 its
    // repetition. okClicked() relies on this order.
    const QString labels[3] = {QStringLiteral("이전 암호:"), QStringLiteral("새암호:"), QStringLiteral("재입력:")};
    const int tops[3] = {97, 547, 907};
    QFont labelFont(QStringLiteral("굴림체"));
    labelFont.setPointSizeF(9);
    for (int i = 0; i < 3; ++i) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("txtPass%1").arg(i));
        box->setGeometry(TwipsRect(1222, tops[i], 2190, 315));
        SetPasswordBoxStyle(box);
        txtPass[i] = box;

        auto* label = new QLabel(labels[i], this);
        label->setObjectName(QStringLiteral("Label1_%1").arg(i));
        label->setFont(labelFont);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setGeometry(TwipsRect(60, tops[i], 1130, 315));
        label->setBuddy(box);
    }

    btnOK = new QPushButton(QStringLiteral("확인 &O   "), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setGeometry(TwipsRect(1170, 1305, 1080, 375));
    // With auto-default off on both buttons, QDialog has no button of its own accord to press when
    // Enter is typed in a password box.
    btnOK->setAutoDefault(false);
    btnClose = new QPushButton(QStringLiteral("닫기 &C   "), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setGeometry(TwipsRect(2295, 1305, 1125, 375));
    btnClose->setAutoDefault(false);

    connect(btnOK, &QPushButton::clicked, this, &frmCngPwd::okClicked);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);

    CommonFormDesign(this, true);
    FixWindowSize(this, 3765, 1785);
    CenterOnScreen(this);
}

void frmCngPwd::refuse(const QString& text, QLineEdit* focusBox)
{
    MsgInfo(text);
    focusBox->setFocus();
}

void frmCngPwd::okClicked()
{
    const QString oldText = txtPass[0]->text();
    // The old password is checked exactly as typed, unlike the new one, which is trimmed.
    if (CheckProgramPassword(oldText) != PwTest::Passed)
        return refuse(QStringLiteral("이전암호가 틀립니다."), txtPass[0]);
    // Blanks that TrimBlanks() removes do not count as a difference, and the trimmed text is what
    // gets stored.
    if (TrimBlanks(txtPass[1]->text()) != TrimBlanks(txtPass[2]->text()))
        return refuse(QStringLiteral("새암호와 재입력이 같지 않습니다."), txtPass[1]);
    const QString newPassword = TrimBlanks(txtPass[1]->text());
    if (oldText == newPassword)
        return refuse(QStringLiteral("이전암호와 새암호가 동일합니다."), txtPass[1]);
    // An empty password is allowed, but only after a clear Yes; any other answer returns to the
    // box with nothing changed.
    if (newPassword.isEmpty() &&
        MsgYesNo(QStringLiteral("새암호가 공란입니다.\r\n암호가 없으면 누구나 쉽게 로그인이 가능합니다.\r\n\r\n정말 "
                                "변경하시겠습니까?")) != vbYes) {
        txtPass[1]->setFocus();
        return;
    }
    const std::optional<QString> stored = StoredPasswordForm(newPassword);
    // Either no storable form or a failed write ends here, with the dialog open and the remembered
    // password untouched.
    if (!stored || !SetOption(QStringLiteral("loginpwd"), *stored)) {
        MsgInfo(QStringLiteral("암호저장에 실패했습니다."));
        return;
    }
    // Must follow the successful write: otherwise the login could fill in a password that is not
    // yet the valid one.
    LoginPasswordChanged(newPassword);
    ShowFloatMsg(QStringLiteral("자료가 저장되었습니다."), 500, 1);
    accept();
}

} // namespace shell
