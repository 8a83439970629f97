#pragma once
// The schedule month view: a child window of the main frame showing one month
// as six weeks of a date row and a text row, one line per entry. It opens the
// day editor on a day, deletes a day's entries and keeps the start reminder
// setting.
#include "schedules/ScheduleRules.h"

#include <QDate>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace controls {
class UpDown;
}
namespace grid {
class fpSpread;
}

namespace schedules {

class FrmSchedule : public QWidget
{
    Q_OBJECT
public:
    explicit FrmSchedule(QWidget* parent = nullptr);
    ~FrmSchedule() override;

    QFrame* Picture1;
    QPushButton* btnMoveMonth[2];
    QLineEdit* txtYear;
    controls::UpDown* udYear;
    QLabel* Label1[2];
    QComboBox* cmbMonth;
    QCheckBox* chkhide;
    QCheckBox* chkShowmsg;
    QLabel* lblToday;
    QPushButton* btnToday;
    QPushButton* btnList;
    QPushButton* btnRecDel;
    QPushButton* btnClose;
    grid::fpSpread* spList = nullptr;
    QTimer* Timer1;

    // The month on the grid.
    int ShownYear() const { return m_grid.year(); }
    int ShownMonth() const { return m_grid.month(); }
    // The date a cell of rows 1 to 12 stands for.
    QDate CellToDate(int col, int row) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildStrip();
    void buildGrid();
    void fitGrid();

    void DrawMonth(int year, int month);
    void RefreshSheet(const QDate& from, const QDate& to);
    void AddCellText(int col, int row, const QString& line);
    void MoveToToday();
    void OpenDayEditor(const QDate& date, bool newEntry);
    void ShowRows(bool sixWeeks);

    void moveMonth(int step);
    void stepYear(int step);
    void showYearMonth(int year, int month);
    void monthChosen();
    void todayClicked();
    void listClicked();
    void deleteDay();
    void cursorMoved(int col, int row, int newCol, int newRow);
    void cellDoubleClicked(int col, int row);
    void tick();

    MonthGrid m_grid{2000, 1};
    bool m_upFlag = false;
    bool m_sixWeeksShown = true;
    bool m_redirecting = false;
};

} // namespace schedules
