// The check after a print job: a PDF file written whole.
#include "grid/print/PrintJobCheck.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>

using namespace grid::print;

namespace {

QString writePdf(const QString& path)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    // Locals are destroyed in reverse order, so the painter ends the print before its printer goes
    // away. The file is therefore finished by the time a caller has the returned path.
    QPainter p(&printer);
    p.drawText(100, 100, QStringLiteral("고객 명부"));
    return path;
}

} // namespace

TEST(PrintJobCheck, APdfFileCountsOnlyWhenWrittenWhole)
{
    QTemporaryDir dir;
    const QString whole = writePdf(dir.filePath(QStringLiteral("whole.pdf")));
    EXPECT_TRUE(PdfWrittenWhole(whole));

    // Cut short, as on a full disk.
    QFile in(whole);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray bytes = in.readAll();
    QFile cut(dir.filePath(QStringLiteral("cut.pdf")));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    cut.write(bytes.left(bytes.size() * 2 / 3));
    // Closing flushes what QFile still buffers, so the check reads exactly the first two thirds of
    // the bytes.
    cut.close();
    EXPECT_FALSE(PdfWrittenWhole(cut.fileName()));

    EXPECT_FALSE(PdfWrittenWhole(dir.filePath(QStringLiteral("missing.pdf"))));
    // On Linux this device exists and reads as endless zero bytes, so a path that merely opens
    // must not count as a PDF.
    EXPECT_FALSE(PdfWrittenWhole(QStringLiteral("/dev/full")));
}
