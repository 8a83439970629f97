/*
 * Draws the grid's column header in one or more bands, sizes both headers and turns right presses
 * on them into the grid's RightClick signal. Band count, spans, texts and colours come from the
 * grid at each paint, so the column header keeps only its band height. The code moves between
 * three numberings: grid columns from 1, logical sections from 0, and visual positions, which
 * paintEvent walks. The row header leaves painting to the base class and only shortens the width
 * measurement.
 */
#include "grid/SpreadHeader.h"

#include "grid/SpreadModel.h"
#include "grid/fpSpread.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace grid {

SpreadHeader::SpreadHeader(fpSpread* grid) : QHeaderView(Qt::Horizontal, grid), m_grid(grid)
{
    setSectionsClickable(true);
    setHighlightSections(false);
    setDefaultAlignment(Qt::AlignCenter);
}

// The height enters sizeHint, so the layout is told as well as the viewport; heights under 8 are
// raised to 8.
void SpreadHeader::setBandHeight(int height)
{
    m_band = qMax(8, height);
    updateGeometry();
    viewport()->update();
}

int SpreadHeader::bands() const
{
    return m_grid->ColHeaderRows();
}

QSize SpreadHeader::sizeHint() const
{
    QSize s = QHeaderView::sizeHint();
    s.setHeight(m_band * bands());
    return s;
}

void SpreadHeader::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::RightButton) {
        QHeaderView::mousePressEvent(event);
        return;
    }
    const int section = logicalIndexAt(event->position().toPoint());
    // Row 0 stands for the header. Section 4 is sent as column 5, and a press beyond the last
    // section as column 0. The base class never sees a right press, so it selects nothing.
    emit m_grid->RightClick(section >= 0 ? section + 1 : 0, 0, event->globalPosition().toPoint());
    event->accept();
}

void SpreadHeader::paintEvent(QPaintEvent* event)
{
    QPainter p(viewport());
    const QColor back = m_grid->ShadowColor();
    const QColor line = back.darker(130);
    p.fillRect(event->rect(), back);
    const int first = visualIndexAt(event->rect().left());
    int last = visualIndexAt(event->rect().right());
    // No section under the left edge leaves only the background to paint; none under the right
    // edge means the sections end earlier, so painting runs to the last one.
    if (first < 0)
        return;
    if (last < 0)
        last = count() - 1;
    const int k = bands();
    // Bands share the height really given, not m_band: 60 pixels and 3 bands make 20 each. The
    // lower bounds avoid a division by zero and a band without height.
    const int band = qMax(1, viewport()->height() / qMax(1, k));
    p.setFont(font());
    for (int b = 0; b < k; ++b) {
        const int row = b == 0 ? 0 : HeaderRow(b);
        for (int v = first; v <= last; ++v) {
            const int logical = logicalIndex(v);
            if (isSectionHidden(logical))
                continue;
            const int col = logical + 1;
            // The starting values describe a cell without a span: its own anchor, one column by
            // one row.
            int anchorCol = col, anchorRow = row, spanCols = 1, spanRows = 1;
            m_grid->GetCellSpan(col, row, &anchorCol, &anchorRow, &spanCols, &spanRows);
            const int anchorBand = anchorRow == 0 ? 0 : anchorRow - HeaderRowBase;
            // A spanned cell is drawn once: by its first visible column in its first band.
            if (anchorBand != b)
                continue;
            bool firstVisible = true;
            // Columns left of the painted part do not count, so a span cut by the edge is still
            // drawn. With columns 2 to 4 joined and painting from column 3, column 3 draws the
            // span and column 4 finds it done.
            for (int c = anchorCol; c < col; ++c)
                if (!isSectionHidden(c - 1) && visualIndex(c - 1) >= first)
                    firstVisible = false;
            if (!firstVisible && v != first)
                continue;
            int left = sectionViewportPosition(anchorCol - 1);
            int width = 0;
            // Hidden columns add no width: joined columns of 80, hidden and 50 pixels give 130.
            for (int c = anchorCol; c < anchorCol + spanCols && c <= count(); ++c)
                if (!isSectionHidden(c - 1))
                    width += sectionSize(c - 1);
            if (isSectionHidden(anchorCol - 1))
                left = sectionViewportPosition(logical);
            // The rectangle covers the whole span, even outside the painted part, so its text
            // stays centred on the full cell. Band 1 over two rows of 20 pixels runs from 20 to
            // 60.
            const QRect rect(left, b * band, width, band * spanRows);
            p.setPen(line);
            p.drawLine(rect.topRight(), rect.bottomRight());
            p.drawLine(rect.bottomLeft(), rect.bottomRight());
            p.setPen(m_grid->HeaderTextColor(anchorCol, anchorRow));
            p.drawText(rect.adjusted(2, 0, -2, 0), Qt::AlignCenter | Qt::TextSingleLine,
                       m_grid->Model()->text(anchorCol, anchorRow));
        }
    }
}

RowHeader::RowHeader(fpSpread* grid) : QHeaderView(Qt::Vertical, grid), m_grid(grid)
{
    // As the table view's own row header.
    setSectionsClickable(true);
    setHighlightSections(true);
}

void RowHeader::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::RightButton) {
        QHeaderView::mousePressEvent(event);
        return;
    }
    const int section = logicalIndexAt(event->position().toPoint());
    emit m_grid->RightClick(0, section >= 0 ? section + 1 : 0, event->globalPosition().toPoint());
    event->accept();
}

// Measures one section instead of up to two hundred, and goes back to the base class as soon as a
// condition for that fails. With 250 rows the texts of rows 1 to 100 and 151 to 250 are checked.
QSize RowHeader::sizeHint() const
{
    const int n = count();
    // The stock header measures the first and the last hundred shown sections.
    constexpr int kMeasured = 100;
    if (n == 0 || hiddenSectionCount() > 0 || isSortIndicatorShown() || !digitsEvenlyWide() ||
        !numbersOnly(1, qMin(n, kMeasured)) || !numbersOnly(qMax(1, n - kMeasured + 1), n))
        return QHeaderView::sizeHint();
    // Single-line numbers in one font: the last has the most digits, and no
    // other is wider or taller.
    return sectionSizeFromContents(n - 1);
}

bool RowHeader::digitsEvenlyWide() const
{
    // The font a section is measured in.
    QFont bold = font();
    bold.setBold(true);
    // The answer depends on the font alone, so it is kept until the bold font differs.
    if (m_checked && bold == m_checkedFont)
        return m_evenDigits;
    m_checked = true;
    m_checkedFont = bold;
    const QFontMetricsF metrics(bold);
    const qreal digit = metrics.horizontalAdvance(QLatin1Char('0'));
    m_evenDigits = digit > 0;
    for (char c = '1'; c <= '9' && m_evenDigits; ++c)
        m_evenDigits = qFuzzyCompare(metrics.horizontalAdvance(QLatin1Char(c)), digit);
    // Nor do digits side by side pull together.
    m_evenDigits = m_evenDigits && qFuzzyCompare(metrics.horizontalAdvance(QStringLiteral("0123456789")), 10 * digit);
    return m_evenDigits;
}

bool RowHeader::numbersOnly(int first, int last) const
{
    const SpreadModel* model = m_grid->Model();
    // On another model the grid's texts would say nothing about what this header shows, so the
    // shortcut is refused.
    if (static_cast<const QAbstractItemModel*>(model) != this->model())
        return false;
    // One row with a text of its own in column 0 is enough to refuse, since that text may be wider
    // than the last number.
    for (int row = first; row <= last; ++row)
        if (!model->text(0, row).isEmpty())
            return false;
    return true;
}

} // namespace grid
