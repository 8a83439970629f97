#pragma once
// The table `schedules`: the statements of the month view and the day
// editor, the reminder setting and the changed flag the day editor leaves
// for the month view. Reads come back in the order cyclic, sdate, stime, seq.
#include "shell/rules/DateInput.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace schedules {

struct ScheduleEntry
{
    qint64 seq = 0;
    QString sdate;       // "YYYY-MM-DD", the base date of a repeating entry
    QString stime;       // "HH:MM" or ""
    QString note;        // line breaks as CR LF
    bool hidden = false; // closed (종결)
    int cyclic = 0;      // 0 none, 1 monthly, 2 yearly
};

// Set by the day editor after a successful save, delete or closed-mark
// change; read by the month view when the editor has closed.
inline bool g_bSchedChanged = false;

// Entries dated from..to plus every repeating entry; open ones only with
// openOnly. Nothing after a failed read (already reported).
std::optional<QList<ScheduleEntry>> MonthEntries(const QDate& from, const QDate& to, bool openOnly);
// Entries dated `day` plus every repeating entry, closed ones included.
std::optional<QList<ScheduleEntry>> DayEntries(const QDate& day);
// The entries the day rule lists for `day`, in their order.
QList<ScheduleEntry> DueOn(const QList<ScheduleEntry>& entries, const QDate& day);

// Writes: the number of rows changed, -1 after an error (reported by the
// database layer). The insert is written open and gives its key in *newSeq.
int InsertSchedule(const ScheduleEntry& entry, qint64* newSeq);
// sdate, stime, note and cyclic of the row entry.seq.
int UpdateSchedule(const ScheduleEntry& entry);
int SetScheduleClosed(qint64 seq, bool closed);
int DeleteSchedule(qint64 seq);
// Every row whose own date is `day`, repeating ones of that base date too.
int DeleteScheduleDay(const QDate& day);

// "Config" / "스케줄알림": show today's schedules at start (default on).
bool ScheduleReminderOn();
void SaveScheduleReminder(bool on);

using shell::DateText;

} // namespace schedules
