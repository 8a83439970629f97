#include "support/SystemClock.h"

#ifdef TESSALY_HAS_DBUS
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#endif

namespace support {
namespace {

SystemClock* g_override = nullptr;

#ifndef TESSALY_HAS_DBUS
class UnavailableClock final : public SystemClock
{
public:
    void setLocalDateTime(const QDateTime&, QObject*, Answer answer) override
    {
        answer({false, QStringLiteral("시스템 시간 서비스를 사용할 수 없습니다.")});
    }
};
#endif

} // namespace

#ifdef TESSALY_HAS_DBUS
void TimedateClock::setLocalDateTime(const QDateTime& local, QObject* receiver, Answer answer)
{
    if (!local.isValid()) {
        answer({false, QStringLiteral("잘못된 날짜입니다.")});
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.timedate1"), QStringLiteral("/org/freedesktop/timedate1"),
        QStringLiteral("org.freedesktop.timedate1"), QStringLiteral("SetTime"));
    // Microseconds since the epoch, absolute, and the user may be asked for consent.
    call << qlonglong(local.toMSecsSinceEpoch()) * 1000 << false << true;
    call.setInteractiveAuthorizationAllowed(true);
    // Consent dialogs can take a while; the default time-out would report a refusal too early.
    const QDBusPendingCall pending = m_bus.asyncCall(call, 120000);
    const auto told = [](const QDBusPendingCall& done) {
        return done.isError() ? ClockResult{false, RefusalText(done.error().name())} : ClockResult{true, {}};
    };
    // A call that never left (no bus) is finished already and gets no watcher's signal.
    if (pending.isFinished()) {
        QMetaObject::invokeMethod(
            receiver, [answer = std::move(answer), result = told(pending)] { answer(result); }, Qt::QueuedConnection);
        return;
    }
    auto* watcher = new QDBusPendingCallWatcher(pending, receiver);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, receiver,
                     [answer = std::move(answer), told](QDBusPendingCallWatcher* done) {
                         done->deleteLater();
                         answer(told(*done));
                     });
}

QString TimedateClock::RefusalText(const QString& errorName)
{
    // The service's and the bus's own messages are in English: the user is
    // told in Korean, the error's name kept only where it is not known.
    if (errorName == QLatin1String("org.freedesktop.timedate1.AutomaticTimeSyncEnabled"))
        return QStringLiteral("자동 시간 동기화(NTP)가 켜져 있어 시간을 바꿀 수 없습니다.");
    if (errorName == QLatin1String("org.freedesktop.DBus.Error.Disconnected"))
        return QStringLiteral("시스템 시간 서비스에 연결할 수 없습니다.");
    if (errorName == QLatin1String("org.freedesktop.DBus.Error.AccessDenied") ||
        errorName == QLatin1String("org.freedesktop.DBus.Error.InteractiveAuthorizationRequired") ||
        errorName.startsWith(QLatin1String("org.freedesktop.PolicyKit1.Error.")))
        return QStringLiteral("컴퓨터 시간을 바꿀 권한이 없습니다.");
    if (errorName == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown") ||
        errorName == QLatin1String("org.freedesktop.DBus.Error.NoReply") ||
        errorName == QLatin1String("org.freedesktop.DBus.Error.Timeout") ||
        errorName == QLatin1String("org.freedesktop.DBus.Error.TimedOut"))
        return QStringLiteral("시스템 시간 서비스가 응답하지 않습니다.");
    return QStringLiteral("시스템 시간 서비스가 시간 변경을 거절하였습니다.") +
           (errorName.isEmpty() ? QString() : QStringLiteral(" (") + errorName + QLatin1Char(')'));
}
#endif

SystemClock& Clock()
{
    if (g_override)
        return *g_override;
#ifdef TESSALY_HAS_DBUS
    static TimedateClock real(QDBusConnection::systemBus());
#else
    static UnavailableClock real;
#endif
    return real;
}

void SetClock(SystemClock* clock)
{
    g_override = clock;
}

} // namespace support
