/*
 * Shows a month calendar in a fixed-size dialog and hands back one date as text. The host calls
 * setText before showing the dialog and reads Text afterwards. A click and the Enter keys both end
 * in pick, which overwrites the stored text and accepts; Esc rejects and leaves that text alone.
 * SetCalendarLook is separate, so that other calendars can share the same colours and week order.
 */
#include "controls/FrmCalendar.h"

#include "controls/DateRules.h"
#include "shell/rules/Clock.h"
#include "shell/rules/DateInput.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QTextCharFormat>

namespace controls {

void SetCalendarLook(QCalendarWidget* calendar)
{
    calendar->setLocale(shell::KoreanLocale());
    // Set after the locale, so that Sunday stands whatever first day the locale brings.
    calendar->setFirstDayOfWeek(Qt::Sunday);
    for (int day = Qt::Monday; day <= Qt::Sunday; ++day) {
        QTextCharFormat format;
        if (day == Qt::Sunday)
            format.setForeground(QColor(255, 0, 0));
        else if (day == Qt::Saturday)
            format.setForeground(QColor(0, 0, 255));
        else
            format.setForeground(calendar->palette().brush(QPalette::Text));
        calendar->setWeekdayTextFormat(Qt::DayOfWeek(day), format);
    }
}

FrmCalendar::FrmCalendar(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmCalendar"));
    setWindowTitle(QStringLiteral("날짜 선택"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    m_monthView = new QCalendarWidget(this);
    m_monthView->setObjectName(QStringLiteral("MonthView1"));
    m_monthView->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_monthView->setGridVisible(true);
    SetCalendarLook(m_monthView);
    m_monthView->move(0, 0);
    // Measured only after the header, grid and look are set, because they affect the size hint
    // that the window then takes over.
    m_monthView->resize(m_monthView->sizeHint());
    m_monthView->setSelectedDate(shell::Today());
    // The window sees every key before the calendar does.
    m_monthView->installEventFilter(this);
    // Key events go to the inner widget that has the focus, so a filter on the calendar alone
    // would miss them.
    for (QWidget* part : m_monthView->findChildren<QWidget*>())
        part->installEventFilter(this);
    // The window is exactly as large as the calendar.
    setFixedSize(m_monthView->size());
    connect(m_monthView, &QCalendarWidget::clicked, this, &FrmCalendar::pick);
}

void FrmCalendar::setText(const QString& sText)
{
    const std::optional<QDate> date = ReadDateValue(sText);
    if (!date)
        return;
    m_result = sText;
    // Selecting by code does not emit clicked, so showing the date does not close the dialog.
    m_monthView->setSelectedDate(*date);
}

void FrmCalendar::pick(const QDate& date)
{
    // Stored before accept, so the text is ready when the modal call returns.
    m_result = DateText(date);
    accept();
}

bool FrmCalendar::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            pick(m_monthView->selectedDate());
            return true;
        }
        if (key == Qt::Key_Escape) {
            reject();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace controls
