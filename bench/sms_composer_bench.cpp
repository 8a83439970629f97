// Sends one text to 1,000 recipients through the composer's send path
// (SendToRecipients: the checks, SMS_Send per recipient, and for the half
// that are registered customers the local log, written in short batches)
// against a throwaway local SMS server and a fresh office database, beside the
// same sends with the local rows written the plainest way (autocommit
// statements, no lookup through the log routine), and prints both rates.
// Run by hand: build/bench/sms_composer_bench
#include "bench/BenchTiming.h"
#include "bench/SmsBenchServer.h"
#include "platform/core/SettingsStore.h"
#include "shell/db/InstallSettings.h"
#include "shell/db/modMDB_Func.h"
#include "shell/rules/modVerifyRule.h"
#include "shell/startup/modMain.h"
#include "shell/ui/modMsgBox.h"
#include "sms/SmsSettings.h"
#include "sms/modSMS_SK.h"
#include "sms/ui/ComposerSend.h"
#include "tools/CreateDatabase.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int kRecipients = 1000;
const QString kText = QStringLiteral("예약 확인 문자입니다. 똠");
const QString kCallback = QStringLiteral("02-123-4567");

class CountingMsgBox final : public shell::MsgBoxPresenter
{
public:
    int present(const shell::MsgBoxRequest& r) override
    {
        last = r.text;
        return shell::vbOK;
    }
    QString last;
};

QString Number(int i)
{
    return QStringLiteral("0101%1").arg(i, 7, 10, QLatin1Char('0'));
}

// The same sends, the local rows written one autocommit statement at a time.
double PlainPerSecond(const QStringList& numbers)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < numbers.size(); ++i) {
        if (!sms::SMS_Send(numbers[i], kText, kCallback))
            return 0;
        if (i % 2 == 0) {
            const QString hpno = shell::FormatTelNoEx(numbers[i]);
            shell::ExecSQL(QStringLiteral("INSERT INTO smslist (sdate, stime, ccode, hpno) VALUES ('2026-01-05', "
                                          "'09:30', ?, ?)"),
                           {i / 2 + 1, hpno}, true);
            shell::ExecSQL(QStringLiteral("UPDATE customer SET lastsms = '2026-01-05' WHERE seq = ?"), {i / 2 + 1},
                           true);
        }
    }
    return numbers.size() / (timer.nsecsElapsed() / 1e9);
}

} // namespace

int main(int argc, char** argv)
{
    bench::UseOffscreenUnlessSet();
    QApplication app(argc, argv);
    CountingMsgBox boxes;
    shell::SetMsgBoxPresenter(&boxes);
    shell::g_sAppTitle = QString::fromLatin1(shell::kProgramTitle);

    QTemporaryDir root(QStringLiteral(ORVANE_BUILD_DIR "/sms_composer_bench-XXXXXX"));
    const SmsBenchServer server(root.path() + QStringLiteral("/server"));
    if (!server.started())
        return 1;
    const QString password = server.value(QStringLiteral("SMS_TEST_PASSWORD"));
    const QString socket = server.value(QStringLiteral("SMS_TEST_SOCKET"));
    QProcess::execute(QStringLiteral("mariadb"),
                      {QStringLiteral("--no-defaults"), QStringLiteral("-uroot"), QStringLiteral("--socket=") + socket,
                       QStringLiteral("sms_sk"), QStringLiteral("-e"),
                       QStringLiteral("INSERT INTO smsuser (userseq, userid, userpw, restcnt, iwolcnt) VALUES "
                                      "(7, 'bench', 'benchpw', 100000, 0)")});

    const QString program = root.path() + QStringLiteral("/program");
    QDir().mkpath(program + QStringLiteral("/DBS"));
    platform::UseSettingsFolder(root.path() + QStringLiteral("/settings"));
    shell::SetProgramFolder(program);
    bool ready = server.writeSetup(program);
    shell::ReloadInstallSettings();
    const QString db = program + QStringLiteral("/DBS/dbMain.mdb");
    ready = ready && setup::CreateDatabase(db, shell::Install().dbPassword, nullptr) &&
            shell::OpenDB(db, shell::Install().dbPassword, false, false);
    // Every second recipient is a registered customer.
    QStringList numbers;
    for (int i = 0; i < kRecipients; ++i) {
        numbers << Number(i);
        if (i % 2 == 0)
            shell::ExecSQL(QStringLiteral("INSERT INTO customer (name1, hpno) VALUES ('고객', ?)"),
                           {shell::FormatTelNoEx(Number(i))});
    }
    ready = ready && sms::SaveSmsPassword(program, password) && sms::SMS_Start() &&
            sms::SMS_LogIn(QStringLiteral("bench"), QStringLiteral("benchpw")) == sms::kLoginOk;

    QElapsedTimer timer;
    timer.start();
    const sms::SendOutcome out = ready ? sms::SendToRecipients(numbers, kText, kCallback) : sms::SendOutcome{};
    const double composerRate = out.sent / (timer.nsecsElapsed() / 1e9);
    const long logged = shell::GetSQLValue(QStringLiteral("SELECT COUNT(*) FROM smslist")).toLongLong();
    const double plainRate = out.complete ? PlainPerSecond(numbers) : 0;

    if (out.complete && logged == kRecipients / 2) {
        std::printf("%d recipients (%d registered) through the composer's send path\n", kRecipients, kRecipients / 2);
        std::printf("  SendToRecipients, local log in batches between sends:       %8.1f messages/s\n", composerRate);
        std::printf("  SMS_Send + autocommit local statements, no lookup:          %8.1f messages/s\n", plainRate);
        std::printf("  ratio composer / plain: %.3f (aim: >= 90 messages/s; message ids allow 100/s)\n",
                    plainRate > 0 ? composerRate / plainRate : 0.0);
    } else {
        std::fprintf(stderr, "the benchmark could not run (sent %d, logged %ld): %s\n", out.sent, logged,
                     qPrintable(boxes.last));
    }
    sms::SMS_End();
    shell::DBTerminate();
    return out.complete ? 0 : 1;
}
