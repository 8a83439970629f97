/*
 * Removes settings of the main program from the current user's store and words the outcome of a
 * restore. Messages are left to the caller, who gets lists, flags and texts back.
 */
#include "support/SettingsCommands.h"

#include "platform/core/SettingsStore.h"
#include "support/InstallFacts.h"

namespace support {
namespace {

bool DeleteEntry(const QString& app, const QString& section, const QString& key, QStringList& deleted)
{
    platform::SettingsStore& store = platform::UserSettings();
    // Read first, so an entry that was missing is not reported as deleted.
    const platform::SettingRead r = store.read(app, section, key);
    if (!r.ok || !r.found || !store.deleteKey(app, section, key))
        return false;
    // The two-text form of arg fills both places in one pass, so a "%2" inside a section name
    // stays as it is.
    deleted << QStringLiteral("[%1] %2").arg(section, key);
    return true;
}

} // namespace

QStringList DeleteDbPathEntries(const InstallFacts& facts)
{
    QStringList deleted;
    const QStringList parts = facts.dbPathSetting.split(QLatin1Char(';'));
    // "Sec;Key" gives two parts; a text without a semicolon gives one and is skipped, while CSType
    // below is still tried. Parts after the second are ignored.
    if (parts.size() >= 2)
        DeleteEntry(facts.regiProgram, parts[0], parts[1], deleted);
    DeleteEntry(facts.regiProgram, QStringLiteral("환경설정"), QStringLiteral("CSType"), deleted);
    return deleted;
}

bool DeleteSettingsApp(const QString& app)
{
    return platform::UserSettings().deleteApp(app);
}

QString RestoreSummary(const RestoreResult& result)
{
    // The counts are left out when the file could not be read.
    if (!result.readable)
        return QStringLiteral("환경설정 파일을 읽을 수 없어 복원하지 못했습니다.");
    return QStringLiteral("환경설정 복원이 완료되었습니다.   \r\n\r\n복원 %1건, 건너뜀 %2건, 실패 %3건")
        .arg(result.written)
        .arg(result.skipped)
        .arg(result.failed);
}

} // namespace support
