#include "support/modDBTest.h"

#include "platform/core/SettingsStore.h"
#include "shell/db/InstallSettings.h"
#include "shell/db/modMDB_Func.h"
#include "shell/startup/modMain.h"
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
    // Setup.ini is read at each test: a password changed while the tool runs is the one tried.
    if (ProbeDatabase(file, table, shell::LoadInstallSettings(shell::ProgramFolder()).dbPassword))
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
    // The database engine is a system library here: the box names it, its
    // version and the least version, and where it comes from.
    shell::MsgWarn(QStringLiteral("데이터베이스 엔진(SQLCipher)이 설치되어 있지 않거나 버전이 낮습니다.(현재Ver:") +
                       version + QStringLiteral(", 필요Ver:") + shell::MinimumDataAccessVersion().toString() +
                       QStringLiteral(" 이상)\r\n운영체제의 패키지 관리자로 SQLCipher 라이브러리(libsqlcipher)를 "
                                      "설치하거나 업데이트하세요."),
                   QStringLiteral("MDAC누락"));
    return false;
}

} // namespace support
