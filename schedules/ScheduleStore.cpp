/*
 * Reads and writes the schedules table and keeps the on/off setting of the schedule reminder. The
 * queries go through Read, which turns records into ScheduleEntry values and reports failure as an
 * empty optional, distinct from an empty list. Repeating entries are read whatever their date, so
 * a caller narrows them down afterwards, for one day with DueOn. The writing functions return the
 * result of ExecSQL, which the day editor takes as success when it is above 0.
 */
#include "schedules/ScheduleStore.h"

#include "platform/core/SettingsStore.h"
#include "shell/db/modMDB_Func.h"
#include "shell/rules/ScheduleRules.h"
#include "shell/startup/modMain.h"

namespace schedules {
namespace {

// Sorting by cyclic first puts one-off entries (code 0) ahead of the repeating ones. The leading
// space separates it from the WHERE clause it is appended to.
const QString kOrder = QStringLiteral(" ORDER BY cyclic, sdate, stime, seq");

std::optional<QList<ScheduleEntry>> Read(const QString& sql, const QVariantList& params)
{
    shell::RecordsetPtr rs;
    const int count = shell::OpenRS(rs, sql, params);
    if (count < 0)
        return std::nullopt;
    QList<ScheduleEntry> entries;
    entries.reserve(count);
    for (rs->moveFirst(); !rs->isEOF(); rs->moveNext()) {
        ScheduleEntry e;
        e.seq = rs->value(QStringLiteral("seq")).toLongLong();
        e.sdate = rs->text(QStringLiteral("sdate"));
        e.stime = rs->text(QStringLiteral("stime"));
        e.note = rs->text(QStringLiteral("note"));
        e.hidden = rs->value(QStringLiteral("hidden")).toInt() != 0;
        e.cyclic = rs->value(QStringLiteral("cyclic")).toInt();
        entries.append(e);
    }
    shell::CloseRS(rs);
    return entries;
}

QString ReminderSection()
{
    return QStringLiteral("Config");
}

QString ReminderKey()
{
    return QStringLiteral("스케줄알림");
}

} // namespace

std::optional<QList<ScheduleEntry>> MonthEntries(const QDate& from, const QDate& to, bool openOnly)
{
    // The parentheses are needed because AND binds tighter than OR: without them the added hidden
    // = 0 would apply to the repeating entries alone.
    QString sql = QStringLiteral("SELECT * FROM schedules WHERE (sdate >= ? AND sdate <= ? OR cyclic > 0 )");
    if (openOnly)
        sql += QStringLiteral(" AND hidden = 0");
    return Read(sql + kOrder, {DateText(from), DateText(to)});
}

std::optional<QList<ScheduleEntry>> DayEntries(const QDate& day)
{
    return Read(QStringLiteral("SELECT * FROM schedules WHERE (sdate = ? OR cyclic > 0)") + kOrder, {DateText(day)});
}

// Keeps the order of the input, so the sorting done by the query survives the filter.
QList<ScheduleEntry> DueOn(const QList<ScheduleEntry>& entries, const QDate& day)
{
    QList<ScheduleEntry> due;
    for (const ScheduleEntry& e : entries)
        if (shell::IsScheduleDue(e.cyclic, e.sdate, day))
            due.append(e);
    return due;
}

int InsertSchedule(const ScheduleEntry& entry, qint64* newSeq)
{
    const int n = shell::ExecSQL(
        QStringLiteral("INSERT INTO schedules (sdate, stime, note, hidden, cyclic) VALUES (?, ?, ?, 0, ?)"),
        {entry.sdate, entry.stime, entry.note, entry.cyclic});
    // The key is fetched right after the insert, before another statement can change the last
    // identity. On failure *newSeq is left alone, and a null newSeq is allowed.
    if (n > 0 && newSeq)
        *newSeq = shell::LastIdentity();
    return n;
}

// Leaves hidden out, so saving an edited entry does not reopen a closed one.
int UpdateSchedule(const ScheduleEntry& entry)
{
    return shell::ExecSQL(
        QStringLiteral("UPDATE schedules SET sdate = ?, stime = ?, note = ?, cyclic = ? WHERE seq = ?"),
        {entry.sdate, entry.stime, entry.note, entry.cyclic, entry.seq});
}

int SetScheduleClosed(qint64 seq, bool closed)
{
    return shell::ExecSQL(QStringLiteral("UPDATE schedules SET hidden = ? WHERE seq = ?"), {closed ? 1 : 0, seq});
}

int DeleteSchedule(qint64 seq)
{
    return shell::ExecSQL(QStringLiteral("DELETE FROM schedules WHERE seq = ?"), {seq});
}

// Goes by the stored date alone: a repeating entry first dated on this day is deleted with the
// rest, while one that merely recurs on it stays.
int DeleteScheduleDay(const QDate& day)
{
    return shell::ExecSQL(QStringLiteral("DELETE FROM schedules WHERE sdate = ?"), {DateText(day)});
}

bool ScheduleReminderOn()
{
    // A setting never saved counts as on through the default "1"; a stored text that is not a
    // number converts to 0 and counts as off.
    return platform::GetSetting(shell::g_sAppTitle, ReminderSection(), ReminderKey(), QStringLiteral("1"))
               .trimmed()
               .toInt() == 1;
}

void SaveScheduleReminder(bool on)
{
    platform::SaveSetting(shell::g_sAppTitle, ReminderSection(), ReminderKey(),
                          on ? QStringLiteral("1") : QStringLiteral("0"));
}

} // namespace schedules
