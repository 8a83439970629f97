#pragma once
// Per-window layout files: "FormIni/<window name><suffix>.ini" in the program
// folder keeps a window's placement (twips, section "FormPosition") and the
// column widths, font size and row height of each of its grids, in the grid's
// own units (GridUnits.h; sections "<grid>_ColsWidth" and "<grid>_General"). The window name is the
// widget's objectName; a grid is any QTableView child, named by its objectName.
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QVector>

#include <functional>

class QMdiArea;
class QTableView;
class QWidget;

namespace shell {

// The layout file of window `name` (+ suffix).
QString FormIniPath(const QString& name, const QString& suffix = {});

// Restores the window's placement (unless skipSize, then only its position)
// and the layout of all its named grids. A missing file changes nothing.
// Whatever the file holds, the window keeps at least its minimum size, and a
// child window of the main frame stays on the work area.
void LoadFormIni(QWidget* form, bool skipSize = false, const QString& suffix = {});
// Stores the window's state and, when it is neither maximised nor minimised,
// its position and size. Nothing is written for a hidden or minimised
// window. False when the folder or the file cannot be written.
bool SaveFormIni(QWidget* form, const QString& suffix = {});
// Stores the width of one column (numbered from 1) of a visible grid.
bool SaveSpreadIni_ColWidth(QWidget* form, QTableView* grid, int column, const QString& suffix = {});
// Stores one key ("FontSize", "RowHeight") of the grid's "_General" section;
// a failure is reported and gives false.
bool SaveSpreadIni_Gn(QWidget* form, QTableView* grid, const QString& key, const QString& value,
                      const QString& suffix = {});
// Deletes the layout file named `name` + ".ini"; true when there is none
// afterwards. A failure is reported.
bool DelFormIni(const QString& name);
// Restores one grid's column widths, font size and row height from `file`.
void LoadSpreadIni(QTableView* grid, const QString& file);

// Tells the user, once per run, that a window's layout file could not be
// written (a read-only folder, a full disk); later failures stay silent.
void ReportLayoutWriteFailure(const QString& file);
// Lets the next failure be told again (tests).
void ResetLayoutWriteReport();

// A window's placement as the layout file sees it: for an MDI child the
// subwindow in the MDI area, for a top-level window its frame position and size.
struct FormPlacement
{
    bool visible = false;
    int state = 0; // 0 normal, 1 minimised, 2 maximised
    QRect geometry;
};
FormPlacement CaptureFormPlacement(QWidget* form);
// SaveFormIni from a placement captured earlier (a window saves at close).
bool SaveFormPlacement(const QString& name, const FormPlacement& placement, const QString& suffix = {});

// Where a child window of the main frame opens, from the size of the work
// area (its inner size, pixels): the window's top left.
using DesignedPlace = std::function<QPoint(const QSize& workArea)>;
// Centred on the work area's width at the top, for a window designed
// `widthTwips` wide: left = (work area's width - widthTwips) / 2, not less than 0.
DesignedPlace CentredAtTop(int widthTwips);

// The usual use of the layout file, attached once in a window's constructor:
// restores the layout when the window is first shown, saves the placement at
// close when the window was moved or resized, and saves the column widths the
// user drags. A child window of the main frame given a designed place takes
// it first; the layout file then overrides only what it stores.
class FormLayoutKeeper : public QObject
{
    Q_OBJECT
public:
    explicit FormLayoutKeeper(QWidget* form, const QString& suffix = {}, DesignedPlace place = {});

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void load();
    QMdiArea* workArea() const;
    void moveToDesignedPlace();
    void watchGrid(QTableView* grid);
    void saveColumns(QTableView* grid, const QVector<int>& before);

    QPointer<QWidget> m_form;
    QString m_suffix;
    DesignedPlace m_place;
    bool m_loaded = false;
    QRect m_noted;
    bool m_closing = false;
    FormPlacement m_atClose;
    QVector<QPointer<QTableView>> m_grids;
    QVector<QVector<int>> m_widthsAtPress;
};

} // namespace shell
