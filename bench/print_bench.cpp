// Print benchmark: a 10,000-row, 10-column list grid. Times the preview's
// first page on screen and its page count, and printing every page into a
// PDF file, beside the plainest QPainter loop that draws the same cell texts
// on as many pages. The aim for the first page shown is under 1 s.
#include "bench/BenchTiming.h"
#include "grid/fpSpread.h"
#include "grid/print/FrmSPPrint_Preview.h"
#include "grid/print/HeaderFooterCode.h"
#include "grid/print/SpreadPreviewView.h"
#include "grid/print/SpreadPrintEngine.h"
#include "grid/print/SpreadPrintSettings.h"
#include "grid/print/modSpreadPrint.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTextStream>

using namespace grid;

namespace {

constexpr int Rows = 10000, Cols = 10;

void fill(fpSpread& g)
{
    g.SetMaxCols(Cols);
    g.SetMaxRows(Rows);
    g.SetColWidthPixels(-1, 70);
    g.Model()->setBatched(true);
    for (int c = 1; c <= Cols; ++c)
        g.SetText(c, 0, QStringLiteral("항목%1").arg(c));
    for (int r = 1; r <= Rows; ++r)
        for (int c = 1; c <= Cols; ++c)
            g.SetText(c, r, QStringLiteral("홍길동 %1-%2").arg(r).arg(c));
    g.Model()->setBatched(false);
}

QPrinter* pdfPrinter(const QString& file)
{
    auto* p = new QPrinter(QPrinter::HighResolution);
    p->setOutputFormat(QPrinter::PdfFormat);
    p->setPageSize(QPageSize(QPageSize::A4));
    p->setOutputFileName(file);
    return p;
}

// The same texts on the same number of pages, one drawText per cell.
void plainLoop(const fpSpread& g, const QString& file, int rowsPerPage)
{
    std::unique_ptr<QPrinter> printer(pdfPrinter(file));
    printer->setFullPage(true);
    QPainter p(printer.get());
    const double f = printer->resolution() / 96.0;
    p.scale(f, f);
    for (int r = 1; r <= Rows; ++r) {
        const int line = (r - 1) % rowsPerPage;
        if (line == 0 && r > 1)
            printer->newPage();
        for (int c = 1; c <= Cols; ++c)
            p.drawText(QRectF(24 + (c - 1) * 70, 100 + line * 20, 70, 20), Qt::AlignLeft | Qt::AlignVCenter,
                       g.Text(c, r));
    }
    p.end();
}

} // namespace

int main(int argc, char** argv)
{
    bench::UseOffscreenUnlessSet();
    QApplication app(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir dir;

    QWidget window;
    auto* g = new fpSpread(&window);
    fill(*g);
    print::SpreadPrintSettings& s = print::PrintSettingsOf(*g);
    s.headerCode = print::BuildHeaderCode(QStringLiteral("고객 명부"), QStringLiteral("그룹: 전체"), {});
    s.footerCode = print::BuildFooterCode({}, true, QStringLiteral("2026.12.17"));
    modSpreadPrint::State().m_oPrintGrid = g;
    modSpreadPrint::State().target.paper = QPageSize(QPageSize::A4);

    QElapsedTimer t;
    t.start();
    const print::SpreadPrintEngine counted(*g, s, QSizeF(8.27, 11.69));
    const double countMs = t.nsecsElapsed() / 1e6;
    const int pages = counted.PageCount();

    t.restart();
    {
        FrmSPPrint_Preview preview(&window);
        preview.resize(1024, 768);
        preview.show();
        preview.View()->viewport()->grab();
        const double firstMs = t.nsecsElapsed() / 1e6;
        out << "preview: first page shown " << firstMs << " ms, page count " << countMs << " ms (" << pages
            << " pages)\n";
    }

    // Medians of three runs each: the PDF writer's time varies with the machine's load.
    QString error;
    bool printed = true;
    const double engineMs = bench::MedianMs(3, [&] {
        printed =
            counted.WritePdf(dir.filePath(QStringLiteral("grid.pdf")), QStringLiteral("고객 명부"), &error) && printed;
    });
    if (!printed) {
        out << "print failed: " << error << "\n";
        return 1;
    }
    const int rowsPerPage = counted.FirstRowOfPage(2) - 1;
    const double plainMs =
        bench::MedianMs(3, [&] { plainLoop(*g, dir.filePath(QStringLiteral("plain.pdf")), rowsPerPage); });
    out << "print to PDF, " << pages << " pages (median of 3): engine " << engineMs << " ms, plain QPainter loop "
        << plainMs << " ms, ratio " << engineMs / plainMs << "\n";
    return 0;
}
