#pragma once
// The data behind a grid: cell texts by row, the column-header rows, and the
// cell attributes (colours, font, alignment, lock, cell type, tag) set for the
// whole sheet, a column, a row or one cell. The last setting made wins, as on
// the list windows' grid: locking every cell after unlocking a column locks
// that column again. Rows and columns count from 1; column 0 holds the row
// headers. Sums of "SUM(RaCb:RcCd)" formulas are kept exact and skip rows
// whose row-header cell is tagged "subtot".
#include "grid/SpreadTypes.h"

#include <QAbstractTableModel>
#include <QFont>
#include <QTimer>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace platform {
class Recordset;
}

namespace grid {

inline const QString SubtotalTag = QStringLiteral("subtot");

struct CellAttr
{
    enum Field { Back, Fore, Bold, FontSize, HAlignF, VAlignF, Lock, Type, Tag, Face, FieldCount };
    quint32 stamp[FieldCount] = {};
    QRgb back = 0;
    QRgb fore = 0;
    bool bold = false;
    float fontSize = 0;
    qint8 hAlign = HAlignLeft;
    qint8 vAlign = VAlignCenter;
    bool lock = false;
    int cellType = CellTypeEdit;
    NumberFormat number;
    QString buttonText;
    QString tag;
    // Face: a font family of the cell's own ("" keeps the grid's) and its styles.
    QString family;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;

    bool has(Field f) const { return stamp[f] != 0; }
};

// One "SUM" formula: the cell's column and the summed block.
struct SumFormula
{
    int col = 0;
    int r1 = 0, c1 = 0, r2 = 0, c2 = 0;
    QString text() const;
};

class SpreadModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Role { RawTextRole = Qt::UserRole + 1, CellTypeRole, ButtonTextRole, MergedRole };

    explicit SpreadModel(QObject* parent = nullptr);
    ~SpreadModel() override;

    // Qt model interface (0-based indexes = grid cell (col + 1, row + 1)).
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    // Whether the cell takes this typed text: a number cell refuses a text that
    // holds no number and a number beyond its range, unless the text is what
    // the cell holds already (a stored value beyond the range stays as it is).
    bool accepts(int col, int row, const QString& text) const { return storedForm(col, row, text).has_value(); }
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    int maxRows() const { return int(m_rows.size()); }
    void setMaxRows(int rows);
    int maxCols() const { return m_maxCols; }
    void setMaxCols(int cols);
    int colHeaderRows() const { return int(m_header.size()); }
    void setColHeaderRows(int count);

    // Raw text (a number cell's value without separators); header row k is
    // row 0 for k = 0 and HeaderRow(k). Outside the grid: "".
    QString text(int col, int row) const;
    bool setText(int col, int row, const QString& text);
    // The shown text: number cells formatted, formulas calculated.
    QString displayText(int col, int row) const;
    // The numeric value of a cell (0 when its text does not start with a number).
    Decimal value(int col, int row) const;
    int dataRowCount() const;

    // Rows move down (insert) or up (delete); the row count stays, so rows
    // pushed past the end are dropped and deleted rows leave blank rows at the end.
    void insertRowsKeepCount(int row, int count);
    void deleteRowsKeepCount(int row, int count);
    bool rowPageBreak(int row) const;
    void setRowPageBreak(int row, bool on);

    // Attributes over a block; -1 for the columns or rows means all of them.
    template <typename Setter> void setAttr(int c1, int r1, int c2, int r2, CellAttr::Field field, Setter&& set);
    // Takes a field's settings off a block and off the cells inside it, so the
    // block shows what the wider settings and the odd/even colours give it.
    void clearAttr(int c1, int r1, int c2, int r2, CellAttr::Field field);
    // The attributes in force for one cell (fields never set keep their defaults).
    CellAttr effective(int col, int row) const;
    // True when the row has no settings of its own (its cells look as their columns say).
    bool rowFollowsColumns(int row) const;
    QFont cellFontDelta(const CellAttr& a) const;

    void setOddEvenColors(std::optional<QRgb> oddBack, QRgb oddFore, std::optional<QRgb> evenBack, QRgb evenFore);
    bool oddEvenSet() const { return m_oddEven; }
    QRgb oddEvenBack(int row) const { return row % 2 ? m_oddBack : m_evenBack; }
    QRgb oddEvenFore(int row) const { return row % 2 ? m_oddFore : m_evenFore; }

    // Formulas: only "SUM(RaCb:RcCd)" (R1C1 references) is understood;
    // false for anything else. An empty text removes the formula and keeps
    // the value it showed.
    bool setFormula(int col, int row, const QString& formula);
    QString formula(int col, int row) const;
    // Recalculates every formula now (also done right after changes reach
    // the event loop); emits formulaChanged for each sum that changed.
    void recalc();

    // Keeps equal neighbouring texts of a column shown once: a cell joins the
    // one above when their texts are equal and not empty, and under
    // MergeRestricted only where the column to its left joins there too.
    void setColMerge(int col, MergeMode mode);
    MergeMode colMergeMode(int col) const;
    bool colMerge(int col) const { return colMergeMode(col) != MergeNone; }
    bool mergedWithAbove(int col, int row) const;
    // A row kept apart joins no merged run: its cells show on their own.
    void setRowApart(int row, bool apart);
    bool rowApart(int row) const;
    // The first and last row of the merged run that holds the cell (the cell
    // itself when it joins nothing).
    void mergedRun(int col, int row, int* first, int* last) const;

    void sort(int col, bool ascending);
    // Replaces all rows by the records: field i goes to columns[i] (0 = not
    // shown; no list: field i to column i + 1). Returns the row count.
    int loadRecordset(const platform::Recordset& rs, const QList<int>& columns);
    // The same fill from records handed out one at a time (a statement as it
    // is stepped): beginLoad, appendRecord per record, endLoad. The records
    // gather apart and replace the rows at endLoad, so the model stays whole
    // in between. endLoad returns the row count.
    // With `emptyFirst` the rows go at once (the grid shows none until
    // endLoad) and the new records reuse their storage: each old text is
    // freed as the new one takes its cell, not in one walk over the listing.
    void beginLoad(int fields, const QList<int>& columns, bool emptyFirst = false);
    void appendRecord(const QVariant* values, int count);
    void appendTexts(QString* texts, int count); // moved into the cells
    int endLoad();

    // While batched, single cell changes are not announced; ending the batch
    // announces the whole sheet once.
    void setBatched(bool on);

signals:
    void cellEdited(int col, int row); // the user changed a cell
    void formulaChanged(int col, int row);

private:
    // What few rows carry: attributes of the whole row or of single cells, and
    // formulas. Kept apart so that a plain row of a long list stays small.
    struct RowExtra
    {
        CellAttr attr; // the whole row
        std::map<int, CellAttr> cells;
        std::vector<SumFormula> formulas;
    };
    struct Row
    {
        std::vector<QString> cells; // index 0 = row-header cell
        std::unique_ptr<RowExtra> extra;
        bool pageBreak = false;
        bool apart = false;
    };

    Row* rowAt(int row) { return row >= 1 && row <= maxRows() ? &m_rows[size_t(row - 1)] : nullptr; }
    const Row* rowAt(int row) const { return row >= 1 && row <= maxRows() ? &m_rows[size_t(row - 1)] : nullptr; }
    std::vector<QString>* headerRow(int row);
    const std::vector<QString>* headerRow(int row) const;
    RowExtra& rowExtra(int row);
    CellAttr& cellAttr(int col, int row);
    // The text a typed text is stored as; nothing when the cell refuses it.
    std::optional<QString> storedForm(int col, int row, const QString& typed) const;
    const SumFormula* formulaAt(const Row& r, int col) const;
    void insertRaw(int row, int count);
    void removeRaw(int row, int count);
    void shiftFormulas(int row, int delta);
    QString rowTag(int row) const;
    void markDirty();
    void announce(int col, int row);
    void announceBlock(int c1, int r1, int c2, int r2);
    QString formatNumber(const CellAttr& a, const QString& raw) const;
    // The columns of a load's fields (the grid widened to hold them), and one record's cells.
    void setLoadTargets(int fields, const QList<int>& columns);
    void fillRecord(Row& row, const QVariant* values, int count);
    Row& nextLoadRow();

    std::vector<Row> m_rows;
    std::vector<Row> m_loading;    // the records of a load not yet ended
    std::vector<Row> m_spare;      // rows of the emptied listing, for the load to reuse
    std::vector<int> m_loadTarget; // their columns, by field
    std::vector<int> m_loadField;  // and the field of each column (-1: none)
    std::vector<std::vector<QString>> m_header;
    std::vector<CellAttr> m_colAttr; // index 0 = row-header column
    std::vector<MergeMode> m_colMerge;
    CellAttr m_sheet;
    quint32 m_stamp = 0;
    int m_maxCols = 0;
    bool m_oddEven = false;
    QRgb m_oddBack = 0, m_oddFore = 0, m_evenBack = 0, m_evenFore = 0;
    int m_formulaRows = 0;
    bool m_dirty = false;
    bool m_batched = false;
    QTimer m_recalcTimer;
};

template <typename Setter>
void SpreadModel::setAttr(int c1, int r1, int c2, int r2, CellAttr::Field field, Setter&& set)
{
    const quint32 stamp = ++m_stamp;
    auto apply = [&](CellAttr& a) {
        set(a);
        a.stamp[field] = stamp;
    };
    const bool allCols = c1 == SpreadAll;
    const bool allRows = r1 == SpreadAll;
    if (allCols && allRows) {
        apply(m_sheet);
    } else if (allRows) {
        for (int c = qMax(0, c1); c <= qMin(c2, m_maxCols); ++c)
            apply(m_colAttr[size_t(c)]);
    } else if (allCols) {
        for (int r = qMax(1, r1); r <= qMin(r2, maxRows()); ++r)
            apply(rowExtra(r).attr);
    } else {
        for (int r = qMax(1, r1); r <= qMin(r2, maxRows()); ++r)
            for (int c = qMax(0, c1); c <= qMin(c2, m_maxCols); ++c)
                apply(cellAttr(c, r));
    }
    if (field == CellAttr::Tag)
        markDirty();
    announceBlock(c1, r1, c2, r2);
}

} // namespace grid
