// Sends one text to 99 recipients, odd and even ones alternating between
// registered customers and strangers, through the composer's send path
// (SendToRecipients: the checks, SMS_Send per recipient, the local log of
// the customers written in short batches) against a throwaway local SMS
// server and a fresh office database, beside the plain way: SMS_Send per
// recipient and the customers' local rows in one transaction. Message ids
// allow 100 a second, so each run starts at a second boundary and stays
// under that rule. Runs alternate; prints the median time and rate of each.
// Run by hand: build/bench/sms_composer_bench
#include "bench/BenchTiming.h"
#include "bench/SmsBenchServer.h"
#include "platform/core/SettingsStore.h"
#include "shell/db/DbTransaction.h"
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
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRecipients = 99;
constexpr int kRuns = 5;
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

// Sleeps until the wall clock has just begun a new second.
void WaitForSecondBoundary()
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    QThread::msleep(quint64(1000 - now % 1000 + 1));
}

// The plain way: the sends, then the customers' local rows in one transaction.
bool PlainSend(const QStringList& numbers)
{
    for (const QString& number : numbers)
        if (!sms::SMS_Send(number, kText, kCallback))
            return false;
    shell::DbTransaction tx(true);
    for (int i = 0; i < numbers.size(); i += 2) {
        const QString hpno = shell::FormatTelNoEx(numbers[i]);
        shell::ExecSQL(QStringLiteral("INSERT INTO smslist (sdate, stime, ccode, hpno) VALUES ('2026-01-05', "
                                      "'09:30', ?, ?)"),
                       {i / 2 + 1, hpno});
        shell::ExecSQL(QStringLiteral("UPDATE customer SET lastsms = '2026-01-05' WHERE seq = ?"), {i / 2 + 1});
    }
    return tx.commit();
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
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

    std::vector<double> ours, plain;
    bool complete = ready;
    long logged = 0;
    for (int run = 0; run < kRuns && complete; ++run) {
        const long before = shell::GetSQLValue(QStringLiteral("SELECT COUNT(*) FROM smslist")).toLongLong();
        WaitForSecondBoundary();
        QElapsedTimer timer;
        timer.start();
        const sms::SendOutcome out = sms::SendToRecipients(numbers, kText, kCallback);
        ours.push_back(double(timer.nsecsElapsed()) / 1e6);
        logged = shell::GetSQLValue(QStringLiteral("SELECT COUNT(*) FROM smslist")).toLongLong() - before;
        complete = out.complete && logged == (kRecipients + 1) / 2;

        WaitForSecondBoundary();
        timer.restart();
        complete = complete && PlainSend(numbers);
        plain.push_back(double(timer.nsecsElapsed()) / 1e6);
    }

    if (complete) {
        const double o = Median(ours), p = Median(plain);
        std::printf("%d recipients (%d registered), each run from a second boundary, median of %d runs\n", kRecipients,
                    (kRecipients + 1) / 2, kRuns);
        std::printf("  SendToRecipients, local log in batches between sends:  %7.1f ms  %7.1f messages/s\n", o,
                    kRecipients / (o / 1000));
        std::printf("  SMS_Send each, local rows in one transaction:          %7.1f ms  %7.1f messages/s\n", p,
                    kRecipients / (p / 1000));
        std::printf("  ratio composer / plain (time): %.3f (aim: >= 90 messages/s; message ids allow 100/s)\n", o / p);
    } else {
        std::fprintf(stderr, "the benchmark could not run (logged %ld): %s\n", logged, qPrintable(boxes.last));
    }
    sms::SMS_End();
    shell::DBTerminate();
    return complete ? 0 : 1;
}
