/*
 * Keeps numbered message lists in the settings, where the count alone decides which entries exist.
 * Entries run from 1 to the count without gaps, so removing one means copying the later ones down.
 * The operations are several separate settings writes, not one atomic step.
 */
#include "sms/SmsMsgStore.h"

#include "platform/core/SettingsStore.h"
#include "shell/startup/modMain.h"

namespace sms {
namespace {

const QString kCount = QStringLiteral("갯수");

QString EntryKey(int n)
{
    return QStringLiteral("문자") + QString::number(n);
}

int Count(const QString& section)
{
    // A missing, non-numeric or negative count reads as an empty list.
    return std::max(0, platform::GetSetting(shell::g_sAppTitle, section, kCount, QStringLiteral("0")).toInt());
}

QString Entry(const QString& section, int n)
{
    return platform::GetSetting(shell::g_sAppTitle, section, EntryKey(n));
}

void SetEntry(const QString& section, int n, const QString& text)
{
    platform::SaveSetting(shell::g_sAppTitle, section, EntryKey(n), text);
}

void SetCount(const QString& section, int n)
{
    platform::SaveSetting(shell::g_sAppTitle, section, kCount, QString::number(n));
}

} // namespace

void AddMyMsg(const QString& text)
{
    if (text.isEmpty())
        return;
    const int n = Count(kMyMsgSection);
    // The text goes in before the count, so the count does not cover an entry that is still
    // unwritten.
    SetEntry(kMyMsgSection, n + 1, text);
    SetCount(kMyMsgSection, n + 1);
}

void AddRecentMsg(const QString& text)
{
    if (text.isEmpty())
        return;
    const int n = Count(kRecentMsgSection);
    if (n < kRecentMsgLimit) {
        SetEntry(kRecentMsgSection, n + 1, text);
        SetCount(kRecentMsgSection, n + 1);
        return;
    }
    // Ascending order matters: each slot is read before it is overwritten. The count stays as it
    // was.
    for (int k = 1; k < n; ++k)
        SetEntry(kRecentMsgSection, k, Entry(kRecentMsgSection, k + 1));
    SetEntry(kRecentMsgSection, n, text);
}

void DeleteMyMsg(int k)
{
    const int n = Count(kMyMsgSection);
    if (k < 1 || k > n)
        return;
    for (int j = k; j < n; ++j)
        SetEntry(kMyMsgSection, j, Entry(kMyMsgSection, j + 1));
    // After the shift the last slot still holds a copy of its text; it is blanked before the count
    // drops.
    SetEntry(kMyMsgSection, n, QString());
    SetCount(kMyMsgSection, n - 1);
}

QStringList ReadMsgList(const QString& section)
{
    QStringList texts;
    const int n = Count(section);
    for (int i = 1; i <= n; ++i)
        texts << Entry(section, i);
    return texts;
}

} // namespace sms
