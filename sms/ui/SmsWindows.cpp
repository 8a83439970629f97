/*
 * Registers the report window and the composer opener at start, and carries the composer through
 * creation, connection, hand-over and login.
 */
#include "sms/ui/SmsWindows.h"

#include "shell/startup/modMain.h"
#include "shell/ui/ChildWindows.h"
#include "shell/ui/modFrmCtrl.h"
#include "sms/ComposerHandOff.h"
#include "sms/ui/FrmSMSRpt1.h"
#include "sms/ui/frmOrvane.h"
#include "sms/ui/frmSMSLogin.h"

#include <QPointer>

namespace sms {

void RegisterSmsWindows()
{
    shell::RegisterChildWindow(QStringLiteral("FrmSMSRpt1"), [] { return new FrmSMSRpt1; });
    SetComposerOpener(&ShowComposer);
}

frmOrvane* BringUpComposer()
{
    frmOrvane* composer = frmOrvane::Instance();
    if (!composer) {
        composer = new frmOrvane;
        if (!composer->Load()) {
            // The composer has not been shown yet, so a failed connection closes and deletes it
            // unseen.
            composer->close();
            return nullptr;
        }
    }
    shell::FormFocus(composer);
    return composer;
}

bool RunSmsLogin(QWidget* owner)
{
    frmSMSLogin login(owner);
    login.exec();
    return login.LoginSucc();
}

bool ShowComposer(const QStringList& mobileNumbers, bool replaceList)
{
    // The modal login runs its own event loop, in which the composer may be closed and deleted;
    // the guarded pointer then turns null, hence the repeated tests below.
    QPointer<frmOrvane> composer = BringUpComposer();
    if (!composer)
        return false;
    if (replaceList)
        composer->SetRecipients(mobileNumbers);
    if (shell::g_sSMSLoginID.isEmpty() && !RunSmsLogin(composer)) {
        if (composer)
            composer->close();
        return false;
    }
    if (!composer)
        return false;
    composer->Refresh_RestCnt();
    composer->ShowUserInCaption();
    return true;
}

} // namespace sms
