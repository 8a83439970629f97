#pragma once
// The small modal month calendar from which a date box takes a date with one
// click (or Enter); Esc and the close box leave the result as it was.
#include <QDialog>

class QCalendarWidget;

namespace controls {

// Every month calendar of the program reads as the schedule month view does,
// whatever the system's language: Korean month and weekday names, weeks from
// 일요일, Sunday red and Saturday blue.
void SetCalendarLook(QCalendarWidget* calendar);

class FrmCalendar : public QDialog
{
    Q_OBJECT
public:
    explicit FrmCalendar(QWidget* parent = nullptr);

    // A date is kept as given (not reformatted) and shown; anything else is ignored.
    void setText(const QString& sText);
    // The picked date "YYYY-MM-DD"; without a pick, what setText kept, or "".
    QString Text() const { return m_result; }

    QCalendarWidget* MonthView1() const { return m_monthView; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void pick(const QDate& date);

    QCalendarWidget* m_monthView = nullptr;
    QString m_result;
};

} // namespace controls
