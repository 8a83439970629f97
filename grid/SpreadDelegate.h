#pragma once
// Draws the check-box and button cells of the grid and gives number cells an
// editor that takes only numbers; tells when a cell refuses an edited text.
#include <QStyledItemDelegate>

namespace grid {

class SpreadDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

signals:
    // The cell refused the edited text (not a number, or beyond its number range).
    void valueRefused(const QModelIndex& index) const;
};

} // namespace grid
