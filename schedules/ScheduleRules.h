#pragma once
// Plain rules of the schedule windows: repeat names, the 7 x 12 month grid
// (a date row and a text row per week), the line an entry gets in a month
// cell and the hour and minute boxes of the day editor. The day rule and the
// month placement themselves are shell::IsScheduleDue and
// shell::ScheduleDateInMonth.
#include <QDate>
#include <QString>

#include <optional>

namespace schedules {

// 0 "없음", 1 "매월", 2 "매년", 3 "매주"; "" for any other code.
QString CycleName(int code);
// The code of a repeat name; 0 for an unknown name.
int CycleCode(const QString& name);

// One month drawn on six weeks of seven days, Sunday first. Cell index i runs
// from 0 to 41; week k (1 to 6) has the date row 2k - 1 and the text row 2k.
class MonthGrid
{
public:
    MonthGrid(int year, int month);

    int year() const { return m_year; }
    int month() const { return m_month; }
    // Weekday of the 1st, Sunday = 1 ... Saturday = 7.
    int firstWeekday() const { return m_first; }
    int days() const { return m_days; }
    // Cells of the six weeks after the month's last day.
    int rest() const { return 43 - m_days - m_first; }
    bool sixthWeekShown() const { return rest() < 7; }

    QDate dateOf(int index) const;
    // -1 outside the six weeks.
    int indexOf(const QDate& date) const;
    QDate first() const { return dateOf(0); }
    QDate last() const { return dateOf(41); }
    // A day of the previous or next month.
    bool isNeighbour(int index) const;

    static int indexOfCell(int col, int row) { return 7 * ((row - 1) / 2) + (col - 1); }
    static int colOf(int index) { return index % 7 + 1; }
    static int dateRowOf(int index) { return 2 * (index / 7) + 1; }
    static int textRowOf(int index) { return 2 * (index / 7) + 2; }
    static bool isDateRow(int row) { return row % 2 == 1; }

private:
    int m_year;
    int m_month;
    int m_first;
    int m_days;
};

// The cell index an entry takes in the month view: a one-off entry on its own
// date (grey neighbour days included), a repeating entry only inside the
// month, on the month's last day when its day is missing there. -1 when the
// entry falls on no cell (also for an unknown repeat code).
int MonthCellOf(const MonthGrid& grid, int cyclic, const QString& sdate);

// The line of an entry in a month cell: "-" and the whole text ("HH:MM note"
// or the note), or "+" and its first 19 bytes when it is longer or holds a
// line break after its first character (cut there).
QString ScheduleLine(const QString& stime, const QString& note);

// n written with at least two digits.
QString TwoDigits(int n);

// Hour and minute boxes: the spinner steps wrap between 0 and max.
int LeadingNumber(const QString& text);
QString SpinUp(const QString& text, int max);
QString SpinDown(const QString& text, int max);
// A box left blank becomes "00"; any other number at least two digits.
QString LeftTimeText(const QString& text);
// "HH:MM" when the hour is 0-23 and the minute 0-59, both given as digits.
std::optional<QString> TimeText(const QString& hour, const QString& minute);

// Notes are stored with CR LF line breaks; a text box uses LF.
QString NoteForStore(const QString& boxText);
QString NoteForBox(const QString& stored);

} // namespace schedules
