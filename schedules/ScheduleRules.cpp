/*
 * Holds the calculations behind the schedule windows, working on values alone without touching
 * widgets or the database. MonthGrid turns a month into 42 day cells and converts between cell
 * index and date, and MonthCellOf uses it to place an entry. The remaining functions convert
 * repeat codes, times and notes between their stored form and the form shown or typed.
 */
#include "schedules/ScheduleRules.h"

#include "shell/rules/ScheduleRules.h"
#include "shell/rules/modString.h"

namespace schedules {
namespace {

// The position in this array is the repeat code kept in the database, so names may be added at the
// end but not reordered.
const char* const kCycleNames[] = {"없음", "매월", "매년", "매주"};
constexpr int kLineBytes = 19;

} // namespace

QString TwoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

QString CycleName(int code)
{
    if (code < 0 || code >= int(std::size(kCycleNames)))
        return {};
    return QString::fromUtf8(kCycleNames[code]);
}

int CycleCode(const QString& name)
{
    for (int code = 0; code < int(std::size(kCycleNames)); ++code)
        if (name == QString::fromUtf8(kCycleNames[code]))
            return code;
    return 0;
}

MonthGrid::MonthGrid(int year, int month) : m_year(year), m_month(month)
{
    const QDate firstDay(year, month, 1);
    // Qt counts Monday as 1 and Sunday as 7; the remainder moves Sunday to the front. Sunday gives
    // 7 % 7 + 1 = 1, Wednesday 3 + 1 = 4.
    m_first = firstDay.dayOfWeek() % 7 + 1;
    m_days = firstDay.daysInMonth();
}

QDate MonthGrid::dateOf(int index) const
{
    // For a month starting on Wednesday m_first is 4, so index 3 is the 1st and index 0 lies three
    // days before it, in the previous month.
    return QDate(m_year, m_month, 1).addDays(index - m_first + 1);
}

int MonthGrid::indexOf(const QDate& date) const
{
    if (!date.isValid())
        return -1;
    const qint64 n = first().daysTo(date);
    return n >= 0 && n <= 41 ? int(n) : -1;
}

bool MonthGrid::isNeighbour(int index) const
{
    const QDate d = dateOf(index);
    return d.year() != m_year || d.month() != m_month;
}

int MonthCellOf(const MonthGrid& grid, int cyclic, const QString& sdate)
{
    const QDate date = shell::ScheduleDateInMonth(cyclic, sdate, grid.year(), grid.month(), shell::ShortMonth::LastDay);
    return grid.indexOf(date);
}

QString ScheduleLine(const QString& stime, const QString& note)
{
    QString text = stime.isEmpty() ? note : stime + QLatin1Char(' ') + note;
    bool cut = false;
    qsizetype lineEnd = text.indexOf(QLatin1Char('\r'));
    const qsizetype lf = text.indexOf(QLatin1Char('\n'));
    // Picks whichever break comes first, CR or LF; if only one occurs, that one, and -1 if neither
    // does.
    if (lineEnd < 0 || (lf >= 0 && lf < lineEnd))
        lineEnd = lf;
    if (lineEnd > 0) {
        text.truncate(lineEnd);
        cut = true;
    }
    // A text cut at a line break gets "+" even when the rest is short: "Call" followed by a second
    // line is marked as having more.
    if (cut || shell::ByteLen(text) > kLineBytes)
        return QLatin1Char('+') + shell::FitBytes(text, kLineBytes);
    return QLatin1Char('-') + text;
}

int LeadingNumber(const QString& text)
{
    int n = 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        n = n * 10 + (c.unicode() - '0');
        // Stopping here keeps n below 1,000,000, so a long run of digits cannot overflow the int.
        if (n > 99999)
            break;
    }
    return n;
}

QString SpinUp(const QString& text, int max)
{
    const int n = LeadingNumber(text);
    // Using >= also brings a typed value beyond the limit back into range: "75" with a maximum of
    // 59 becomes "00".
    return n >= max ? QStringLiteral("00") : TwoDigits(n + 1);
}

QString SpinDown(const QString& text, int max)
{
    const int n = LeadingNumber(text);
    return n > 0 ? TwoDigits(n - 1) : TwoDigits(max);
}

QString LeftTimeText(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QStringLiteral("00");
    return t.size() >= 2 ? t : TwoDigits(LeadingNumber(t));
}

std::optional<QString> TimeText(const QString& hour, const QString& minute)
{
    // Digits are checked one by one because toInt alone would also accept a sign, as in "+5".
    const auto digits = [](const QString& t) {
        if (t.isEmpty() || t.size() > 2)
            return false;
        for (const QChar c : t)
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
        return true;
    };
    if (!digits(hour) || !digits(minute))
        return std::nullopt;
    const int h = hour.toInt();
    const int m = minute.toInt();
    if (h > 23 || m > 59)
        return std::nullopt;
    return TwoDigits(h) + QLatin1Char(':') + TwoDigits(m);
}

QString NoteForStore(const QString& boxText)
{
    QString text = boxText;
    // CR LF is first reduced to LF; otherwise the second replacement would turn an existing CR LF
    // into CR CR LF.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

QString NoteForBox(const QString& stored)
{
    QString text = stored;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

} // namespace schedules
