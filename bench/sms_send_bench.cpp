// Queues 1,000 messages to a throwaway local SMS server through the link
// (SMS_Send: one transaction per message, message ids of at most 100 per
// second) and the plainest way (the client library's INSERT and UPDATE in
// autocommit, no checks), and prints messages per second of both.
// Run by hand: build/bench/sms_send_bench
#include "bench/BenchTiming.h"
#include "bench/SmsBenchServer.h"
#include "platform/core/SettingsStore.h"
#include "shell/startup/modMain.h"
#include "shell/ui/modMsgBox.h"
#include "sms/SmsSettings.h"
#include "sms/modSMS_SK.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <mysql.h>

#include <cstdio>

namespace {

// Both ways send this many, so their rates compare directly. At 100 ids a second, 1,000 messages
// need ten different clock seconds, so the link's loop lasts at least eight seconds however fast
// the server answers.
constexpr int kMessages = 1000;

// Stands in for the message box: the text goes to stderr and the answer is OK at once, so an error
// cannot leave the run waiting for a click on the offscreen platform.
class PrintingMsgBox final : public shell::MsgBoxPresenter
{
public:
    int present(const shell::MsgBoxRequest& r) override
    {
        std::fprintf(stderr, "box: %s\n", qPrintable(r.text));
        return shell::vbOK;
    }
};

// Suits only statements without a result set, because it fetches no result and an unread one would
// block the connection's next statement.
bool RootExec(MYSQL* root, const char* sql)
{
    if (mysql_query(root, sql) == 0)
        return true;
    std::fprintf(stderr, "%s: %s\n", sql, mysql_error(root));
    return false;
}

// The plainest way: one INSERT and one UPDATE per message, autocommit.
double PlainPerSecond(const QString& port, const QString& password)
{
    MYSQL* m = mysql_init(nullptr);
    // This must come before mysql_real_connect, which sets up the connection with the character
    // set chosen here.
    mysql_options(m, MYSQL_SET_CHARSET_NAME, "euckr");
    // The numeric host makes the client library use TCP and the port; "localhost" would select the
    // Unix socket instead.
    if (!mysql_real_connect(m, "127.0.0.1", "sms_enduser", password.toLatin1().constData(), "sms_sk", port.toUInt(),
                            nullptr, 0)) {
        std::fprintf(stderr, "plain connect: %s\n", mysql_error(m));
        return 0;
    }
    // The clock starts after the connect, so the rate covers the statements alone.
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < kMessages; ++i) {
        // The loop counter keeps the ids distinct, from plain0 to plain999. NOW()+0 turns the time
        // into a plain number, so 2026-01-05 09:30:00 becomes 20260105093000.
        const QByteArray insert = "INSERT INTO dorori_sms (CMP_MSG_ID, WRT_DTTM, SND_DTTM, SND_PHN_ID, RCV_PHN_ID, "
                                  "CALLBACK, SND_MSG) VALUES ('plain" +
                                  QByteArray::number(i) +
                                  "', NOW()+0, NOW()+0, 'plain', '01012345678', "
                                  "'021234567', 'bench message')";
        // The UPDATE runs only after a successful INSERT, and each of them commits by itself.
        if (mysql_query(m, insert.constData()) != 0 ||
            mysql_query(m, "UPDATE smsuser SET restcnt = restcnt - 1 WHERE userid = 'plain'") != 0) {
            std::fprintf(stderr, "plain send: %s\n", mysql_error(m));
            break;
        }
    }
    const double seconds = timer.nsecsElapsed() / 1e9;
    mysql_close(m);
    return kMessages / seconds;
}

} // namespace

int main(int argc, char** argv)
{
    bench::UseOffscreenUnlessSet();
    QApplication app(argc, argv);
    PrintingMsgBox boxes;
    shell::SetMsgBoxPresenter(&boxes);

    // Declared before the server, so the server object is destroyed first, while its folder still
    // exists.
    QTemporaryDir root(QStringLiteral(ORVANE_BUILD_DIR "/sms_send_bench-XXXXXX"));
    const SmsBenchServer server(root.path() + QStringLiteral("/server"));
    if (!server.started())
        return 1;
    const QString port = server.value(QStringLiteral("SMS_TEST_PORT"));
    const QString password = server.value(QStringLiteral("SMS_TEST_PASSWORD"));

    // A null host with a socket path connects root through the Unix socket.
    MYSQL* admin = mysql_init(nullptr);
    bool ready = mysql_real_connect(admin, nullptr, "root", "", "sms_sk", 0,
                                    server.value(QStringLiteral("SMS_TEST_SOCKET")).toLocal8Bit().constData(), 0);
    // The login further down needs the bench row. The plain way counts down a row of its own, and
    // 100,000 is ample for 1,000 messages each.
    ready = ready && RootExec(admin, "INSERT INTO smsuser (userseq, userid, userpw, restcnt, iwolcnt) VALUES "
                                     "(7, 'bench', 'benchpw', 100000, 0), (8, 'plain', 'plainpw', 100000, 0)");

    const QString program = root.path() + QStringLiteral("/program");
    QDir().mkpath(program);
    platform::UseSettingsFolder(root.path() + QStringLiteral("/settings"));
    shell::SetProgramFolder(program);
    ready = ready && server.writeSetup(program);
    // The order matters: the password is stored before the link starts, and the login needs a
    // started link. The first failure skips the rest and leaves ready false, so nothing is sent.
    ready = ready && sms::SaveSmsPassword(program, password) && sms::SMS_Start() &&
            sms::SMS_LogIn(QStringLiteral("bench"), QStringLiteral("benchpw")) == sms::kLoginOk;

    int sent = 0;
    double firstHundredRate = 0; // 100 ids never wait for the next second
    QElapsedTimer timer;
    timer.start();
    // A failed send breaks out before the increment, so sent counts the successful sends only.
    for (; ready && sent < kMessages; ++sent) {
        if (!sms::SMS_Send(QStringLiteral("010-1234-5678"), QStringLiteral("예약 확인 문자입니다. 똠"),
                           QStringLiteral("02-123-4567")))
            break;
        // The message just sent is not yet in sent, hence the + 1. If the first 100 take 0.5 s,
        // the rate is 200 a second.
        if (sent + 1 == 100)
            firstHundredRate = 100 / (timer.nsecsElapsed() / 1e9);
    }
    const double linkRate = sent / (timer.nsecsElapsed() / 1e9);
    // The link is ended before the plain way is timed, so the two do not run side by side.
    sms::SMS_End();
    const double plainRate = ready ? PlainPerSecond(port, password) : 0;

    if (ready && sent == kMessages) {
        std::printf("%d messages queued to a local server\n", kMessages);
        std::printf("  through SMS_Send (one transaction each, <= 100 ids per second): %8.1f messages/s\n", linkRate);
        std::printf("  through SMS_Send, its first 100 (no wait for a fresh id):       %8.1f messages/s\n",
                    firstHundredRate);
        std::printf("  plain INSERT + UPDATE, autocommit, no id rule:                 %8.1f messages/s\n", plainRate);
        // A plain rate of 0, as after a failed connect, prints a ratio of 0 instead of dividing by
        // zero.
        std::printf("  ratio link / plain: %.3f overall, %.3f for the first 100 (the id rule caps the link at 100/s)\n",
                    plainRate > 0 ? linkRate / plainRate : 0.0, plainRate > 0 ? firstHundredRate / plainRate : 0.0);
    } else {
        std::fprintf(stderr, "the benchmark could not run (sent %d)\n", sent);
    }
    mysql_close(admin);
    return ready && sent == kMessages ? 0 : 1;
}
