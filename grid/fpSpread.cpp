#include "grid/fpSpread.h"

#include "grid/ReportCols.h"
#include "grid/SpreadDelegate.h"
#include "grid/SpreadHeader.h"
#include "shell/ui/GridUnits.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHelpEvent>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

#include <cmath>
#include <typeinfo>

namespace grid {

// The grid's selection: the cursor and the selection stay while the open edit
// holds a text its cell refuses, whatever asks to move them.
class SpreadSelection : public QItemSelectionModel
{
public:
    SpreadSelection(QAbstractItemModel* model, fpSpread* grid) : QItemSelectionModel(model, grid), m_grid(grid) {}

    void setCurrentIndex(const QModelIndex& index, QItemSelectionModel::SelectionFlags command) override
    {
        if (index != currentIndex() && m_grid->keepsRefusedEdit()) {
            m_grid->m_moveRefused = true;
            return;
        }
        QItemSelectionModel::setCurrentIndex(index, command);
    }
    using QItemSelectionModel::select;
    void select(const QItemSelection& selection, QItemSelectionModel::SelectionFlags command) override
    {
        if (m_grid->holdsRefusedText())
            return;
        QItemSelectionModel::select(selection, command);
    }

private:
    fpSpread* m_grid;
};

fpSpread::fpSpread(QWidget* parent) : QTableView(parent), m_model(new SpreadModel(this))
{
    m_header = new SpreadHeader(this);
    setHorizontalHeader(m_header);
    setVerticalHeader(new RowHeader(this));
    setModel(m_model);
    QItemSelectionModel* plain = selectionModel();
    setSelectionModel(new SpreadSelection(m_model, this));
    delete plain;
    auto* delegate = new SpreadDelegate(this);
    setItemDelegate(delegate);
    connect(delegate, &SpreadDelegate::valueRefused, this, [this](const QModelIndex& i, bool told) {
        m_refused = i;
        m_refusedTold = told;
    });
    setWordWrap(false);
    // Tab and Shift+Tab move to the window's next and previous control, from
    // the grid and from its open cell editor alike; a grid that walks its
    // cells with them turns this on.
    setTabKeyNavigation(false);
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(22);
    verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    horizontalHeader()->setMinimumSectionSize(0);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    setEditTriggers(DoubleClicked | EditKeyPressed | AnyKeyPressed);
    applySelectionMode();
    applyPalette();

    connect(m_model, &SpreadModel::cellEdited, this, &fpSpread::Change);
    connect(m_model, &SpreadModel::formulaChanged, this, &fpSpread::Change);
    // A sum shows whole: its column widens to it.
    connect(m_model, &SpreadModel::formulaChanged, this,
            [this](int col, int row) { FitColWidthToText(col, DisplayText(col, row)); });
    connect(m_header, &QHeaderView::sectionClicked, this, &fpSpread::headerClicked);
    connect(m_header, &QHeaderView::sectionResized, this, [this](int logical, int, int) {
        // Only widths the user drags are reported, as the layout file stores them.
        if (QApplication::mouseButtons() != Qt::NoButton)
            emit ColWidthChange(logical + 1, logical + 1);
    });
    connect(m_model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { shiftSpans(first + 1, last - first + 1); });
    connect(m_model, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex&, int first, int last) { shiftSpans(first + 1, -(last - first + 1)); });
    connect(m_model, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& a, const QModelIndex& b) {
        // A changed cell can join or split the runs below it and to its right.
        for (int c = a.column() + 1; c <= MaxCols(); ++c)
            if (ColMerge(c)) {
                viewport()->update();
                return;
            }
        Q_UNUSED(b);
    });
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        m_dataSpans.clear();
        clearSpans();
        m_editing = QModelIndex(); // a reset drops the editor without closing it
        m_held = false;
    });

    for (QAbstractButton* b : findChildren<QAbstractButton*>()) {
        if (b->parent() == this && b->metaObject()->className() == QByteArray("QTableCornerButton")) {
            m_corner = b;
            b->installEventFilter(this);
        }
    }
}

fpSpread::~fpSpread()
{
    // Nobody is told of an edit that ends with the grid.
    m_editing = QModelIndex();
    blockSignals(true);
}

void fpSpread::endOpenEdit()
{
    if (state() != EditingState || !m_editing.isValid())
        return;
    QWidget* editor = indexWidget(m_editing);
    if (!editor)
        return;
    takeComposed();
    // The text typed so far is taken and the edit's end is told, as when the cell is left;
    // the cell does not open again for the change that follows. A refused
    // text the user has been told of already goes without a word.
    m_keepClosed = true;
    m_forceClose = true;
    const auto* line = qobject_cast<QLineEdit*>(editor);
    if (!m_held || !line || line->text() != m_heldText)
        commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
    m_forceClose = false;
    m_keepClosed = false;
}

bool fpSpread::holdsRefusedText() const
{
    if (m_forceClose || state() != EditingState || !m_editing.isValid() || m_editing != currentIndex())
        return false;
    const auto* line = qobject_cast<QLineEdit*>(indexWidget(m_editing));
    return line && !m_model->accepts(m_editing.column() + 1, m_editing.row() + 1, line->text());
}

bool fpSpread::keepsRefusedEdit()
{
    if (!holdsRefusedText())
        return false;
    QWidget* editor = indexWidget(m_editing);
    if (!m_held || static_cast<QLineEdit*>(editor)->text() != m_heldText)
        commitData(editor); // the delegate refuses the text and tells why
    holdRefusedEdit(editor);
    return true;
}

void fpSpread::holdRefusedEdit(QWidget* editor)
{
    const QPersistentModelIndex refused = m_refused;
    m_refused = QPersistentModelIndex();
    const QPointer<QLineEdit> line = qobject_cast<QLineEdit*>(editor);
    // Noted first: the focus leaving the editor for a message box the window
    // shows about it must not commit the same text again.
    m_held = true;
    m_heldText = line ? line->text() : QString();
    if (refused.isValid() && !m_refusedTold && ownersIntact())
        emit EditError(refused.column() + 1, refused.row() + 1);
    // Once told: the text selected, so that typing replaces it, and the keys in the cell.
    if (!line || !m_held || line != indexWidget(currentIndex()))
        return;
    line->selectAll();
    scrollTo(currentIndex());
    line->setFocus();
}

// A syllable still in pre-edit belongs to the text. While the grid or the
// editor is the input method's focus object the input method is asked to
// commit it (its commit reaches the editor) and else to drop it; what it did
// not commit is given to the editor here. Called before the edit ends and
// before the focus leaves the grid, the editor or their window: the change of
// focus object makes the input method drop the syllable, or commit it to a
// grid or an editor that no longer takes it.
void fpSpread::takeComposed()
{
    QWidget* editor = state() == EditingState ? indexWidget(currentIndex()) : nullptr;
    if (!editor || m_preedit.isEmpty())
        return;
    const QString pending = m_preedit;
    m_composedCommitted = false;
    if (QObject* focus = QGuiApplication::focusObject(); focus == this || focus == editor) {
        QGuiApplication::inputMethod()->commit();
        if (!m_composedCommitted)
            QGuiApplication::inputMethod()->reset();
    }
    const bool committed = m_composedCommitted;
    m_preedit.clear();
    if (!committed && editor == indexWidget(currentIndex())) {
        QInputMethodEvent commit;
        commit.setCommitString(pending);
        QCoreApplication::sendEvent(editor, &commit);
    }
}

void fpSpread::editorInput(const QInputMethodEvent& event)
{
    m_preedit = event.preeditString();
    if (!event.commitString().isEmpty())
        m_composedCommitted = true;
}

bool fpSpread::ownersIntact() const
{
    // A widget whose destructor has run is, while its base parts are destroyed,
    // no longer of the type it had when the edit began.
    for (const auto& [widget, type] : m_editOwners)
        if (!widget || typeid(*widget) != *type)
            return false;
    return true;
}

void fpSpread::SetMaxRows(int rows)
{
    if (rows < MaxRows())
        endOpenEdit(); // rows going away; added rows leave the edited cell as it is
    m_model->setMaxRows(rows);
}

void fpSpread::SetMaxCols(int cols)
{
    if (cols < MaxCols())
        endOpenEdit();
    m_model->setMaxCols(cols);
    std::erase_if(m_headerSpans, [cols](const HeaderSpan& s) { return s.col > cols; });
}

void fpSpread::SetColHeaderRows(int count)
{
    m_model->setColHeaderRows(count);
    m_header->updateGeometry();
    updateGeometries();
    m_header->viewport()->update();
}

void fpSpread::InsertRows(int row, int count)
{
    endOpenEdit();
    m_model->insertRowsKeepCount(row, count);
}

void fpSpread::DeleteRows(int row, int count)
{
    endOpenEdit();
    m_model->deleteRowsKeepCount(row, count);
}

bool fpSpread::GetText(int col, int row, QString& text) const
{
    if (col < 0 || col > MaxCols() || (row > MaxRows()) || (row < 0 && row - HeaderRowBase >= ColHeaderRows()) ||
        (row < 0 && row < HeaderRowBase)) {
        text.clear();
        return false;
    }
    text = m_model->text(col, row);
    return true;
}

void fpSpread::SetText(int col, int row, const QString& text)
{
    m_model->setText(col, row, text);
    if (row <= 0)
        m_header->viewport()->update();
    else if (col == 0)
        verticalHeader()->viewport()->update();
    if (col == 0 && row == 0) {
        // The row-header column is at least as wide as the corner text.
        verticalHeader()->setMinimumWidth(QFontMetrics(m_header->font()).horizontalAdvance(text) + 8);
        if (m_corner)
            m_corner->update();
    }
}

QString fpSpread::RowHeaderText(int row) const
{
    return m_model->headerData(row - 1, Qt::Vertical).toString();
}

int fpSpread::LoadRecordset(const platform::Recordset& rs, const QList<int>& columns)
{
    endOpenEdit();
    return m_model->loadRecordset(rs, columns);
}

void fpSpread::BeginLoad(int fields, const QList<int>& columns, bool emptyFirst)
{
    endOpenEdit();
    m_model->beginLoad(fields, columns, emptyFirst);
}

void fpSpread::AppendRecord(const QVariant* values, int count)
{
    m_model->appendRecord(values, count);
}

void fpSpread::AppendTexts(QString* texts, int count)
{
    m_model->appendTexts(texts, count);
}

int fpSpread::EndLoad()
{
    endOpenEdit();
    return m_model->endLoad();
}

void fpSpread::SetBlockLock(int c1, int r1, int c2, int r2, bool lock)
{
    m_model->setAttr(c1, r1, c2, r2, CellAttr::Lock, [lock](CellAttr& a) { a.lock = lock; });
}

void fpSpread::SetBlockBackColor(int c1, int r1, int c2, int r2, const QColor& color)
{
    m_model->setAttr(c1, r1, c2, r2, CellAttr::Back, [rgb = color.rgb()](CellAttr& a) { a.back = rgb; });
}

void fpSpread::ClearBlockBackColor(int c1, int r1, int c2, int r2)
{
    m_model->clearAttr(c1, r1, c2, r2, CellAttr::Back);
}

void fpSpread::SetBlockForeColor(int c1, int r1, int c2, int r2, const QColor& color)
{
    m_model->setAttr(c1, r1, c2, r2, CellAttr::Fore, [rgb = color.rgb()](CellAttr& a) { a.fore = rgb; });
    // Column-header cells (row 0 and the header bands) keep their own text colour.
    if (r1 != SpreadAll && r1 <= 0 && c1 != SpreadAll) {
        for (int r = r1; r <= qMin(r2, 0); ++r)
            for (int c = qMax(1, c1); c <= qMin(c2, MaxCols()); ++c)
                m_headerFore[{c, r}] = color;
        m_header->viewport()->update();
    }
}

QColor fpSpread::HeaderTextColor(int col, int row) const
{
    const auto it = m_headerFore.find({col, row});
    return it != m_headerFore.end() ? it->second : m_shadowText;
}

void fpSpread::SetBlockFontBold(int c1, int r1, int c2, int r2, bool bold)
{
    m_model->setAttr(c1, r1, c2, r2, CellAttr::Bold, [bold](CellAttr& a) { a.bold = bold; });
    if (c1 <= 0)
        verticalHeader()->viewport()->update();
}

void fpSpread::SetCellFont(int col, int row, const QFont& font)
{
    SetFontBold(col, row, font.bold());
    SetFontSize(col, row, font.pointSizeF());
    m_model->setAttr(col, row, col, row, CellAttr::Face, [&font](CellAttr& a) {
        a.family = font.family();
        a.italic = font.italic();
        a.underline = font.underline();
        a.strikeOut = font.strikeOut();
    });
}

void fpSpread::SetFontSize(int col, int row, double points)
{
    if (col == SpreadAll && row == SpreadAll) {
        shell::SetGridFontSize(this, points);
        // Cells follow the grid's font again.
        m_model->setAttr(SpreadAll, SpreadAll, SpreadAll, SpreadAll, CellAttr::FontSize,
                         [](CellAttr& a) { a.fontSize = 0; });
        return;
    }
    m_model->setAttr(col, row, col, row, CellAttr::FontSize, [points](CellAttr& a) { a.fontSize = float(points); });
}

void fpSpread::SetTypeHAlign(int col, int row, HAlign align)
{
    m_model->setAttr(col, row, col, row, CellAttr::HAlignF, [align](CellAttr& a) { a.hAlign = qint8(align); });
}

void fpSpread::SetTypeVAlign(int col, int row, VAlign align)
{
    m_model->setAttr(col, row, col, row, CellAttr::VAlignF, [align](CellAttr& a) { a.vAlign = qint8(align); });
}

void fpSpread::SetCellType(int col, int row, int type)
{
    m_model->setAttr(col, row, col, row, CellAttr::Type, [type](CellAttr& a) {
        a.cellType = type;
        a.number = NumberFormat();
    });
}

void fpSpread::SetTypeNumber(int col, int row, const NumberFormat& format)
{
    m_model->setAttr(col, row, col, row, CellAttr::Type, [format](CellAttr& a) {
        a.cellType = CellTypeNumber;
        a.number = format;
    });
}

void fpSpread::SetTypeButtonText(int col, int row, const QString& text)
{
    m_model->setAttr(col, row, col, row, CellAttr::Type, [text](CellAttr& a) {
        a.cellType = CellTypeButton;
        a.buttonText = text;
    });
}

void fpSpread::SetCellTag(int col, int row, const QString& tag)
{
    m_model->setAttr(col, row, col, row, CellAttr::Tag, [tag](CellAttr& a) { a.tag = tag; });
}

QColor fpSpread::CellBackColor(int col, int row) const
{
    const CellAttr a = m_model->effective(col, row);
    if (a.has(CellAttr::Back))
        return QColor(a.back);
    if (m_model->oddEvenSet())
        return QColor(m_model->oddEvenBack(row));
    return Qt::white;
}

QColor fpSpread::CellForeColor(int col, int row) const
{
    const QVariant v =
        row >= 1 && col >= 1 ? m_model->data(m_model->index(row - 1, col - 1), Qt::ForegroundRole) : QVariant();
    return v.isValid() ? v.value<QBrush>().color() : QColor(Qt::black);
}

QFont fpSpread::CellFont(int col, int row) const
{
    const CellAttr a = m_model->effective(col, row);
    return m_model->cellFontDelta(a).resolve(font());
}

Qt::Alignment fpSpread::CellAlignment(int col, int row) const
{
    if (row < 1 || col < 1)
        return Qt::AlignCenter;
    return m_model->data(m_model->index(row - 1, col - 1), Qt::TextAlignmentRole).value<Qt::Alignment>();
}

void fpSpread::AddCellSpan(int col, int row, int numCols, int numRows)
{
    if (numCols < 1 || numRows < 1 || col < 1)
        return;
    RemoveCellSpan(col, row);
    if (row <= 0) {
        const int band = row == 0 ? 0 : row - HeaderRowBase;
        m_headerSpans.push_back({col, band, numCols, numRows});
        m_header->viewport()->update();
        return;
    }
    m_dataSpans.push_back({col, row, numCols, numRows});
    if (numCols > 1 || numRows > 1)
        setSpan(row - 1, col - 1, numRows, numCols);
}

void fpSpread::RemoveCellSpan(int col, int row)
{
    if (row <= 0) {
        const int band = row == 0 ? 0 : row - HeaderRowBase;
        std::erase_if(m_headerSpans, [&](const HeaderSpan& s) { return s.col == col && s.band == band; });
        m_header->viewport()->update();
        return;
    }
    const auto before = m_dataSpans.size();
    std::erase_if(m_dataSpans, [&](const DataSpan& s) { return s.col == col && s.row == row; });
    if (before != m_dataSpans.size())
        setSpan(row - 1, col - 1, 1, 1);
}

bool fpSpread::GetCellSpan(int col, int row, int* anchorCol, int* anchorRow, int* numCols, int* numRows) const
{
    auto give = [&](int c, int r, int nc, int nr) {
        *anchorCol = c;
        *anchorRow = r;
        *numCols = nc;
        *numRows = nr;
        return true;
    };
    if (row <= 0) {
        const int band = row == 0 ? 0 : row - HeaderRowBase;
        for (const HeaderSpan& s : m_headerSpans)
            if (col >= s.col && col < s.col + s.cols && band >= s.band && band < s.band + s.bands)
                return give(s.col, s.band == 0 ? 0 : HeaderRow(s.band), s.cols, s.bands);
        return false;
    }
    for (const DataSpan& s : m_dataSpans)
        if (col >= s.col && col < s.col + s.cols && row >= s.row && row < s.row + s.rows)
            return give(s.col, s.row, s.cols, s.rows);
    return false;
}

void fpSpread::shiftSpans(int row, int delta)
{
    // QTableView moves its own spans; this list follows it.
    for (auto it = m_dataSpans.begin(); it != m_dataSpans.end();) {
        if (delta < 0 && it->row >= row && it->row < row - delta) {
            it = m_dataSpans.erase(it);
            continue;
        }
        if (it->row >= row)
            it->row += delta;
        ++it;
    }
}

void fpSpread::SetColHidden(int col, bool hidden)
{
    if (col == SpreadAll) {
        for (int c = 0; c < MaxCols(); ++c)
            setColumnHidden(c, hidden);
    } else if (col == 0) {
        verticalHeader()->setVisible(!hidden);
    } else if (col <= MaxCols()) {
        setColumnHidden(col - 1, hidden);
    }
}

bool fpSpread::ColHidden(int col) const
{
    if (col == 0)
        return !verticalHeader()->isVisible();
    return col >= 1 && col <= MaxCols() && isColumnHidden(col - 1);
}

void fpSpread::SetColPrintHidden(int col, bool hidden)
{
    if (col < 1)
        return;
    if (size_t(col) > m_printHidden.size())
        m_printHidden.resize(size_t(col), false);
    m_printHidden[size_t(col - 1)] = hidden;
}

bool fpSpread::ColPrintHidden(int col) const
{
    return col >= 1 && size_t(col) <= m_printHidden.size() && m_printHidden[size_t(col - 1)];
}

void fpSpread::SetRowHidden(int row, bool hidden)
{
    if (row == SpreadAll) {
        for (int r = 0; r < MaxRows(); ++r)
            setRowHidden(r, hidden);
    } else if (row >= 1 && row <= MaxRows()) {
        setRowHidden(row - 1, hidden);
    }
}

bool fpSpread::RowHidden(int row) const
{
    return row >= 1 && row <= MaxRows() && isRowHidden(row - 1);
}

double fpSpread::charWidth() const
{
    return shell::GridWidthUnit(this);
}

double fpSpread::ColWidth(int col) const
{
    return ColWidthPixels(col) / charWidth();
}

void fpSpread::SetColWidth(int col, double chars)
{
    SetColWidthPixels(col, int(std::lround(chars * charWidth())));
}

int fpSpread::ColWidthPixels(int col) const
{
    if (col == 0)
        return verticalHeader()->isVisible() ? verticalHeader()->width() : 0;
    return col >= 1 && col <= MaxCols() ? horizontalHeader()->sectionSize(col - 1) : 0;
}

void fpSpread::SetColWidthPixels(int col, int pixels)
{
    if (col == 0) {
        verticalHeader()->setFixedWidth(pixels);
    } else if (col == SpreadAll) {
        for (int c = 0; c < MaxCols(); ++c)
            setColumnWidth(c, pixels);
    } else if (col <= MaxCols()) {
        setColumnWidth(col - 1, pixels);
    }
}

void fpSpread::FitColWidthToText(int col, const QString& text)
{
    // The item's text margins on both sides, the grid line and a pixel of air.
    const int margins = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + 2;
    QFont bold = font();
    bold.setBold(true);
    const int need =
        qMax(QFontMetrics(font()).horizontalAdvance(text), QFontMetrics(bold).horizontalAdvance(text)) + margins;
    if (col >= 1 && col <= MaxCols() && !ColHidden(col) && ColWidthPixels(col) < need)
        SetColWidthPixels(col, need);
}

double fpSpread::RowHeight(int row) const
{
    return shell::GridPixelsToPoints(RowHeightPixels(row));
}

void fpSpread::SetRowHeight(int row, double points)
{
    SetRowHeightPixels(row, shell::GridPointsToPixels(points));
}

int fpSpread::RowHeightPixels(int row) const
{
    if (row == 0 || row <= HeaderRowBase + 100)
        return m_header->bandHeight();
    if (row == SpreadAll || row > MaxRows())
        return verticalHeader()->defaultSectionSize();
    return verticalHeader()->sectionSize(row - 1);
}

void fpSpread::SetRowHeightPixels(int row, int pixels)
{
    pixels = qMax(1, pixels);
    if (row == 0 || (row < 0 && row != SpreadAll)) {
        m_header->setBandHeight(pixels);
        updateGeometries();
        return;
    }
    QHeaderView* rows = verticalHeader();
    if (row == SpreadAll) {
        rows->setDefaultSectionSize(pixels);
        for (int r = 0; r < rows->count(); ++r)
            if (rows->sectionSize(r) != pixels && !rows->isSectionHidden(r))
                rows->resizeSection(r, pixels);
        return;
    }
    if (row <= MaxRows())
        rows->resizeSection(row - 1, pixels);
}

int fpSpread::HeaderBandHeight() const
{
    return m_header->bandHeight();
}

bool fpSpread::RowHeadersShow() const
{
    return !verticalHeader()->isHidden();
}

void fpSpread::SetRowHeadersShow(bool show)
{
    verticalHeader()->setVisible(show);
}

bool fpSpread::ColHeadersShow() const
{
    return !horizontalHeader()->isHidden();
}

void fpSpread::SetColHeadersShow(bool show)
{
    horizontalHeader()->setVisible(show);
}

int fpSpread::ActiveCol() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.column() + 1 : 0;
}

int fpSpread::ActiveRow() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.row() + 1 : 0;
}

void fpSpread::SetActiveCell(int col, int row)
{
    if (col < 1 || row < 1 || col > MaxCols() || row > MaxRows()) {
        setCurrentIndex({});
        return;
    }
    const QModelIndex i = m_model->index(row - 1, col - 1);
    setCurrentIndex(i);
    if (currentIndex() != i)
        return; // a refused edit keeps the cursor
    scrollTo(i);
    if (m_editPermanent && state() != EditingState && isVisible())
        edit(i);
}

int fpSpread::TopRow() const
{
    const int row = rowAt(0);
    return row < 0 ? 0 : row + 1;
}

void fpSpread::SetTopRow(int row)
{
    if (row < 1 || row > MaxRows() || MaxCols() < 1)
        return;
    const int col = currentIndex().isValid() ? currentIndex().column() : columnAt(0);
    scrollTo(m_model->index(row - 1, qMax(0, col)), PositionAtTop);
}

void fpSpread::focusInEvent(QFocusEvent* event)
{
    QTableView::focusInEvent(event);
    // The focus that comes back to the grid while its active cell is being
    // edited (after a dialog, say) belongs to that cell's editor: typing goes
    // where the highlight is. An editor that composes input keeps the focus
    // on the grid until the next key (see inputMethodEvent).
    if (state() == EditingState && currentIndex().isValid()) {
        if (QWidget* editor = indexWidget(currentIndex()); editor && editor != m_composingEditor) {
            editor->setFocus(event->reason());
            return;
        }
    }
    // An editable grid keeps its active cell in edit mode.
    if (m_editPermanent && !m_closing && !m_keepClosed && state() != EditingState && currentIndex().isValid())
        edit(currentIndex());
}

void fpSpread::SetOperationMode(int mode)
{
    m_operationMode = mode;
    applySelectionMode();
    const QModelIndex current = currentIndex();
    if (!current.isValid() || !selectionModel())
        return;
    if (mode == 3) {
        // Row mode highlights the whole active row; no cell is being edited meanwhile.
        endOpenEdit();
        selectionModel()->select(current, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    } else {
        selectionModel()->select(current, QItemSelectionModel::ClearAndSelect);
        if (m_editPermanent && state() != EditingState && hasFocus())
            edit(current);
    }
}

void fpSpread::SetSelectBlockOptions(int options)
{
    m_selectBlockOptions = options;
    applySelectionMode();
}

void fpSpread::applySelectionMode()
{
    if (m_operationMode == 3) {
        setSelectionBehavior(SelectRows);
        setSelectionMode(SingleSelection);
    } else {
        setSelectionBehavior(SelectItems);
        setSelectionMode(m_selectBlockOptions ? ContiguousSelection : SingleSelection);
    }
}

void fpSpread::SetEditModePermanent(bool on)
{
    m_editPermanent = on;
    EditTriggers t = DoubleClicked | EditKeyPressed | AnyKeyPressed | SelectedClicked;
    if (on)
        t |= CurrentChanged;
    setEditTriggers(t);
}

void fpSpread::Sort(int col, bool ascending)
{
    endOpenEdit();
    m_model->sort(col, ascending);
}

void fpSpread::headerClicked(int section)
{
    if (m_userColAction != 1)
        return;
    const int col = section + 1;
    m_sortAscending = col == m_sortCol ? !m_sortAscending : true;
    m_sortCol = col;
    Sort(col, m_sortAscending);
}

void fpSpread::SetSelBackColor(const QColor& color)
{
    m_selBack = color;
    applyPalette();
}

void fpSpread::SetShadowColor(const QColor& color)
{
    m_shadow = color;
    applyPalette();
}

void fpSpread::SetShadowText(const QColor& color)
{
    m_shadowText = color;
    applyPalette();
}

void fpSpread::SetOddEvenRowColor(const QColor& oddBack, const QColor& oddFore, const QColor& evenBack,
                                  const QColor& evenFore)
{
    m_model->setOddEvenColors(oddBack.rgb(), oddFore.rgb(), evenBack.rgb(), evenFore.rgb());
}

void fpSpread::SetGrayAreaBackColor(const QColor& color)
{
    m_grayArea = color;
    applyPalette();
}

void fpSpread::applyPalette()
{
    QPalette p = palette();
    p.setColor(QPalette::Highlight, m_selBack);
    p.setColor(QPalette::HighlightedText, m_selBack.lightness() > 128 ? Qt::black : Qt::white);
    p.setColor(QPalette::Base, m_grayArea);
    setPalette(p);
    QPalette h = verticalHeader()->palette();
    h.setColor(QPalette::Button, m_shadow);
    h.setColor(QPalette::Window, m_grayArea);
    h.setColor(QPalette::ButtonText, m_shadowText);
    h.setColor(QPalette::WindowText, m_shadowText);
    verticalHeader()->setPalette(h);
    m_header->viewport()->update();
    if (m_corner)
        m_corner->update();
}

void fpSpread::SetRedraw(bool on)
{
    if (m_redraw == on)
        return;
    m_redraw = on;
    m_model->setBatched(!on);
    setUpdatesEnabled(on);
}

void fpSpread::SetActionKey(int, bool, bool, int)
{
}

bool fpSpread::isWindowKey(int key)
{
    return key >= Qt::Key_F1 && key <= Qt::Key_F12;
}

bool fpSpread::event(QEvent* event)
{
    // Function keys belong to the window's commands, never to the grid.
    if (event->type() == QEvent::ShortcutOverride && isWindowKey(static_cast<QKeyEvent*>(event)->key())) {
        event->ignore();
        return false;
    }
    // The focus leaving the grid (another box, another child window, another
    // application) resets the input method: what it composes is taken first.
    if (event->type() == QEvent::FocusAboutToChange || event->type() == QEvent::FocusOut)
        takeComposed();
    return QTableView::event(event);
}

void fpSpread::showEvent(QShowEvent* event)
{
    QTableView::showEvent(event);
    if (!m_reportColsLoaded) {
        m_reportColsLoaded = true;
        LoadReportCols(*this);
    }
}

bool fpSpread::isModifierKey(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_CapsLock:
    case Qt::Key_Hangul:
    case Qt::Key_Hangul_Hanja:
        return true;
    default:
        return false;
    }
}

bool fpSpread::isMoveKey(int key)
{
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return true;
    default:
        return false;
    }
}

QWidget* fpSpread::composingEditor() const
{
    if (!m_composingEditor || state() != EditingState || window()->focusWidget() != this)
        return nullptr;
    return m_composingEditor == indexWidget(currentIndex()) ? m_composingEditor.data() : nullptr;
}

// Qt's own view moves the focus into the editor when the first syllable is
// committed, and the focus change makes the input method drop the syllable
// it is already composing (fcitx5 sends the commit and the next pre-edit in
// one event or in two). Here the grid keeps the focus and hands the input
// method's events, its queries and the keys to the editor. The editor takes
// the focus with the first key that reaches the grid: the input method has
// committed what it composed before it passes a key on, so nothing is lost.
void fpSpread::inputMethodEvent(QInputMethodEvent* event)
{
    const bool commit = !event->commitString().isEmpty();
    const bool composing = !event->preeditString().isEmpty();
    QWidget* editor = composingEditor();
    if (!editor && state() != EditingState && (commit || composing) && (editTriggers() & AnyKeyPressed) &&
        currentIndex().isValid()) {
        const QModelIndex index = currentIndex();
        m_openingComposed = true;
        const bool opened = edit(index, AnyKeyPressed, nullptr);
        m_openingComposed = false;
        if (QWidget* w = opened ? indexWidget(index) : nullptr) {
            w->setFocusProxy(nullptr);
            // Typing into a cell replaces its text, as a typed key does.
            if (auto* line = qobject_cast<QLineEdit*>(w))
                line->selectAll();
            m_composingEditor = w;
            editor = composingEditor();
        }
    }
    if (!editor) {
        QTableView::inputMethodEvent(event);
        return;
    }
    QCoreApplication::sendEvent(editor, event); // the delegate notes its pre-edit (editorInput)
    event->accept();
}

QVariant fpSpread::inputMethodQuery(Qt::InputMethodQuery query) const
{
    QWidget* editor = composingEditor();
    if (!editor)
        return QTableView::inputMethodQuery(query);
    const QVariant v = editor->inputMethodQuery(query);
    const QPoint offset = editor->mapTo(this, QPoint(0, 0));
    if (v.typeId() == QMetaType::QRect)
        return v.toRect().translated(offset);
    if (v.typeId() == QMetaType::QRectF)
        return v.toRectF().translated(offset);
    return v;
}

void fpSpread::keyPressEvent(QKeyEvent* event)
{
    if (isWindowKey(event->key()) || (event->modifiers() & Qt::AltModifier)) {
        event->ignore();
        return;
    }
    // During a composition the keys belong to the editor; a key it leaves
    // comes back here (m_forwardingKey) and the grid handles it.
    if (QWidget* editor = composingEditor(); editor && !m_forwardingKey) {
        m_forwardingKey = true;
        QCoreApplication::sendEvent(editor, event);
        m_forwardingKey = false;
        event->accept();
        if (!isModifierKey(event->key()) && editor == composingEditor()) {
            m_composingEditor = nullptr;
            if (editor->focusPolicy() != Qt::NoFocus)
                editor->setFocus();
        }
        return;
    }
    if (event->key() == Qt::Key_Space && state() != EditingState) {
        const QModelIndex i = currentIndex();
        if (i.isValid() && i.data(SpreadModel::CellTypeRole).toInt() == CellTypeCheckBox) {
            toggleCheck(i);
            return;
        }
    }
    // A key that would move the cursor off a refused edit stays with it
    // (before the view takes the focus from the editor to move).
    if (state() == EditingState && isMoveKey(event->key()) && keepsRefusedEdit()) {
        event->accept();
        return;
    }
    m_pressExtended = event->modifiers() & Qt::ShiftModifier;
    QTableView::keyPressEvent(event);
    if (m_pressExtended && m_selectBlockOptions && m_operationMode != 3) {
        const QModelIndexList sel = selectedIndexes();
        if (sel.size() > 1) {
            int c1 = INT_MAX, r1 = INT_MAX, c2 = 0, r2 = 0;
            for (const QModelIndex& i : sel) {
                c1 = qMin(c1, i.column() + 1), r1 = qMin(r1, i.row() + 1);
                c2 = qMax(c2, i.column() + 1), r2 = qMax(r2, i.row() + 1);
            }
            emit BlockSelected(c1, r1, c2, r2);
        }
    }
}

bool fpSpread::editorKey(QWidget* editor, QKeyEvent* event)
{
    const int key = event->key();
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) && !tabKeyNavigation() &&
        !(mods & (Qt::ControlModifier | Qt::AltModifier))) {
        // The edit ends as the focus leaves the cell; a text the cell refuses keeps it there.
        if (!keepsRefusedEdit())
            focusNeighbour(key == Qt::Key_Tab && !(mods & Qt::ShiftModifier));
        return true;
    }
    if ((key != Qt::Key_Left && key != Qt::Key_Right) || mods != Qt::NoModifier)
        return false;
    // As a spreadsheet: the arrow moves to the next cell once the caret cannot move within the text.
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (!line || !m_preedit.isEmpty())
        return false;
    const bool whole = line->hasSelectedText() && line->selectedText() == line->text();
    const int edge = key == Qt::Key_Left ? 0 : int(line->text().size());
    if (!whole && (line->hasSelectedText() || line->cursorPosition() != edge))
        return false;
    QKeyEvent move(QEvent::KeyPress, key, Qt::NoModifier);
    QTableView::keyPressEvent(&move);
    return true;
}

void fpSpread::focusNeighbour(bool next)
{
    // The window, or the child window of the main frame, that holds the grid.
    QWidget* scope = this;
    while (scope->parentWidget() && !scope->isWindow() && scope->windowType() != Qt::SubWindow)
        scope = scope->parentWidget();
    QWidget* found = nullptr;
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        if (isAncestorOf(w) || !scope->isAncestorOf(w) || !w->isVisibleTo(scope) || !w->isEnabled())
            continue;
        QWidget* proxy = w->focusProxy();
        while (proxy && proxy->focusProxy())
            proxy = proxy->focusProxy();
        if (!((proxy ? proxy : w)->focusPolicy() & Qt::TabFocus))
            continue;
        // A box whose focus goes to an inner box is one stop, entered at that inner box.
        if (proxy && (next ? proxy->isAncestorOf(w) : w->isAncestorOf(proxy)))
            continue;
        found = w;
        if (next)
            break;
    }
    if (found)
        found->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

void fpSpread::paintEvent(QPaintEvent* event)
{
    QTableView::paintEvent(event);
    QPainter painter(viewport());
    paintMergedRuns(painter, event->rect());
}

// Each run of merged cells is drawn over its cells as one cell: the inner
// grid lines go, and the text of its first cell stands in the middle of the run.
void fpSpread::paintMergedRuns(QPainter& painter, const QRect& dirty)
{
    const int rows = m_model->rowCount();
    if (rows == 0)
        return;
    const int grid = showGrid() ? 1 : 0;
    int top = rowAt(dirty.top()), bottom = rowAt(dirty.bottom());
    top = top < 0 ? 0 : top;
    bottom = bottom < 0 ? rows - 1 : bottom;
    painter.setClipRect(dirty);
    for (int c = 0; c < m_model->columnCount(); ++c) {
        const int col = c + 1;
        if (!ColMerge(col) || isColumnHidden(c))
            continue;
        const int x = columnViewportPosition(c), w = columnWidth(c);
        if (x + w <= dirty.left() || x > dirty.right())
            continue;
        for (int r = top; r <= bottom; ++r) {
            int first, last;
            m_model->mergedRun(col, r + 1, &first, &last);
            r = last - 1;
            int y1 = -1, y2 = -1, shown = 0;
            for (int rr = first - 1; rr < last; ++rr) {
                if (isRowHidden(rr))
                    continue;
                if (y1 < 0)
                    y1 = rowViewportPosition(rr);
                y2 = rowViewportPosition(rr) + rowHeight(rr);
                ++shown;
            }
            if (shown < 2)
                continue;
            const QModelIndex anchor = m_model->index(first - 1, c);
            QStyleOptionViewItem option;
            initViewItemOption(&option);
            option.rect = QRect(x, y1, w - grid, y2 - y1 - grid);
            if (selectionModel() && selectionModel()->isSelected(anchor))
                option.state |= QStyle::State_Selected;
            painter.fillRect(option.rect, option.palette.base());
            itemDelegateForIndex(anchor)->paint(&painter, option, anchor);
            // The run is one cell: the cursor on any of its rows frames all of it
            // (on its first row the delegate has drawn the frame already).
            const QModelIndex current = currentIndex();
            if (MarksActiveCellOnly() && current != anchor && current.column() == c && current.row() >= first - 1 &&
                current.row() < last)
                SpreadDelegate::paintCursorFrame(&painter, option.rect);
        }
    }
}

void fpSpread::toggleCheck(const QModelIndex& index)
{
    const int col = index.column() + 1, row = index.row() + 1;
    if (Lock(col, row))
        return;
    const bool ticked = Value(col, row).isZero();
    SetText(col, row, ticked ? QStringLiteral("1") : QStringLiteral("0"));
    emit ButtonClicked(col, row, ticked ? 1 : 0);
}

void fpSpread::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex i = indexAt(event->position().toPoint());
    if (event->button() == Qt::RightButton) {
        emit RightClick(i.isValid() ? i.column() + 1 : 0, i.isValid() ? i.row() + 1 : 0,
                        event->globalPosition().toPoint());
        event->accept();
        return;
    }
    m_moveRefused = false;
    QTableView::mousePressEvent(event);
    if (!i.isValid() || event->button() != Qt::LeftButton || m_moveRefused)
        return;
    const int col = i.column() + 1, row = i.row() + 1;
    emit Click(col, row);
    const int type = CellType(col, row);
    if (type == CellTypeCheckBox)
        m_pressedCheck = i; // ticked once the press turns out to be a click, not a drag over rows
    else if (type == CellTypeButton && !Lock(col, row))
        emit ButtonClicked(col, row, 0);
}

void fpSpread::mouseReleaseEvent(QMouseEvent* event)
{
    QTableView::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    const QPersistentModelIndex pressed = m_pressedCheck;
    m_pressedCheck = QPersistentModelIndex();
    const QModelIndexList sel = m_selectBlockOptions && m_operationMode != 3 ? selectedIndexes() : QModelIndexList();
    if (sel.size() < 2) {
        if (pressed.isValid())
            toggleCheck(pressed);
        return;
    }
    int c1 = INT_MAX, r1 = INT_MAX, c2 = 0, r2 = 0;
    for (const QModelIndex& i : sel) {
        c1 = qMin(c1, i.column() + 1), r1 = qMin(r1, i.row() + 1);
        c2 = qMax(c2, i.column() + 1), r2 = qMax(r2, i.row() + 1);
    }
    emit BlockSelected(c1, r1, c2, r2);
}

void fpSpread::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QModelIndex i = indexAt(event->position().toPoint());
    if (i.isValid() && CellType(i.column() + 1, i.row() + 1) == CellTypeCheckBox) {
        toggleCheck(i);
    } else {
        QTableView::mouseDoubleClickEvent(event);
    }
    if (i.isValid() && event->button() == Qt::LeftButton)
        emit DblClick(i.column() + 1, i.row() + 1);
}

bool fpSpread::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    const bool wasEditing = state() == EditingState;
    const bool started = QTableView::edit(index, trigger, event);
    if (started && !wasEditing && state() == EditingState && index != m_editing) {
        m_editing = index;
        m_editOld = m_model->text(index.column() + 1, index.row() + 1);
        m_editOwners.clear();
        for (QWidget* w = parentWidget(); w; w = w->parentWidget())
            m_editOwners.emplace_back(w, &typeid(*w));
        emit EditMode(index.column() + 1, index.row() + 1, 1, false, m_editOld);
    }
    return started;
}

void fpSpread::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // The text just refused stays in the open cell to be corrected; whatever
    // the editor was left by (Enter, Tab, the focus going) moves nothing.
    if (m_refused.isValid() && !m_forceClose && hint != QAbstractItemDelegate::RevertModelCache &&
        m_editing.isValid() && m_refused == m_editing && m_editing == currentIndex() && editor &&
        editor == indexWidget(m_editing)) {
        holdRefusedEdit(editor);
        return;
    }
    m_held = false;
    m_heldText.clear();
    const QPersistentModelIndex editing = m_editing;
    const QString old = m_editOld;
    m_editing = QModelIndex();
    if (editor == m_composingEditor) {
        m_composingEditor = nullptr;
        m_preedit.clear();
    }
    m_closing = true;
    QTableView::closeEditor(editor, hint);
    m_closing = false;
    // A window being destroyed (its destructor done, its widgets going) is told nothing.
    const bool ownersLive = ownersIntact();
    if (editing.isValid() && ownersLive) {
        const int col = editing.column() + 1, row = editing.row() + 1;
        emit EditMode(col, row, 0, m_model->text(col, row) != old, old);
    }
    if (m_refused.isValid()) {
        const QPersistentModelIndex refused = m_refused;
        m_refused = QPersistentModelIndex();
        if (ownersLive)
            emit EditError(refused.column() + 1, refused.row() + 1);
    }
    // An editable grid keeps its active cell in edit mode (after the leave is told).
    if (m_editPermanent && ownersLive && !m_keepClosed && hint != QAbstractItemDelegate::RevertModelCache &&
        state() != EditingState && hasFocus() && currentIndex().isValid())
        edit(currentIndex());
}

void fpSpread::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    // The cursor on a merged run frames the whole run, beyond the cells Qt redraws.
    if ((previous.isValid() && ColMerge(previous.column() + 1)) ||
        (current.isValid() && ColMerge(current.column() + 1)))
        viewport()->update();
    if (previous.isValid() || current.isValid())
        emit LeaveCell(previous.isValid() ? previous.column() + 1 : 0, previous.isValid() ? previous.row() + 1 : 0,
                       current.isValid() ? current.column() + 1 : 0, current.isValid() ? current.row() + 1 : 0);
}

bool fpSpread::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex i = indexAt(help->pos());
        if (m_textTip && i.isValid()) {
            const QString shown = i.data(Qt::DisplayRole).toString();
            const QFont f = CellFont(i.column() + 1, i.row() + 1);
            if (!shown.isEmpty() && QFontMetrics(f).horizontalAdvance(shown) > visualRect(i).width() - 6) {
                QToolTip::showText(help->globalPos(), shown, viewport(), visualRect(i));
                return true;
            }
        }
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    return QTableView::viewportEvent(event);
}

bool fpSpread::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_corner && event->type() == QEvent::Paint) {
        paintCorner(m_corner);
        return true;
    }
    return QTableView::eventFilter(watched, event);
}

void fpSpread::paintCorner(QWidget* corner)
{
    QPainter p(corner);
    const QRect r = corner->rect();
    p.fillRect(r, m_shadow);
    p.setPen(m_shadow.darker(130));
    p.drawLine(r.topRight(), r.bottomRight());
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.setPen(m_shadowText);
    p.setFont(m_header->font());
    p.drawText(r, Qt::AlignCenter, m_model->text(0, 0));
}

} // namespace grid
