#pragma once
// Whether a print job arrived where it was sent. The painter ends without
// complaint even when the print server refuses the job at its end (a server
// stopped since the printer was chosen, a queue removed) or when the PDF file
// could not be written whole (a full disk), so each job is checked after the
// painter has ended:
//
//     if (!painter.end() || !print::JobDelivered(printer))
//         ... tell the user "인쇄하지 못했습니다." ...
class QPrinter;
class QString;

namespace grid::print {

bool JobDelivered(const QPrinter& printer);

// The print server's answer to the last job sent from this thread: false
// when it refused it or could not be reached. True when no job went
// through the print server.
bool PrintServerTookLastJob();

// A PDF file ends with its end-of-file marker once it was written whole.
bool PdfWrittenWhole(const QString& path);

} // namespace grid::print
