#pragma once
// The page view of the print preview: shows the printed pages at a zoom type
// (a percentage, fitted to the view's width or height, the whole page, or
// several pages across and down). Each page is drawn once into a picture and
// replayed at any scale.
#include <QAbstractScrollArea>
#include <QPicture>

#include <map>
#include <memory>

namespace grid::print {

class SpreadPrintEngine;

class SpreadPreviewView : public QAbstractScrollArea
{
    Q_OBJECT
public:
    explicit SpreadPreviewView(QWidget* parent = nullptr);
    ~SpreadPreviewView() override;

    void setEngine(std::shared_ptr<const SpreadPrintEngine> engine);
    const SpreadPrintEngine* engine() const { return m_engine.get(); }
    int pageCount() const;

    void setZoomType(int zoomType);
    int zoomType() const { return m_zoomType; }
    int pagesPerScreen() const;
    // Between the zoom type's view (zoomed out) and the page at 100 % (zoomed in).
    void toggleZoom();
    bool zoomedIn() const { return m_zoomedIn; }

    int currentPage() const { return m_current; }
    void setCurrentPage(int page);
    // The page's picture, drawn on first use.
    const QPicture& picture(int page);
    int picturesDrawn() const { return int(m_pictures.size()); }

signals:
    void pageChanged(int page);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    double pageScale() const;
    QSize contentSize() const;
    void updateScrollBars();

    std::shared_ptr<const SpreadPrintEngine> m_engine;
    std::map<int, QPicture> m_pictures;
    int m_zoomType = 8;
    bool m_zoomedIn = false;
    int m_current = 1;
};

} // namespace grid::print
