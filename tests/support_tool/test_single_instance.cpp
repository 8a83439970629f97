/*
 * Checks that a second start of the program ends by itself and brings the window of the first one
 * forward. The first instance lives in the test process, either as the whole program through
 * support::Main, as a bare lock, or as a bare beacon; the second is a child process. They meet
 * through the lock and the socket in the runtime folder, so both must see the same
 * XDG_RUNTIME_DIR.
 */
#include "platform/core/SingleInstance.h"
#include "support/FrmMain.h"
#include "support/InstanceBeacon.h"
#include "support/Startup.h"
#include "tests/support/ScriptedMsgBox.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// Each test gets a runtime folder of its own for the lock and the socket;
// the second start is the real program, started with the same folders.
class SingleInstanceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Checked before the variable is touched, so a failed temporary folder is never handed on.
        ASSERT_TRUE(runtime.isValid());
        m_oldRuntime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    }
    void TearDown() override { qputenv("XDG_RUNTIME_DIR", m_oldRuntime); }

    // The child shares the settings and runtime folders of this process and draws offscreen, so it
    // needs no display. ORVANE_PROGRAM_DIR must name the folder with the built program.
    void startSecond(QProcess& second)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), env.settingsFolder());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        second.setProcessEnvironment(environment);
        second.start(qEnvironmentVariable("ORVANE_PROGRAM_DIR") + QStringLiteral("/Tessaly"));
    }

    QTemporaryDir runtime;
    testing_support::TestEnv env{false};
    testing_support::ScriptedMsgBox boxes;

private:
    QByteArray m_oldRuntime;
};

TEST_F(SingleInstanceTest, SecondStartBringsTheFirstWindowForward)
{
    QProcess second;
    // Stays at -1 if the child never finishes, so the later check against 0 fails in that case.
    int exitCode = -1;
    bool restored = false;
    int windows = 0;
    // Main blocks until the window closes, so everything happens in this callback: minimise, start
    // the child, wait for its end, look at the window 200 ms later and close it, which lets Main
    // return.
    const int result = support::Main([&](QWidget* window) {
        ++windows;
        window->showMinimized();
        QObject::connect(&second, &QProcess::finished, window, [&, window](int code) {
            exitCode = code;
            // The request is answered before the window is brought forward.
            QTimer::singleShot(200, window, [&, window] {
                restored = !window->isMinimized() && window->isVisible();
                window->close();
            });
        });
        startSecond(second);
        QTimer::singleShot(20000, window, &QWidget::close); // never hang the run
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(windows, 1);
    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(restored);
    EXPECT_TRUE(boxes.shown().isEmpty());
    // The child's error output must not mention FrmMain at all.
    EXPECT_EQ(QString::fromLocal8Bit(second.readAllStandardError()).count(QStringLiteral("FrmMain")), 0);
}

TEST_F(SingleInstanceTest, SecondStartEndsEvenWhenNobodyAnswers)
{
    // Only the lock is held and no beacon listens, so the child finds the program running but gets
    // no answer.
    platform::SingleInstance first(QStringLiteral("Tessaly"));
    ASSERT_TRUE(first.tryAcquire());
    QProcess second;
    QElapsedTimer clock;
    clock.start();
    startSecond(second);
    // The wait is longer than the 10 seconds allowed below, so a child that is merely too slow
    // still ends and fails on the time.
    ASSERT_TRUE(second.waitForFinished(15000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_LT(clock.elapsed(), 10000);
}

TEST_F(SingleInstanceTest, BeaconAnswersOnlyTheActivationRequest)
{
    support::InstanceBeacon beacon(QStringLiteral("Tessaly"));
    ASSERT_TRUE(beacon.listen());
    int requests = 0;
    QObject::connect(&beacon, &support::InstanceBeacon::activationRequested, [&] { ++requests; });
    // The socket sits in the user's private runtime folder, for the user alone.
    EXPECT_EQ(QFileInfo(support::BeaconPath(QStringLiteral("Tessaly"))).permissions() &
                  (QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ReadGroup | QFileDevice::WriteGroup),
              0);

    // Anything but the request is ignored.
    QLocalSocket stray;
    stray.connectToServer(support::BeaconPath(QStringLiteral("Tessaly")));
    ASSERT_TRUE(stray.waitForConnected(2000));
    stray.write("quit\n");
    stray.flush();
    // The beacon closing the connection shows that it has dealt with the text. Checking the
    // counter right after the write would find 0 even if the request were still to come.
    EXPECT_TRUE(QTest::qWaitFor([&] { return stray.state() == QLocalSocket::UnconnectedState; }, 5000));
    EXPECT_EQ(requests, 0);
}

} // namespace
