#include "grid/SpreadHeader.h"

#include "grid/SpreadModel.h"
#include "grid/fpSpread.h"

#include <QPaintEvent>
#include <QPainter>

namespace grid {

SpreadHeader::SpreadHeader(fpSpread* grid) : QHeaderView(Qt::Horizontal, grid), m_grid(grid)
{
    setSectionsClickable(true);
    setHighlightSections(false);
    setDefaultAlignment(Qt::AlignCenter);
}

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

void SpreadHeader::paintEvent(QPaintEvent* event)
{
    QPainter p(viewport());
    const QColor back = m_grid->ShadowColor();
    const QColor line = back.darker(130);
    p.fillRect(event->rect(), back);
    const int first = visualIndexAt(event->rect().left());
    int last = visualIndexAt(event->rect().right());
    if (first < 0)
        return;
    if (last < 0)
        last = count() - 1;
    const int k = bands();
    const int band = qMax(1, viewport()->height() / qMax(1, k));
    p.setFont(font());
    for (int b = 0; b < k; ++b) {
        const int row = b == 0 ? 0 : HeaderRow(b);
        for (int v = first; v <= last; ++v) {
            const int logical = logicalIndex(v);
            if (isSectionHidden(logical))
                continue;
            const int col = logical + 1;
            int anchorCol = col, anchorRow = row, spanCols = 1, spanRows = 1;
            m_grid->GetCellSpan(col, row, &anchorCol, &anchorRow, &spanCols, &spanRows);
            const int anchorBand = anchorRow == 0 ? 0 : anchorRow - HeaderRowBase;
            // A spanned cell is drawn once: by its first visible column in its first band.
            if (anchorBand != b)
                continue;
            bool firstVisible = true;
            for (int c = anchorCol; c < col; ++c)
                if (!isSectionHidden(c - 1) && visualIndex(c - 1) >= first)
                    firstVisible = false;
            if (!firstVisible && v != first)
                continue;
            int left = sectionViewportPosition(anchorCol - 1);
            int width = 0;
            for (int c = anchorCol; c < anchorCol + spanCols && c <= count(); ++c)
                if (!isSectionHidden(c - 1))
                    width += sectionSize(c - 1);
            if (isSectionHidden(anchorCol - 1))
                left = sectionViewportPosition(logical);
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

} // namespace grid
