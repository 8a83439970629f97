#pragma once
// The find dialog of a grid: each press of "다음 찾기" moves the grid's active
// cell to the next cell holding the text, along the rows or down the columns,
// going on from the start at the end. The host keeps one dialog object, binds
// it to a grid with SetFormInit and shows it; the dialog remembers the last
// text, direction and whole-cell choice for as long as the object lives.
#include <QDialog>
#include <QPointer>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace grid {

class fpSpread;

class FrmFindInSpread : public QDialog
{
    Q_OBJECT
public:
    explicit FrmFindInSpread(QWidget* parent = nullptr);

    // Searchable columns MinCol to MaxCol; -1 means column 1 and the grid's
    // last column (at the time of the call).
    void SetFormInit(fpSpread* sp, long MinCol = -1, long MaxCol = -1);

    QLabel* Label1[2] = {};
    QLineEdit* txtFindWd = nullptr;
    QComboBox* cboFindDir = nullptr;
    QCheckBox* chkSameAll = nullptr;
    QPushButton* cmdFind = nullptr;
    QPushButton* cmdClose = nullptr;

public slots:
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void cmdFind_Click();
    // The next match from the active cell: (column, row), or (-1, -1).
    QPair<int, int> findAlongRows(const QString& text, int flags) const;
    QPair<int, int> findDownColumns(const QString& text, int flags) const;
    int firstShownMatchInRow(int row, int after, const QString& text, int flags) const;

    struct Remembered
    {
        QString text;
        int direction = 0;
        bool wholeCell = false;
    };
    Remembered m_last;
    QPointer<fpSpread> m_grid;
    int m_minCol = 1;
    int m_maxCol = 0;
};

} // namespace grid
