#include "grid/print/SpreadPrintEngine.h"

#include "grid/fpSpread.h"
#include "grid/print/PrintJobCheck.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <map>
#include <set>
#include <utility>

namespace grid::print {

namespace {

constexpr double UnitsPerInch = 96;
constexpr int PdfDotsPerInch = 1200;
constexpr double TwipsPerUnit = 1440 / UnitsPerInch;
constexpr double FitMarginTwips = 360; // fit-to-page prints with quarter-inch margins
constexpr double Gap = 8;              // between the header, the table and the footer
// One column-width unit on paper: the width of a character of the system's
// fixed font (8 pixels at 96 dpi), the unit the lists' widths were designed
// in. On screen a unit is one and a half digits of the grid's font, about ten
// pixels with the Korean fonts here; printed at that size, a list designed to
// fit a portrait page across loses its last columns to a page of their own.
constexpr double UnitsPerColumnUnit = 8;
constexpr double CellTextPadding = 2 * 2 + 1; // the text's inset on both sides and the grid line
const QColor LineColor(192, 192, 192);
const QColor HeaderLineColor(128, 128, 128);

bool isNumberText(const QString& text)
{
    static const QString numberChars = QStringLiteral("0123456789,.-+:/()%");
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar ch) { return numberChars.contains(ch); });
}

QRectF contentRect(QSizeF page, double left, double right, double top, double bottom)
{
    return QRectF(left / TwipsPerUnit, top / TwipsPerUnit, page.width() - (left + right) / TwipsPerUnit,
                  page.height() - (top + bottom) / TwipsPerUnit);
}

} // namespace

SpreadPrintEngine::SpreadPrintEngine(const fpSpread& grid, const SpreadPrintSettings& settings, QSizeF paper)
    : m_grid(grid), m_s(settings)
{
    m_pxToUnit = UnitsPerInch / qMax(1, grid.logicalDpiX());
    int r1 = 1, r2 = grid.DataRowCnt(), c1 = 1, c2 = grid.MaxCols();
    if (m_s.type == PrintType::CellRange && m_s.blockCol1 >= 1 && m_s.blockRow1 >= 1) {
        c1 = m_s.blockCol1, c2 = qMin(m_s.blockCol2, grid.MaxCols());
        r1 = m_s.blockRow1, r2 = qMin(m_s.blockRow2, grid.MaxRows());
    }
    for (int r = r1; r <= r2; ++r)
        if (!grid.RowHidden(r)) {
            m_rows.push_back(r);
            m_rowH.push_back(grid.RowHeightPixels(r) * m_pxToUnit);
        }
    for (int c = c1; c <= c2; ++c)
        if (grid.ColPrinted(c))
            m_cols.push_back(c);
    m_rowHeaders = m_s.rowHeaders && grid.RowHeadersShow();
    m_colHeaders = m_s.colHeaders && grid.ColHeadersShow();
    m_rowHeaderWidth = m_rowHeaders ? qMax(30, grid.ColWidthPixels(0)) * m_pxToUnit : 0;
    m_bands = m_colHeaders ? grid.ColHeaderRows() : 0;
    m_bandHeight = grid.HeaderBandHeight() * m_pxToUnit;
    const ColumnSizes sizes = columnSizes();
    m_colW = sizes.width;

    const QFont base = PageFont(grid.font(), grid.font().pointSizeF() > 0 ? grid.font().pointSizeF() : 9);
    m_header = HeaderFooterLayout(m_s.headerCode, base);
    m_footer = HeaderFooterLayout(m_s.footerCode, base);

    double gridWidth = m_rowHeaderWidth;
    for (double w : m_colW)
        gridWidth += w;
    const QSizeF portrait(qMin(paper.width(), paper.height()) * UnitsPerInch,
                          qMax(paper.width(), paper.height()) * UnitsPerInch);
    const QSizeF landscape = portrait.transposed();
    if (m_s.scalingMethod != 0) {
        // Fit-to-page takes the orientation that shrinks the print least.
        const double m = FitMarginTwips;
        const double wide = contentRect(landscape, m, m, m, m).width();
        const double narrow = contentRect(portrait, m, m, m, m).width();
        m_orientation = gridWidth > narrow ? 2 : 1;
        m_pageSize = m_orientation == 2 ? landscape : portrait;
        m_content = contentRect(m_pageSize, m, m, m, m);
        m_scale = gridWidth > 0 ? qMin(1.0, (m_orientation == 2 ? wide : narrow) / gridWidth) : 1.0;
    } else {
        m_orientation = m_s.orientation == 2 ? 2 : 1;
        m_pageSize = m_orientation == 2 ? landscape : portrait;
        m_content = contentRect(m_pageSize, m_s.marginLeft, m_s.marginRight, m_s.marginTop, m_s.marginBottom);
    }

    const double availW = m_content.width() / m_scale - m_rowHeaderWidth;
    double tableH = m_content.height() - (m_header.height() > 0 ? m_header.height() + Gap : 0) -
                    (m_footer.height() > 0 ? m_footer.height() + Gap : 0);
    const double availH = tableH / m_scale - m_bands * m_bandHeight;

    m_colPages = fitColumnsAcross(sizes, availW);
    m_rowPages = splitIntoPages(m_rowH, availH, [&](int i) { return grid.RowPageBreak(m_rows[size_t(i)]); });
}

std::vector<SpreadPrintEngine::Range> SpreadPrintEngine::splitIntoPages(const std::vector<double>& sizes, double room,
                                                                        const std::function<bool(int)>& breakBefore)
{
    std::vector<Range> pages;
    int start = 0;
    double used = 0;
    for (int i = 0; i < int(sizes.size()); ++i) {
        if (i > start && (used + sizes[size_t(i)] > room + 0.01 || breakBefore(i))) {
            pages.push_back({start, i - 1});
            start = i;
            used = 0;
        }
        used += sizes[size_t(i)];
    }
    pages.push_back({start, int(sizes.size()) - 1});
    return pages;
}

SpreadPrintEngine::ColumnSizes SpreadPrintEngine::columnSizes() const
{
    // Texts made of digits and their signs (amounts, dates, times, telephone
    // numbers) are never cut: their column is widened to the widest of them.
    // Other texts are clipped by their column, as on screen. Each is measured
    // in the font it prints in.
    std::map<QString, QFontMetricsF> metrics;
    const auto metricsOf = [&](int col, int row) -> const QFontMetricsF& {
        const QFont f = m_grid.CellFont(col, row);
        const QFont font = PageFont(f, f.pointSizeF() > 0 ? f.pointSizeF() : 9);
        auto it = metrics.find(font.key());
        if (it == metrics.end())
            it = metrics.emplace(font.key(), QFontMetricsF(font)).first;
        return it->second;
    };
    const auto measure = [&](int col, int row, const QString& text) {
        return metricsOf(col, row).horizontalAdvance(text) + CellTextPadding;
    };
    ColumnSizes sizes;
    for (int col : m_cols) {
        const double designed = m_grid.ColWidth(col) * UnitsPerColumnUnit;
        double numbers = 0;
        const QFontMetricsF* plainRows = nullptr; // the font of the rows that look as their column says
        for (int row : m_rows) {
            const QString text = m_grid.DisplayText(col, row);
            if (!isNumberText(text))
                continue;
            if (!m_grid.Model()->rowFollowsColumns(row)) {
                numbers = qMax(numbers, measure(col, row, text));
                continue;
            }
            if (!plainRows)
                plainRows = &metricsOf(col, row);
            numbers = qMax(numbers, plainRows->horizontalAdvance(text) + CellTextPadding);
        }
        double caption = 0;
        for (int k = 0; k < m_bands; ++k) {
            const int row = k == 0 ? 0 : HeaderRow(k);
            int ac, ar, nc, nr;
            if (!m_grid.GetCellSpan(col, row, &ac, &ar, &nc, &nr) || nc == 1)
                caption = qMax(caption, measure(col, row, m_grid.Text(col, row)));
        }
        sizes.designed.push_back(designed);
        sizes.width.push_back(qMax(designed, numbers));
        // A column without numbers may give room to its neighbours' numbers,
        // down to its caption's width and never below half its own.
        sizes.least.push_back(numbers > 0 ? sizes.width.back() : qMin(designed, qMax(caption, designed / 2)));
    }
    return sizes;
}

std::vector<SpreadPrintEngine::Range> SpreadPrintEngine::fitColumnsAcross(const ColumnSizes& sizes, double room)
{
    const auto never = [](int) { return false; };
    const auto pages = splitIntoPages(m_colW, room, never);
    const auto designedPages = splitIntoPages(sizes.designed, room, never);
    if (pages.size() <= designedPages.size())
        return pages;
    // The numbers widened the table past the pages it was designed for: the
    // columns without numbers on each page give up the room they need, each
    // in proportion to what it can spare. Where they cannot, the pages follow
    // the widened columns.
    std::vector<double> width = m_colW;
    for (const Range& page : designedPages) {
        double used = 0, spare = 0;
        for (int i = page.first; i <= page.last; ++i) {
            used += width[size_t(i)];
            spare += width[size_t(i)] - sizes.least[size_t(i)];
        }
        const double excess = used - room;
        if (excess <= 0)
            continue;
        if (excess > spare)
            return pages;
        for (int i = page.first; i <= page.last; ++i)
            width[size_t(i)] -= (width[size_t(i)] - sizes.least[size_t(i)]) * excess / spare;
    }
    m_colW = width;
    return designedPages;
}

int SpreadPrintEngine::FirstRowOfPage(int page) const
{
    if (page < 1 || page > PageCount())
        return -1;
    const Range& r = m_rowPages[size_t((page - 1) % int(m_rowPages.size()))];
    return r.first <= r.last ? m_rows[size_t(r.first)] : -1;
}

std::vector<int> SpreadPrintEngine::ColumnsOfPage(int page) const
{
    std::vector<int> cols;
    if (page < 1 || page > PageCount())
        return cols;
    const Range& c = m_colPages[size_t((page - 1) / int(m_rowPages.size()))];
    for (int j = c.first; j <= c.last; ++j)
        cols.push_back(m_cols[size_t(j)]);
    return cols;
}

QColor SpreadPrintEngine::printColor(const QColor& c) const
{
    if (m_s.color)
        return c;
    const int g = qGray(c.rgb());
    return QColor(g, g, g);
}

void SpreadPrintEngine::addCell(const QRectF& r, int col, int row, const QString& text) const
{
    m_pageCells.push_back({r, col, row, text});
}

void SpreadPrintEngine::paintCells(QPainter& p) const
{
    // The backs of all cells first, a run of one colour along a row as one
    // box, then the contents: the pen and brush change a few times per page
    // rather than at every shaded cell (each change is written into a PDF).
    p.setPen(Qt::NoPen);
    QColor brush;
    for (size_t i = 0; i < m_pageCells.size(); ++i) {
        const QColor back = printColor(m_grid.CellBackColor(m_pageCells[i].col, m_pageCells[i].row));
        if (back == Qt::white) // the paper is white already
            continue;
        QRectF run = m_pageCells[i].rect;
        while (i + 1 < m_pageCells.size()) {
            const PageCell& next = m_pageCells[i + 1];
            if (!qFuzzyCompare(next.rect.top(), run.top()) || !qFuzzyCompare(next.rect.height(), run.height()) ||
                qAbs(next.rect.left() - run.right()) > 0.01 ||
                printColor(m_grid.CellBackColor(next.col, next.row)) != back)
                break;
            run.setRight(next.rect.right());
            ++i;
        }
        if (back != brush)
            p.setBrush(brush = back);
        p.drawRect(run);
    }
    p.setBrush(Qt::NoBrush);
    for (const PageCell& c : m_pageCells)
        paintCell(p, c.rect, c.col, c.row, c.text);
    m_pageCells.clear();
}

void SpreadPrintEngine::paintCell(QPainter& p, const QRectF& r, int col, int row, const QString& text) const
{
    const QColor fore = printColor(m_grid.CellForeColor(col, row));
    if (m_grid.CellType(col, row) == CellTypeCheckBox) {
        const double s = qMin(12.0, r.height() - 4);
        const QRectF box(r.center().x() - s / 2, r.center().y() - s / 2, s, s);
        p.setPen(QPen(fore, 1));
        p.drawRect(box);
        if (text == QLatin1String("1")) {
            p.drawLine(QPointF(box.left() + 2, box.center().y()), QPointF(box.center().x(), box.bottom() - 2));
            p.drawLine(QPointF(box.center().x(), box.bottom() - 2), QPointF(box.right() - 2, box.top() + 2));
        }
    } else if (!text.isEmpty()) {
        const QFont f = m_grid.CellFont(col, row);
        const QFont font = PageFont(f, f.pointSizeF() > 0 ? f.pointSizeF() : 9);
        if (font != p.font())
            p.setFont(font);
        if (fore != p.pen().color() || p.pen().style() == Qt::NoPen)
            p.setPen(fore);
        p.drawText(r.adjusted(2, 0, -2, 0), int(m_grid.CellAlignment(col, row)) | Qt::TextSingleLine, text);
    }
    if (m_s.gridLines) {
        // Each cell gives its right and bottom edges; the table's top and
        // left edges come from the headers or the border. The page draws
        // them all at once after its cells.
        m_pageLines.emplace_back(r.topRight(), r.bottomRight());
        m_pageLines.emplace_back(r.bottomLeft(), r.bottomRight());
    }
}

void SpreadPrintEngine::paintGridLines(QPainter& p) const
{
    if (m_pageLines.empty())
        return;
    // Edges that continue one another become one line: a column's right
    // edges run down the page as one stroke, a row's bottom edges across it.
    auto vertical = [](const QLineF& l) { return qFuzzyCompare(l.x1(), l.x2()); };
    std::sort(m_pageLines.begin(), m_pageLines.end(), [&](const QLineF& a, const QLineF& b) {
        const bool va = vertical(a), vb = vertical(b);
        if (va != vb)
            return va;
        return va ? std::pair(a.x1(), a.y1()) < std::pair(b.x1(), b.y1())
                  : std::pair(a.y1(), a.x1()) < std::pair(b.y1(), b.x1());
    });
    std::vector<QLineF> joined;
    for (const QLineF& l : m_pageLines) {
        if (!joined.empty()) {
            QLineF& last = joined.back();
            const bool v = vertical(l);
            if (v == vertical(last) && (v ? qFuzzyCompare(l.x1(), last.x1()) && l.y1() <= last.y2() + 0.01
                                          : qFuzzyCompare(l.y1(), last.y1()) && l.x1() <= last.x2() + 0.01)) {
                last.setP2(v ? QPointF(last.x2(), qMax(last.y2(), l.y2()))
                             : QPointF(qMax(last.x2(), l.x2()), last.y2()));
                continue;
            }
        }
        joined.push_back(l);
    }
    m_pageLines.clear();
    p.setPen(QPen(LineColor, 0.75));
    p.drawLines(joined.data(), int(joined.size()));
}

void SpreadPrintEngine::paintHeaderCells(QPainter& p, const std::vector<PageCell>& cells) const
{
    // All shaded boxes first, then all texts: two pen changes per page
    // instead of three per header cell (each one written into the PDF).
    p.setPen(QPen(printColor(HeaderLineColor), 0.75));
    p.setBrush(printColor(m_s.shadows ? m_grid.ShadowColor() : QColor(Qt::white)));
    for (const PageCell& c : cells)
        p.drawRect(c.rect);
    p.setBrush(Qt::NoBrush);
    p.setPen(printColor(m_grid.ShadowText()));
    for (const PageCell& c : cells) {
        if (c.text.isEmpty())
            continue;
        const QFont f = m_grid.CellFont(c.col, c.row);
        const QFont font = PageFont(f, f.pointSizeF() > 0 ? f.pointSizeF() : 9);
        if (font != p.font())
            p.setFont(font);
        // A header cell may carry its own text colour (the pen changes only then).
        const QColor fore = printColor(m_grid.HeaderTextColor(c.col, c.row));
        if (fore != p.pen().color())
            p.setPen(fore);
        p.drawText(c.rect.adjusted(2, 0, -2, 0), Qt::AlignCenter | Qt::TextSingleLine, c.text);
    }
}

void SpreadPrintEngine::collectColumnHeaders(std::vector<PageCell>& cells, const Range& cols, double top) const
{
    std::set<std::pair<int, int>> done;
    for (int k = 0; k < m_bands; ++k) {
        const int row = k == 0 ? 0 : HeaderRow(k);
        const double y = top + k * m_bandHeight;
        if (m_rowHeaders && k == 0)
            cells.push_back({QRectF(0, top, m_rowHeaderWidth, m_bands * m_bandHeight), 0, 0, {}});
        double x = m_rowHeaderWidth;
        for (int j = cols.first; j <= cols.last; x += m_colW[size_t(j)], ++j) {
            const int col = m_cols[size_t(j)];
            int ac, ar, nc, nr;
            if (!m_grid.GetCellSpan(col, row, &ac, &ar, &nc, &nr)) {
                cells.push_back({QRectF(x, y, m_colW[size_t(j)], m_bandHeight), col, row, m_grid.Text(col, row)});
                continue;
            }
            if (!done.insert({ac, ar}).second)
                continue;
            double w = 0;
            for (int jj = j; jj <= cols.last && m_cols[size_t(jj)] < ac + nc; ++jj)
                w += m_colW[size_t(jj)];
            const int band = ar == 0 ? 0 : ar - HeaderRowBase;
            const int bands = qMin(nr, m_bands - band);
            cells.push_back(
                {QRectF(x, top + band * m_bandHeight, w, bands * m_bandHeight), ac, ar, m_grid.Text(ac, ar)});
        }
    }
}

void SpreadPrintEngine::RenderPage(QPainter& p, int page) const
{
    if (page < 1 || page > PageCount())
        return;
    const Range& rows = m_rowPages[size_t((page - 1) % int(m_rowPages.size()))];
    const Range& cols = m_colPages[size_t((page - 1) / int(m_rowPages.size()))];
    p.save();
    p.setRenderHint(QPainter::TextAntialiasing);
    m_header.draw(p, m_content.left(), m_content.right(), m_content.top(), page, PageCount());
    m_footer.draw(p, m_content.left(), m_content.right(), m_content.bottom() - m_footer.height(), page, PageCount());
    p.translate(m_content.left(), m_content.top() + (m_header.height() > 0 ? m_header.height() + Gap : 0));
    p.scale(m_scale, m_scale);

    std::vector<double> xs; // left edge of each page column
    double x = m_rowHeaderWidth;
    for (int j = cols.first; j <= cols.last; x += m_colW[size_t(j)], ++j)
        xs.push_back(x);
    const double tableW = x;
    double tableH = m_bands * m_bandHeight;
    for (int i = rows.first; i <= rows.last; ++i)
        tableH += m_rowH[size_t(i)];
    // The pages are cut so that the table fits the printable area; only a
    // column or row larger than a page sticks out and is clipped. A clip in
    // force costs the PDF writer a copy of it at every clipped cell text.
    const QRectF area(-1, -1, m_content.width() / m_scale + 2, m_content.height() / m_scale + 2);
    if (tableW > area.right() || tableH > area.bottom())
        p.setClipRect(area);
    std::vector<PageCell> headers;
    collectColumnHeaders(headers, cols, 0);
    if (m_rowHeaders) {
        double hy = m_bands * m_bandHeight;
        for (int i = rows.first; i <= rows.last; hy += m_rowH[size_t(i)], ++i)
            headers.push_back({QRectF(0, hy, m_rowHeaderWidth, m_rowH[size_t(i)]), 0, m_rows[size_t(i)],
                               m_grid.RowHeaderText(m_rows[size_t(i)])});
    }
    paintHeaderCells(p, headers);

    std::set<std::pair<int, int>> spansDone;
    double y = m_bands * m_bandHeight;
    for (int i = rows.first; i <= rows.last; y += m_rowH[size_t(i)], ++i) {
        const int row = m_rows[size_t(i)];
        const double h = m_rowH[size_t(i)];
        for (int j = cols.first; j <= cols.last; ++j) {
            const int col = m_cols[size_t(j)];
            const double cx = xs[size_t(j - cols.first)], w = m_colW[size_t(j)];
            int ac, ar, nc, nr;
            if (m_grid.GetCellSpan(col, row, &ac, &ar, &nc, &nr)) {
                if (!spansDone.insert({ac, ar}).second)
                    continue;
                double sw = 0, sh = 0;
                for (int jj = j; jj <= cols.last && m_cols[size_t(jj)] < ac + nc; ++jj)
                    sw += m_colW[size_t(jj)];
                for (int ii = i; ii <= rows.last && m_rows[size_t(ii)] < ar + nr; ++ii)
                    sh += m_rowH[size_t(ii)];
                addCell(QRectF(cx, y, sw, sh), ac, ar, m_grid.DisplayText(ac, ar));
                continue;
            }
            if (m_grid.ColMerge(col)) {
                // A merged block ends at the page end; the next page shows its text again.
                if (i > rows.first && m_grid.IsMergedWithAbove(col, row))
                    continue;
                double bh = h;
                for (int ii = i + 1; ii <= rows.last && m_grid.IsMergedWithAbove(col, m_rows[size_t(ii)]); ++ii)
                    bh += m_rowH[size_t(ii)];
                addCell(QRectF(cx, y, w, bh), col, row, m_grid.DisplayText(col, row));
                continue;
            }
            addCell(QRectF(cx, y, w, h), col, row, m_grid.DisplayText(col, row));
        }
    }
    paintCells(p);
    paintGridLines(p);
    if (m_s.gridLines && !m_s.border) {
        p.setPen(QPen(LineColor, 0.75));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(0, 0, tableW, y));
    }
    if (m_s.border) {
        p.setPen(QPen(printColor(Qt::black), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(0, 0, tableW, y));
    }
    p.restore();
}

std::vector<int> SpreadPrintEngine::PagesToPrint(QString* error) const
{
    std::vector<int> pages;
    const int count = PageCount();
    switch (m_s.type) {
    case PrintType::CurrentPage:
        pages.push_back(qBound(1, m_s.currentPage, count));
        break;
    case PrintType::PageRange:
        if (m_s.pageStart > m_s.pageEnd) {
            if (error)
                *error = QStringLiteral("시작 페이지(%1)가 끝 페이지(%2)보다 뒤에 있습니다.")
                             .arg(m_s.pageStart)
                             .arg(m_s.pageEnd);
            return {};
        }
        if (m_s.pageStart < 1 || m_s.pageEnd > count) {
            if (error)
                *error = QStringLiteral("인쇄할 페이지는 1부터 %1 사이로 입력하십시오.").arg(count);
            return {};
        }
        for (int p = m_s.pageStart; p <= m_s.pageEnd; ++p)
            pages.push_back(p);
        break;
    default:
        for (int p = 1; p <= count; ++p)
            pages.push_back(p);
        break;
    }
    return pages;
}

bool SpreadPrintEngine::WritePdf(const QString& file, const QString& title, QString* error) const
{
    const std::vector<int> pages = PagesToPrint(error);
    if (pages.empty())
        return false;
    const bool landscape = m_orientation == 2;
    const QSizeF portrait = (landscape ? m_pageSize.transposed() : m_pageSize) / UnitsPerInch;
    QPdfWriter writer(file);
    writer.setTitle(title);
    writer.setResolution(PdfDotsPerInch);
    writer.setPageLayout(QPageLayout(QPageSize(portrait, QPageSize::Inch),
                                     landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF()));
    QPainter painter;
    if (!painter.begin(&writer)) {
        if (error)
            *error = QStringLiteral("프린터로 인쇄를 시작할 수 없습니다.");
        return false;
    }
    const double f = PdfDotsPerInch / UnitsPerInch;
    bool ok = true;
    for (size_t i = 0; i < pages.size() && ok; ++i) {
        if (i > 0)
            ok = writer.newPage();
        painter.save();
        painter.scale(f, f);
        RenderPage(painter, pages[i]);
        painter.restore();
    }
    ok = painter.end() && ok && PdfWrittenWhole(file);
    if (!ok && error)
        *error = QStringLiteral("인쇄하지 못했습니다.");
    return ok;
}

} // namespace grid::print
