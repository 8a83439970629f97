/*
 * Paints the engine's pages on a grey desk, as many as the zoom type puts across and down,
 * starting at the current page. A new engine, zoom or view size recomputes the scroll ranges from
 * contentSize and pageScale, and painting uses the same two, so pages and scroll bars agree. Pages
 * are recorded through picture, so zooming replays them without running the engine again;
 * setEngine discards the recordings.
 */
#include "grid/print/SpreadPreviewView.h"

#include "grid/print/SpreadPrintEngine.h"
#include "grid/print/modSpreadPrint.h"

#include <QPainter>
#include <QScrollBar>

namespace grid::print {

namespace {

constexpr int Spacing = 12; // around and between the pages
const QColor Desk(128, 128, 128);

} // namespace

SpreadPreviewView::SpreadPreviewView(QWidget* parent) : QAbstractScrollArea(parent)
{
    viewport()->setAutoFillBackground(false);
}

SpreadPreviewView::~SpreadPreviewView() = default;

void SpreadPreviewView::setEngine(std::shared_ptr<const SpreadPrintEngine> engine)
{
    m_engine = std::move(engine);
    m_pictures.clear();
    // Keeps the reader's place where it still exists: page 7 becomes 5 in a five-page print, and 1
    // without an engine. No pageChanged is emitted here, so callers must read currentPage
    // afterwards.
    m_current = qBound(1, m_current, qMax(1, pageCount()));
    updateScrollBars();
    viewport()->update();
}

int SpreadPreviewView::pageCount() const
{
    return m_engine ? m_engine->PageCount() : 0;
}

void SpreadPreviewView::setZoomType(int zoomType)
{
    m_zoomType = zoomType;
    m_zoomedIn = false;
    updateScrollBars();
    viewport()->update();
}

int SpreadPreviewView::pagesPerScreen() const
{
    if (m_zoomedIn)
        return 1;
    const modSpreadPrint::ZoomSpec& z = modSpreadPrint::Zoom(m_zoomType);
    return z.across * z.down;
}

void SpreadPreviewView::toggleZoom()
{
    m_zoomedIn = !m_zoomedIn;
    updateScrollBars();
    viewport()->update();
}

void SpreadPreviewView::setCurrentPage(int page)
{
    page = qBound(1, page, qMax(1, pageCount()));
    if (page == m_current)
        return;
    m_current = page;
    verticalScrollBar()->setValue(0);
    viewport()->update();
    emit pageChanged(page);
}

const QPicture& SpreadPreviewView::picture(int page)
{
    // The painter ends with the inner block, so the recording is complete before it is returned.
    // The reference survives adding other pages, since map nodes stay put, but not setEngine. An
    // engine must be set.
    auto it = m_pictures.find(page);
    if (it == m_pictures.end()) {
        it = m_pictures.emplace(page, QPicture()).first;
        QPainter p(&it->second);
        m_engine->RenderPage(p, page);
    }
    return it->second;
}

double SpreadPreviewView::pageScale() const
{
    if (!m_engine)
        return 1;
    const QSizeF page = m_engine->PageSize();
    // Page units are 1/96 inch: a 120 dpi screen gives 1.25, and a 75 % zoom there 0.9375.
    const double screen = logicalDpiX() / 96.0;
    const QSize room = viewport()->size() - QSize(2 * Spacing, 2 * Spacing);
    const modSpreadPrint::ZoomSpec& z = modSpreadPrint::Zoom(m_zoomType);
    if (m_zoomedIn)
        return screen;
    switch (z.fit) {
    case 0:
        return screen * z.percent / 100.0;
    case 1:
        return room.width() / page.width();
    case 2:
        return room.height() / page.height();
    case 3:
        return qMin(room.width() / page.width(), room.height() / page.height());
    default: {
        // The gaps between pages come off before the room is shared: two pages of 794 units across
        // in 1000 pixels get (1000 - 12) / 1588, about 0.62.
        const double w = (room.width() - (z.across - 1) * Spacing) / (z.across * page.width());
        const double h = (room.height() - (z.down - 1) * Spacing) / (z.down * page.height());
        return qMax(0.01, qMin(w, h));
    }
    }
}

QSize SpreadPreviewView::contentSize() const
{
    if (!m_engine)
        return {};
    const QSizeF page = m_engine->PageSize() * pageScale();
    const modSpreadPrint::ZoomSpec& z = modSpreadPrint::Zoom(m_zoomType);
    const int across = m_zoomedIn ? 1 : z.across, down = m_zoomedIn ? 1 : z.down;
    // Counts the outer gaps as well as the inner ones, as pageScale does. Rounding down keeps a
    // fitted page from exceeding the view by a fraction and bringing up a scroll bar.
    return QSize(qFloor(across * page.width() + (across + 1) * Spacing),
                 qFloor(down * page.height() + (down + 1) * Spacing));
}

void SpreadPreviewView::updateScrollBars()
{
    const QSize content = contentSize(), view = viewport()->size();
    horizontalScrollBar()->setRange(0, qMax(0, content.width() - view.width()));
    horizontalScrollBar()->setPageStep(view.width());
    verticalScrollBar()->setRange(0, qMax(0, content.height() - view.height()));
    verticalScrollBar()->setPageStep(view.height());
}

void SpreadPreviewView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void SpreadPreviewView::scrollContentsBy(int, int)
{
    viewport()->update();
}

void SpreadPreviewView::paintEvent(QPaintEvent*)
{
    QPainter p(viewport());
    p.fillRect(viewport()->rect(), Desk);
    if (!m_engine)
        return;
    const double scale = pageScale();
    const QSizeF page = m_engine->PageSize() * scale;
    const modSpreadPrint::ZoomSpec& z = modSpreadPrint::Zoom(m_zoomType);
    const int across = m_zoomedIn ? 1 : z.across, down = m_zoomedIn ? 1 : z.down;
    const QSize content = contentSize(), view = viewport()->size();
    // Centred when the pages are smaller than the view, scrolled otherwise.
    const double ox =
        content.width() < view.width() ? (view.width() - content.width()) / 2.0 : -horizontalScrollBar()->value();
    const double oy =
        content.height() < view.height() ? (view.height() - content.height()) / 2.0 : -verticalScrollBar()->value();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    for (int d = 0; d < down; ++d)
        for (int a = 0; a < across; ++a) {
            // Pages run row by row: from page 3 with two across, the second page of the second row
            // is 3 + 2 + 1 = 6. The first number past the end stops the painting.
            const int number = m_current + d * across + a;
            if (number > pageCount())
                return;
            const QRectF r(ox + Spacing + a * (page.width() + Spacing), oy + Spacing + d * (page.height() + Spacing),
                           page.width(), page.height());
            p.fillRect(r.translated(3, 3), QColor(64, 64, 64));
            p.fillRect(r, Qt::white);
            p.save();
            // The clip is set while coordinates are still viewport pixels. Translating before
            // scaling keeps the page's offset in pixels too.
            p.setClipRect(r);
            p.translate(r.topLeft());
            p.scale(scale, scale);
            p.drawPicture(0, 0, picture(number));
            p.restore();
        }
}

} // namespace grid::print
