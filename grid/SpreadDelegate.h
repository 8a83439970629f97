#pragma once
// Draws the check-box and button cells of the grid and gives number cells an
// editor that takes only numbers within the cell's range, and tells of the
// numbers it refuses.
#include <QStyledItemDelegate>

namespace grid {

class SpreadDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // A number the cell refuses (out of its range, or too long to be exact)
    // keeps the cell's value and is told; a text that holds no number at all
    // is refused without a word. Either refusal is reported by valueRefused
    // (before the message), so that the grid keeps the cell open.
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

    // Notes the input method's pre-edit in the open editor and, before the
    // editor loses the focus (and is closed), puts a syllable still in
    // pre-edit into its text.
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The frame that marks the active cell of a grid that selects nothing.
    static void paintCursorFrame(QPainter* painter, const QRect& rect);

signals:
    // `told`: the grid's message says why (else the text held no number).
    void valueRefused(const QModelIndex& index, bool told) const;

private:
    void paintCell(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
};

} // namespace grid
