/*
 * Talks to the print server through CUPS, with each request on a thread and a connection of its
 * own. RunWhileAnswering starts the thread, keeps the caller's event loop running and joins before
 * it returns, so results can be written into the caller's locals. A request ends early through its
 * deadline, a cancel or the end of the event loop; the connection's timeout callback notices
 * these. Because events are handled during the wait, the caller's own code can be entered again
 * before a call returns.
 */
#include "grid/print/PrintServer.h"

#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include <dlfcn.h>
#include <sys/socket.h>

namespace grid::print {

namespace {

using Clock = std::chrono::steady_clock;

// The parts of the CUPS client library used here, loaded when first needed
// (the library Qt's print support loads; libcups2 keeps this ABI).
struct http_t;
struct ipp_t;
using TimeoutCallback = int (*)(http_t*, void*);
constexpr int IppPrintJob = 0x0002;
constexpr int IppGetDefault = 0x4001; // CUPS-Get-Default
constexpr int IppTagOperation = 0x01, IppTagJob = 0x02, IppTagName = 0x42, IppTagUri = 0x45, IppTagMimeType = 0x49;
// IPP statuses from this value up are errors; SubmitPrintJob takes lower ones as accepted.
constexpr int IppFirstError = 0x0400;

struct Cups
{
    const char* (*server)() = nullptr;
    int (*port)() = nullptr;
    int (*encryption)() = nullptr;
    http_t* (*connect)(const char*, int, void*, int, int, int, int, int*) = nullptr;
    void (*setTimeout)(http_t*, double, TimeoutCallback, void*) = nullptr;
    void (*close)(http_t*) = nullptr;
    ipp_t* (*newRequest)(int) = nullptr;
    ipp_t* (*doRequest)(http_t*, ipp_t*, const char*) = nullptr;
    void (*deleteIpp)(ipp_t*) = nullptr;
    const char* (*getDefault)(http_t*) = nullptr;
    void* (*addString)(ipp_t*, int, int, const char*, const char*, const char*) = nullptr;
    const char* (*user)() = nullptr;
    void* (*encodeOption)(ipp_t*, int, const char*, const char*) = nullptr;
    ipp_t* (*doFileRequest)(http_t*, ipp_t*, const char*, const char*) = nullptr;
    int (*statusCode)(ipp_t*) = nullptr;

    // One pointer is enough to test, because Library hands out either all functions or none.
    bool loaded() const { return statusCode != nullptr; }
};

template <typename F> bool find(void* lib, const char* name, F& f)
{
    f = reinterpret_cast<F>(dlsym(lib, name));
    return f != nullptr;
}

// The first call decides for the whole run: a failed load is remembered and not tried again.
const Cups& Library()
{
    static const Cups cups = [] {
        Cups c;
        void* lib = dlopen("libcups.so.2", RTLD_NOW); // kept for the run
        if (!lib)
            return c;
        // Collected apart from `c`, so that one missing function leaves `c` empty rather than half
        // filled.
        Cups all;
        if (find(lib, "cupsServer", all.server) && find(lib, "ippPort", all.port) &&
            find(lib, "cupsEncryption", all.encryption) && find(lib, "httpConnect2", all.connect) &&
            find(lib, "httpSetTimeout", all.setTimeout) && find(lib, "httpClose", all.close) &&
            find(lib, "ippNewRequest", all.newRequest) && find(lib, "cupsDoRequest", all.doRequest) &&
            find(lib, "ippDelete", all.deleteIpp) && find(lib, "cupsGetDefault2", all.getDefault) &&
            find(lib, "ippAddString", all.addString) && find(lib, "cupsUser", all.user) &&
            find(lib, "cupsEncodeOption", all.encodeOption) && find(lib, "cupsDoFileRequest", all.doFileRequest) &&
            find(lib, "ippGetStatusCode", all.statusCode))
            c = all;
        return c;
    }();
    return cups;
}

std::atomic<int> g_waitMs{DefaultServerWaitMs};
// A counter instead of a flag, so nothing has to be reset: a request started at 3 gives up once a
// cancel makes it 4, while the next request starts with 4 as its mark.
std::atomic<int> g_cancelled{0}; // raised by each cancel
std::atomic<int> g_underWay{0};

// One request: what its thread and the waiting caller share.
struct Request
{
    // One deadline for the whole request: the time spent connecting is taken from what remains for
    // the exchange.
    Clock::time_point deadline;
    int cancelMark = 0;
    std::atomic<bool> stop{false};
    std::atomic<bool> done{false};
    std::atomic<bool> gaveUp{false}; // the wait ended before the server answered

    // Runs on the request's thread. `gaveUp` is never cleared, so the work can still tell after
    // the library call returns that the wait was cut short.
    bool keepWaiting()
    {
        if (stop || g_cancelled != cancelMark || Clock::now() >= deadline) {
            gaveUp = true;
            return false;
        }
        return true;
    }
};

// CUPS calls this when a wait times out: 1 goes on waiting, 0 abandons the exchange.
int KeepWaiting(http_t*, void* request)
{
    return static_cast<Request*>(request)->keepWaiting() ? 1 : 0;
}

// A connection of this request's own, whose every wait for the server asks
// the request whether to go on.
struct Connection
{
    Connection(const Cups& cups, Request& r) : m_cups(cups)
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(r.deadline - Clock::now()).count();
        // With no time left `http` stays null, which the users of this type must check before any
        // call.
        if (left <= 0)
            return;
        http = cups.connect(cups.server(), cups.port(), nullptr, AF_UNSPEC, cups.encryption(), 1, int(left), nullptr);
        // The short timeout of 0.1 seconds sets how often the request is asked, and so how soon a
        // cancel or the deadline is noticed.
        if (http)
            cups.setTimeout(http, 0.1, KeepWaiting, &r);
    }
    ~Connection()
    {
        if (http)
            m_cups.close(http);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    http_t* http = nullptr;

private:
    const Cups& m_cups;
};

// Runs `work` in a thread of its own and waits for it with the event loop
// running; `work` returns within the wait (its connection gives up).
template <typename Work> void RunWhileAnswering(Work work)
{
    auto request = std::make_shared<Request>();
    request->deadline = Clock::now() + std::chrono::milliseconds(g_waitMs.load());
    // Taken before the thread starts, so a cancel from then on counts for this request.
    request->cancelMark = g_cancelled;
    ++g_underWay;
    std::thread thread([request, work] {
        work(*request);
        request->done = true;
    });
    if (!request->done) {
        QEventLoop loop;
        QTimer poll;
        // The loop is ended by polling on the caller's side, so the worker never touches it; a
        // finished request is noticed at the next 10 ms tick.
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (request->done)
                loop.quit();
        });
        poll.start(10);
        loop.exec();
    }
    // The loop also ends when the application quits: the request ends with it.
    request->stop = true;
    // Must come before the return: `work` refers to the caller's locals, and the join also makes
    // the results it wrote visible here.
    thread.join();
    --g_underWay;
}

} // namespace

// Counts for requests started afterwards; those under way keep the deadline they began with.
void SetServerWaitMs(int ms)
{
    g_waitMs = ms;
}

// Returns at once. Requests under way stop at their next timeout callback and count as busy until
// their thread has been joined.
void CancelPrintServerRequests()
{
    ++g_cancelled;
}

bool PrintServerBusy()
{
    return g_underWay > 0;
}

ServerAnswer AskPrintServer()
{
    const Cups& cups = Library();
    if (!cups.loaded())
        return ServerAnswer::Unreachable;
    ServerAnswer answer = ServerAnswer::Unreachable;
    RunWhileAnswering([&cups, &answer](Request& r) {
        Connection c(cups, r);
        if (!c.http) {
            answer = r.gaveUp ? ServerAnswer::NoAnswer : ServerAnswer::Unreachable;
            return;
        }
        // The library frees the request itself; only the reply is left to delete. Its content is
        // not used, since the question is whether the server responds.
        if (ipp_t* reply = cups.doRequest(c.http, cups.newRequest(IppGetDefault), "/"))
            cups.deleteIpp(reply);
        answer = r.gaveUp ? ServerAnswer::NoAnswer : ServerAnswer::Answered;
    });
    return answer;
}

bool SubmitPrintJob(const ServerPrintJob& job)
{
    const Cups& cups = Library();
    if (!cups.loaded())
        return false;
    // These byte arrays must outlive the request, as the worker passes their raw pointers to the
    // library. The path uses the file system's encoding, the other texts UTF-8.
    const QByteArray printer = job.printer.toUtf8();
    const QByteArray file = QFile::encodeName(job.pdfFile);
    const QByteArray title = job.title.toUtf8();
    const QList<QPair<QByteArray, QByteArray>> options = job.options;
    bool taken = false;
    RunWhileAnswering([&](Request& r) {
        Connection c(cups, r);
        if (!c.http)
            return;
        QByteArray queue = printer;
        // An empty printer name means the server's default queue; without one, or when the wait
        // ended, the job is not sent and the result stays false.
        if (queue.isEmpty()) {
            const char* def = cups.getDefault(c.http);
            if (!def || r.gaveUp)
                return;
            queue = def;
        }
        // One Print-Job request on this connection: the library's own job
        // calls would look the queue up on connections that wait unbounded.
        ipp_t* request = cups.newRequest(IppPrintJob);
        const QByteArray uri = "ipp://localhost/printers/" + queue;
        cups.addString(request, IppTagOperation, IppTagUri, "printer-uri", nullptr, uri.constData());
        cups.addString(request, IppTagOperation, IppTagName, "requesting-user-name", nullptr, cups.user());
        cups.addString(request, IppTagOperation, IppTagName, "job-name", nullptr, title.constData());
        cups.addString(request, IppTagOperation, IppTagMimeType, "document-format", nullptr, "application/pdf");
        // Job options follow the operation attributes because IPP expects the groups in that
        // order.
        for (const auto& [name, value] : options)
            cups.encodeOption(request, IppTagJob, name.constData(), value.constData());
        const QByteArray resource = "/printers/" + queue;
        // Sends the request together with the PDF and frees the request; for a queue named
        // "office" it is posted to "/printers/office".
        ipp_t* reply = cups.doFileRequest(c.http, request, resource.constData(), file.constData());
        // A missing reply counts as not taken. Status 0x0001, accepted with some options ignored,
        // counts as taken; 0x0406, queue not found, does not.
        taken = reply && cups.statusCode(reply) < IppFirstError;
        if (reply)
            cups.deleteIpp(reply);
    });
    return taken;
}

} // namespace grid::print
