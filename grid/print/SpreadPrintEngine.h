#pragma once
// Prints a grid on pages: the columns that fit the page width side by side,
// the rows that fit its height below the repeated column headers, the pages
// taken down the rows first and then across the columns. Page units are
// 1/96 inch with the origin at the paper's top-left corner. Row heights are
// the grid's pixels; a column is as wide as its designed width in character
// units (ColWidth) at 1/12 inch each, and wide enough for every number it
// prints (all scaled down under fit-to-page).
#include "grid/print/HeaderFooterLayout.h"
#include "grid/print/SpreadPrintSettings.h"

#include <QLineF>
#include <QRectF>
#include <QSizeF>

#include <functional>
#include <vector>

class QPainter;

namespace grid {
class fpSpread;
}

namespace grid::print {

class SpreadPrintEngine
{
public:
    // `paper`: the paper size in inches, portrait.
    SpreadPrintEngine(const fpSpread& grid, const SpreadPrintSettings& settings, QSizeF paper);

    int PageCount() const { return int(m_rowPages.size() * m_colPages.size()); }
    // The page size in page units, in the orientation printed.
    QSizeF PageSize() const { return m_pageSize; }
    int Orientation() const { return m_orientation; }
    double Scale() const { return m_scale; }
    // Page `page` (from 1): its first grid row, and its columns.
    int FirstRowOfPage(int page) const;
    std::vector<int> ColumnsOfPage(int page) const;
    // Paints page `page` (from 1) in page units.
    void RenderPage(QPainter& painter, int page) const;

    // The pages the settings' print type asks for; empty with `error` set
    // when a page range is reversed or does not lie within 1 .. PageCount.
    std::vector<int> PagesToPrint(QString* error) const;
    // Writes the pages the settings ask for into the PDF file `file`, on
    // the engine's paper, with `title` as the document's title (a job for
    // a print server is sent as such a file). False with `error` set when
    // the range is wrong or the file cannot be written whole.
    bool WritePdf(const QString& file, const QString& title, QString* error) const;

private:
    struct Range
    {
        int first, last; // indexes into m_rows or m_cols
    };
    // Per printed column, in page units: its designed width, that widened to
    // its widest number, and the least it may be narrowed to for its page.
    struct ColumnSizes
    {
        std::vector<double> designed, width, least;
    };
    ColumnSizes columnSizes() const;
    // The pages across: the columns designed to fit a page stay on it.
    std::vector<Range> fitColumnsAcross(const ColumnSizes& sizes, double room);
    // Cuts a run of sizes into pages of `room` each (and before every index
    // that `breakBefore` names).
    static std::vector<Range> splitIntoPages(const std::vector<double>& sizes, double room,
                                             const std::function<bool(int)>& breakBefore);
    // The page's cells are gathered, then painted backs first, then contents.
    void addCell(const QRectF& r, int col, int row, const QString& text) const;
    void paintCells(QPainter& p) const;
    void paintCell(QPainter& p, const QRectF& r, int col, int row, const QString& text) const;
    void paintGridLines(QPainter& p) const;
    struct PageCell
    {
        QRectF rect;
        int col, row;
        QString text;
    };
    void paintHeaderCells(QPainter& p, const std::vector<PageCell>& cells) const;
    void collectColumnHeaders(std::vector<PageCell>& cells, const Range& cols, double top) const;
    QColor printColor(const QColor& c) const;

    const fpSpread& m_grid;
    SpreadPrintSettings m_s;
    int m_orientation = 1;
    QSizeF m_pageSize;
    QRectF m_content;   // inside the margins
    double m_scale = 1; // grid units to page units
    double m_pxToUnit = 1;
    HeaderFooterLayout m_header, m_footer;
    bool m_rowHeaders = false, m_colHeaders = false;
    double m_rowHeaderWidth = 0, m_bandHeight = 0;
    int m_bands = 0;
    std::vector<int> m_rows, m_cols;    // printed grid rows and columns
    std::vector<double> m_rowH, m_colW; // their sizes in grid units
    std::vector<Range> m_rowPages, m_colPages;
    // The grid lines of the page being painted: one pen change per page
    // instead of two per cell, each of them written into a PDF.
    mutable std::vector<QLineF> m_pageLines;
    mutable std::vector<PageCell> m_pageCells;
};

} // namespace grid::print
