/*
 * Keeps the grid's texts, looks and sums in 1-based rows and columns behind a 0-based Qt table
 * model; column 0 holds row headings, and row 0 or the codes from HeaderRowBase up reach the
 * header texts. A write goes through setText, which stores the string, marks the sums stale and
 * signals the views; reading a stale sum cell through text settles the sums first. Looks are
 * resolved field by field from sheet, column, row and cell layers, the highest stamp winning. Bulk
 * loads map fields to columns first, collect rows aside and swap them in under a model reset.
 */
#include "grid/SpreadModel.h"

#include "platform/core/Recordset.h"

#include <QBrush>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

namespace grid {

// The result is in the form setFormula parses, so it can be fed back: r1=2, c1=3, r2=9, c2=3 gives
// SUM(R2C3:R9C3).
QString SumFormula::text() const
{
    return QStringLiteral("SUM(R%1C%2:R%3C%4)").arg(r1).arg(c1).arg(r2).arg(c2);
}

SpreadModel::SpreadModel(QObject* parent) : QAbstractTableModel(parent)
{
    // Slot 0 is there from the start in all three: the first header row, the look of the
    // row-heading column and an unused merge mode. Code such as rowTag indexes slot 0 without a
    // check.
    m_header.resize(1);
    m_colAttr.resize(1);
    m_colMerge.resize(1);
    m_recalcTimer.setSingleShot(true);
    // An interval of zero fires once control is back in the event loop, so a run of edits costs
    // one recalculation instead of one per edit.
    m_recalcTimer.setInterval(0);
    connect(&m_recalcTimer, &QTimer::timeout, this, &SpreadModel::recalc);
}

SpreadModel::~SpreadModel() = default;

int SpreadModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent asks for the children of a cell; a flat table has none.
    return parent.isValid() ? 0 : maxRows();
}

int SpreadModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_maxCols;
}

// Grows or shrinks at the bottom end only. Going from 5 rows to 8 is insertRaw(6, 3), going back
// is removeRaw(6, 3), so the view signals and the formula ranges are handled there.
void SpreadModel::setMaxRows(int rows)
{
    rows = qMax(0, rows);
    if (rows > maxRows())
        insertRaw(maxRows() + 1, rows - maxRows());
    else if (rows < maxRows())
        removeRaw(rows + 1, maxRows() - rows);
}

void SpreadModel::setMaxCols(int cols)
{
    cols = qMax(0, cols);
    if (cols == m_maxCols)
        return;
    if (cols > m_maxCols) {
        beginInsertColumns({}, m_maxCols, cols - 1);
        // The rows are not widened here. A cell vector shorter than the column count reads as
        // empty, and setText widens it at the first text that needs the room.
        m_maxCols = cols;
        m_colAttr.resize(size_t(cols + 1));
        m_colMerge.resize(size_t(cols + 1));
        endInsertColumns();
        return;
    }
    beginRemoveColumns({}, cols, m_maxCols - 1);
    m_maxCols = cols;
    m_colAttr.resize(size_t(cols + 1));
    m_colMerge.resize(size_t(cols + 1));
    // Texts beyond the new last column have to go, or they would show up again when the grid is
    // widened later.
    for (Row& r : m_rows) {
        if (r.cells.size() > size_t(cols + 1))
            r.cells.resize(size_t(cols + 1));
        if (r.extra) {
            // Relies on the cells being ordered by column: with cols = 4 the entries from 5 up are
            // dropped and 4 stays.
            r.extra->cells.erase(r.extra->cells.upper_bound(cols), r.extra->cells.end());
            std::erase_if(r.extra->formulas, [cols](const SumFormula& f) { return f.col > cols; });
        }
    }
    for (auto& h : m_header)
        if (h.size() > size_t(cols + 1))
            h.resize(size_t(cols + 1));
    endRemoveColumns();
}

void SpreadModel::setColHeaderRows(int count)
{
    // One header row must remain, since row 0 maps to it. Lowering the count discards the texts of
    // the rows cut off.
    count = qMax(1, count);
    m_header.resize(size_t(count));
    if (m_maxCols > 0)
        emit headerDataChanged(Qt::Horizontal, 0, m_maxCols - 1);
}

std::vector<QString>* SpreadModel::headerRow(int row)
{
    // Row 0 and HeaderRowBase both mean the first header row, HeaderRowBase + 2 the third. A code
    // outside that band, or past the header rows in use, gives null, which text reads as empty and
    // setText refuses.
    const int k = row == 0 ? 0 : row - HeaderRowBase;
    return (row == 0 || (row <= HeaderRowBase + 100 && k >= 0)) && k < colHeaderRows() ? &m_header[size_t(k)] : nullptr;
}

const std::vector<QString>* SpreadModel::headerRow(int row) const
{
    // Casting const away is harmless here because the other overload only looks the row up and
    // changes nothing.
    return const_cast<SpreadModel*>(this)->headerRow(row);
}

QString SpreadModel::text(int col, int row) const
{
    if (col < 0 || col > m_maxCols)
        return {};
    if (row <= 0) {
        const auto* h = headerRow(row);
        return h && size_t(col) < h->size() ? (*h)[size_t(col)] : QString();
    }
    const Row* r = rowAt(row);
    if (!r)
        return {};
    // Sums are brought up to date on demand, and only when the cell asked for holds a formula, so
    // reading plain cells never triggers the work. The recalculation can emit change signals from
    // inside this read.
    if (m_dirty && r->extra && formulaAt(*r, col))
        const_cast<SpreadModel*>(this)->recalc();
    return size_t(col) < r->cells.size() ? r->cells[size_t(col)] : QString();
}

// Returns false only when the cell does not exist. Storing the text already there counts as
// success but sends no signal and leaves the sums alone.
bool SpreadModel::setText(int col, int row, const QString& text)
{
    if (col < 0 || col > m_maxCols)
        return false;
    std::vector<QString>* cells = nullptr;
    if (row <= 0) {
        cells = headerRow(row);
    } else if (Row* r = rowAt(row)) {
        cells = &r->cells;
    }
    if (!cells)
        return false;
    if (size_t(col) >= cells->size()) {
        // Missing storage already reads as empty, so clearing such a cell need not allocate the
        // row's vector.
        if (text.isEmpty())
            return true;
        cells->resize(size_t(m_maxCols + 1));
    }
    if ((*cells)[size_t(col)] == text)
        return true;
    (*cells)[size_t(col)] = text;
    // Sums add up cells from row 1 and column 1 on, so header texts and row headings cannot make
    // them stale.
    if (row > 0 && col > 0)
        markDirty();
    announce(col, row);
    return true;
}

void SpreadModel::announce(int col, int row)
{
    // Nothing is noted down for later: when the batch ends, setBatched signals the whole grid
    // instead.
    if (m_batched)
        return;
    if (row <= 0) {
        // Column 0 of a header row is the corner, which has no section in the horizontal header to
        // repaint.
        if (col >= 1)
            emit headerDataChanged(Qt::Horizontal, col - 1, col - 1);
    } else if (col == 0)
        emit headerDataChanged(Qt::Vertical, row - 1, row - 1);
    else
        emit dataChanged(index(row - 1, col - 1), index(row - 1, col - 1));
}

Decimal SpreadModel::value(int col, int row) const
{
    return Decimal::parseLeading(text(col, row));
}

QString SpreadModel::formatNumber(const CellAttr& a, const QString& raw) const
{
    // An empty cell stays blank instead of being formatted as a number. Text that does not start
    // with a number is shown as it is.
    if (raw.isEmpty())
        return raw;
    bool ok = false;
    const Decimal d = Decimal::parseLeading(raw, &ok);
    return ok ? d.toString(a.number.decimals, a.number.showSeparator) : raw;
}

QString SpreadModel::displayText(int col, int row) const
{
    const QString raw = text(col, row);
    if (row <= 0 || col <= 0)
        return raw;
    const CellAttr a = effective(col, row);
    switch (a.cellType) {
    case CellTypeNumber:
        return formatNumber(a, raw);
    // The cell's text is only its 0 or 1; the mark itself comes from data under
    // Qt::CheckStateRole.
    case CellTypeCheckBox:
        return {};
    case CellTypeButton:
        return a.buttonText;
    default:
        return raw;
    }
}

// Searches from the bottom for a row with some text. Column 0 is left out, so a row with only a
// heading does not count: ten rows whose last text is in row 7 give 7, an empty grid gives 0.
int SpreadModel::dataRowCount() const
{
    for (int row = maxRows(); row >= 1; --row) {
        const Row& r = m_rows[size_t(row - 1)];
        for (size_t c = 1; c < r.cells.size(); ++c)
            if (!r.cells[c].isEmpty())
                return row;
    }
    return 0;
}

void SpreadModel::insertRaw(int row, int count)
{
    if (count <= 0)
        return;
    row = qBound(1, row, maxRows() + 1);
    // Qt wants 0-based first and last positions, both inclusive: two rows inserted at row 3 are
    // announced as 2 to 3.
    beginInsertRows({}, row - 1, row + count - 2);
    // Row owns its extra part through a unique_ptr and cannot be copied, so the blank rows are
    // built first and then moved in.
    std::vector<Row> blank(static_cast<size_t>(count));
    m_rows.insert(m_rows.begin() + (row - 1), std::make_move_iterator(blank.begin()),
                  std::make_move_iterator(blank.end()));
    shiftFormulas(row, count);
    endInsertRows();
}

void SpreadModel::removeRaw(int row, int count)
{
    // A count reaching past the end is cut to the rows there are: 5 rows from row 8 of 10 removes
    // 3.
    count = qMin(count, maxRows() - row + 1);
    if (row < 1 || count <= 0)
        return;
    beginRemoveRows({}, row - 1, row + count - 2);
    // Only rows with formulas need a look before they go (a long list has none).
    for (int i = row; i < row + count && m_formulaRows > 0; ++i)
        if (m_rows[size_t(i - 1)].extra && !m_rows[size_t(i - 1)].extra->formulas.empty())
            --m_formulaRows;
    m_rows.erase(m_rows.begin() + (row - 1), m_rows.begin() + (row - 1 + count));
    // Must run after the erase, with the number of rows really removed, and does nothing once the
    // last formula row is gone.
    shiftFormulas(row, -count);
    endRemoveRows();
}

// Keeps the sum ranges on the same data when rows are inserted (delta above 0) or removed (delta
// below 0) at the given row. With no formulas in the grid the walk over all rows is saved.
void SpreadModel::shiftFormulas(int row, int delta)
{
    if (m_formulaRows == 0)
        return;
    for (Row& r : m_rows) {
        if (!r.extra)
            continue;
        for (SumFormula& f : r.extra->formulas) {
            // Inserting 2 rows at 4 turns R2:R6 into R2:R8. Removing rows 4 to 6 moves an end of 8
            // to 5; a start inside the gap goes to 4 and an end inside it to 3. A range removed
            // entirely thus ends up with its start after its end, and recalc adds nothing for it.
            auto move = [&](int& ref, bool isEnd) {
                if (delta > 0 && ref >= row)
                    ref += delta;
                else if (delta < 0 && ref >= row)
                    ref = ref >= row - delta ? ref + delta : (isEnd ? row - 1 : row);
            };
            move(f.r1, false);
            move(f.r2, true);
        }
    }
    markDirty();
}

// The rows pushed past the old end are lost: in a grid of 10, inserting 2 at row 4 drops the
// former rows 9 and 10.
void SpreadModel::insertRowsKeepCount(int row, int count)
{
    const int keep = maxRows();
    if (row < 1 || row > keep || count <= 0)
        return;
    insertRaw(row, count);
    removeRaw(keep + 1, maxRows() - keep);
}

void SpreadModel::deleteRowsKeepCount(int row, int count)
{
    const int keep = maxRows();
    if (row < 1 || row > keep || count <= 0)
        return;
    removeRaw(row, count);
    // Refills by the number of rows that are really missing, since removeRaw may have cut the
    // count down.
    insertRaw(maxRows() + 1, keep - maxRows());
}

bool SpreadModel::rowPageBreak(int row) const
{
    const Row* r = rowAt(row);
    return r && r->pageBreak;
}

void SpreadModel::setRowPageBreak(int row, bool on)
{
    if (row == SpreadAll) {
        for (Row& r : m_rows)
            r.pageBreak = on;
    } else if (Row* r = rowAt(row)) {
        r->pageBreak = on;
    }
}

void SpreadModel::setRowApart(int row, bool apart)
{
    Row* r = rowAt(row);
    if (!r || r->apart == apart)
        return;
    r->apart = apart;
    // The row below is repainted too, because mergedWithAbove also asks whether the row above is
    // apart. The 1-based row is the 0-based index of the next one, held at the last row.
    if (m_maxCols > 0)
        emit dataChanged(index(row - 1, 0), index(qMin(row, maxRows() - 1), m_maxCols - 1));
}

bool SpreadModel::rowApart(int row) const
{
    const Row* r = rowAt(row);
    return r && r->apart;
}

// Made on first use, so a row without its own looks or formulas carries just a null pointer. The
// row must exist; there is no range check.
SpreadModel::RowExtra& SpreadModel::rowExtra(int row)
{
    Row& r = m_rows[size_t(row - 1)];
    if (!r.extra)
        r.extra = std::make_unique<RowExtra>();
    return *r.extra;
}

CellAttr& SpreadModel::cellAttr(int col, int row)
{
    // Asking for a cell creates its entry, after which rowFollowsColumns is false for this row
    // even if no field gets set.
    return rowExtra(row).cells[col];
}

// Only the stamps are zeroed; the old values stay behind but effective ignores a field with stamp
// 0. Each layer is cleared only when the block covers it whole: the sheet for all cells, a column
// for all rows, a row for all columns. A smaller block clears cell entries alone, so a column's
// setting still shows through.
void SpreadModel::clearAttr(int c1, int r1, int c2, int r2, CellAttr::Field field)
{
    const bool allCols = c1 == SpreadAll;
    const bool allRows = r1 == SpreadAll;
    const int left = allCols ? 0 : qMax(0, c1), right = allCols ? m_maxCols : qMin(c2, m_maxCols);
    const int top = allRows ? 1 : qMax(1, r1), bottom = allRows ? maxRows() : qMin(r2, maxRows());
    if (allCols && allRows)
        m_sheet.stamp[field] = 0;
    if (allRows)
        for (int c = left; c <= right; ++c)
            m_colAttr[size_t(c)].stamp[field] = 0;
    for (int r = top; r <= bottom; ++r) {
        Row& row = m_rows[size_t(r - 1)];
        if (!row.extra)
            continue;
        if (allCols)
            row.extra->attr.stamp[field] = 0;
        for (auto& [c, a] : row.extra->cells)
            if (c >= left && c <= right)
                a.stamp[field] = 0;
    }
    // Tags decide which rows the sums leave out, so a cleared tag can change a total.
    if (field == CellAttr::Tag)
        markDirty();
    announceBlock(c1, r1, c2, r2);
}

void SpreadModel::announceBlock(int c1, int r1, int c2, int r2)
{
    if (m_batched || maxRows() == 0 || m_maxCols == 0)
        return;
    const bool allCols = c1 == SpreadAll, allRows = r1 == SpreadAll;
    const int top = allRows ? 1 : qMax(1, r1), bottom = allRows ? maxRows() : qMin(r2, maxRows());
    const int left = allCols ? 1 : qMax(1, c1), right = allCols ? m_maxCols : qMin(c2, m_maxCols);
    if (top <= bottom && left <= right)
        emit dataChanged(index(top - 1, left - 1), index(bottom - 1, right - 1));
    // A block that takes in the row-heading column also has to repaint the vertical header, which
    // does not listen to dataChanged for it.
    if (c1 <= 0 && top <= bottom)
        emit headerDataChanged(Qt::Vertical, top - 1, bottom - 1);
}

// True when the row has no look of its own, so that sheet and column settings alone decide its
// cells. A row that does not exist gives false.
bool SpreadModel::rowFollowsColumns(int row) const
{
    const Row* r = rowAt(row);
    if (!r)
        return false;
    if (!r->extra)
        return true;
    if (!r->extra->cells.empty())
        return false;
    const CellAttr& a = r->extra->attr;
    return std::all_of(std::begin(a.stamp), std::end(a.stamp), [](quint32 s) { return s == 0; });
}

CellAttr SpreadModel::effective(int col, int row) const
{
    // At most four layers apply, from the widest to the narrowest; those absent for this cell are
    // not added.
    const CellAttr* layers[4] = {&m_sheet, nullptr, nullptr, nullptr};
    int n = 1;
    if (col >= 0 && col <= m_maxCols)
        layers[n++] = &m_colAttr[size_t(col)];
    if (const Row* r = rowAt(row)) {
        if (r->extra) {
            layers[n++] = &r->extra->attr;
            auto it = r->extra->cells.find(col);
            if (it != r->extra->cells.end())
                layers[n++] = &it->second;
        }
    }
    CellAttr out;
    for (int f = 0; f < CellAttr::FieldCount; ++f) {
        const CellAttr* best = nullptr;
        // The stamp decides, not how narrow the layer is: bold set on the column with stamp 5
        // beats bold set on the cell with stamp 3. On equal stamps the wider layer keeps the
        // field.
        for (int i = 0; i < n; ++i)
            if (layers[i]->stamp[f] && (!best || layers[i]->stamp[f] > best->stamp[f]))
                best = layers[i];
        if (!best)
            continue;
        // Carrying the stamp over lets callers use has() on the result to tell a field that was
        // set from a mere default.
        out.stamp[f] = best->stamp[f];
        switch (CellAttr::Field(f)) {
        case CellAttr::Back:
            out.back = best->back;
            break;
        case CellAttr::Fore:
            out.fore = best->fore;
            break;
        case CellAttr::Bold:
            out.bold = best->bold;
            break;
        case CellAttr::FontSize:
            out.fontSize = best->fontSize;
            break;
        case CellAttr::HAlignF:
            out.hAlign = best->hAlign;
            break;
        case CellAttr::VAlignF:
            out.vAlign = best->vAlign;
            break;
        case CellAttr::Lock:
            out.lock = best->lock;
            break;
        case CellAttr::Type:
            // Number format and button caption have no stamp of their own; they travel with the
            // cell type and must come from the same layer.
            out.cellType = best->cellType;
            out.number = best->number;
            out.buttonText = best->buttonText;
            break;
        case CellAttr::Tag:
            out.tag = best->tag;
            break;
        case CellAttr::Face:
            out.family = best->family;
            out.italic = best->italic;
            out.underline = best->underline;
            out.strikeOut = best->strikeOut;
            break;
        case CellAttr::FieldCount:
            break;
        }
    }
    // Without an alignment set in some layer the cell type picks it: numbers right, check boxes
    // and buttons centred.
    if (!out.has(CellAttr::HAlignF)) {
        if (out.cellType == CellTypeNumber)
            out.hAlign = HAlignRight;
        else if (out.cellType == CellTypeCheckBox || out.cellType == CellTypeButton)
            out.hAlign = HAlignCenter;
    }
    return out;
}

QFont SpreadModel::cellFontDelta(const CellAttr& a) const
{
    QFont f;
    // With an empty resolve mask the font claims no property. Each setter below adds its own, so
    // whatever is not set is left for the view's font to supply.
    f.setResolveMask(0);
    if (a.has(CellAttr::Bold))
        f.setBold(a.bold);
    if (a.has(CellAttr::FontSize) && a.fontSize > 0)
        f.setPointSizeF(a.fontSize);
    if (a.has(CellAttr::Face)) {
        if (!a.family.isEmpty())
            f.setFamily(a.family);
        f.setItalic(a.italic);
        f.setUnderline(a.underline);
        f.setStrikeOut(a.strikeOut);
    }
    return f;
}

void SpreadModel::setOddEvenColors(std::optional<QRgb> oddBack, QRgb oddFore, std::optional<QRgb> evenBack,
                                   QRgb evenFore)
{
    // Striping needs both background colours; if either is missing, data ignores the text colours
    // as well.
    m_oddEven = oddBack.has_value() && evenBack.has_value();
    m_oddBack = oddBack.value_or(0);
    m_evenBack = evenBack.value_or(0);
    m_oddFore = oddFore;
    m_evenFore = evenFore;
    if (maxRows() && m_maxCols)
        emit dataChanged(index(0, 0), index(maxRows() - 1, m_maxCols - 1));
}

static Qt::Alignment toQtAlign(const CellAttr& a)
{
    Qt::Alignment h = a.hAlign == HAlignRight    ? Qt::AlignRight
                      : a.hAlign == HAlignCenter ? Qt::AlignHCenter
                                                 : Qt::AlignLeft;
    Qt::Alignment v = a.vAlign == VAlignTop      ? Qt::AlignTop
                      : a.vAlign == VAlignBottom ? Qt::AlignBottom
                                                 : Qt::AlignVCenter;
    return h | v;
}

QVariant SpreadModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const int col = index.column() + 1, row = index.row() + 1;
    switch (role) {
    case Qt::DisplayRole:
        // Only the top cell of a merged run yields its text, so the same text is not drawn once
        // per row.
        if (mergedWithAbove(col, row))
            return QString();
        return displayText(col, row);
    case Qt::EditRole:
    case RawTextRole: {
        const Row& r = m_rows[size_t(index.row())];
        return size_t(col) < r.cells.size() ? r.cells[size_t(col)] : QString();
    }
    case MergedRole:
        return mergedWithAbove(col, row);
    default:
        break;
    }
    // Worked out only for the roles that need it, as resolving all layers costs far more than
    // fetching a text.
    const CellAttr a = effective(col, row);
    switch (role) {
    case Qt::BackgroundRole:
        if (a.has(CellAttr::Back))
            return QBrush(QColor(a.back));
        if (m_oddEven)
            return QBrush(QColor(oddEvenBack(row)));
        return {};
    case Qt::ForegroundRole:
        // The red for negative numbers comes before a text colour set on the cell, and the stripe
        // colour comes last.
        if (a.cellType == CellTypeNumber && a.number.negativeRed && value(col, row).isNegative())
            return QBrush(Qt::red);
        if (a.has(CellAttr::Fore))
            return QBrush(QColor(a.fore));
        if (m_oddEven)
            return QBrush(QColor(oddEvenFore(row)));
        return {};
    case Qt::FontRole:
        if (a.has(CellAttr::Bold) || a.has(CellAttr::FontSize))
            return cellFontDelta(a);
        return {};
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(toQtAlign(a));
    case CellTypeRole:
        return a.cellType;
    case ButtonTextRole:
        return a.buttonText;
    case Qt::CheckStateRole:
        if (a.cellType == CellTypeCheckBox)
            return value(col, row).isZero() ? Qt::Unchecked : Qt::Checked;
        return {};
    default:
        return {};
    }
}

// Gives the text to store for what was typed, or nullopt when a number cell has to refuse it.
std::optional<QString> SpreadModel::storedForm(int col, int row, const QString& typed) const
{
    const CellAttr a = effective(col, row);
    // Blank input passes, so a number can be cleared. Unchanged text passes too, so leaving the
    // editor does not reject or reformat a value that was already there.
    if (a.cellType != CellTypeNumber || typed.trimmed().isEmpty() || typed == text(col, row))
        return typed;
    bool ok = false;
    const Decimal d = Decimal::parseLeading(typed, &ok);
    if (!ok)
        return std::nullopt;
    // Compared exactly: a twelve-digit bound is not exact once scaled in floating point.
    auto units = [](double bound) {
        // Whole part and fraction are scaled apart to keep each product small enough to be exact
        // after rounding: 999999999999.99 splits into 1000000000000 and about -0.01.
        const double whole = std::round(bound);
        return __int128(std::llround(whole)) * Decimal::scale() +
               __int128(std::llround((bound - whole) * double(Decimal::scale())));
    };
    // The range is tested on the number as typed, before it is brought to the cell's decimals:
    // with a maximum of 9.99, typing 9.995 is refused.
    if (d.units() < units(a.number.min) || d.units() > units(a.number.max))
        return std::nullopt;
    return Decimal::parseLeading(d.toString(a.number.decimals)).toPlainString();
}

// The way in for edits made through a view. Unlike setText it checks the input with storedForm and
// emits cellEdited, after the text is stored so that a listener reads the new value.
bool SpreadModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || (role != Qt::EditRole && role != Qt::CheckStateRole))
        return false;
    const int col = index.column() + 1, row = index.row() + 1;
    QString typed = value.toString();
    if (role == Qt::CheckStateRole)
        typed = value.toInt() == Qt::Checked ? QStringLiteral("1") : QStringLiteral("0");
    const std::optional<QString> text = storedForm(col, row, typed);
    if (!text)
        return false;
    if (this->text(col, row) == *text)
        return true;
    setText(col, row, *text);
    emit cellEdited(col, row);
    return true;
}

Qt::ItemFlags SpreadModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const CellAttr a = effective(index.column() + 1, index.row() + 1);
    // Only unlocked text and number cells open an editor; check boxes and buttons stay enabled and
    // selectable without one.
    if (!a.lock && (a.cellType == CellTypeEdit || a.cellType == CellTypeNumber))
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant SpreadModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return text(section + 1, 0);
    // A row without a heading text of its own shows its 1-based number.
    const QString t = text(0, section + 1);
    return t.isEmpty() ? QString::number(section + 1) : t;
}

const SumFormula* SpreadModel::formulaAt(const Row& r, int col) const
{
    if (!r.extra)
        return nullptr;
    for (const SumFormula& f : r.extra->formulas)
        if (f.col == col)
            return &f;
    return nullptr;
}

bool SpreadModel::setFormula(int col, int row, const QString& formula)
{
    Row* r = rowAt(row);
    if (!r || col < 1 || col > m_maxCols)
        return false;
    if (r->extra) {
        auto& list = r->extra->formulas;
        const bool had = !list.empty();
        // Pending sums are settled while the old formula still exists, because its last result
        // stays in the cell as plain text.
        if (m_dirty)
            recalc();
        std::erase_if(list, [col](const SumFormula& f) { return f.col == col; });
        // m_formulaRows counts the rows with at least one formula, not the formulas. At 0 it
        // switches off markDirty, shiftFormulas and recalc, so it has to follow each change of
        // these lists.
        if (had && list.empty())
            --m_formulaRows;
    }
    if (formula.trimmed().isEmpty())
        return true;
    // Built once and reused. Case, spaces and a leading equals sign do not matter:
    // "=sum(r1c2:r9c2)" is accepted.
    static const QRegularExpression sum(QStringLiteral(R"(^\s*=?\s*SUM\(\s*R(\d+)C(\d+)\s*:\s*R(\d+)C(\d+)\s*\)\s*$)"),
                                        QRegularExpression::CaseInsensitiveOption);
    const auto m = sum.match(formula);
    if (!m.hasMatch())
        return false;
    SumFormula f{col, m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt()};
    if (f.c1 > f.c2)
        std::swap(f.c1, f.c2);
    RowExtra& extra = rowExtra(row);
    if (extra.formulas.empty())
        ++m_formulaRows;
    extra.formulas.push_back(f);
    markDirty();
    recalc();
    return true;
}

QString SpreadModel::formula(int col, int row) const
{
    const Row* r = rowAt(row);
    const SumFormula* f = r ? formulaAt(*r, col) : nullptr;
    return f ? f->text() : QString();
}

// Gives the same tag as effective(0, row) without resolving the other fields, which matters as
// recalc asks for each source row of each formula. The row must exist.
QString SpreadModel::rowTag(int row) const
{
    // The tag of the row-header cell, resolved for that one field only.
    const Row& r = m_rows[size_t(row - 1)];
    const CellAttr* best = m_sheet.has(CellAttr::Tag) ? &m_sheet : nullptr;
    auto consider = [&best](const CellAttr& a) {
        if (a.has(CellAttr::Tag) && (!best || a.stamp[CellAttr::Tag] > best->stamp[CellAttr::Tag]))
            best = &a;
    };
    consider(m_colAttr[0]);
    if (r.extra) {
        consider(r.extra->attr);
        auto it = r.extra->cells.find(0);
        if (it != r.extra->cells.end())
            consider(it->second);
    }
    return best ? best->tag : QString();
}

void SpreadModel::markDirty()
{
    // While the flag is up the timer is already running, so further edits need not start it again.
    if (m_formulaRows == 0 || m_dirty)
        return;
    m_dirty = true;
    m_recalcTimer.start();
}

void SpreadModel::recalc()
{
    // Lowered before any signal goes out: a listener that reads a sum through text would otherwise
    // start the whole calculation again.
    m_dirty = false;
    m_recalcTimer.stop();
    if (m_formulaRows == 0)
        return;
    // Changes are collected and reported after the loop, since a listener may edit the grid and
    // must not do so while its rows are being walked.
    std::vector<std::pair<int, int>> changed;
    for (int row = 1; row <= maxRows(); ++row) {
        Row& r = m_rows[size_t(row - 1)];
        if (!r.extra)
            continue;
        for (const SumFormula& f : r.extra->formulas) {
            Decimal sum;
            for (int rr = qMax(1, f.r1); rr <= qMin(f.r2, maxRows()); ++rr) {
                const Row& src = m_rows[size_t(rr - 1)];
                // Subtotal rows are left out so that nothing counts twice: 10, 20 and a tagged row
                // of 30 add up to 30, not 60.
                if (rowTag(rr) == SubtotalTag)
                    continue;
                // The range is clipped to the grid, and the formula's own cell is skipped so that
                // its previous result does not feed into the new one.
                for (int c = qMax(1, f.c1); c <= qMin(f.c2, m_maxCols); ++c)
                    if ((rr != row || c != f.col) && size_t(c) < src.cells.size() && !src.cells[size_t(c)].isEmpty())
                        sum += Decimal::parseLeading(src.cells[size_t(c)]);
            }
            const QString text = sum.toPlainString();
            if (size_t(f.col) >= r.cells.size())
                r.cells.resize(size_t(m_maxCols + 1));
            if (r.cells[size_t(f.col)] != text) {
                r.cells[size_t(f.col)] = text;
                changed.emplace_back(f.col, row);
            }
        }
    }
    for (auto [col, row] : changed) {
        // In a batch announce keeps quiet, but formulaChanged is still emitted for each changed
        // sum.
        announce(col, row);
        emit formulaChanged(col, row);
    }
}

void SpreadModel::setColMerge(int col, MergeMode mode)
{
    if (col < 1 || col > m_maxCols)
        return;
    m_colMerge[size_t(col)] = mode;
    // Restricted columns to the right follow this one.
    if (maxRows())
        emit dataChanged(index(0, col - 1), index(maxRows() - 1, m_maxCols - 1));
}

MergeMode SpreadModel::colMergeMode(int col) const
{
    return col >= 1 && col <= m_maxCols ? m_colMerge[size_t(col)] : MergeNone;
}

bool SpreadModel::mergedWithAbove(int col, int row) const
{
    const MergeMode mode = colMergeMode(col);
    // Column 0 has no merge mode, which also ends the recursion below.
    if (mode == MergeNone || row <= 1 || row > maxRows() || rowApart(row) || rowApart(row - 1))
        return false;
    const QString t = text(col, row);
    // Blank cells never merge, not even with each other.
    if (t.isEmpty() || t != text(col, row - 1))
        return false;
    // A restricted column merges only where the column to its left does. With A, A, B on the left
    // and x, x, x here, row 2 joins row 1 but row 3 stands alone.
    return mode == MergeAlways || mergedWithAbove(col - 1, row);
}

// Walks both ways from the row: if rows 3 to 5 are merged, asking for 4 gives 3 and 5. An unmerged
// row gives itself twice.
void SpreadModel::mergedRun(int col, int row, int* first, int* last) const
{
    int a = row, b = row;
    while (mergedWithAbove(col, a))
        --a;
    while (b < maxRows() && mergedWithAbove(col, b + 1))
        ++b;
    *first = a;
    *last = b;
}

void SpreadModel::sort(int col, bool ascending)
{
    if (col < 1 || col > m_maxCols || maxRows() < 2)
        return;
    // Sums in the sort column must be current before their texts become keys.
    if (m_dirty)
        recalc();
    const int n = maxRows();
    // The type of the cell in row 1 decides how the whole column is compared.
    const bool numeric = effective(col, 1).cellType == CellTypeNumber;
    struct Key
    {
        bool empty;
        Decimal num;
        // Points into the row's own text to avoid a copy, so the keys may be used only until the
        // rows are moved below.
        const QString* text;
    };
    std::vector<Key> keys(static_cast<size_t>(n));
    static const QString none;
    for (int i = 0; i < n; ++i) {
        const Row& r = m_rows[size_t(i)];
        const QString* t = size_t(col) < r.cells.size() ? &r.cells[size_t(col)] : &none;
        keys[size_t(i)] = {t->isEmpty(), numeric ? Decimal::parseLeading(*t) : Decimal(), t};
    }
    std::vector<int> order(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    // Stable, so rows with equal keys keep their order, and sorting by a second column first and
    // the main one afterwards works.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const Key& ka = keys[size_t(a)];
        const Key& kb = keys[size_t(b)];
        // Decided before the direction is looked at, which keeps blanks at the bottom in
        // descending order too.
        if (ka.empty != kb.empty)
            return kb.empty; // blanks last
        const int cmp = numeric ? (ka.num < kb.num ? -1 : kb.num < ka.num ? 1 : 0) : ka.text->compare(*kb.text);
        return ascending ? cmp < 0 : cmp > 0;
    });
    // Has to come before the persistent indexes are read, as views save theirs in answer to this
    // signal.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    std::vector<int> newPos(static_cast<size_t>(n));
    // Turns the order around, from "which row comes here" to "where did the row go": an order of
    // 2, 0, 1 gives new positions 1, 2, 0 for rows 0, 1, 2.
    for (int i = 0; i < n; ++i)
        newPos[size_t(order[size_t(i)])] = i;
    std::vector<Row> sorted;
    sorted.reserve(size_t(n));
    for (int i : order)
        sorted.push_back(std::move(m_rows[size_t(i)]));
    m_rows = std::move(sorted);
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& idx : before)
        after.append(index(newPos[size_t(idx.row())], idx.column()));
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    // Formulas travel with their rows while their ranges keep the same row numbers, so those
    // ranges may now cover other data.
    markDirty();
}

int SpreadModel::loadRecordset(const platform::Recordset& rs, const QList<int>& columns)
{
    // Comes before the reset because it may add columns, which sends its own begin and end
    // signals.
    setLoadTargets(rs.fieldCount(), columns);
    beginResetModel();
    m_rows.clear(); // before the new rows are made: the peak holds one listing
    m_formulaRows = 0;
    m_dirty = false;
    const auto& src = rs.rows();
    m_rows.reserve(size_t(src.size()));
    for (const auto& rec : src)
        fillRecord(m_rows.emplace_back(), rec.constData(), int(rec.size()));
    endResetModel();
    return maxRows();
}

// Starts a load in pieces: then one appendRecord or appendTexts per row, and endLoad to show the
// result. With emptyFirst the grid goes blank now and its old rows are reused; without it the
// previous listing stays visible until endLoad.
void SpreadModel::beginLoad(int fields, const QList<int>& columns, bool emptyFirst)
{
    setLoadTargets(fields, columns);
    m_loading.clear();
    m_spare.clear();
    if (emptyFirst && !m_rows.empty()) {
        beginResetModel();
        m_spare = std::exchange(m_rows, {});
        m_formulaRows = 0;
        m_dirty = false;
        endResetModel();
        // The old length serves as a guess at the new one and saves regrowing the vector.
        m_loading.reserve(m_spare.size());
    }
}

SpreadModel::Row& SpreadModel::nextLoadRow()
{
    if (m_spare.empty())
        return m_loading.emplace_back();
    Row& row = m_loading.emplace_back(std::move(m_spare.back()));
    m_spare.pop_back();
    // A reused row keeps only its cell storage. Old looks and formulas must go, all the more as
    // the count of formula rows is already 0.
    row.extra.reset();
    row.pageBreak = false;
    row.apart = false;
    return row;
}

// Reused texts are wiped first because fillRecord skips null values and columns without a field,
// where the old text would otherwise remain.
void SpreadModel::appendRecord(const QVariant* values, int count)
{
    Row& row = nextLoadRow();
    // A reused row keeps nothing of its old texts.
    for (QString& cell : row.cells)
        cell = QString();
    fillRecord(row, values, count);
}

// Takes the strings out of the caller's array by moving them, so their contents must not be relied
// on afterwards.
void SpreadModel::appendTexts(QString* texts, int count)
{
    auto& cells = nextLoadRow().cells;
    cells.resize(size_t(m_maxCols + 1));
    // Every cell is written: a reused row frees each old text here.
    for (size_t c = 0; c < cells.size(); ++c) {
        // -1 marks a column that no field fills; it is emptied, as is one whose field lies beyond
        // the count given.
        const int f = c < m_loadField.size() ? m_loadField[c] : -1;
        cells[c] = f >= 0 && f < count ? std::move(texts[f]) : QString();
    }
}

// Builds the mapping both ways. For 3 fields and columns 2, 0, 5 the targets are 2, 0, 5, so
// column 2 takes field 0, column 5 takes field 2 and field 1 is skipped. An empty list puts field
// i in column i + 1; fields past the end of a short list are skipped.
void SpreadModel::setLoadTargets(int fields, const QList<int>& columns)
{
    m_loadTarget.assign(size_t(qMax(0, fields)), 0);
    int needCols = m_maxCols;
    for (int i = 0; i < fields; ++i) {
        m_loadTarget[size_t(i)] = columns.isEmpty() ? i + 1 : (i < columns.size() ? columns[i] : 0);
        needCols = qMax(needCols, m_loadTarget[size_t(i)]);
    }
    // The grid only ever widens here, and must do so before m_loadField is sized by the column
    // count.
    if (needCols > m_maxCols)
        setMaxCols(needCols);
    m_loadField.assign(size_t(m_maxCols + 1), -1);
    for (int i = 0; i < fields; ++i)
        if (m_loadTarget[size_t(i)] > 0)
            m_loadField[size_t(m_loadTarget[size_t(i)])] = i;
}

void SpreadModel::fillRecord(Row& row, const QVariant* values, int count)
{
    auto& cells = row.cells;
    cells.resize(size_t(m_maxCols + 1));
    const int fields = int(m_loadTarget.size());
    for (int f = 0; f < fields && f < count; ++f) {
        const int c = m_loadTarget[size_t(f)];
        if (c <= 0)
            continue;
        const QVariant& v = values[f];
        // A null leaves the cell as it was, which is empty for a new or wiped row.
        if (v.isNull())
            continue;
        switch (v.typeId()) {
        case QMetaType::QString: // most cells: shared, not copied
            cells[size_t(c)] = *static_cast<const QString*>(v.constData());
            break;
        case QMetaType::LongLong:
            cells[size_t(c)] = QString::number(*static_cast<const qlonglong*>(v.constData()));
            break;
        case QMetaType::Double:
            // Fifteen significant digits hide binary noise: 0.1 + 0.2 becomes 0.3, not
            // 0.30000000000000004.
            cells[size_t(c)] = QString::number(v.toDouble(), 'g', 15);
            break;
        default:
            cells[size_t(c)] = v.toString();
        }
    }
}

int SpreadModel::endLoad()
{
    beginResetModel();
    // The previous listing is freed once the views have let go of it.
    std::vector<Row> previous = std::exchange(m_rows, std::move(m_loading));
    m_loading.clear();
    // If the new listing is shorter than the old one, the spare rows not reused are freed here.
    m_spare.clear();
    m_formulaRows = 0;
    m_dirty = false;
    endResetModel();
    return maxRows();
}

// A plain flag, not a counter: the first call with false ends the batch however often it was
// switched on.
void SpreadModel::setBatched(bool on)
{
    if (m_batched == on)
        return;
    m_batched = on;
    if (!on) {
        // Which cells changed was not recorded, so all cells and both headers are reported once.
        if (maxRows() && m_maxCols)
            emit dataChanged(index(0, 0), index(maxRows() - 1, m_maxCols - 1));
        if (m_maxCols)
            emit headerDataChanged(Qt::Horizontal, 0, m_maxCols - 1);
        if (maxRows())
            emit headerDataChanged(Qt::Vertical, 0, maxRows() - 1);
    }
}

} // namespace grid
