/*
 * Carries window placement and grid layout between live widgets and INI files, converting pixels
 * to twips or grid units on the way. FormLayoutKeeper drives this by events: the first Show
 * restores the file and then starts watching the grid headers, a press and release on a header
 * bracket a column drag, and a Close followed by Hide writes the placement if it differs from the
 * noted one. Placement is read from and applied to the MDI subwindow where the form has one.
 * Numbers from a file pass a range check before they reach a widget.
 */
#include "shell/ui/modFormIni.h"

#include "platform/core/IniFile.h"
#include "platform/core/SharedFolder.h"
#include "shell/rules/modString.h"
#include "shell/startup/modMain.h"
#include "shell/ui/GridUnits.h"
#include "shell/ui/Twips.h"
#include "shell/ui/modMsgBox.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableView>

#include <algorithm>
#include <cmath>

namespace shell {
namespace {

const QString kModule = QStringLiteral("modFormIni");
const QString kPosition = QStringLiteral("FormPosition");
// Values are read through a buffer of 10 characters: 9 of them count.
constexpr int kReadBuffer = 10;

QString readValue(const QString& file, const QString& section, const QString& key)
{
    // A missing key comes back as the empty default, which readNumber rejects, so it counts as not
    // set.
    return platform::ReadProfileString(file, section, key, QString(), kReadBuffer);
}

// Limits of what a layout file may set; a value outside them (a hand-edited
// or damaged file) counts as not set. Positions and sizes in pixels.
constexpr double kMaxPlacementPixels = 100000;
constexpr double kMaxColumnWidth = 32767; // pixels
constexpr double kMaxFontSize = 1000;

// Signed decimal number with optional point and exponent, within [low, high].
bool readNumber(const QString& file, const QString& section, const QString& key, double& out,
                double low = -kMaxPlacementPixels, double high = kMaxPlacementPixels)
{
    const QString text = readValue(file, section, key).trimmed();
    if (!IsNumericText(text))
        return false;
    bool ok = false;
    out = text.toDouble(&ok);
    return ok && std::isfinite(out) && out >= low && out <= high;
}

// A position or size in twips that stays within the pixel limits.
bool readTwips(const QString& file, const QString& key, double twipsPerPixel, double& out)
{
    // The pixel limit is scaled to the file's unit: at 15 twips to a pixel, 100000 pixels become
    // 1500000 twips.
    return readNumber(file, kPosition, key, out, -kMaxPlacementPixels * twipsPerPixel,
                      kMaxPlacementPixels * twipsPerPixel);
}

QString numberText(double value)
{
    // Whole numbers are written in full, since seven significant digits would turn 12345678 into
    // 1.234568e+07. The bound keeps the cast within the integer's range. A fraction such as
    // 8.3333333 becomes 8.333333, eight characters, which fits the nine that are read back.
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        return QString::number(static_cast<qlonglong>(value));
    return QString::number(value, 'g', 7);
}

// One flag for the whole process, so a failure in one window also silences later ones in other
// windows.
bool g_layoutWriteReported = false;

bool ensureFolder()
{
    // Shared by every user of the installation, who rewrite each other's layout files.
    return platform::MakeSharedFolder(ProgramPath(QStringLiteral("FormIni")), false);
}

QWidget* placementTarget(QWidget* form)
{
    // Inside an MDI subwindow the form's own position is relative to that subwindow, so the
    // subwindow is what has to be measured and moved.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget()))
        return sub;
    return form;
}

int stateNumber(Qt::WindowStates states)
{
    // Minimised is tested first because a window can carry both flags; a maximised window that is
    // then minimised counts as 1.
    if (states & Qt::WindowMinimized)
        return 1;
    if (states & Qt::WindowMaximized)
        return 2;
    return 0;
}

// The smallest outer size the window takes: its own minimum, and for a child
// window of the main frame its widget's minimum with the frame around it.
QSize leastSize(QWidget* form, QWidget* target)
{
    QSize least = target->minimumSize();
    // The form's minimum leaves out the subwindow's frame, so the margins are added before the two
    // minimums are compared.
    if (target != form)
        least = least.expandedTo(form->minimumSize().grownBy(target->contentsMargins()));
    return least.expandedTo(QSize(1, 1));
}

// A child window of the main frame in its normal state lies on the work area:
// whole when it fits, else from the area's top left.
void keepOnWorkArea(QWidget* target)
{
    auto* sub = qobject_cast<QMdiSubWindow*>(target);
    if (!sub || !sub->mdiArea() || (sub->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)))
        return;
    const QSize room = sub->mdiArea()->viewport()->size();
    // In an area 1000 pixels wide, a 300 pixel wide window at x = 900 moves to 700. For a 1200
    // pixel wide one the upper limit would be -200; max raises it to 0, which std::clamp needs,
    // and the window starts at 0.
    const QPoint pos(std::clamp(sub->x(), 0, std::max(0, room.width() - sub->width())),
                     std::clamp(sub->y(), 0, std::max(0, room.height() - sub->height())));
    if (pos != sub->pos())
        sub->move(pos);
}

QString sectionOf(QTableView* grid, const char* tail)
{
    return grid->objectName() + QLatin1String(tail);
}

} // namespace

QString FormIniPath(const QString& name, const QString& suffix)
{
    return ProgramPath(QStringLiteral("FormIni/") + name + suffix + QStringLiteral(".ini"));
}

void ReportLayoutWriteFailure(const QString& file)
{
    if (g_layoutWriteReported)
        return;
    // Set before the message is shown, so another failure while it is up does not open a second
    // one.
    g_layoutWriteReported = true;
    MsgWarn(QStringLiteral("화면 배치를 저장할 수 없습니다.\r\n") + QDir::toNativeSeparators(file));
}

void ResetLayoutWriteReport()
{
    g_layoutWriteReported = false;
}

FormPlacement CaptureFormPlacement(QWidget* form)
{
    FormPlacement p;
    QWidget* target = placementTarget(form);
    p.visible = form->isVisible() && target->isVisible();
    p.state = stateNumber(target->windowState());
    // pos() and size() are the counterparts of the move() and resize() in loadPlacement, so values
    // are stored in the same terms in which they are restored.
    p.geometry = QRect(target->pos(), target->size());
    return p;
}

bool SaveFormPlacement(const QString& name, const FormPlacement& placement, const QString& suffix)
{
    // Having nothing to store is no failure: the file keeps its earlier placement and the caller
    // reports nothing.
    if (!placement.visible || placement.state == 1)
        return true;
    if (!ensureFolder())
        return false;
    const QString file = FormIniPath(name, suffix);
    if (!platform::WriteProfileString(file, kPosition, QStringLiteral("WindowState"), QString::number(placement.state)))
        return false;
    // A maximised window writes its state alone, so the position and size of its last stored
    // normal state remain in the file.
    if (placement.state == 2)
        return true;
    const QRect& g = placement.geometry;
    // The chain stops at the first key that fails; keys written before it stay in the file.
    return platform::WriteProfileString(file, kPosition, QStringLiteral("Left"), numberText(PixelsToTwipsX(g.x()))) &&
           platform::WriteProfileString(file, kPosition, QStringLiteral("Top"), numberText(PixelsToTwipsY(g.y()))) &&
           platform::WriteProfileString(file, kPosition, QStringLiteral("Width"),
                                        numberText(PixelsToTwipsX(g.width()))) &&
           platform::WriteProfileString(file, kPosition, QStringLiteral("Height"),
                                        numberText(PixelsToTwipsY(g.height())));
}

namespace {

// The "FormPosition" part of LoadFormIni.
void loadPlacement(QWidget* form, const QString& file, bool skipSize)
{
    QWidget* target = placementTarget(form);
    double value = 0;
    QPoint pos = target->pos();
    // Only a positive coordinate replaces the present one. A missing, unreadable, zero or negative
    // value leaves the window where it is on that axis, which may be its designed place.
    if (readTwips(file, QStringLiteral("Left"), TwipsPerPixelX(), value) && value > 0)
        pos.setX(TwipsToPixelsX(value));
    if (readTwips(file, QStringLiteral("Top"), TwipsPerPixelY(), value) && value > 0)
        pos.setY(TwipsToPixelsY(value));
    if (pos != target->pos())
        target->move(pos);

    if (!skipSize) {
        // A size below the window's minimum (0, negative: a hand-edited or damaged file) gives the minimum.
        QSize size = target->size();
        if (readTwips(file, QStringLiteral("Width"), TwipsPerPixelX(), value))
            size.setWidth(TwipsToPixelsX(value));
        if (readTwips(file, QStringLiteral("Height"), TwipsPerPixelY(), value))
            size.setHeight(TwipsToPixelsY(value));
        // Each dimension is raised separately: a stored width of 0 with a minimum of 200 gives
        // 200, while a valid height is kept.
        size = size.expandedTo(leastSize(form, target));
        if (size != target->size())
            target->resize(size);

        // This range only keeps the rounding harmless; the test below admits 0, 1 and 2. A stored
        // 2.4 counts as 2, and 3 is ignored.
        if (readNumber(file, kPosition, QStringLiteral("WindowState"), value, -1, 3)) {
            const long state = std::lround(value);
            if (state >= 0 && state <= 2 && state != stateNumber(target->windowState())) {
                // Replaces only the minimised and maximised bits, so other flags such as active or
                // full screen survive.
                const Qt::WindowStates keep = target->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
                const Qt::WindowState wanted =
                    state == 2 ? Qt::WindowMaximized : (state == 1 ? Qt::WindowMinimized : Qt::WindowNoState);
                target->setWindowState(keep | wanted);
            }
        }
    }

    // Comes last because it depends on the final size and state: it leaves minimised and maximised
    // windows alone.
    keepOnWorkArea(target);
}

} // namespace

void LoadFormIni(QWidget* form, bool skipSize, const QString& suffix)
{
    const QString file = FormIniPath(form->objectName(), suffix);
    if (!QFileInfo::exists(file))
        return;

    loadPlacement(form, file, skipSize);
    const QList<QTableView*> grids = form->findChildren<QTableView*>();
    for (QTableView* grid : grids) {
        // The object name forms the section names, so a grid without one has nothing to look up.
        if (!grid->objectName().isEmpty())
            LoadSpreadIni(grid, file);
    }
}

DesignedPlace CentredAtTop(int widthTwips)
{
    return [widthTwips](const QSize& workArea) {
        // At 15 twips to a pixel, an area of 1000 pixels is 15000 twips; a window 9000 wide gets
        // (15000 - 9000) / 2 = 3000 twips, or 200 pixels. A window wider than the area starts at
        // 0.
        return QPoint(std::max(0, TwipsToPixelsX((PixelsToTwipsX(workArea.width()) - widthTwips) / 2)), 0);
    };
}

void LoadSpreadIni(QTableView* grid, const QString& file)
{
    const QString widths = sectionOf(grid, "_ColsWidth");
    const QString general = sectionOf(grid, "_General");
    const int columns = grid->model() ? grid->model()->columnCount() : 0;
    const double unit = GridWidthUnit(grid);
    double value = 0;
    for (int col = 1; col <= columns; ++col) {
        // The file numbers columns from 1, the view from 0. The limit is divided by the unit so
        // that the product stays within 32767 pixels.
        if (readNumber(file, widths, QString::number(col), value, 0, kMaxColumnWidth / unit))
            grid->setColumnWidth(col - 1, static_cast<int>(std::lround(value * unit)));
    }

    if (readNumber(file, general, QStringLiteral("FontSize"), value, 0, kMaxFontSize) && value > 0)
        SetGridFontSize(grid, value);

    if (readNumber(file, general, QStringLiteral("RowHeight"), value, kMinGridRowHeight, kMaxGridRowHeight)) {
        const int height = GridPointsToPixels(value);
        QHeaderView* rows = grid->verticalHeader();
        // The header's minimum is lowered when it exceeds the stored height, which would otherwise
        // be held up by it; it is never raised here.
        rows->setMinimumSectionSize(qMin(rows->minimumSectionSize(), height));
        rows->setDefaultSectionSize(height);
        // The default size serves rows added later; the loop gives the same height to rows that
        // exist already.
        for (int row = 0; row < rows->count(); ++row)
            rows->resizeSection(row, height);
        grid->horizontalHeader()->setFixedHeight(GridPointsToPixels(value + 2));
    }
}

bool SaveFormIni(QWidget* form, const QString& suffix)
{
    return SaveFormPlacement(form->objectName(), CaptureFormPlacement(form), suffix);
}

bool SaveSpreadIni_ColWidth(QWidget* form, QTableView* grid, int column, const QString& suffix)
{
    // A grid hidden while its window loads or closes must not overwrite the stored widths.
    if (!grid->isVisible())
        return true;
    if (!ensureFolder())
        return false;
    // Dividing by the grid's unit reverses the multiplication in LoadSpreadIni.
    return platform::WriteProfileString(FormIniPath(form->objectName(), suffix), sectionOf(grid, "_ColsWidth"),
                                        QString::number(column),
                                        numberText(grid->columnWidth(column - 1) / GridWidthUnit(grid)));
}

bool SaveSpreadIni_Gn(QWidget* form, QTableView* grid, const QString& key, const QString& value, const QString& suffix)
{
    const QString file = FormIniPath(form->objectName(), suffix);
    if (ensureFolder() && platform::WriteProfileString(file, sectionOf(grid, "_General"), key, value))
        return true;
    // Reported here on each failure, whereas SaveFormPlacement and SaveSpreadIni_ColWidth only
    // return false and leave the message to their caller.
    ReportRuntimeError(75, QStringLiteral("Path/File access error"), QStringLiteral("SaveSpreadIni_Gn"),
                       ErrKind::Module, kModule);
    return false;
}

bool DelFormIni(const QString& name)
{
    QFile file(FormIniPath(name));
    if (!file.exists() || file.remove())
        return true;
    ReportRuntimeError(70, QStringLiteral("Permission denied"), QStringLiteral("DelFormIni"), ErrKind::Module, kModule);
    return false;
}

FormLayoutKeeper::FormLayoutKeeper(QWidget* form, const QString& suffix, DesignedPlace place)
    : QObject(form), m_form(form), m_suffix(suffix), m_place(std::move(place))
{
    form->installEventFilter(this);
}

void FormLayoutKeeper::load()
{
    // Set first, so showing the window again after a hide does not restore the file a second time
    // and undo the user's changes.
    m_loaded = true;
    if (QMdiArea* area = workArea()) {
        moveToDesignedPlace();
        // The main frame may still be taking its size (maximised at start):
        // until the window is moved or resized, its place follows the area's.
        area->viewport()->installEventFilter(this);
    }
    // What the file stores overrides the designed place.
    LoadFormIni(m_form, false, m_suffix);
    // The baseline for the comparison at close: a window still in this place when it closes writes
    // no placement.
    m_noted = CaptureFormPlacement(m_form).geometry;
    // The platform may still place a new top-level window while showing it;
    // that is not the user's move.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_form && !m_closing)
                m_noted = CaptureFormPlacement(m_form).geometry;
        },
        Qt::QueuedConnection);
    // Watched only after the restore, so loading does not write the widths back.
    const QList<QTableView*> grids = m_form->findChildren<QTableView*>();
    for (QTableView* grid : grids) {
        if (!grid->objectName().isEmpty())
            watchGrid(grid);
    }
}

QMdiArea* FormLayoutKeeper::workArea() const
{
    // Null without a designed place, even for an MDI child, so such a window does not follow the
    // area's resizes.
    auto* sub = m_place ? qobject_cast<QMdiSubWindow*>(m_form->parentWidget()) : nullptr;
    return sub ? sub->mdiArea() : nullptr;
}

void FormLayoutKeeper::moveToDesignedPlace()
{
    // Call this only when workArea() is not null; that guarantees the designed place, the
    // subwindow and the area used here without further tests.
    auto* sub = qobject_cast<QMdiSubWindow*>(m_form->parentWidget());
    sub->move(m_place(sub->mdiArea()->viewport()->size()));
    keepOnWorkArea(sub);
}

void FormLayoutKeeper::watchGrid(QTableView* grid)
{
    // m_grids and m_widthsAtPress run in parallel: the same index belongs to the same grid, so
    // entries must be added together and not removed singly.
    m_grids.append(grid);
    m_widthsAtPress.append(QVector<int>());
    QHeaderView* header = grid->horizontalHeader();
    // Mouse events go to the header's viewport, not to the header itself, so the filter has to sit
    // there.
    header->viewport()->installEventFilter(this);
    connect(header, &QHeaderView::sectionHandleDoubleClicked, this, [this, grid](int logical) {
        if (m_form && !SaveSpreadIni_ColWidth(m_form, grid, logical + 1, m_suffix))
            ReportLayoutWriteFailure(FormIniPath(m_form->objectName(), m_suffix));
    });
}

// Saves every column from the first to the last one whose width changed since
// the mouse went down on the header.
void FormLayoutKeeper::saveColumns(QTableView* grid, const QVector<int>& before)
{
    int first = -1;
    int last = -1;
    // Bounded by both counts, since columns may have been added or removed between press and
    // release.
    for (int col = 0; col < before.size() && col < grid->horizontalHeader()->count(); ++col) {
        if (grid->columnWidth(col) != before[col]) {
            if (first < 0)
                first = col;
            last = col;
        }
    }
    // If indexes 2 and 5 changed, file columns 3 to 6 are written, including the unchanged ones
    // between. Without the test on first, the case of no change (-1 and -1) would run once with
    // column -1.
    for (int col = first; first >= 0 && col <= last; ++col) {
        if (!SaveSpreadIni_ColWidth(m_form, grid, col + 1, m_suffix)) {
            ReportLayoutWriteFailure(FormIniPath(m_form->objectName(), m_suffix));
            // One failed write ends the run, as the remaining columns go to the same file.
            break;
        }
    }
}

bool FormLayoutKeeper::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_form) {
        switch (event->type()) {
        case QEvent::Show:
            if (!m_loaded)
                load();
            break;
        case QEvent::Close:
            // Noted before the window's own close handling hides it; written
            // once the close went through (the Hide that follows).
            m_closing = true;
            m_atClose = CaptureFormPlacement(m_form);
            // A refused close sends no Hide, so this queued call clears the flag once control is
            // back in the event loop. Otherwise a later plain hide would pass for a close and
            // write an outdated placement.
            QMetaObject::invokeMethod(
                this, [this] { m_closing = false; }, Qt::QueuedConnection); // refused
            break;
        case QEvent::Hide:
            // A hide without a preceding close writes nothing. The placement taken at Close is
            // used because the window is already hidden now and would be captured as not visible.
            if (m_closing && m_atClose.geometry != m_noted &&
                !SaveFormPlacement(m_form->objectName(), m_atClose, m_suffix))
                ReportLayoutWriteFailure(FormIniPath(m_form->objectName(), m_suffix));
            m_closing = false;
            break;
        default:
            break;
        }
        return false;
    }

    if (event->type() == QEvent::Resize && m_form && workArea() && watched == workArea()->viewport()) {
        // An unchanged geometry means the user has not moved or resized the window, so it may
        // still follow the area.
        if (!m_closing && CaptureFormPlacement(m_form).geometry == m_noted) {
            // The designed place on the new area, then the position the layout file stores.
            moveToDesignedPlace();
            const QString file = FormIniPath(m_form->objectName(), m_suffix);
            // Only the position is read again; size and state stay as the first load left them.
            if (QFileInfo::exists(file))
                loadPlacement(m_form, file, true);
            m_noted = CaptureFormPlacement(m_form).geometry;
        } else {
            // Once the window has been moved or is closing, its place no longer depends on the
            // area, and further resizes need not be seen.
            watched->removeEventFilter(this);
        }
        return false;
    }

    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease) {
        for (int i = 0; i < m_grids.size(); ++i) {
            QTableView* grid = m_grids[i];
            // A destroyed grid leaves a null pointer in the list and is skipped, which keeps the
            // indexes of the others in step.
            if (!grid || watched != grid->horizontalHeader()->viewport())
                continue;
            QHeaderView* header = grid->horizontalHeader();
            if (event->type() == QEvent::MouseButtonPress) {
                // The widths are taken afresh at each press, with the list fitted to the present
                // column count. A click that changes no width then finds no difference at release
                // and writes nothing.
                m_widthsAtPress[i].resize(header->count());
                for (int col = 0; col < header->count(); ++col)
                    m_widthsAtPress[i][col] = header->sectionSize(col);
            } else if (m_form) {
                saveColumns(grid, m_widthsAtPress[i]);
            }
        }
    }
    // The event is passed on, so the header still handles its own dragging and clicks.
    return false;
}

} // namespace shell
