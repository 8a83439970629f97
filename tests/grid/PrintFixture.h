#pragma once
// A list grid for the print tests: ten columns 12.5 units wide (about 100
// page units, 1/96 inch, on paper), rows of 20 pixels under a 24-pixel header, Korean texts, the first column merging
// groups of seven rows; and a paint device that records the texts drawn.
#include "grid/fpSpread.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QStringList>

namespace print_fixture {

inline void FillGrid(grid::fpSpread& g, int rows, int cols = 10)
{
    g.SetMaxCols(cols);
    g.SetMaxRows(rows);
    g.SetRowHeightPixels(-1, 20);
    g.SetRowHeightPixels(0, 24);
    g.SetColWidth(-1, 12.5);
    for (int c = 1; c <= cols; ++c)
        g.SetText(c, 0, QStringLiteral("열%1").arg(c));
    for (int r = 1; r <= rows; ++r) {
        g.SetText(1, r, QStringLiteral("그룹%1").arg((r - 1) / 7 + 1));
        for (int c = 2; c <= cols; ++c)
            g.SetText(c, r, QStringLiteral("홍길동%1-%2").arg(r).arg(c));
    }
    g.SetColMerge(1, true);
}

class TextEngine : public QPaintEngine
{
public:
    TextEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawRects(const QRectF*, int) override {}
    void drawLines(const QLineF*, int) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawTextItem(const QPointF&, const QTextItem& item) override { texts << item.text(); }
    Type type() const override { return QPaintEngine::User; }
    QStringList texts;
};

// A square paint device of `size` pixels at 96 dpi that paints into its own
// recording `engine`.
template <class Engine>
class RecordingDevice : public QPaintDevice
{
public:
    explicit RecordingDevice(int size) : m_size(size) {}
    QPaintEngine* paintEngine() const override { return &engine; }
    mutable Engine engine;

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth:
        case PdmHeight:
            return m_size;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(QPaintDevice::devicePixelRatioFScale());
        case PdmDepth:
            return 32;
        default:
            return 1000;
        }
    }

private:
    int m_size;
};

class TextDevice : public RecordingDevice<TextEngine>
{
public:
    TextDevice() : RecordingDevice(2000) {}
    QStringList& texts() { return engine.texts; }
};

} // namespace print_fixture
