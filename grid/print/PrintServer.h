#pragma once
// Asking the print server (CUPS) without stopping the program. Each request
// runs in a thread of its own, on a connection of its own, while the calling
// thread's event loop keeps running (windows repaint and answer). A server
// that has not answered within the wait ends the request; so does a caller
// that cancels it, and the calling function returns only once its request
// thread has ended. Nothing here touches a window or a QPrinter.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace grid::print {

// How long one request (connecting, sending, the answer) may take at most,
// in milliseconds.
inline constexpr int DefaultServerWaitMs = 15000;
void SetServerWaitMs(int ms);

enum class ServerAnswer {
    Answered,    // the server answered in time
    Unreachable, // no server takes connections (none runs, or no CUPS client library)
    NoAnswer,    // it took the connection but did not answer in time, or the request was cancelled
};

// Asks the server for its default queue, as the system print dialog and
// every printer set-up do before anything else.
ServerAnswer AskPrintServer();

struct ServerPrintJob
{
    QString printer; // a queue of the server; empty: the server's default queue
    QString pdfFile; // the pages, as a PDF file
    QString title;   // the job's name
    QList<QPair<QByteArray, QByteArray>> options;
};
// Sends one job; true once the server has taken it. A job given up after
// the wait has sent its pages at most once, and is never sent again.
bool SubmitPrintJob(const ServerPrintJob& job);

// Ends the requests under way at once (a closing window); they report NoAnswer.
void CancelPrintServerRequests();
// Whether a request is under way.
bool PrintServerBusy();

} // namespace grid::print
