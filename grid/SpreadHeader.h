#pragma once
// The grid's column header: as many header rows as the grid has column-header
// rows, each cell drawn from the model's header texts, with the spans added
// for header cells (a banner over several columns) and the grid's shadow colours.
#include <QHeaderView>
#include <QRect>

#include <vector>

namespace grid {

class fpSpread;

class SpreadHeader : public QHeaderView
{
    Q_OBJECT
public:
    explicit SpreadHeader(fpSpread* grid);

    int bandHeight() const { return m_band; }
    void setBandHeight(int height);
    int bands() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    fpSpread* m_grid;
    int m_band = 22;
};

} // namespace grid
