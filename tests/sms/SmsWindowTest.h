#pragma once
// The SMS windows against the test server: a fixture with the local
// database open beside the SMS service, customers to send to, and helpers to
// log the link in and read the local log.
#include "tests/sms/SmsTestServer.h"

#include "shell/db/modMDB_Func.h"
#include "shell/startup/modMain.h"
#include "sms/modSMS_SK.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

namespace sms_testing {

class SmsWindowTest : public SmsServerTest
{
protected:
    void SetUp() override
    {
        SmsServerTest::SetUp();
        if (HasFatalFailure())
            return;
        // A program folder with a database this time, pointed at the same server.
        env.reset(); // its end would undo what the new one sets up
        env = std::make_unique<testing_support::TestEnv>(true);
        writeSettings(QStringLiteral("127.0.0.1"), info.port, info.password);
        ASSERT_TRUE(env->openDatabase());
        shell::g_sAppTitle = QString::fromLatin1(shell::kProgramTitle);
        shell::g_sSMSLoginID.clear();
        admin->exec(FixedClock(QStringLiteral("2026-01-05 09:30:15")));
    }

    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            delete w;
        shell::g_sSMSLoginID.clear();
        SmsServerTest::TearDown();
        shell::DBTerminate();
    }

    // Connects and logs in as the login dialog would have.
    void logIn()
    {
        startAndLogIn();
        shell::g_sSMSLoginID = sms::SMS_GetUserID();
    }

    long addCustomer(const QString& name, const QString& hpno, long group1 = 1, long group2 = 1,
                     const QString& name2 = {})
    {
        EXPECT_EQ(shell::ExecSQL(QStringLiteral("INSERT INTO customer (name1, name2, hpno, group1, group2) "
                                                "VALUES (?, ?, ?, ?, ?)"),
                                 {name, name2, hpno, qlonglong(group1), qlonglong(group2)}),
                  1);
        return shell::LastIdentity();
    }

    long local(const QString& sql, const QVariantList& params = {})
    {
        return shell::GetSQLValue(sql, params).toLongLong();
    }
    QString localText(const QString& sql, const QVariantList& params = {})
    {
        return shell::GetSQLValue(sql, params).toString();
    }

    // Runs `act` once on the next modal dialog of that kind, from inside its own event loop.
    template <typename Dialog> static void onNextDialog(std::function<void(Dialog*)> act)
    {
        auto* timer = new QTimer;
        timer->setInterval(10);
        QObject::connect(timer, &QTimer::timeout, [timer, act, tries = 0]() mutable {
            auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
            if (!dialog && ++tries < 500)
                return;
            timer->stop();
            timer->deleteLater();
            if (dialog)
                act(dialog);
            else
                ADD_FAILURE() << "the dialog did not open";
        });
        timer->start();
    }

    QString boxTexts() const { return boxes.texts().join(QLatin1Char('|')); }
};

} // namespace sms_testing
