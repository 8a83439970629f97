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
#include <QProcess>
#include <QPushButton>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>

using testing_support::ScriptedMsgBox;

namespace {

class RecordingClock final : public support::SystemClock
{
public:
    RecordingClock() { support::SetClock(this); }
    ~RecordingClock() override { support::SetClock(nullptr); }
    support::ClockResult setLocalDateTime(const QDateTime& local) override
    {
        asked << local;
        return answer;
    }
    QList<QDateTime> asked;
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
    void choose(const char* year, const char* month, const char* day)
    {
        list(0)->setCurrentText(QString::fromLatin1(year));
        list(1)->setCurrentText(QString::fromLatin1(month));
        list(2)->setCurrentText(QString::fromLatin1(day));
    }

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
    EXPECT_EQ(list(0)->count(), 101);
    EXPECT_EQ(list(0)->itemText(0), QStringLiteral("2000"));
    EXPECT_EQ(list(0)->currentText(), QStringLiteral("2026"));
    EXPECT_EQ(list(1)->count(), 12);
    EXPECT_EQ(list(1)->currentText(), QStringLiteral("12"));
    EXPECT_EQ(list(2)->count(), 31);
    EXPECT_EQ(list(2)->currentText(), QStringLiteral("17"));
    EXPECT_FALSE(list(0)->isEditable());
    tessaly_test::ExpectControlsInside(&form);
    tessaly_test::SaveScreenshot(&form, QStringLiteral("FrmTimeSet"));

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
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    for (const auto& [y, m, d] : {std::tuple{"2010", "04", "31"}, {"2009", "02", "29"}, {"2100", "02", "29"}}) {
        boxes.clear();
        choose(y, m, d);
        QTest::keyClick(&form, Qt::Key_F2);
        EXPECT_EQ(boxes.shown().size(), 1) << y << m << d;
        EXPECT_TRUE(form.isVisible());
    }
    EXPECT_TRUE(clock.asked.isEmpty());
    choose("2008", "02", "29");
    QTest::keyClick(&form, Qt::Key_F2);
    EXPECT_EQ(clock.asked.size(), 1);
}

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
    qputenv("PATH", QFile::encodeName(bin.path()));
    QFile tool(bin.filePath(QStringLiteral("gnome-control-center")));
    ASSERT_TRUE(tool.open(QIODevice::WriteOnly));
    tool.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    form.show();
    QTest::mouseClick(button("btnTimeShow"), Qt::LeftButton);
    QTest::mouseClick(button("btnTimeShow"), Qt::LeftButton);
    qputenv("PATH", oldPath);
    EXPECT_EQ(launcher.programs.size(), 2);
    EXPECT_EQ(launcher.programs.first(), tool.fileName() + QStringLiteral(" datetime"));
    EXPECT_TRUE(form.isVisible());
}

// The system's time service, served on a private bus from a thread of its own
// (a blocking call from the test thread must not wait on its own events).
class MockTimedate : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.timedate1")

public:
    std::atomic<bool> ntp = false;
    std::atomic<bool> deny = false;
    std::atomic<qlonglong> lastUsec = 0;
    std::atomic<int> calls = 0;

public slots:
    void SetTime(qlonglong usecUtc, bool relative, bool interactive)
    {
        if (ntp) {
            sendErrorReply(QStringLiteral("org.freedesktop.timedate1.AutomaticTimeSyncEnabled"),
                           QStringLiteral("Automatic time synchronization is enabled"));
            return;
        }
        if (deny) {
            sendErrorReply(QDBusError::AccessDenied, QStringLiteral("Permission denied"));
            return;
        }
        if (relative || !interactive)
            sendErrorReply(QDBusError::InvalidArgs, QStringLiteral("unexpected flags"));
        lastUsec = usecUtc;
        ++calls;
    }
};

class ServiceThread : public QThread
{
public:
    ServiceThread(QString address, MockTimedate* mock) : m_address(std::move(address)), m_mock(mock) {}
    QSemaphore ready;
    bool registered = false;

protected:
    void run() override
    {
        {
            QDBusConnection bus = QDBusConnection::connectToBus(m_address, QStringLiteral("timedate-mock"));
            registered = bus.registerObject(QStringLiteral("/org/freedesktop/timedate1"), m_mock,
                                            QDBusConnection::ExportAllSlots) &&
                         bus.registerService(QStringLiteral("org.freedesktop.timedate1"));
            ready.release();
            exec();
            bus.unregisterObject(QStringLiteral("/org/freedesktop/timedate1"));
        }
        QDBusConnection::disconnectFromBus(QStringLiteral("timedate-mock"));
    }

private:
    QString m_address;
    MockTimedate* m_mock;
};

TEST(TimedateClock, AsksTheTimeServiceAndReportsItsRefusal)
{
    QProcess daemon;
    daemon.start(QStringLiteral("dbus-daemon"),
                 {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    if (!daemon.waitForStarted(5000))
        SKIP_FOR_MISSING_SET_UP() << "dbus-daemon is not installed";
    ASSERT_TRUE(daemon.waitForReadyRead(5000));
    const QString address = QString::fromLatin1(daemon.readLine()).trimmed();

    MockTimedate mock;
    ServiceThread service(address, &mock);
    mock.moveToThread(&service);
    service.start();
    service.ready.acquire();
    ASSERT_TRUE(service.registered);

    {
        support::TimedateClock clock(QDBusConnection::connectToBus(address, QStringLiteral("client")));
        const QDateTime wanted(QDate(2008, 4, 23), QTime(13, 45, 10));
        const support::ClockResult ok = clock.setLocalDateTime(wanted);
        EXPECT_TRUE(ok.ok) << ok.error.toStdString();
        EXPECT_EQ(mock.lastUsec.load(), wanted.toMSecsSinceEpoch() * 1000);

        mock.ntp = true;
        const support::ClockResult refused = clock.setLocalDateTime(wanted.addDays(1));
        EXPECT_FALSE(refused.ok);
        EXPECT_TRUE(refused.error.contains(QStringLiteral("NTP")));
        EXPECT_EQ(mock.calls.load(), 1);

        mock.ntp = false;
        mock.deny = true;
        EXPECT_EQ(clock.setLocalDateTime(wanted).error, QStringLiteral("컴퓨터 시간을 바꿀 권한이 없습니다."));
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("client"));
    service.quit();
    service.wait();
    mock.moveToThread(QThread::currentThread());
    daemon.terminate();
    daemon.waitForFinished(5000);
}

// Without a bus (a session without D-Bus, a container) the detail is Korean too.
TEST(TimedateClock, ABusThatIsNotThereIsToldInKorean)
{
    QTemporaryDir dir;
    const QString dead = QStringLiteral("unix:path=") + dir.filePath(QStringLiteral("no-bus"));
    {
        support::TimedateClock clock(QDBusConnection::connectToBus(dead, QStringLiteral("dead")));
        const support::ClockResult r = clock.setLocalDateTime(QDateTime(QDate(2008, 4, 23), QTime(13, 45, 10)));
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
