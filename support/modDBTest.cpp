#include "support/modDBTest.h"

#include "platform/core/SettingsStore.h"
#include "shell/db/InstallSettings.h"
#include "shell/db/modMDB_Func.h"
#include "shell/ui/modGoURL.h"
#include "shell/ui/modMsgBox.h"

namespace support {
namespace {

QString QuoteIdentifier(const QString& name)
{
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace

bool ProbeDatabase(const QString& file, const QString& table, const QString& password)
{
    if (file.isEmpty() || table.isEmpty())
        return false;
    shell::DbConnection conn;
    if (!conn.open(file, password, true))
        return false;
    const bool read = conn.query(QStringLiteral("SELECT * FROM ") + QuoteIdentifier(table)) != nullptr;
    conn.close();
    return read;
}

bool TestDBConnect(const QString& file, const QString& table)
{
    if (ProbeDatabase(file, table, shell::Install().dbPassword))
        return true;
    shell::MsgPlain(QStringLiteral("프로그램을 구동하기 위한 필수구성요소가 설치되어있지 않습니다.(MDAC)"),
                    QStringLiteral("Tessaly"));
    return false;
}

bool CheckMDAC(const QString& settingsApp)
{
    const QString version = shell::GetDataAccessVersion();
    if (shell::DataAccessVersionSufficient(version))
        return true;
    if (platform::GetSetting(settingsApp, QStringLiteral("Config"), QStringLiteral("MDAC_SKIP")) == QLatin1String("1"))
        return true;
    const QString question =
        QStringLiteral("MDAC(Microsoft Data Access Components)가 설치 되어 있지 않거나 버전이 낮습니다.(현재Ver:") +
        version +
        QStringLiteral(")\r\n당사 홈페이지 자료실 8번[데이타전송/임대회원용 설치파일]에서 다운로드하여 "
                       "설치하세요.\r\n지금 다운로드 하시겠습니까?");
    if (shell::MsgYesNo(question, QStringLiteral("MDAC누락"), true) == shell::vbYes)
        shell::OpenURL(QStringLiteral("http://") + shell::Install().webHost + QStringLiteral("/download/mdac.exe"));
    return false;
}

} // namespace support
