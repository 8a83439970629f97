#pragma once
// Setting the PC's clock. A user without root can set it only through the
// system's time service (org.freedesktop.timedate1 on the system bus), which
// asks for the administrator's consent where needed and refuses while the
// clock is kept by network time.
#include <QDateTime>
#include <QString>

#include <functional>

#ifdef TESSALY_HAS_DBUS
#include <QDBusConnection>
#endif

namespace support {

struct ClockResult
{
    bool ok = false;
    QString error; // why the system refused, when it did
};

// The service may wait for the administrator's consent (up to two minutes),
// so the request does not wait: the answer comes back through the event loop.
class SystemClock
{
public:
    using Answer = std::function<void(const ClockResult&)>;
    virtual ~SystemClock() = default;
    // Asks for the new local date and time; `answer` runs once, from the event
    // loop (or before this returns when nothing has to be asked), and never
    // after `receiver` is gone.
    virtual void setLocalDateTime(const QDateTime& local, QObject* receiver, Answer answer) = 0;
};

SystemClock& Clock();
// Tests put a recording clock in place; nullptr restores the real one.
void SetClock(SystemClock* clock);

#ifdef TESSALY_HAS_DBUS
// The time service on the given bus (the system bus for the real clock).
class TimedateClock final : public SystemClock
{
public:
    explicit TimedateClock(const QDBusConnection& bus) : m_bus(bus) {}
    void setLocalDateTime(const QDateTime& local, QObject* receiver, Answer answer) override;
    // What the user is told, in Korean, for an error of the service or the bus.
    static QString RefusalText(const QString& errorName);

private:
    QDBusConnection m_bus;
};
#endif

} // namespace support
