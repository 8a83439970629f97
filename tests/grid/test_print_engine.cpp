// The print engine: pages over rows and columns, repeated headers, page
// breaks, fit-to-page, merged cells at page ends, page ranges and PDF output.
#include "grid/modSpread60.h"
#include "grid/print/HeaderFooterCode.h"
#include "grid/print/SpreadPrintEngine.h"
#include "tests/grid/PrintFixture.h"

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace grid;
using namespace grid::print;
using modSpread60::SpreadNumCell;
using print_fixture::FillGrid;

namespace {

const QSizeF A4(8.27, 11.69);

SpreadPrintSettings plain()
{
    SpreadPrintSettings s;
    s.rowHeaders = false;
    return s;
}

QStringList textsOfPage(const SpreadPrintEngine& e, int page)
{
    print_fixture::TextDevice device;
    QPainter p(&device);
    e.RenderPage(p, page);
    p.end();
    return device.texts();
}

int pdfPages(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    return int(QString::fromLatin1(f.readAll()).count(QRegularExpression(QStringLiteral("/Type\\s*/Page\\b"))));
}

} // namespace

TEST(SpreadPrintEngine, PagesFollowOrientationMarginsAndWidth)
{
    fpSpread g;
    FillGrid(g, 120, 6);
    ASSERT_EQ(g.logicalDpiX(), 96);
    struct Case
    {
        int orientation;
        double top, bottom; // inches
        int cols;
        int pages;
        std::vector<int> firstRows;
    };
    // Portrait A4 with half-inch margins holds (1122 - 96 - 24) / 20 = 50 rows,
    // landscape (794 - 96 - 24) / 20 = 33; ten columns of 100 need two pages across in portrait.
    const Case cases[] = {
        {1, 0.5, 0.5, 6, 3, {1, 51, 101}},      {2, 0.5, 0.5, 6, 4, {1, 34, 67, 100}},
        {1, 1.0, 1.0, 6, 3, {1, 46, 91}},       {1, 0.5, 0.5, 10, 6, {1, 51, 101, 1, 51, 101}},
        {2, 0.5, 0.5, 10, 4, {1, 34, 67, 100}},
    };
    for (const Case& c : cases) {
        FillGrid(g, 120, c.cols);
        SpreadPrintSettings s = plain();
        s.orientation = c.orientation;
        s.marginTop = c.top * 1440, s.marginBottom = c.bottom * 1440;
        const SpreadPrintEngine e(g, s, A4);
        ASSERT_EQ(e.PageCount(), c.pages) << c.orientation << " " << c.top << " " << c.cols;
        for (int p = 1; p <= c.pages; ++p)
            EXPECT_EQ(e.FirstRowOfPage(p), c.firstRows[size_t(p - 1)]) << "page " << p;
    }
    // Down the rows first, then across: pages 4-6 hold the columns that did not fit.
    const SpreadPrintEngine wide(g, plain(), A4);
    EXPECT_EQ(wide.ColumnsOfPage(1), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(wide.ColumnsOfPage(4), (std::vector<int>{8, 9, 10}));
}

TEST(SpreadPrintEngine, ColumnHeadersRepeatOnEveryPageAndFollowTheSwitch)
{
    fpSpread g;
    FillGrid(g, 120);
    SpreadPrintSettings s = plain();
    const SpreadPrintEngine e(g, s, A4);
    for (int page = 1; page <= e.PageCount(); ++page) {
        const QStringList texts = textsOfPage(e, page);
        for (int col : e.ColumnsOfPage(page))
            EXPECT_TRUE(texts.contains(QStringLiteral("열%1").arg(col))) << "page " << page << " col " << col;
        EXPECT_TRUE(texts.contains(QStringLiteral("홍길동%1-2").arg(e.FirstRowOfPage(page))) ||
                    e.ColumnsOfPage(page).front() != 1);
    }
    s.colHeaders = false;
    const SpreadPrintEngine bare(g, s, A4);
    EXPECT_FALSE(textsOfPage(bare, 1).contains(QStringLiteral("열1")));
    EXPECT_EQ(bare.FirstRowOfPage(2), 52); // the header's 24 pixels hold one more row
}

TEST(SpreadPrintEngine, RowPageBreakStartsANewPage)
{
    fpSpread g;
    FillGrid(g, 120, 6);
    g.SetRowPageBreak(10, true);
    g.SetRowPageBreak(1, true); // a break before the first row adds no empty page
    const SpreadPrintEngine e(g, plain(), A4);
    ASSERT_EQ(e.PageCount(), 4);
    EXPECT_EQ(e.FirstRowOfPage(1), 1);
    EXPECT_EQ(e.FirstRowOfPage(2), 10);
    EXPECT_EQ(e.FirstRowOfPage(3), 60);
    EXPECT_EQ(e.FirstRowOfPage(4), 110);
}

TEST(SpreadPrintEngine, FitToPagePutsAllColumnsOnOnePageWidth)
{
    fpSpread g;
    FillGrid(g, 120, 20);
    SpreadPrintSettings s = plain();
    s.scalingMethod = 1;
    s.orientation = 1; // not applied while fitting
    s.marginLeft = s.marginRight = 2 * 1440;
    const SpreadPrintEngine e(g, s, A4);
    EXPECT_EQ(e.Orientation(), 2);
    EXPECT_LT(e.Scale(), 1.0);
    EXPECT_NEAR(e.Scale() * 20 * g.ColWidth(1) * 8, 11.69 * 96 - 48, 0.5); // 1/12 inch a unit
    EXPECT_EQ(e.ColumnsOfPage(1).size(), 20u);
    for (int p = 1; p <= e.PageCount(); ++p)
        EXPECT_EQ(e.ColumnsOfPage(p).size(), 20u);
    // A narrow grid is never enlarged.
    FillGrid(g, 10, 3);
    const SpreadPrintEngine narrow(g, s, A4);
    EXPECT_EQ(narrow.Scale(), 1.0);
    EXPECT_EQ(narrow.Orientation(), 1);
}

TEST(SpreadPrintEngine, MergedCellsBreakAtPageEndsAndTheGridStaysAsItWas)
{
    fpSpread g;
    FillGrid(g, 120, 6);
    const SpreadPrintEngine e(g, plain(), A4);
    ASSERT_EQ(e.FirstRowOfPage(2), 51); // rows 50-56 are group 8
    const QStringList page1 = textsOfPage(e, 1), page2 = textsOfPage(e, 2);
    EXPECT_EQ(page1.count(QStringLiteral("그룹1")), 1);
    EXPECT_EQ(page1.count(QStringLiteral("그룹8")), 1);
    EXPECT_EQ(page2.count(QStringLiteral("그룹8")), 1); // shown again at the top of page 2
    EXPECT_EQ(page2.count(QStringLiteral("그룹9")), 1);
    EXPECT_EQ(g.MaxCols(), 6);
    EXPECT_TRUE(g.ColMerge(1));
    EXPECT_EQ(g.Text(1, 1), QStringLiteral("그룹1"));
}

TEST(SpreadPrintEngine, HeaderAndFooterPrintOnEveryPageWithPageNumbers)
{
    fpSpread g;
    FillGrid(g, 120, 6);
    SpreadPrintSettings s = plain();
    s.headerCode = BuildHeaderCode(QStringLiteral("고객 명부"), QStringLiteral("왼쪽"), QStringLiteral("가운데"));
    s.footerCode = BuildFooterCode({}, true, QStringLiteral("2026.12.17"));
    const SpreadPrintEngine e(g, s, A4);
    EXPECT_LT(e.FirstRowOfPage(2), 51); // header and footer take room from the rows
    for (int p = 1; p <= e.PageCount(); ++p) {
        const QStringList texts = textsOfPage(e, p);
        EXPECT_TRUE(texts.contains(QStringLiteral("고객 명부")));
        EXPECT_EQ(texts.join(QString()).count(QStringLiteral("Page:%1/%2").arg(p).arg(e.PageCount())), 1)
            << texts.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(texts.contains(QStringLiteral("출력일:2026.12.17")));
    }
}

TEST(SpreadPrintEngine, PrintsTheChosenPagesToPdfAndRefusesWrongRanges)
{
    // ORVANE_PRINT_SAMPLE_DIR keeps the PDF files for a look at the pages.
    QTemporaryDir temp;
    const QString keep = qEnvironmentVariable("ORVANE_PRINT_SAMPLE_DIR");
    const QDir dir(keep.isEmpty() ? temp.path() : keep);
    fpSpread g;
    FillGrid(g, 120, 6);
    g.SetRowHeadersShow(true);
    SpreadPrintSettings s;
    s.headerCode = BuildHeaderCode(QStringLiteral("고객 명부"), QStringLiteral("그룹: 전체"), {});
    s.footerCode = BuildFooterCode({}, true, QStringLiteral("2026.12.17"));
    struct Case
    {
        PrintType type;
        int from, to, current;
        int pages; // -1: refused
    };
    const int count = SpreadPrintEngine(g, s, A4).PageCount();
    ASSERT_EQ(count, 3);
    const Case cases[] = {
        {PrintType::AllPages, 1, 1, 1, 3},    {PrintType::PageRange, 2, 3, 1, 2},  {PrintType::PageRange, 3, 3, 1, 1},
        {PrintType::PageRange, 3, 2, 1, -1},  {PrintType::PageRange, 0, 1, 1, -1}, {PrintType::PageRange, 1, 4, 1, -1},
        {PrintType::CurrentPage, 1, 1, 3, 1},
    };
    int n = 0;
    for (const Case& c : cases) {
        s.type = c.type, s.pageStart = c.from, s.pageEnd = c.to, s.currentPage = c.current;
        const SpreadPrintEngine e(g, s, A4);
        const QString file = dir.filePath(QStringLiteral("p%1.pdf").arg(++n));
        QString error;
        const bool ok = e.WritePdf(file, QStringLiteral("고객 명부"), &error);
        EXPECT_EQ(ok, c.pages > 0) << n;
        if (ok)
            EXPECT_EQ(pdfPages(file), c.pages) << n;
        else if (c.from > c.to) // a reversed range says so
            EXPECT_EQ(error,
                      QStringLiteral("시작 페이지(%1)가 끝 페이지(%2)보다 뒤에 있습니다.").arg(c.from).arg(c.to));
        else
            EXPECT_EQ(error, QStringLiteral("인쇄할 페이지는 1부터 3 사이로 입력하십시오."));
    }
}

TEST(SpreadPrintEngine, SelectedCellsPrintOnlyTheirBlock)
{
    fpSpread g;
    FillGrid(g, 120, 6);
    SpreadPrintSettings s = plain();
    s.type = PrintType::CellRange;
    s.blockCol1 = 2, s.blockCol2 = 3, s.blockRow1 = 5, s.blockRow2 = 8;
    const SpreadPrintEngine e(g, s, A4);
    EXPECT_EQ(e.PageCount(), 1);
    EXPECT_EQ(e.FirstRowOfPage(1), 5);
    EXPECT_EQ(e.ColumnsOfPage(1), (std::vector<int>{2, 3}));
    const QStringList texts = textsOfPage(e, 1);
    EXPECT_TRUE(texts.contains(QStringLiteral("홍길동8-3")));
    EXPECT_FALSE(texts.contains(QStringLiteral("홍길동9-3")));
    EXPECT_FALSE(texts.contains(QStringLiteral("홍길동5-4")));
}

// The report-column chooser's choice: the column stays on screen, not on paper.
TEST(SpreadPrintEngine, ColumnsLeftOutOfTheReportDoNotPrint)
{
    fpSpread g;
    FillGrid(g, 10, 4);
    g.SetColPrintHidden(3, true);
    EXPECT_FALSE(g.ColHidden(3));
    const SpreadPrintEngine e(g, plain(), A4);
    EXPECT_EQ(e.ColumnsOfPage(1), (std::vector<int>{1, 2, 4}));
    EXPECT_FALSE(textsOfPage(e, 1).contains(QStringLiteral("홍길동1-3")));
    EXPECT_TRUE(textsOfPage(e, 1).contains(QStringLiteral("홍길동1-4")));
}

TEST(SpreadPrintEngine, HiddenColumnsAndRowsAreLeftOutAndHeaderSpansPrintOnce)
{
    fpSpread g;
    FillGrid(g, 60, 6);
    g.SetColHidden(2, true);
    g.SetRowHidden(1, true);
    g.SetColHeaderRows(2);
    g.SetText(3, 0, QStringLiteral("금액"));
    g.AddCellSpan(3, 0, 2, 1);
    g.SetText(3, HeaderRow(1), QStringLiteral("수입"));
    g.SetText(4, HeaderRow(1), QStringLiteral("지출"));
    const SpreadPrintEngine e(g, plain(), A4);
    EXPECT_EQ(e.ColumnsOfPage(1), (std::vector<int>{1, 3, 4, 5, 6}));
    EXPECT_EQ(e.FirstRowOfPage(1), 2);
    const QStringList texts = textsOfPage(e, 1);
    EXPECT_EQ(texts.count(QStringLiteral("금액")), 1);
    EXPECT_EQ(texts.count(QStringLiteral("수입")), 1);
    EXPECT_EQ(texts.count(QStringLiteral("지출")), 1);
    EXPECT_FALSE(texts.contains(QStringLiteral("열2")));
    EXPECT_FALSE(texts.contains(QStringLiteral("홍길동1-3")));
}

TEST(SpreadPrintEngine, GridLinesRunDownShadedRowsToo)
{
    fpSpread g;
    FillGrid(g, 10, 6);
    g.SetOddEvenRowColor(Qt::white, Qt::black, QColor(243, 249, 251), Qt::black);
    const SpreadPrintEngine e(g, plain(), A4);
    QImage page(794, 1123, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter p(&page);
    e.RenderPage(p, 1);
    p.end();
    // Neutral grey pixels on a line just below a row's top edge, above its text.
    auto linesCrossing = [&](int row) {
        const int y = 48 + 24 + (row - 1) * 20 + 2;
        int n = 0;
        for (int x = 30; x < 24 + 6 * 100 - 10; ++x) {
            const QRgb c = page.pixel(x, y);
            n += qGray(c) > 120 && qGray(c) < 235 && qAbs(qRed(c) - qBlue(c)) < 6;
        }
        return n;
    };
    ASSERT_EQ(page.pixel(164, 48 + 24 + 20 + 2), QColor(243, 249, 251).rgb()) << "row 2 is shaded";
    EXPECT_GE(linesCrossing(1), 5); // between the six columns
    for (int row = 2; row <= 10; ++row)
        EXPECT_EQ(linesCrossing(row), linesCrossing(1)) << "row " << row;
}

TEST(SpreadPrintEngine, ARestrictedColumnPrintsARunPerRunOfTheColumnToItsLeft)
{
    fpSpread g;
    FillGrid(g, 6, 3);
    const char* accounts[] = {"매출", "매출", "임대료", "임대료", "임대료", "잡비"};
    for (int r = 1; r <= 6; ++r) {
        g.SetText(1, r, QString::fromUtf8(accounts[r - 1]));
        g.SetText(2, r, r <= 4 ? QStringLiteral("2026-03-02") : QStringLiteral("2026-03-05"));
    }
    g.SetColMerge(1, MergeAlways);
    g.SetColMerge(2, MergeRestricted);
    const QStringList texts = textsOfPage(SpreadPrintEngine(g, plain(), A4), 1);
    // 매출 and 임대료 each show 03-02 once; 임대료 and 잡비 each show 03-05 once.
    EXPECT_EQ(texts.count(QStringLiteral("2026-03-02")), 2) << texts.join(u'|').toStdString();
    EXPECT_EQ(texts.count(QStringLiteral("2026-03-05")), 2) << texts.join(u'|').toStdString();
    EXPECT_EQ(texts.count(QStringLiteral("임대료")), 1);
}

TEST(SpreadPrintEngine, AColumnWiderThanThePageStopsAtTheMarginWhileOthersAreNotCut)
{
    // Page units are pixels at 96 dpi: a page image shows what is printed.
    auto render = [](const fpSpread& g, const SpreadPrintSettings& s, int col, QRectF* content) {
        const SpreadPrintEngine e(g, s, A4);
        int pageOfCol = 1;
        while (pageOfCol < e.PageCount() && e.ColumnsOfPage(pageOfCol).front() != col)
            ++pageOfCol;
        QImage page(e.PageSize().toSize(), QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter p(&page);
        e.RenderPage(p, pageOfCol);
        p.end();
        *content = QRectF(s.marginLeft / 15, s.marginTop / 15, page.width() - (s.marginLeft + s.marginRight) / 15,
                          page.height() - (s.marginTop + s.marginBottom) / 15);
        return page;
    };
    auto inkRightOf = [](const QImage& page, int x0) {
        int ink = 0;
        for (int y = 0; y < page.height(); ++y)
            for (int x = x0; x < page.width(); ++x)
                ink += page.pixel(x, y) != qRgb(255, 255, 255);
        return ink;
    };
    SpreadPrintSettings s = plain();
    s.marginRight = 1440; // one inch of white paper on the right
    fpSpread g;
    FillGrid(g, 10, 3);
    g.SetBackColor(2, SpreadAll, QColor(224, 240, 224));
    g.SetColWidthPixels(2, 2000);
    QRectF content;
    const QImage wide = render(g, s, 2, &content);
    EXPECT_EQ(inkRightOf(wide, int(content.right()) + 3), 0);
    EXPECT_GT(inkRightOf(wide, int(content.right()) - 20), 0); // the shaded column reaches the margin

    // A table that fits draws its right edge whole.
    g.SetColWidth(2, 12.5);
    const QImage fits = render(g, s, 1, &content);
    const double colW = g.ColWidth(1) * 8; // 1/12 inch a unit
    const int right = int(content.left() + 3 * colW);
    int edge = 0;
    for (int y = int(content.top()); y < int(content.bottom()); ++y)
        edge += fits.pixel(right, y) != qRgb(255, 255, 255) || fits.pixel(right - 1, y) != qRgb(255, 255, 255);
    EXPECT_GT(edge, 200);
    // The grid line between the first and the shaded second column runs down every row.
    const int between = int(content.left() + colW);
    int line = 0;
    for (int y = int(content.top()) + 24; y < int(content.top()) + 24 + 10 * 20; ++y) // under the 24-pixel header
        line += qGray(fits.pixel(between, y)) < 215 || qGray(fits.pixel(between - 1, y)) < 215;
    EXPECT_GT(line, 190);
}

// Columns print at their designed widths, 1/12 inch a unit, whatever the
// screen font makes of a unit; a column of numbers is widened to its widest
// number. The columns without numbers on a page give that room back, so the
// columns designed to fit a page across stay on it; where they cannot, or the
// design is wider than the page, the rest go on to the next page across.
TEST(SpreadPrintEngine, ColumnsKeepTheirDesignedPagesAcrossWithEveryNumberWhole)
{
    const QString amount = QStringLiteral("-123456789012");
    struct Case
    {
        const char* what;
        std::vector<double> widths; // units; a negative width is a column of amounts
        std::vector<std::vector<int>> pagesAcross;
    };
    // A4 portrait with quarter-inch margins: 746 page units (93 column units)
    // across; the amount needs about 98 page units, ten units give 80.
    const Case cases[] = {
        {"the design fits", {40, -13, -13, 25}, {{1, 2, 3, 4}}},
        {"twelve-digit amounts in ten units; the text columns make room", {40, -10, -10, 30}, {{1, 2, 3, 4}}},
        {"amounts alone cannot make room",
         {-10, -10, -10, -10, -10, -10, -10, -10, -10},
         {{1, 2, 3, 4, 5, 6, 7}, {8, 9}}},
        {"wider than the page by design", {40, 40, -10, 20}, {{1, 2, 3}, {4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fpSpread g;
        const int cols = int(c.widths.size());
        FillGrid(g, 3, cols);
        for (int col = 1; col <= cols; ++col) {
            g.SetColWidth(col, std::abs(c.widths[size_t(col - 1)]));
            if (c.widths[size_t(col - 1)] < 0) {
                SpreadNumCell(g, col, 0, true, SpreadAll, true, false);
                g.SetText(col, 2, amount);
            }
        }
        g.SetColMerge(1, false);
        const SpreadPrintEngine e(g, plain(), A4);
        ASSERT_EQ(e.PageCount(), int(c.pagesAcross.size()));
        for (int p = 1; p <= e.PageCount(); ++p)
            EXPECT_EQ(e.ColumnsOfPage(p), c.pagesAcross[size_t(p - 1)]) << "page " << p;
    }
}
