#include "support/SystemClock.h"

#ifdef TESSALY_HAS_DBUS
#include <QDBusMessage>
#endif

namespace support {
namespace {

SystemClock* g_override = nullptr;

#ifndef TESSALY_HAS_DBUS
class UnavailableClock final : public SystemClock
{
public:
    ClockResult setLocalDateTime(const QDateTime&) override
    {
        return {false, QStringLiteral("시스템 시간 서비스를 사용할 수 없습니다.")};
    }
};
#endif

} // namespace

#ifdef TESSALY_HAS_DBUS
ClockResult TimedateClock::setLocalDateTime(const QDateTime& local)
{
    if (!local.isValid())
        return {false, QStringLiteral("잘못된 날짜입니다.")};
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.timedate1"), QStringLiteral("/org/freedesktop/timedate1"),
        QStringLiteral("org.freedesktop.timedate1"), QStringLiteral("SetTime"));
    // Microseconds since the epoch, absolute, and the user may be asked for consent.
    call << qlonglong(local.toMSecsSinceEpoch()) * 1000 << false << true;
    call.setInteractiveAuthorizationAllowed(true);
    // Consent dialogs can take a while; the default time-out would report a refusal too early.
    const QDBusMessage reply = m_bus.call(call, QDBus::Block, 120000);
    if (reply.type() == QDBusMessage::ReplyMessage)
        return {true, {}};
    if (reply.errorName() == QLatin1String("org.freedesktop.timedate1.AutomaticTimeSyncEnabled"))
        return {false, QStringLiteral("자동 시간 동기화(NTP)가 켜져 있어 시간을 바꿀 수 없습니다.")};
    return {false, reply.errorMessage().isEmpty() ? reply.errorName() : reply.errorMessage()};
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
