#pragma once
// fpSpread: the record-list grid of every list window. A QTableView over the
// project's own model (SpreadModel), addressed as the list windows address
// their grid:
//   - cells by (col, row), both counted from 1;
//   - column 0 is the row-header column, row 0 the first column-header row,
//     column-header row k (from 0) is also row HeaderRow(k) = -1000 + k;
//   - -1 (SpreadAll) as column or row means all columns or all rows (a column
//     with row -1 is the whole column); the helpers of modSpread60 also take
//     -2 (SpreadActive) for the active column or row.
//
// Read API for printing and export (stable):
//   MaxRows, MaxCols, ColHeaderRows, DataRowCnt, GetText/Text (raw text, a
//   number cell's value without separators), DisplayText (as shown), Value,
//   CellBackColor/CellForeColor/CellFont/CellAlignment (as painted, odd/even
//   colours and negative red included), CellType, NumberFormatOf, Lock,
//   CellTag, GetCellSpan (data and header spans), ColMerge/IsMergedWithAbove,
//   ColWidthPixels, ColHidden, RowHeightPixels, RowHidden, HeaderBandHeight,
//   RowPageBreak, RowHeadersShow, ColHeadersShow, ShadowColor, ShadowText,
//   RowHeaderText (the row-header column as shown: its text or the row number),
//   ColPrinted (a column goes onto paper: not hidden and not left out of
//   reports by the report-column chooser).
//
// Keys: Tab and Shift+Tab go to the window's next and previous control, also
// from an open cell editor (setTabKeyNavigation(true) makes a grid walk its
// cells with them); in a cell editor Left and Right leave the cell once the
// caret stands at the text's edge or the whole text is selected.
//
// Sizes: in the grid's own units (shell/ui/GridUnits.h), column widths in
// characters (ColWidth: one unit is one and a half digits of the grid's font,
// so that the designed widths hold the texts they were designed for, such as
// "010-1234-5678" in 9 units) and row heights in points (RowHeight), or in
// pixels (ColWidthPixels, RowHeightPixels).
#include "grid/SpreadModel.h"
#include "grid/SpreadTypes.h"

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QTableView>

#include <map>
#include <typeinfo>
#include <utility>
#include <vector>

namespace platform {
class Recordset;
}

namespace grid {

class SpreadHeader;

// Search flags of SearchRow and SearchCol.
inline constexpr int SearchFlagsNone = 0;
inline constexpr int SearchFlagsPartialMatch = 2;

class fpSpread : public QTableView
{
    Q_OBJECT
public:
    explicit fpSpread(QWidget* parent = nullptr);
    ~fpSpread() override;

    SpreadModel* Model() const { return m_model; }

    // --- size ---
    int MaxRows() const { return m_model->maxRows(); }
    void SetMaxRows(int rows);
    int MaxCols() const { return m_model->maxCols(); }
    void SetMaxCols(int cols);
    int ColHeaderRows() const { return m_model->colHeaderRows(); }
    void SetColHeaderRows(int count);
    // The number of the last row that holds data in columns 1 to MaxCols.
    int DataRowCnt() const { return m_model->dataRowCount(); }
    // Fewer rows or columns, moved rows, a refill and a sort first end an open
    // edit as leaving the cell does (EditMode 0 with the typed text); added
    // rows or columns leave it open.
    // Rows move down or up; MaxRows stays (rows pushed past the end are lost,
    // deleted rows leave blank rows at the end).
    void InsertRows(int row, int count);
    void DeleteRows(int row, int count);

    // --- text and values ---
    bool GetText(int col, int row, QString& text) const;
    QString Text(int col, int row) const { return m_model->text(col, row); }
    void SetText(int col, int row, const QString& text);
    QString DisplayText(int col, int row) const { return m_model->displayText(col, row); }
    QString RowHeaderText(int row) const;
    Decimal Value(int col, int row) const { return m_model->value(col, row); }
    bool SetFormula(int col, int row, const QString& formula) { return m_model->setFormula(col, row, formula); }
    QString Formula(int col, int row) const { return m_model->formula(col, row); }
    // Fills the grid from a record set in one step: field i goes to column
    // columns[i] (0 = left out; an empty list puts field i in column i + 1).
    int LoadRecordset(const platform::Recordset& rs, const QList<int>& columns = {});
    // The same fill straight from a statement as it is stepped, without a
    // record set: BeginLoad, AppendRecord per record (its field values),
    // EndLoad, which shows the rows and returns their count. With
    // `emptyFirst` the grid shows no rows from BeginLoad on, and the new rows
    // reuse the old ones' storage instead of freeing the listing in one walk.
    void BeginLoad(int fields, const QList<int>& columns = {}, bool emptyFirst = false);
    void AppendRecord(const QVariant* values, int count);
    // A record of cell texts, moved into the cells (`texts` is left empty).
    void AppendTexts(QString* texts, int count);
    int EndLoad();

    // --- cell attributes; -1 = all columns / all rows ---
    void SetLock(int col, int row, bool lock) { SetBlockLock(col, row, col, row, lock); }
    void SetBlockLock(int c1, int r1, int c2, int r2, bool lock);
    bool Lock(int col, int row) const { return m_model->effective(col, row).lock; }
    void SetBackColor(int col, int row, const QColor& color) { SetBlockBackColor(col, row, col, row, color); }
    void SetBlockBackColor(int c1, int r1, int c2, int r2, const QColor& color);
    // Takes the back colour set on a block (and on its cells) away again: the
    // block shows its column's colour or the odd/even row colours once more.
    void ClearBlockBackColor(int c1, int r1, int c2, int r2);
    void SetForeColor(int col, int row, const QColor& color) { SetBlockForeColor(col, row, col, row, color); }
    void SetBlockForeColor(int c1, int r1, int c2, int r2, const QColor& color);
    void SetFontBold(int col, int row, bool bold) { SetBlockFontBold(col, row, col, row, bold); }
    void SetBlockFontBold(int c1, int r1, int c2, int r2, bool bold);
    bool FontBold(int col, int row) const { return CellFont(col, row).bold(); }
    // The whole font of one cell: family, size, bold, italic, underline, strike-out.
    void SetCellFont(int col, int row, const QFont& font);
    // Col -1 and row -1: the grid's own font size (the header's too).
    void SetFontSize(int col, int row, double points);
    double FontSize(int col, int row) const { return CellFont(col, row).pointSizeF(); }
    void SetTypeHAlign(int col, int row, HAlign align);
    HAlign TypeHAlign(int col, int row) const { return HAlign(m_model->effective(col, row).hAlign); }
    void SetTypeVAlign(int col, int row, VAlign align);
    VAlign TypeVAlign(int col, int row) const { return VAlign(m_model->effective(col, row).vAlign); }
    void SetCellType(int col, int row, int type);
    int CellType(int col, int row) const { return m_model->effective(col, row).cellType; }
    // Makes the cells number cells with this format.
    void SetTypeNumber(int col, int row, const NumberFormat& format);
    NumberFormat NumberFormatOf(int col, int row) const { return m_model->effective(col, row).number; }
    void SetTypeButtonText(int col, int row, const QString& text);
    void SetCellTag(int col, int row, const QString& tag);
    QString CellTag(int col, int row) const { return m_model->effective(col, row).tag; }

    // As painted: explicit colours, else the odd/even colours, else white on black.
    QColor CellBackColor(int col, int row) const;
    QColor CellForeColor(int col, int row) const;
    QFont CellFont(int col, int row) const;
    Qt::Alignment CellAlignment(int col, int row) const;

    // --- spans and merging ---
    // Joins numCols x numRows cells from (col, row); header rows may be spanned too.
    void AddCellSpan(int col, int row, int numCols, int numRows);
    void RemoveCellSpan(int col, int row);
    // False when the cell is in no span; else the span's anchor and size.
    bool GetCellSpan(int col, int row, int* anchorCol, int* anchorRow, int* numCols, int* numRows) const;
    // A merging column shows a run of equal cells as one cell, its text once.
    void SetColMerge(int col, bool on) { SetColMerge(col, on ? MergeAlways : MergeNone); }
    void SetColMerge(int col, MergeMode mode) { m_model->setColMerge(col, mode); }
    bool ColMerge(int col) const { return m_model->colMerge(col); }
    MergeMode ColMergeMode(int col) const { return m_model->colMergeMode(col); }
    bool IsMergedWithAbove(int col, int row) const { return m_model->mergedWithAbove(col, row); }
    // A row kept apart joins no merged run: its cells show on their own.
    void SetRowApart(int row, bool apart) { m_model->setRowApart(row, apart); }
    bool RowApart(int row) const { return m_model->rowApart(row); }
    // The first and last row of the merged run that holds the cell.
    void MergedRun(int col, int row, int* first, int* last) const { m_model->mergedRun(col, row, first, last); }

    // --- rows and columns ---
    void SetColHidden(int col, bool hidden);
    bool ColHidden(int col) const;
    // Columns left out of reports (the report-column chooser's choice) stay on
    // screen and are left out of printing. The grid takes the choice stored
    // for it in its window's layout file when it is first shown.
    void SetColPrintHidden(int col, bool hidden);
    bool ColPrintHidden(int col) const;
    bool ColPrinted(int col) const { return col >= 1 && col <= MaxCols() && !ColHidden(col) && !ColPrintHidden(col); }
    void SetRowHidden(int row, bool hidden);
    bool RowHidden(int row) const;
    double ColWidth(int col) const;
    void SetColWidth(int col, double chars);
    int ColWidthPixels(int col) const;
    void SetColWidthPixels(int col, int pixels);
    // Widens the column (never narrows it, nor a hidden one) so that the text
    // shows uncut in the grid's font, also in bold (as total rows show). A sum
    // formula's value widens its own column so.
    void FitColWidthToText(int col, const QString& text);
    // Row -1: every row; row 0: the column-header rows (each band).
    double RowHeight(int row) const;
    void SetRowHeight(int row, double points);
    int RowHeightPixels(int row) const;
    void SetRowHeightPixels(int row, int pixels);
    int HeaderBandHeight() const;
    bool RowPageBreak(int row) const { return m_model->rowPageBreak(row); }
    void SetRowPageBreak(int row, bool on) { m_model->setRowPageBreak(row, on); }
    bool RowHeadersShow() const;
    void SetRowHeadersShow(bool show);
    bool ColHeadersShow() const;
    void SetColHeadersShow(bool show);

    // --- the active cell and selection ---
    int ActiveCol() const;
    int ActiveRow() const;
    void SetActiveCell(int col, int row);
    // The first data row shown at the top (scrolls the grid).
    int TopRow() const;
    void SetTopRow(int row);
    // 0 normal (cells), 3 single row selection.
    int OperationMode() const { return m_operationMode; }
    void SetOperationMode(int mode);
    // 0: no block selection; any other value: blocks of cells can be selected.
    int SelectBlockOptions() const { return m_selectBlockOptions; }
    // Without row mode and without block selection nothing is ever selected:
    // the active cell keeps its own colours and shows the cell cursor's frame.
    bool MarksActiveCellOnly() const { return m_operationMode != 3 && m_selectBlockOptions == 0; }
    void SetSelectBlockOptions(int options);
    // True while a cell's editor is open. A text the active cell refuses (a
    // number cell: no number, or a number beyond its range) keeps the cell
    // active and open with the typed text, selected, and the focus in it:
    // Enter, Tab, the arrow keys, a click on another cell and SetActiveCell
    // leave the cursor where it is, the edit does not end (no EditMode 0, no
    // LeaveCell) and nothing is stored. Escape gives the cell its own text back.
    bool IsEditing() const { return state() == EditingState; }
    // Ends an open edit as leaving the cell does: the typed text, a syllable
    // still in composition included, goes into the cell (EditMode 0); a text
    // the cell refuses is not taken (and told of once). A refill, fewer rows
    // and the like end an open edit so too.
    void EndEdit() { endOpenEdit(); }
    void SetEditModePermanent(bool on);
    bool EditModePermanent() const { return m_editPermanent; }
    void SetEditModeReplace(bool on) { m_editReplace = on; }
    bool EditModeReplace() const { return m_editReplace; }
    // 1: a click on a column header sorts by that column (again: reversed).
    void SetUserColAction(int action) { m_userColAction = action; }
    int UserColAction() const { return m_userColAction; }
    void Sort(int col, bool ascending);

    // --- look ---
    void SetSelBackColor(const QColor& color);
    QColor SelBackColor() const { return m_selBack; }
    void SetShadowColor(const QColor& color);
    QColor ShadowColor() const { return m_shadow; }
    void SetShadowText(const QColor& color);
    QColor ShadowText() const { return m_shadowText; }
    // The text colour of a column-header cell: its own (SetForeColor on it),
    // else the header's ShadowText.
    QColor HeaderTextColor(int col, int row) const;
    void SetOddEvenRowColor(const QColor& oddBack, const QColor& oddFore, const QColor& evenBack,
                            const QColor& evenFore);
    void SetGrayAreaBackColor(const QColor& color);
    // 1: cut-off texts show in full in a tip.
    void SetTextTip(int mode) { m_textTip = mode; }
    int TextTip() const { return m_textTip; }
    void SetRedraw(bool on);
    bool Redraw() const { return m_redraw; }
    // Settings of the grid control that change nothing here, kept so that the
    // set-up reads as the windows make it.
    void SetNoBeep(bool on) { m_noBeep = on; }
    void SetCursorType(int type) { m_cursorType = type; }
    void SetCursorStyle(int style) { m_cursorStyle = style; }
    void SetDAutoCellTypes(bool on) { m_autoCellTypes = on; }
    void SetBackColorStyle(int style) { m_backColorStyle = style; }
    void SetRefStyle(int style) { m_refStyle = style; }
    int RefStyle() const { return m_refStyle; }
    // The grid has no built-in action keys; kept so a set-up can say none remain.
    void SetActionKey(int action, bool shift, bool ctrl, int key);

    void Refresh() { viewport()->update(); }

    // While a cell edit started by an input method's composition is under
    // way, the grid keeps the focus and answers for the cell's editor.
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

    // --- search; letter case is ignored, an empty text matches nothing ---
    // The column of the first cell of `row` after column `colAfter` up to
    // `colLast` whose text matches, -1 when none. flags: SearchFlagsNone (the
    // whole cell) or SearchFlagsPartialMatch (a part of it). A cell matches by
    // its text or by its text as shown (a number with its separators).
    int SearchRow(int row, int colAfter, int colLast, const QString& text, int flags) const;
    // The same down column `col`, after row `rowAfter` up to `rowLast`: the row.
    int SearchCol(int col, int rowAfter, int rowLast, const QString& text, int flags) const;

signals:
    void Click(int col, int row);
    void DblClick(int col, int row);
    void RightClick(int col, int row, const QPoint& globalPos);
    // mode 1: editing of the cell begins; mode 0: it ends, changeMade telling
    // whether the text changed. oldText is the text before the edit.
    void EditMode(int col, int row, int mode, bool changeMade, const QString& oldText);
    // A check-box cell was ticked (buttonDown 1) or unticked (0) by the user,
    // or a button cell was pressed.
    void ButtonClicked(int col, int row, int buttonDown);
    // The user changed a cell, or a formula's value changed.
    void Change(int col, int row);
    void ColWidthChange(int col1, int col2);
    void BlockSelected(int col1, int row1, int col2, int row2);
    void LeaveCell(int col, int row, int newCol, int newRow);
    // A number cell refused the typed text without a word, as it holds no
    // number at all (a number beyond the cell's range the grid tells itself);
    // the cell keeps its old value and stays open with the typed text.
    void EditError(int col, int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    bool event(QEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    using QTableView::edit;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    friend class SpreadDelegate;
    friend class SpreadSelection;
    // True when the open edit holds a text its cell refuses; the refusal is
    // told (once for the same text) and the cell kept open. Asked before the
    // cursor moves.
    bool keepsRefusedEdit();
    // True while the open edit holds a text its cell refuses (nothing told).
    bool holdsRefusedText() const;
    // The refused edit's editor, kept open: its text selected, the focus in it.
    void holdRefusedEdit(QWidget* editor);
    static bool isWindowKey(int key);
    static bool isModifierKey(int key);
    static bool isMoveKey(int key);
    QWidget* composingEditor() const;
    bool cellMatches(int col, int row, const QString& text, int flags) const;
    void applySelectionMode();
    void applyPalette();
    double charWidth() const;
    void toggleCheck(const QModelIndex& index);
    void headerClicked(int section);
    void shiftSpans(int row, int delta);
    void paintCorner(QWidget* corner);
    // Takes the open editor's text into its cell and ends the edit (EditMode 0).
    void endOpenEdit();
    // Puts the syllable the input method is composing into the open editor's text.
    void takeComposed();
    // What the input method sent the open editor (seen by the delegate).
    void editorInput(const QInputMethodEvent& event);
    // The keys that leave the open cell editor (seen by the delegate): Tab and
    // Shift+Tab, and Left and Right at the edge of the text or over all of it.
    bool editorKey(QWidget* editor, QKeyEvent* event);
    // Gives the focus to the window's next (or previous) control after the grid.
    void focusNeighbour(bool next);
    // False once a widget that held the grid when the edit began is being destroyed.
    bool ownersIntact() const;
    void paintMergedRuns(QPainter& painter, const QRect& dirty);

    SpreadModel* m_model;
    SpreadHeader* m_header;
    struct HeaderSpan
    {
        int col, band, cols, bands;
    };
    std::vector<HeaderSpan> m_headerSpans;
    struct DataSpan
    {
        int col, row, cols, rows;
    };
    std::vector<DataSpan> m_dataSpans;
    QWidget* m_corner = nullptr;
    QModelIndex m_editing;
    QString m_editOld;
    std::vector<std::pair<QPointer<QWidget>, const std::type_info*>> m_editOwners;
    bool m_keepClosed = false;
    QPersistentModelIndex m_refused;
    bool m_refusedTold = false;
    // The refused text the open editor is held with, told already.
    QString m_heldText;
    bool m_held = false;
    // An edit being ended by the grid itself (EndEdit, a refill): it closes even with a refused text.
    bool m_forceClose = false;
    bool m_moveRefused = false; // a move the refused edit kept back, since the last mouse press
    int m_operationMode = 0;
    int m_selectBlockOptions = 0;
    bool m_editPermanent = false;
    bool m_editReplace = false;
    int m_userColAction = 0;
    int m_sortCol = 0;
    bool m_sortAscending = true;
    QColor m_selBack = QColor(254, 254, 186);
    QColor m_shadow = QColor(240, 240, 240);
    QColor m_shadowText = Qt::black;
    std::map<std::pair<int, int>, QColor> m_headerFore; // (column, header row)
    QColor m_grayArea = Qt::white;
    int m_textTip = 0;
    bool m_redraw = true;
    bool m_noBeep = false;
    int m_cursorType = 0, m_cursorStyle = 0, m_backColorStyle = 0, m_refStyle = 0;
    bool m_autoCellTypes = false;
    bool m_pressExtended = false;
    QPersistentModelIndex m_pressedCheck; // the check-box cell the left button went down on
    std::vector<bool> m_printHidden;      // index col - 1
    bool m_reportColsLoaded = false;
    bool m_closing = false;
    // The editor opened by a composition while the grid keeps the focus;
    // m_openingComposed while it is being opened.
    QPointer<QWidget> m_composingEditor;
    QString m_preedit; // what the input method composes in the open editor now
    // The input method committed into the open editor since takeComposed began.
    bool m_composedCommitted = false;
    bool m_openingComposed = false;
    bool m_forwardingKey = false;
};

} // namespace grid
