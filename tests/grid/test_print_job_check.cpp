// The check after a print job: a PDF file written whole, and the print
// server's answer to the job that Qt's print support hands it.
#include "grid/print/PrintJobCheck.h"
#include "tests/support/MissingSetUp.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QTcpServer>
#include <QTemporaryDir>

#include <dlfcn.h>
#include <thread>

using namespace grid::print;

namespace {

QString writePdf(const QString& path)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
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
    cut.close();
    EXPECT_FALSE(PdfWrittenWhole(cut.fileName()));

    EXPECT_FALSE(PdfWrittenWhole(dir.filePath(QStringLiteral("missing.pdf"))));
    EXPECT_FALSE(PdfWrittenWhole(QStringLiteral("/dev/full")));

    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(whole);
    EXPECT_TRUE(JobDelivered(printer));
    printer.setOutputFileName(cut.fileName());
    EXPECT_FALSE(JobDelivered(printer));
}

TEST(PrintJobCheck, AJobThePrintServerDidNotTakeIsReported)
{
    // The CUPS client library, as Qt's print support loads it, sends a job to
    // a print server that is not running.
    void* cups = dlopen("libcups.so.2", RTLD_NOW);
    if (!cups)
        SKIP_FOR_MISSING_SET_UP() << "no CUPS client library (libcups2)";
    using SetServer = void (*)(const char*);
    using PrintFile = int (*)(const char*, const char*, const char*, int, void*);
    const auto setServer = reinterpret_cast<SetServer>(dlsym(cups, "cupsSetServer"));
    const auto printFile = reinterpret_cast<PrintFile>(dlsym(cups, "cupsPrintFile"));
    ASSERT_TRUE(setServer && printFile);
    QTcpServer probe; // a loopback port where nothing listens
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const QByteArray server = "127.0.0.1:" + QByteArray::number(probe.serverPort());
    probe.close();
    QTemporaryDir dir;
    const QByteArray file = QFile::encodeName(writePdf(dir.filePath(QStringLiteral("job.pdf"))));

    // The library keeps its answers per thread: a fresh thread has sent nothing.
    bool before = false, after = true;
    int job = -1;
    std::thread([&] {
        before = PrintServerTookLastJob();
        setServer(server.constData());
        job = printFile("Office_A4", file.constData(), "고객 명부", 0, nullptr);
        after = PrintServerTookLastJob();
    }).join();
    dlclose(cups);
    EXPECT_TRUE(before);
    EXPECT_EQ(job, 0);
    EXPECT_FALSE(after);
}
