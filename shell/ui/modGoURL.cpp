/*
 * Builds web addresses from the hosts in the installation settings and sends them through GoURL,
 * which asks the user, to OpenURL, which hands them to ShellOpen.
 */
#include "shell/ui/modGoURL.h"

#include "shell/db/InstallSettings.h"
#include "shell/ui/modCompileEnv.h"
#include "shell/ui/modMsgBox.h"
#include "shell/ui/modSystem.h"

namespace shell {

QString HomePageURL()
{
    return QStringLiteral("http://") + Install().webHost;
}

QString RemoteSupportURL()
{
    return QStringLiteral("http://") + Install().supportHost + QStringLiteral("/velsa");
}

QString HomePageQuestion(const QString& edition)
{
    return IsTormaEdition(edition) ? QStringLiteral("제품구매 홈페이지로 이동하시겠습니까?")
                                   : QStringLiteral("고객지원센터 홈페이지로 이동하시겠습니까?");
}

void GoHomePage()
{
    GoURL(HomePageURL(), HomePageQuestion(CompileEnv()), false);
}

void GoRemoteSupport()
{
    GoURL(RemoteSupportURL(), QStringLiteral("원격지원서비스를 실행하시겠습니까?"), false);
}

void GoURL(const QString& address, const QString& question, bool skipQuestion)
{
    // skipQuestion is tested first, so no box appears when it is set. Closing the box counts as No
    // and opens nothing.
    if (!skipQuestion && MsgYesNo(question, {}, true) != vbYes)
        return;
    OpenURL(address);
}

void OpenURL(const QString& address)
{
    ShellOpen(nullptr, address);
}

} // namespace shell
