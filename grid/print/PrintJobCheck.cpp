#include "grid/print/PrintJobCheck.h"

#include <QFile>
#include <QPrinter>

#include <dlfcn.h>

namespace grid::print {

namespace {

// IPP status codes from 0x0400 on are client and server errors (the CUPS
// library's own, such as "service unavailable", lie above them).
constexpr int FirstIppError = 0x0400;

} // namespace

bool PrintServerTookLastJob()
{
    // Qt's print support hands the job to CUPS when the painter ends and
    // drops the answer; the library keeps it for this thread. Only a process
    // that has loaded the library can have sent a job through it.
    void* cups = dlopen("libcups.so.2", RTLD_NOW | RTLD_NOLOAD);
    if (!cups)
        return true;
    using LastError = int (*)();
    const auto lastError = reinterpret_cast<LastError>(dlsym(cups, "cupsLastError"));
    const bool took = !lastError || lastError() < FirstIppError;
    dlclose(cups);
    return took;
}

bool PdfWrittenWhole(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() <= 0)
        return false;
    const qint64 tail = 64;
    file.seek(qMax<qint64>(0, file.size() - tail));
    return file.read(tail).contains("%%EOF");
}

bool JobDelivered(const QPrinter& printer)
{
    if (printer.printerState() == QPrinter::Error)
        return false;
    if (printer.outputFormat() == QPrinter::PdfFormat)
        return PdfWrittenWhole(printer.outputFileName());
    return PrintServerTookLastJob();
}

} // namespace grid::print
