#pragma once
// The day editor "스케줄 추가 및 수정": the schedule entries listed for one
// day (one-off entries of that day and the repeats that fall on it, closed
// ones included), with New, Save, Delete and the closed mark. A change sets
// g_bSchedChanged for the month view that opened it.
#include <QDate>
#include <QDialog>

class QCheckBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace controls {
class UpDown;
}
namespace grid {
class fpSpread;
}

namespace schedules {

class FrmSchedule_sub : public QDialog
{
    Q_OBJECT
public:
    explicit FrmSchedule_sub(QWidget* parent = nullptr);

    // Called after loading and before showing: the caption names the day, the
    // picker shows it, the day is listed and, with bAutoNewRec, a new entry begins.
    void SetDate(const QDate& wDate, bool bAutoNewRec = false);

    qint64 CurrentSeq() const { return m_nSeq; }

    QCheckBox* chkDate;
    QLineEdit* TxtTime[2];
    controls::UpDown* UpDown1[2];
    QLabel* Label1[4] = {};
    QPushButton* btnNew;
    QPushButton* btnSave;
    QPushButton* btnRecDel;
    QPushButton* btnClose;
    QPlainTextEdit* txtMemo;
    QFrame* fraCycle;
    QLabel* Label2;
    QRadioButton* optCycle[3];
    QDateEdit* DTPicker1;
    grid::fpSpread* spList;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildTimeRow();
    void buildCommandRow();
    void buildList();

    void RefreshSheet();
    void LoadRow(int row);
    void ClearMemo();

    void newClicked();
    void saveClicked();
    void deleteClicked();
    void timeChecked(bool ticked);
    void spin(int box, bool up);
    void listMoved(int col, int row, int newCol, int newRow);
    void listClicked(int col, int row);
    void closeMarkChanged(int col, int row, int ticked);

    qint64 m_nSeq = 0;
    bool m_firstActivation = true;
};

} // namespace schedules
