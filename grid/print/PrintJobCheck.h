#pragma once
// Whether a PDF file of a print job was written whole: the painter ends
// without complaint even when the file could not be written whole (a full
// disk), so each file is checked after the painter has ended.
class QString;

namespace grid::print {

// A PDF file ends with its end-of-file marker once it was written whole.
bool PdfWrittenWhole(const QString& path);

} // namespace grid::print
