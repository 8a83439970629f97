#pragma once
// What the composer's send history and the send-result detail read from the
// SMS service: the periods of the history, the texts of result codes and
// charge kinds, and the statements. A message whose result code is still
// NULL counts as being sent (code 99) in every view, so the summary's counts
// and the detail's rows agree.
#include <QDate>
#include <QString>

namespace sms {

// The summary code that stands for every failure of a day.
inline constexpr int kAllFailures = -55;

enum class HistoryTerm { Today = 0, Last5Days = 1, ThisMonth = 2, LastMonth = 3 };

struct HistoryPeriod
{
    QString key;        // selects the rows of the period
    bool fromKey;       // rows from the key on (>=), otherwise rows beginning with it
    QString carryLabel; // the carry-over row's note
    QString carryDay;   // yyyymmdd: the balance at the start of this day is carried over
};

HistoryPeriod PeriodFor(HistoryTerm term, const QDate& today);
// "YYYY-MM-DD" of the date part of a 14-digit server time; invalid when it has none.
QDate ServerDate(const QString& serverTime);

struct CodeText
{
    QString status; // column "구분"
    QString reason; // column "비고"
    bool failure;   // shown in red
};
// The summary's texts for a result code (compared as text).
CodeText ResultCodeText(const QString& code);
// The charge history's texts for a charge kind; blue is for kind "0".
struct ChargeText
{
    QString kind;
    QString note;
    bool blue;
};
ChargeText ChargeKindText(const QString& regtype, const QString& bigo);

// The statements, every text escaped by the link.
QString ResultSummarySql(const QString& userId, const HistoryPeriod& period, bool aggregateFailures);
QString ChargeHistorySql(const QString& userId, const HistoryPeriod& period);
QString SendDetailSql(const QString& userId, const QString& day, int code);

// "0000-00-00 00:00:00" over the digits of a 14-digit time.
QString FormatServerTime(const QString& time);

} // namespace sms
