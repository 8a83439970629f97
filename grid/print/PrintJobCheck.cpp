/*
 * Looks for the end marker in the last 64 bytes only, so even a large file is checked quickly.
 */
#include "grid/print/PrintJobCheck.h"

#include <QFile>

namespace grid::print {

bool PdfWrittenWhole(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() <= 0)
        return false;
    const qint64 tail = 64;
    // A shorter file is read from its start.
    file.seek(qMax<qint64>(0, file.size() - tail));
    return file.read(tail).contains("%%EOF");
}

} // namespace grid::print
