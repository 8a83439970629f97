#pragma once
// The grid's column header: as many header rows as the grid has column-header
// rows, each cell drawn from the model's header texts, with the spans added
// for header cells (a banner over several columns) and the grid's shadow colours.
// A right press on it, or on the row-number column, is the grid's RightClick
// (row 0, or column 0), as on a cell.
#include <QFont>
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
    void mousePressEvent(QMouseEvent* event) override;

private:
    fpSpread* m_grid;
    int m_band = 22;
};

// The grid's row-number column. Its width is what the stock header measures
// (the widest text among the first and last hundred shown rows), found without
// laying out two hundred texts after every reload: while every row shows its
// number and the digits of the header font are all as wide as one another, the
// widest text is the last row's number, and that one section is measured.
class RowHeader : public QHeaderView
{
    Q_OBJECT
public:
    explicit RowHeader(fpSpread* grid);

    QSize sizeHint() const override;

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    bool digitsEvenlyWide() const;
    bool numbersOnly(int first, int last) const;

    fpSpread* m_grid;
    mutable QFont m_checkedFont; // the font digitsEvenlyWide() last looked at
    mutable bool m_checked = false, m_evenDigits = false;
};

} // namespace grid
