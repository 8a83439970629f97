/*
 * Paints the grid's cells, opens their editors and writes the edited text back. Check-box and
 * button cells are drawn in two layers, the bare item and then the control; other types are left
 * to the base class. While an editor is open, eventFilter shows its key, input-method and focus
 * events to the grid before the base class acts on them. At commit setModelData offers the text to
 * the model and reports a refusal by signal, and the held text in the grid then decides whether
 * losing the focus may close the editor.
 */
#include "grid/SpreadDelegate.h"

#include "grid/SpreadModel.h"
#include "grid/fpSpread.h"
#include "shell/ui/modMsgBox.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpressionValidator>

namespace grid {

void SpreadDelegate::paint(QPainter* painter, const QStyleOptionViewItem& given, const QModelIndex& index) const
{
    QStyleOptionViewItem option = given;
    const auto* grid = qobject_cast<const fpSpread*>(option.widget);
    // A view that is not an fpSpread gives a null grid here and is painted in the ordinary way.
    const bool cursorOnly = grid && grid->MarksActiveCellOnly();
    if (cursorOnly)
        option.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus); // the frame below marks it
    paintCell(painter, option, index);
    if (cursorOnly && index == grid->currentIndex())
        paintCursorFrame(painter, option.rect);
}

void SpreadDelegate::paintCursorFrame(QPainter* painter, const QRect& rect)
{
    // The cell cursor: a frame over the cell's own colours.
    painter->save();
    painter->setPen(QPen(QColor(64, 64, 64), 1));
    painter->setBrush(Qt::NoBrush);
    // The half-pixel offsets put the 1-pixel pen on whole pixels inside the cell: a 100 by 20 cell
    // at 0,0 gets a frame from 0.5,0.5 to 98.5,18.5.
    painter->drawRect(QRectF(rect).adjusted(0.5, 0.5, -1.5, -1.5));
    painter->restore();
}

void SpreadDelegate::paintCell(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const int type = index.data(SpreadModel::CellTypeRole).toInt();
    if (type != CellTypeCheckBox && type != CellTypeButton) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem base = option;
    initStyleOption(&base, index);
    // Text and check indicator are taken out so that the style draws only background and
    // selection; otherwise they would show beside the control drawn next.
    base.text.clear();
    base.features &= ~QStyleOptionViewItem::HasCheckIndicator;
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &base, painter, widget);
    if (type == CellTypeCheckBox) {
        QStyleOptionButton box;
        const int size = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, widget);
        // Centres the square: with size 13 and centre 50 it starts at 50 - 6 = 44 and ends at 56.
        box.rect = QRect(option.rect.center().x() - size / 2, option.rect.center().y() - size / 2, size, size);
        box.state = QStyle::State_Enabled |
                    (index.data(Qt::CheckStateRole).toInt() == Qt::Checked ? QStyle::State_On : QStyle::State_Off);
        style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, widget);
        return;
    }
    QStyleOptionButton button;
    button.rect = option.rect.adjusted(1, 1, -1, -1);
    button.text = index.data(SpreadModel::ButtonTextRole).toString();
    button.state = QStyle::State_Enabled | QStyle::State_Raised;
    button.fontMetrics = option.fontMetrics;
    style->drawControl(QStyle::CE_PushButton, &button, painter, widget);
}

QWidget* SpreadDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const
{
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    // An editor opened by an input method's composition must not take the
    // focus as it opens: the focus change would reset the composition. The
    // grid as its focus proxy keeps the focus where it is; the grid removes
    // the proxy once the editor is open.
    if (auto* grid = qobject_cast<fpSpread*>(this->parent()); editor && grid && grid->m_openingComposed)
        editor->setFocusProxy(grid);
    if (index.data(SpreadModel::CellTypeRole).toInt() == CellTypeNumber) {
        if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            // Takes text such as "-1,234.5", but also "-" or "," without a digit, and knows
            // nothing of the cell's range. Both are left to setModelData.
            static const QRegularExpression number(QStringLiteral(R"(-?[0-9,]*(\.[0-9]*)?)"));
            line->setValidator(new QRegularExpressionValidator(number, line));
            line->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
    }
    return editor;
}

bool SpreadDelegate::eventFilter(QObject* watched, QEvent* event)
{
    auto* grid = qobject_cast<fpSpread*>(parent());
    // Only the widget at the current cell gets this treatment; events of others go straight to the
    // base class.
    if (grid && watched->isWidgetType() && watched == grid->indexWidget(grid->currentIndex())) {
        switch (event->type()) {
        case QEvent::KeyPress:
            // A key the grid has used stops here, so neither the editor nor the base class, which
            // commits on Enter and Tab, sees it.
            if (grid->editorKey(static_cast<QWidget*>(watched), static_cast<QKeyEvent*>(event)))
                return true;
            break;
        case QEvent::InputMethod:
            grid->editorInput(*static_cast<QInputMethodEvent*>(event));
            break;
        case QEvent::FocusAboutToChange:
            grid->takeComposed();
            break;
        case QEvent::FocusOut:
            // The base class commits and closes the editor on this event, so composed text must be
            // in the line before that. Returning false below skips the base class but still lets
            // the editor have the event.
            grid->takeComposed();
            // A refused text the user has been told of stays open as it is
            // while the focus is elsewhere (a message box, another window).
            if (auto* line = qobject_cast<QLineEdit*>(watched);
                line && grid->m_held && line->text() == grid->m_heldText)
                return false;
            break;
        default:
            break;
        }
    }
    return QStyledItemDelegate::eventFilter(watched, event);
}

// Number cells in a line edit get the refusal handling; anything else goes to the base class.
void SpreadDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    auto* line = qobject_cast<QLineEdit*>(editor);
    auto* spread = qobject_cast<SpreadModel*>(model);
    if (!line || !spread || index.data(SpreadModel::CellTypeRole).toInt() != CellTypeNumber) {
        QStyledItemDelegate::setModelData(editor, model, index);
        return;
    }
    const QString text = line->text();
    static const QRegularExpression digit(QStringLiteral("[0-9]"));
    if (model->setData(index, text, Qt::EditRole))
        return;
    // A text with a digit is a number the model refused and is explained to the user; one like "-"
    // is only signalled.
    const bool number = text.contains(digit);
    // The message box takes the focus from the editor, so receivers must know of the refusal
    // before it opens.
    emit valueRefused(index, number);
    if (!number)
        return;
    // Model indexes count from 0 with the row first, the grid from 1 with the column first: index
    // row 4, column 2 is effective(3, 5).
    const NumberFormat& f = spread->effective(index.column() + 1, index.row() + 1).number;
    // The limits are shown with the cell's own decimals: 0 and 100 with two decimals read "0.00 ~
    // 100.00".
    shell::MsgInfo(QStringLiteral("입력 범위를 벗어난 숫자입니다.\r\n(") + QString::number(f.min, 'f', f.decimals) +
                   QStringLiteral(" ~ ") + QString::number(f.max, 'f', f.decimals) + QStringLiteral(")"));
}

} // namespace grid
