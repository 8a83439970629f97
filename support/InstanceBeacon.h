#pragma once
// Lets a second start of the tool bring the first one's window to the front:
// the first instance listens on a local socket in the user's private runtime
// folder, the second connects, asks and ends.
#include <QObject>
#include <QString>

class QLocalServer;

namespace support {

class InstanceBeacon : public QObject
{
    Q_OBJECT

public:
    explicit InstanceBeacon(const QString& name, QObject* parent = nullptr);
    // Call only while holding the instance lock: a socket left by a crashed run is replaced.
    bool listen();

signals:
    void activationRequested();

private:
    void answer();
    QString m_name;
    QLocalServer* m_server;
};

// The socket's full path for a program name.
QString BeaconPath(const QString& name);
// Asks the running instance to show its window; false when none answered in time.
bool ActivatePrevInstance(const QString& name, int timeoutMs = 3000);

} // namespace support
