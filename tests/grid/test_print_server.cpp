// A print server that stops answering (a stopped cupsd) never stops the
// program: the preview opens, and a print job or the printer set-up gives up
// after the wait with "인쇄하지 못했습니다." while the windows keep answering.
// The stand-in server is a local port that takes connections and never
// answers, named to the CUPS client library through CUPS_SERVER; another
// stand-in answers every request, and shows what a job sends.
#include "grid/print/FrmSPPrint_Preview.h"
#include "grid/print/FrmSPPrint_PrintDlg.h"
#include "grid/print/PrintServer.h"
#include "grid/print/cFpPreview.h"
#include "grid/print/modSpreadPrint.h"
#include "shell/rules/Clock.h"
#include "tests/grid/PrintTestSupport.h"
#include "tests/support/Eventually.h"
#include "tests/support/MissingSetUp.h"
#include "tests/support/ScriptedMsgBox.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QHash>
#include <QLabel>
#include <QMap>
#include <QPrintDialog>
#include <QPushButton>
#include <QSet>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <dlfcn.h>
#include <mutex>
#include <thread>

using namespace grid;
using namespace print_fixture;

namespace {

// The server wait in these tests, and how long the user-interface thread may
// be busy before it counts as frozen: a frozen thread misses the whole wait,
// while the work of a busy machine (a preview drawn in the sanitizer build
// beside other builds) stays well below half of it.
constexpr int WaitMs = 6000;
constexpr std::chrono::milliseconds FrozenAfter(WaitMs / 2);

// Ends the test program when the user-interface thread stops taking events
// for `limit`: a frozen program cannot report anything itself.
class FreezeWatch
{
public:
    // Must be built on the thread whose event loop is watched, because m_beat fires there. Every
    // 20 ms the timer stores the current time, and the second thread compares it with its own
    // clock about every 50 ms. A freeze is thus noticed at most about 50 ms after the limit has
    // passed.
    explicit FreezeWatch(std::chrono::milliseconds limit) : m_limit(limit)
    {
        m_beat.setInterval(20);
        QObject::connect(&m_beat, &QTimer::timeout, [this] { m_last = Clock::now().time_since_epoch().count(); });
        // Seeded before the thread starts, so the first comparison has a real time to work with
        // even if the timer has not fired yet.
        m_last = Clock::now().time_since_epoch().count();
        m_beat.start();
        m_watch = std::thread([this] {
            std::unique_lock<std::mutex> lock(m_mutex);
            // wait_for gives the predicate's value: false after 50 ms without a stop, which runs
            // the check, and true once m_stopping is set, which ends the loop. The mutex is free
            // during the wait, so the destructor can take it.
            while (!m_stop.wait_for(lock, std::chrono::milliseconds(50), [this] { return m_stopping; })) {
                const auto last = Clock::time_point(Clock::duration(m_last.load()));
                if (Clock::now() - last > m_limit) {
                    fprintf(stderr, "FAILED: the program stopped answering for more than %lld ms\n",
                            static_cast<long long>(m_limit.count()));
                    // std::_Exit runs no destructors and flushes no streams, so the message has to
                    // be pushed out first. An ordinary exit could itself hang on the frozen
                    // program.
                    fflush(stderr);
                    std::_Exit(1);
                }
            }
        });
    }
    // The flag changes under the mutex, so the notification cannot fall between the thread's test
    // of the flag and its wait. The join must come before the members are destroyed, as the thread
    // uses them.
    ~FreezeWatch()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stopping = true;
        }
        m_stop.notify_one();
        m_watch.join();
    }

private:
    using Clock = std::chrono::steady_clock;
    std::chrono::milliseconds m_limit;
    QTimer m_beat;
    // Written by the timer on one thread and read by the watcher on the other without the mutex,
    // hence atomic. It holds the bare tick count, from which the watcher rebuilds a time point.
    std::atomic<Clock::rep> m_last;
    std::mutex m_mutex;
    std::condition_variable m_stop;
    bool m_stopping = false;
    std::thread m_watch;
};

// A print server that takes every job: CUPS-Get-Default names "Office_A4",
// Print-Job succeeds; it keeps each request's operation, attributes and
// document. HTTP with a length or in chunks, IPP as RFC 8010 encodes it.
class TakingPrintServer
{
public:
    struct Request
    {
        QByteArray path;
        int operation = 0;
        QMap<QByteArray, QByteArray> attributes; // the first value of each
        QMap<QByteArray, int> named;             // how often each name came
        QByteArray document;
    };

    // The system picks a free port, which address() then reports. Everything here is driven by
    // signals, so requests are answered only while this thread's event loop runs.
    TakingPrintServer()
    {
        server.listen(QHostAddress::LocalHost);
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* s = server.nextPendingConnection()) {
                s->setParent(&server);
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] { read(s); });
            }
        });
    }
    QByteArray address() const { return "127.0.0.1:" + QByteArray::number(server.serverPort()); }

    QTcpServer server;
    QList<Request> requests;

private:
    // Reads a big-endian number: the bytes 0x40 0x01 give 0x4001. The cast to quint8 keeps bytes
    // above 0x7f from being sign-extended. The caller must make sure that all the bytes are there.
    static int number(const QByteArray& b, qsizetype at, int bytes)
    {
        int n = 0;
        for (int i = 0; i < bytes; ++i)
            n = (n << 8) | quint8(b.at(at + i));
        return n;
    }
    // Writes one attribute as tag, two-byte name length, name, two-byte value length and value.
    // For job-id that is 0x21, 00 06, the six letters, 00 04 and the four bytes of the number.
    static void add(QByteArray& out, char tag, const QByteArray& name, const QByteArray& value)
    {
        out += tag;
        out += char(name.size() >> 8), out += char(name.size() & 0xff), out += name;
        out += char(value.size() >> 8), out += char(value.size() & 0xff), out += value;
    }

    // Runs whenever bytes arrive and returns early until a whole request is there. Nothing is
    // taken out of the buffer before that, so each call parses again from the start.
    void read(QTcpSocket* s)
    {
        QByteArray& in = m_buffers[s];
        in += s->readAll();
        const qsizetype headEnd = in.indexOf("\r\n\r\n");
        if (headEnd < 0)
            return;
        const QByteArray head = in.left(headEnd).toLower();
        // A client that sends this header may hold its body back until it is told to go on. Since
        // the same head is seen again on later calls, m_continued limits the reply to one per
        // request.
        if (head.contains("expect: 100-continue") && !m_continued.contains(s)) {
            m_continued.insert(s);
            s->write("HTTP/1.1 100 Continue\r\n\r\n");
        }
        QByteArray body = in.mid(headEnd + 4);
        if (head.contains("transfer-encoding: chunked")) {
            QByteArray whole;
            qsizetype at = 0;
            // Each chunk is a hexadecimal size line, the data and a line end. With
            // "5\r\nhello\r\n0\r\n", the first size line ends at 1, the data starts at 3 and the
            // next chunk at 1 + 2 + 5 + 2 = 10, where size 0 ends the loop.
            for (;;) {
                const qsizetype eol = body.indexOf("\r\n", at);
                if (eol < 0)
                    return;
                const int size = body.mid(at, eol - at).trimmed().toInt(nullptr, 16);
                if (size == 0)
                    break;
                if (body.size() < eol + 2 + size + 2)
                    return;
                whole += body.mid(eol + 2, size);
                at = eol + 2 + size + 2;
            }
            body = whole;
        } else {
            const qsizetype at = head.indexOf("content-length:");
            // 15 is the length of "content-length:" itself. Without that header the length counts
            // as 0 and the request is complete as soon as its head is.
            const int length = at < 0 ? 0 : head.mid(at + 15, head.indexOf("\r\n", at) - at - 15).trimmed().toInt();
            if (body.size() < length)
                return;
        }
        Request r;
        r.path = in.left(in.indexOf("\r\n")).split(' ').value(1);
        // The operation is in bytes 2 and 3 and the request number in bytes 4 to 7, so the
        // attributes begin at byte 8.
        r.operation = number(body, 2, 2);
        const int id = number(body, 4, 4);
        qsizetype at = 8;
        QByteArray last;
        while (at < body.size()) {
            const char tag = body.at(at++);
            if (tag == 0x03)
                break;
            // Tags this low only open a new attribute group and carry no name or value, so the
            // next byte is already another tag.
            if (tag < 0x10)
                continue;
            const int nameLength = number(body, at, 2);
            const QByteArray name = body.mid(at + 2, nameLength);
            at += 2 + nameLength;
            const int valueLength = number(body, at, 2);
            QByteArray value = body.mid(at + 2, valueLength);
            at += 2 + valueLength;
            // Turned into decimal text so that the tests can compare it: 00 00 00 02 becomes "2".
            if (tag == 0x21) // integer
                value = QByteArray::number(number(value, 0, 4));
            // An empty name marks a further value of the attribute before it. Such values are
            // neither stored nor counted, so an attribute with several values still counts once in
            // named, while one sent twice counts 2.
            if (!name.isEmpty() && !r.attributes.contains(name))
                r.attributes[name] = value;
            if (!name.isEmpty())
                ++r.named[name];
        }
        r.document = body.mid(at);
        requests.append(r);
        // The connection may carry another request, which has to start with an empty buffer and
        // may ask for its own 100 Continue.
        in.clear();
        m_continued.remove(s);

        // The length is given because the bytes contain zeros, at which a plain string literal
        // would end. They are version 2.0 and the status for success.
        QByteArray answer("\x02\x00\x00\x00", 4);
        // The request number goes back unchanged, high byte first, so that the client can match
        // the answer to its request.
        answer += char(id >> 24), answer += char(id >> 16), answer += char(id >> 8), answer += char(id);
        answer += char(0x01);
        add(answer, 0x47, "attributes-charset", "utf-8");
        add(answer, 0x48, "attributes-natural-language", "en");
        // The question for the default queue is answered with a printer group; every other
        // operation gets a job group with job number 7.
        if (r.operation == 0x4001) {
            answer += char(0x04);
            add(answer, 0x42, "printer-name", "Office_A4");
        } else {
            answer += char(0x02);
            add(answer, 0x21, "job-id", QByteArray("\x00\x00\x00\x07", 4));
        }
        answer += char(0x03);
        s->write("HTTP/1.1 200 OK\r\nContent-Type: application/ipp\r\nContent-Length: " +
                 QByteArray::number(answer.size()) + "\r\n\r\n" + answer);
    }

    QHash<QTcpSocket*, QByteArray> m_buffers;
    QSet<QTcpSocket*> m_continued;
};

// Each test starts with CUPS_SERVER naming a port that accepts and stays silent, a wait of 6000 ms
// and a fixed date. A test that needs another server or wait sets it again in its body.
class PrintServerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Loaded only to see whether it is there, and let go at once.
        if (void* cups = dlopen("libcups.so.2", RTLD_NOW))
            dlclose(cups);
        else
            SKIP_FOR_MISSING_SET_UP() << "no CUPS client library (libcups2)";
        ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* s = server.nextPendingConnection()) {
                ++connections;
                s->setParent(&server); // kept open, never answered
            }
        });
        // Comes after listen(), because the port number is not known before.
        qputenv("CUPS_SERVER", "127.0.0.1:" + QByteArray::number(server.serverPort()));
        print::SetServerWaitMs(WaitMs);
        shell::SetTodayForTests(QDate(2026, 12, 17));
        preview.SetAppName(QStringLiteral("Parlen"));
    }
    // These settings belong to the whole process and would leak into later tests. GoogleTest also
    // calls this after a skip in SetUp, so it must not rely on anything having been set.
    void TearDown() override
    {
        print::SetServerWaitMs(print::DefaultServerWaitMs);
        shell::SetTodayForTests({});
        qunsetenv("CUPS_SERVER");
    }

    // act is registered first, because the tests read what it recorded as soon as this returns. It
    // has to see to it that the preview ends up closed.
    void open(ListWindow& w, std::function<void(FrmSPPrint_Preview*)> act)
    {
        WhenOpen<FrmSPPrint_Preview>(std::move(act));
        preview.SpreadPreview(w.grid, w.window.objectName(), QStringLiteral("경비입출 현황"), {}, {});
    }

    // Declared first, so it is built before the message boxes, the server and the preview, and
    // destroyed after them.
    testing_support::TestEnv env{false};
    testing_support::ScriptedMsgBox boxes;
    QTcpServer server;
    int connections = 0;
    cFpPreview preview;
};

} // namespace

TEST_F(PrintServerTest, APrintJobGivesUpAfterTheWaitAndTheWindowsKeepAnswering)
{
    FreezeWatch watch(FrozenAfter);
    // The state outlives a single test, so choices left by an earlier one are cleared first.
    modSpreadPrint::State().target = {};
    modSpreadPrint::State().target.printerName = QStringLiteral("Office_A4");
    ListWindow w(QStringLiteral("FrmCash_save"), 30);
    bool previewOpened = false, dialogStayed = false, previewStayed = false;
    bool busyWhileWaiting = false;
    QString shownTarget;
    qint64 waited = 0;
    open(w, [&](FrmSPPrint_Preview* p) {
        previewOpened = true;
        WhenOpen<FrmSPPrint_PrintDlg>([&](FrmSPPrint_PrintDlg* d) {
            shownTarget = d->lblTarget->text();
            QElapsedTimer clock;
            clock.start();
            // A second press while the first job waits sends nothing more.
            QTimer::singleShot(200, d, [&, d] {
                busyWhileWaiting = !d->Command4->isEnabled() && d->Command2->hasFocus();
                QTest::keyClick(d, Qt::Key_Return);
            });
            QTest::mouseClick(d->Command2, Qt::LeftButton);
            waited = clock.elapsed();
            dialogStayed = d->isVisible();
            EXPECT_TRUE(d->Command4->isEnabled());
            d->reject();
        });
        QTest::mouseClick(p->cmdPrint, Qt::LeftButton);
        previewStayed = p->isVisible();
        p->reject();
    });
    EXPECT_TRUE(previewOpened);
    EXPECT_TRUE(shownTarget.contains(QStringLiteral("Office_A4"))) << shownTarget.toStdString();
    EXPECT_TRUE(busyWhileWaiting);
    // The 100 ms allow for timer inaccuracy, so from 5900 ms up to just under 18000 ms passes. A
    // shorter time would mean that the job failed without waiting for the server.
    EXPECT_GE(waited, WaitMs - 100);
    EXPECT_LT(waited, 3 * WaitMs);
    EXPECT_TRUE(dialogStayed);
    EXPECT_TRUE(previewStayed);
    // Comparing the whole list also proves that the second press brought no second message.
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("인쇄하지 못했습니다.")});
    EXPECT_EQ(connections, 1);
}

TEST_F(PrintServerTest, ThePrinterSetUpGivesUpAfterTheWaitWithoutOpening)
{
    FreezeWatch watch(FrozenAfter);
    ListWindow w(QStringLiteral("FrmCash_save"), 30);
    bool systemDialogOpened = false, dialogStayed = false;
    QWidget *focusWhileWaiting = nullptr, *focusAfter = nullptr;
    open(w, [&](FrmSPPrint_Preview* p) {
        WhenOpen<FrmSPPrint_PrintDlg>([&](FrmSPPrint_PrintDlg* d) {
            // Halfway through the wait, at 3000 ms, the set-up must still be pending. If the
            // system dialog did open, it is closed here so that the test fails instead of hanging
            // in it.
            QTimer::singleShot(WaitMs / 2, d, [&, d] {
                focusWhileWaiting = d->focusWidget();
                if (auto* sys = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())) {
                    systemDialogOpened = true;
                    sys->reject();
                }
            });
            // Gives the focus a known start, to which it must return after the wait.
            d->Command4->setFocus();
            QTest::keyClick(d->Command4, Qt::Key_Space);
            dialogStayed = d->isVisible();
            focusAfter = d->focusWidget();
            // Enter pressed while it waited never reaches 닫기.
            EXPECT_NE(focusWhileWaiting, d->Command3);
            EXPECT_EQ(focusAfter, d->Command4);
            d->reject();
        });
        QTest::mouseClick(p->cmdPrint, Qt::LeftButton);
        p->reject();
    });
    EXPECT_FALSE(systemDialogOpened);
    EXPECT_TRUE(dialogStayed);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("인쇄하지 못했습니다.")});
}

TEST_F(PrintServerTest, ClosingTheDialogWhileAJobWaitsEndsTheWait)
{
    FreezeWatch watch(FrozenAfter);
    // Longer than the wait from SetUp, so that an end brought by Escape at 300 ms cannot be
    // mistaken for a timeout.
    print::SetServerWaitMs(60000);
    modSpreadPrint::State().target = {};
    ListWindow w(QStringLiteral("FrmCash_save"), 30);
    qint64 waited = 0;
    bool previewStayed = false;
    open(w, [&](FrmSPPrint_Preview* p) {
        WhenOpen<FrmSPPrint_PrintDlg>([&](FrmSPPrint_PrintDlg* d) {
            // Escape also closes the dialog, so this test needs no reject() on it afterwards.
            QTimer::singleShot(300, d, [d] { QTest::keyClick(d, Qt::Key_Escape); });
            QElapsedTimer clock;
            clock.start();
            QTest::mouseClick(d->Command2, Qt::LeftButton);
            waited = clock.elapsed();
        });
        QTest::mouseClick(p->cmdPrint, Qt::LeftButton);
        previewStayed = p->isVisible();
        p->reject();
    });
    EXPECT_LT(waited, 20000); // of the minute it would have waited
    EXPECT_TRUE(previewStayed);
    // Leaving the dialog is the user's own choice and must not be reported as a failed print.
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
}

// Where no print server runs, nothing waits: the printer set-up opens (it
// offers printing into a file) and a job is reported at once.
TEST(PrintServer, NoServerRunningIsToldApartFromAStalledOne)
{
    if (void* cups = dlopen("libcups.so.2", RTLD_NOW))
        dlclose(cups);
    else
        SKIP_FOR_MISSING_SET_UP() << "no CUPS client library (libcups2)";
    QTcpServer probe; // a loopback port where nothing listens
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    // Read before close(), since a server that no longer listens reports port 0.
    const QByteArray server = "127.0.0.1:" + QByteArray::number(probe.serverPort());
    probe.close();
    qputenv("CUPS_SERVER", server);
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(print::AskPrintServer(), print::ServerAnswer::Unreachable);
    EXPECT_FALSE(print::SubmitPrintJob({QStringLiteral("Office_A4"), QStringLiteral("/dev/null"), {}, {}}));
    // A refused connection comes back at once, so staying under half the default wait shows that
    // neither call sat through it.
    EXPECT_LT(clock.elapsed(), print::DefaultServerWaitMs / 2);
    EXPECT_FALSE(print::PrintServerBusy());
    qunsetenv("CUPS_SERVER");
}

// A server that answers: the job goes to the default queue as one PDF with
// the report's name and the choices of the print dialog, and printing ends
// the preview as before.
TEST_F(PrintServerTest, AJobReachesAnAnsweringServerOnceAsAPdf)
{
    TakingPrintServer taking;
    // Replaces the silent server named in SetUp; TearDown clears the variable again.
    qputenv("CUPS_SERVER", taking.address());
    modSpreadPrint::State().target = {};
    ListWindow w(QStringLiteral("FrmCash_save"), 30);
    bool previewClosed = false;
    open(w, [&](FrmSPPrint_Preview* p) {
        WhenOpen<FrmSPPrint_PrintDlg>([&](FrmSPPrint_PrintDlg* d) {
            modSpreadPrint::State().target.copies = 2; // as chosen in the system dialog
            QTest::mouseClick(d->Command2, Qt::LeftButton);
        });
        QTest::mouseClick(p->cmdPrint, Qt::LeftButton);
        previewClosed = !p->isVisible();
        // A successful print closes the preview by itself. This is for the failing case, where it
        // would otherwise stay open.
        if (!previewClosed)
            p->reject();
    });
    EXPECT_TRUE(previewClosed);
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
    // Stops the test here on any other count, as the next lines index both requests.
    ASSERT_EQ(taking.requests.size(), 2);
    EXPECT_EQ(taking.requests[0].operation, 0x4001); // which queue is the default
    const TakingPrintServer::Request& job = taking.requests[1];
    EXPECT_EQ(job.operation, 0x0002); // Print-Job
    EXPECT_EQ(job.path, QByteArray("/printers/Office_A4"));
    // Only the end is compared, since the part before it names the host and port.
    EXPECT_TRUE(job.attributes.value("printer-uri").endsWith("/printers/Office_A4"));
    EXPECT_EQ(QString::fromUtf8(job.attributes.value("job-name")), QStringLiteral("경비입출 현황"));
    EXPECT_EQ(job.attributes.value("document-format"), QByteArray("application/pdf"));
    EXPECT_EQ(job.attributes.value("copies"), QByteArray("2"));
    EXPECT_EQ(job.attributes.value("media"), QByteArray("A4"));
    EXPECT_EQ(job.attributes.value("sides"), QByteArray("one-sided"));
    // Catches an option that is sent twice, for instance copies given once by default and again
    // from the dialog.
    for (auto named = job.named.cbegin(); named != job.named.cend(); ++named)
        EXPECT_EQ(named.value(), 1) << named.key().constData() << " more than once";
    EXPECT_TRUE(job.document.startsWith("%PDF"));
    // The end mark may be followed by a line end, so it is looked for in the last 64 bytes.
    // Finding it shows that the document arrived to its end.
    EXPECT_TRUE(job.document.right(64).contains("%%EOF"));
    EXPECT_EQ(modSpreadPrint::State().target.copies, 1); // for that print only
}
