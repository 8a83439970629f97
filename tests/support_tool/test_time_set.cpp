/*
 * Checks the window that sets the computer's date, and the clock class behind it that asks the
 * system's time service over D-Bus. The TimeSetTest cases replace the clock with a recorder that
 * answers at once, so they see exactly which moment the form asks for. The later tests run the
 * real TimedateClock against a mock service on a private bus, with the mock on its own thread and
 * its answers held back on demand. Both sides share atomic flags and counters, and a test that
 * needs a held answer waits for the request to arrive before it releases it.
 */
#include "shell/rules/Clock.h"
#include "shell/ui/SSPanel.h"
#include "support/FrmTimeSet.h"
#include "support/SystemClock.h"
#include "tests/support/MissingSetUp.h"
#include "tests/support/ScriptedMsgBox.h"
#include "tests/support/TestEnv.h"
#include "tests/support_tool/Fakes.h"
#include "tests/support_tool/WindowChecks.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QProcess>
#include <QPushButton>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <optional>

using testing_support::ScriptedMsgBox;

namespace {

// Installs itself as the program's clock for as long as it lives and resets the clock to null at
// the end. It calls back before setLocalDateTime returns, so a test can check the outcome straight
// after the click.
class RecordingClock final : public support::SystemClock
{
public:
    RecordingClock() { support::SetClock(this); }
    ~RecordingClock() override { support::SetClock(nullptr); }
    void setLocalDateTime(const QDateTime& local, QObject*, Answer told) override
    {
        asked << local;
        told(answer);
    }
    QList<QDateTime> asked;
    // Success unless a test replaces it before saving.
    support::ClockResult answer{true, {}};
};

class TimeSetTest : public ::testing::Test
{
protected:
    // The clock is pinned before the form is built: the form reads today while it is constructed.
    struct PinnedNow
    {
        PinnedNow() { shell::SetNowForTests(QDateTime(QDate(2026, 12, 17), QTime(13, 45, 10, 520))); }
        ~PinnedNow() { shell::SetNowForTests({}); }
    };

    QComboBox* list(int i) { return form.findChild<QComboBox*>(QStringLiteral("cmbDate%1").arg(i)); }
    QPushButton* button(const char* name) { return form.findChild<QPushButton*>(QString::fromLatin1(name)); }
    // These lists are not editable, so setCurrentText selects a matching entry and changes nothing
    // when there is none. Months and days therefore need their leading zero, as in 04.
    void choose(const char* year, const char* month, const char* day)
    {
        list(0)->setCurrentText(QString::fromLatin1(year));
        list(1)->setCurrentText(QString::fromLatin1(month));
        list(2)->setCurrentText(QString::fromLatin1(day));
    }

    // Members are built in this order and destroyed in reverse. The form comes last, so the pinned
    // time, the message box script and the recording clock are in place before it is built and
    // outlive it.
    PinnedNow pinnedNow;
    testing_support::TestEnv env{false};
    ScriptedMsgBox boxes;
    RecordingClock clock;
    tessaly_test::RecordingShell launcher;
    support::FrmTimeSet form;
};

TEST_F(TimeSetTest, OpensOnTodayWithEveryDayOffered)
{
    form.show();
    EXPECT_EQ(form.findChild<shell::SSPanel*>(QStringLiteral("pnlNowTime"))->text(),
              QStringLiteral("현재시간 : 2026년 12월 17일"));
    // The years 2000 to 2100, both included, make 101 entries.
    EXPECT_EQ(list(0)->count(), 101);
    EXPECT_EQ(list(0)->itemText(0), QStringLiteral("2000"));
    EXPECT_EQ(list(0)->currentText(), QStringLiteral("2026"));
    EXPECT_EQ(list(1)->count(), 12);
    EXPECT_EQ(list(1)->currentText(), QStringLiteral("12"));
    // Thirty-one days are offered whatever the month, so impossible dates can be chosen and have
    // to be caught on saving.
    EXPECT_EQ(list(2)->count(), 31);
    EXPECT_EQ(list(2)->currentText(), QStringLiteral("17"));
    EXPECT_FALSE(list(0)->isEditable());
    tessaly_test::ExpectControlsInside(&form);
    tessaly_test::SaveScreenshot(&form, QStringLiteral("FrmTimeSet"));

    // 1999 lies before the first year offered, so the year list is left without a selection while
    // month and day still follow the date.
    shell::SetTodayForTests(QDate(1999, 5, 5));
    form.cmbDateSet();
    EXPECT_EQ(list(0)->currentIndex(), -1);
    EXPECT_EQ(list(1)->currentText(), QStringLiteral("05"));
    EXPECT_EQ(list(2)->currentText(), QStringLiteral("05"));
}

TEST_F(TimeSetTest, SetsTheChosenDateKeepingTheTimeOfDay)
{
    form.show();
    choose("2008", "04", "23");
    QTest::mouseClick(button("btnSave"), Qt::LeftButton);
    ASSERT_EQ(clock.asked.size(), 1);
    // The pinned time is 13:45:10.520; the time of day is kept to the second and the milliseconds
    // become 0.
    EXPECT_EQ(clock.asked.first(), QDateTime(QDate(2008, 4, 23), QTime(13, 45, 10, 0)));
    EXPECT_EQ(boxes.last().text, QStringLiteral("컴퓨터 시간이 수정되었습니다. "));
    EXPECT_EQ(boxes.last().title, QStringLiteral("Tessaly"));
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // The panel keeps the date of the load.
    EXPECT_EQ(form.findChild<shell::SSPanel*>(QStringLiteral("pnlNowTime"))->text(),
              QStringLiteral("현재시간 : 2026년 12월 17일"));
}

TEST_F(TimeSetTest, DaysThatDoNotExistNeverReachTheSystem)
{
    form.show();
    form.activateWindow();
    // Key presses go by window activation, so the test waits for it before sending F2.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // April has 30 days, 2009 is no leap year, and 2100 is none either, being divisible by 100 but
    // not by 400.
    for (const auto& [y, m, d] : {std::tuple{"2010", "04", "31"}, {"2009", "02", "29"}, {"2100", "02", "29"}}) {
        boxes.clear();
        choose(y, m, d);
        QTest::keyClick(&form, Qt::Key_F2);
        EXPECT_EQ(boxes.shown().size(), 1) << y << m << d;
        EXPECT_TRUE(form.isVisible());
    }
    EXPECT_TRUE(clock.asked.isEmpty());
    // A real leap day goes through, which shows that the earlier rejections came from the dates
    // and not from F2 failing to work.
    choose("2008", "02", "29");
    QTest::keyClick(&form, Qt::Key_F2);
    EXPECT_EQ(clock.asked.size(), 1);
}

// The clock's reason must appear inside the message shown, and the success text must not, so the
// user can try again in the open window.
TEST_F(TimeSetTest, ARefusalIsReportedAndTheWindowStays)
{
    form.show();
    clock.answer = {false, QStringLiteral("권한이 없습니다.")};
    choose("2008", "04", "23");
    QTest::mouseClick(button("btnSave"), Qt::LeftButton);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.last().text.contains(QStringLiteral("권한이 없습니다.")));
    EXPECT_NE(boxes.last().text, QStringLiteral("컴퓨터 시간이 수정되었습니다. "));
    EXPECT_TRUE(form.isVisible());
}

TEST_F(TimeSetTest, SystemTimeButtonOpensTheDesktopSettingsAndStays)
{
    QTemporaryDir bin;
    const QByteArray oldPath = qgetenv("PATH");
    // The search path is narrowed to one temporary folder, so the desktop tool can be found only
    // there, whatever is installed on the machine.
    qputenv("PATH", QFile::encodeName(bin.path()));
    QFile tool(bin.filePath(QStringLiteral("gnome-control-center")));
    ASSERT_TRUE(tool.open(QIODevice::WriteOnly));
    // The file is empty; the execute permission is what lets it count as a program.
    tool.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    form.show();
    QTest::mouseClick(button("btnTimeShow"), Qt::LeftButton);
    QTest::mouseClick(button("btnTimeShow"), Qt::LeftButton);
    // Put back before the checks, so later tests find their programs even if one of these fails.
    qputenv("PATH", oldPath);
    // Two clicks give two starts, so the button stays usable after the first.
    EXPECT_EQ(launcher.programs.size(), 2);
    EXPECT_EQ(launcher.programs.first(), tool.fileName() + QStringLiteral(" datetime"));
    EXPECT_TRUE(form.isVisible());
}

// The system's time service, served on a private bus from a thread of its own
// (a blocking call from the test thread must not wait on its own events).
// With `hold` it keeps its answer, as it does while the administrator's consent
// is asked, until release() (or, so that a client that waits for it cannot
// hang the test, until kHoldLimitMs have passed).
class MockTimedate : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.timedate1")

public:
    static constexpr int kHoldLimitMs = 15000;
    // The test thread sets these flags and reads the counters while the service thread does the
    // opposite, hence the atomics.
    std::atomic<bool> ntp = false;
    std::atomic<bool> deny = false;
    std::atomic<bool> hold = false;
    std::atomic<qlonglong> lastUsec = 0;
    std::atomic<int> calls = 0;    // times the clock was set
    std::atomic<int> received = 0; // requests, answered or not
    std::atomic<int> answered = 0;

    // Sends the kept answer; runs on the service's thread.
    void release()
    {
        // A default message is not a method call. With nothing held no reply goes out, so the
        // timer firing after an earlier release does not answer the same call twice.
        if (m_held.type() != QDBusMessage::MethodCallMessage)
            return;
        // The connection is looked up by name because this runs outside a D-Bus call, where the
        // context's connection() is not available.
        QDBusConnection(QStringLiteral("timedate-mock")).send(answerTo(m_held));
        m_held = {};
    }

public slots:
    void SetTime(qlonglong, bool, bool)
    {
        // Counted before the decision to hold, so a test can see that a request has arrived while
        // it is still unanswered.
        ++received;
        // Without this Qt would send a reply of its own as soon as the slot returns, and the
        // answer could not be held or turned into an error.
        setDelayedReply(true);
        if (!hold) {
            connection().send(answerTo(message()));
            return;
        }
        // Kept as a copy, because message() refers to the current call only while the slot runs.
        m_held = message();
        QTimer::singleShot(kHoldLimitMs, this, &MockTimedate::release);
    }
    // A round trip: every request the client sent before it has arrived.
    int Sync() { return received; }

private:
    QDBusMessage answerTo(const QDBusMessage& call)
    {
        // Counts refusals as well, so it catches up with received whenever nothing is held.
        ++answered;
        // Automatic synchronisation is tested before missing permission, so a test that wants the
        // permission error has to switch ntp off first.
        if (ntp)
            return call.createErrorReply(QStringLiteral("org.freedesktop.timedate1.AutomaticTimeSyncEnabled"),
                                         QStringLiteral("Automatic time synchronization is enabled"));
        if (deny)
            return call.createErrorReply(QDBusError::AccessDenied, QStringLiteral("Permission denied"));
        const QList<QVariant> args = call.arguments();
        // The time must be absolute (second argument false) and the service must be allowed to ask
        // for consent (third argument true); other flags are answered with an error.
        if (args.size() != 3 || args[1].toBool() || !args[2].toBool())
            return call.createErrorReply(QDBusError::InvalidArgs, QStringLiteral("unexpected flags"));
        // Reached only when the change is accepted, so a refused request alters neither the stored
        // time nor calls.
        lastUsec = args[0].toLongLong();
        ++calls;
        return call.createReply();
    }

    // Touched only on the service's thread, so it needs no lock.
    QDBusMessage m_held;
};

// Publishes the mock on the bus and runs the event loop that delivers its calls. The mock belongs
// to the caller and must outlive the thread.
class ServiceThread : public QThread
{
public:
    ServiceThread(QString address, MockTimedate* mock) : m_address(std::move(address)), m_mock(mock) {}
    QSemaphore ready;
    // Written before ready is released and read after it is acquired, so the plain bool is not
    // raced on.
    bool registered = false;

protected:
    void run() override
    {
        {
            QDBusConnection bus = QDBusConnection::connectToBus(m_address, QStringLiteral("timedate-mock"));
            // The object is registered before the service name is claimed, so a client that sees
            // the name also finds the object.
            registered = bus.registerObject(QStringLiteral("/org/freedesktop/timedate1"), m_mock,
                                            QDBusConnection::ExportAllSlots) &&
                         bus.registerService(QStringLiteral("org.freedesktop.timedate1"));
            // Released even when registration failed; otherwise start() would wait forever instead
            // of reporting it.
            ready.release();
            exec();
            bus.unregisterObject(QStringLiteral("/org/freedesktop/timedate1"));
        }
        // Comes after the inner block, so the local connection handle is gone before the named
        // connection is dropped.
        QDBusConnection::disconnectFromBus(QStringLiteral("timedate-mock"));
    }

private:
    QString m_address;
    MockTimedate* m_mock;
};

// A private bus (dbus-daemon) with the stand-in service on it, and the
// client's connection to it, named "client".
class PrivateTimeService
{
public:
    // Closes the client first, then ends the service thread, and stops the daemon last because
    // both connections depend on it. If start() failed early there is no thread to stop.
    ~PrivateTimeService()
    {
        QDBusConnection::disconnectFromBus(QStringLiteral("client"));
        if (m_service) {
            m_service->quit();
            m_service->wait();
            mock.moveToThread(QThread::currentThread());
        }
        m_daemon.terminate();
        m_daemon.waitForFinished(5000);
    }
    // False when dbus-daemon is not installed.
    bool start()
    {
        // With --nofork the daemon stays a child process that terminate() can reach, and its
        // address is printed to standard output, where the next lines read it.
        m_daemon.start(QStringLiteral("dbus-daemon"),
                       {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        if (!m_daemon.waitForStarted(5000))
            return false;
        EXPECT_TRUE(m_daemon.waitForReadyRead(5000));
        const QString address = QString::fromLatin1(m_daemon.readLine()).trimmed();
        m_service = std::make_unique<ServiceThread>(address, &mock);
        // The move has to come before the thread starts serving, so that the mock's slots run
        // there and not on the test thread.
        mock.moveToThread(m_service.get());
        m_service->start();
        // Blocks until the service is registered, so the client's first call cannot arrive too
        // early.
        m_service->ready.acquire();
        EXPECT_TRUE(m_service->registered);
        client = QDBusConnection::connectToBus(address, QStringLiteral("client"));
        return true;
    }
    void release()
    {
        // Queued to the mock's thread, as the held message is used there. The call returns before
        // the answer has been sent.
        QMetaObject::invokeMethod(
            &mock, [this] { mock.release(); }, Qt::QueuedConnection);
    }
    // Requests that reached the service, after every request sent so far has arrived.
    int receivedSoFar()
    {
        // Messages of one connection arrive in order, so once Sync answers, every SetTime sent
        // earlier has been counted. A reply without arguments reads as -1.
        const QDBusMessage reply = client.call(QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.timedate1"), QStringLiteral("/org/freedesktop/timedate1"),
            QStringLiteral("org.freedesktop.timedate1"), QStringLiteral("Sync")));
        return reply.arguments().value(0, -1).toInt();
    }

    // Declared before the thread member, so it is destroyed after it.
    MockTimedate mock;
    QDBusConnection client{QString()};

private:
    QProcess m_daemon;
    std::unique_ptr<ServiceThread> m_service;
};

class PaintCounter : public QObject
{
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        // The comparison adds 1 for a paint event and 0 otherwise; returning false lets the form
        // handle the event as usual.
        paints += e->type() == QEvent::Paint;
        return false;
    }
};

// While the service decides (the administrator's consent may take two
// minutes), the window keeps serving events, shows that it waits, takes no
// second request, and then tells the answer.
TEST(FrmTimeSet, KeepsAnsweringWhileTheTimeServiceDecides)
{
    shell::SetNowForTests(QDateTime(QDate(2026, 12, 17), QTime(13, 45, 10)));
    testing_support::TestEnv env{false};
    ScriptedMsgBox boxes;
    PrivateTimeService service;
    if (!service.start())
        SKIP_FOR_MISSING_SET_UP() << "dbus-daemon is not installed";
    {
        // This inner block ends the form and the clock while the service and its connection still
        // exist.
        support::TimedateClock clock(service.client);
        support::SetClock(&clock);
        support::FrmTimeSet form;
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        auto* save = form.findChild<QPushButton*>(QStringLiteral("btnSave"));
        // Only the year is changed, so the requested day is 17 December 2008.
        form.findChild<QComboBox*>(QStringLiteral("cmbDate0"))->setCurrentText(QStringLiteral("2008"));
        // Stays on for both rounds; each release() lets one answer go.
        service.mock.hold = true;

        struct Round
        {
            bool ntp;
            QString told;
            bool closes;
        };
        // The refusal comes first because it leaves the window open for the second round, whereas
        // the success closes it.
        const Round rounds[] = {
            {true, QStringLiteral("자동 시간 동기화(NTP)가 켜져 있어 시간을 바꿀 수 없습니다."), false},
            {false, QStringLiteral("컴퓨터 시간이 수정되었습니다. "), true},
        };
        for (const Round& round : rounds) {
            boxes.clear();
            service.mock.ntp = round.ntp;
            // It is 0 in the first round and 1 in the second. At this point every earlier request
            // has been answered, so answered has the same value.
            const int before = service.mock.received;
            QTest::keyClick(&form, Qt::Key_F2);
            // A blocking call could return only after the service had answered, so an unchanged
            // count shows that the key press did not wait.
            EXPECT_EQ(service.mock.answered, before) << "the key press waited for the service";
            ASSERT_TRUE(QTest::qWaitFor([&] { return service.mock.received == before + 1; }, 10000));

            // Events are served: a timer fires and the window paints.
            bool fired = false;
            QTimer::singleShot(0, &form, [&] { fired = true; });
            EXPECT_TRUE(QTest::qWaitFor([&] { return fired; }, 5000));
            PaintCounter counter;
            form.installEventFilter(&counter);
            form.update();
            EXPECT_TRUE(QTest::qWaitFor([&] { return counter.paints > 0; }, 5000));
            // Taken off by hand because the form outlives this round's counter.
            form.removeEventFilter(&counter);

            // It shows that it waits and takes neither a second request nor a close.
            EXPECT_FALSE(save->isEnabled());
            EXPECT_EQ(save->text(), QStringLiteral("설정 중..."));
            tessaly_test::ExpectControlsInside(&form);
            QTest::keyClick(&form, Qt::Key_F2);
            QTest::keyClick(&form, Qt::Key_Escape);
            // The round trip makes the check firm: a second request sent by F2 would have arrived
            // by now and been counted.
            EXPECT_EQ(service.receivedSoFar(), before + 1);
            EXPECT_TRUE(form.isVisible());
            EXPECT_TRUE(boxes.shown().isEmpty());
            // The answer is still held, so the checks above were made during the wait and not
            // after it.
            EXPECT_EQ(service.mock.answered, before);

            service.release();
            ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.shown().isEmpty(); }, 10000));
            EXPECT_EQ(boxes.shown().size(), 1);
            EXPECT_TRUE(boxes.last().text.contains(round.told)) << boxes.last().text.toStdString();
            EXPECT_EQ(form.isVisible(), !round.closes);
            // The button gets its text and state back after a refusal as well as after success.
            EXPECT_TRUE(save->isEnabled());
            EXPECT_EQ(save->text(), QStringLiteral("설정 F2"));
        }
        EXPECT_EQ(form.result(), QDialog::Accepted);
        // Two requests were received but only the accepted one set the clock.
        EXPECT_EQ(service.mock.calls, 1);
        // The service takes microseconds since the epoch, so the milliseconds are multiplied by
        // 1000.
        EXPECT_EQ(service.mock.lastUsec, QDateTime(QDate(2008, 12, 17), QTime(13, 45, 10)).toMSecsSinceEpoch() * 1000);
        support::SetClock(nullptr);
    }
    shell::SetNowForTests({});
}

// The clock's answer, once the event loop has brought it.
support::ClockResult Ask(support::SystemClock& clock, const QDateTime& when)
{
    QObject receiver;
    std::optional<support::ClockResult> told;
    clock.setLocalDateTime(when, &receiver, [&](const support::ClockResult& r) { told = r; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return told.has_value(); }, 10000));
    return told.value_or(support::ClockResult{false, QStringLiteral("no answer")});
}

TEST(TimedateClock, AsksTheTimeServiceAndReportsItsRefusal)
{
    PrivateTimeService service;
    if (!service.start())
        SKIP_FOR_MISSING_SET_UP() << "dbus-daemon is not installed";
    MockTimedate& mock = service.mock;
    support::TimedateClock clock(service.client);
    const QDateTime wanted(QDate(2008, 4, 23), QTime(13, 45, 10));
    const support::ClockResult ok = Ask(clock, wanted);
    EXPECT_TRUE(ok.ok) << ok.error.toStdString();
    EXPECT_EQ(mock.lastUsec.load(), wanted.toMSecsSinceEpoch() * 1000);

    mock.ntp = true;
    const support::ClockResult refused = Ask(clock, wanted.addDays(1));
    EXPECT_FALSE(refused.ok);
    EXPECT_TRUE(refused.error.contains(QStringLiteral("NTP")));
    // Still 1 from the first request, so the refused one did not set the clock.
    EXPECT_EQ(mock.calls.load(), 1);

    // Switched off because the mock tests it first and would hide the permission error.
    mock.ntp = false;
    mock.deny = true;
    EXPECT_EQ(Ask(clock, wanted).error, QStringLiteral("컴퓨터 시간을 바꿀 권한이 없습니다."));

    // An answer that comes after its window is gone is dropped.
    mock.deny = false;
    mock.hold = true;
    bool told = false;
    {
        // Stands for the window: it is destroyed at the end of this block while its request is
        // still unanswered.
        QObject gone;
        clock.setLocalDateTime(wanted, &gone, [&](const support::ClockResult&) { told = true; });
        // The fourth request, after the accepted one and the two refusals. It must have arrived
        // before hold is cleared, or it would be answered at once instead of being kept.
        ASSERT_TRUE(QTest::qWaitFor([&] { return mock.received == 4; }, 10000));
    }
    mock.hold = false;
    // Queued before the next request is sent, so the kept answer leaves the service ahead of the
    // next one.
    service.release();
    // Answers arrive in order: once the next one is here, the dropped one has come too.
    EXPECT_TRUE(Ask(clock, wanted).ok);
    EXPECT_FALSE(told);
}

// Without a bus (a session without D-Bus, a container) the detail is Korean too.
TEST(TimedateClock, ABusThatIsNotThereIsToldInKorean)
{
    QTemporaryDir dir;
    // The socket path lies in a new, empty folder, so connecting is certain to fail.
    const QString dead = QStringLiteral("unix:path=") + dir.filePath(QStringLiteral("no-bus"));
    {
        // The block ends the clock, and the connection it was given, before that connection is
        // dropped by name.
        support::TimedateClock clock(QDBusConnection::connectToBus(dead, QStringLiteral("dead")));
        // The failure comes through the same callback as an ordinary answer, so the form needs no
        // separate path for a machine without a bus.
        const support::ClockResult r = Ask(clock, QDateTime(QDate(2008, 4, 23), QTime(13, 45, 10)));
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.error, QStringLiteral("시스템 시간 서비스에 연결할 수 없습니다."));
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("dead"));
    // Errors the program does not know keep their name after the Korean text.
    EXPECT_EQ(support::TimedateClock::RefusalText(QStringLiteral("org.example.Odd")),
              QStringLiteral("시스템 시간 서비스가 시간 변경을 거절하였습니다. (org.example.Odd)"));
}

} // namespace

#include "test_time_set.moc"
