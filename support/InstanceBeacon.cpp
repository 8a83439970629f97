/*
 * Carries a one-line request and a one-line reply between two starts of the program over a local
 * socket. Both sides derive the path from the same name through BeaconPath. The listening side
 * works from signals in its event loop, while ActivatePrevInstance blocks in timed waits and needs
 * no loop.
 */
#include "support/InstanceBeacon.h"

#include "platform/core/SingleInstance.h"

#include <QLocalServer>
#include <QLocalSocket>

namespace support {
namespace {

// The newline belongs to the message: both sides wait for a full line and compare it with its
// ending.
constexpr char kRequest[] = "activate\n";
constexpr char kAnswer[] = "ok\n";

} // namespace

QString BeaconPath(const QString& name)
{
    return platform::SingleInstance::folder() + QLatin1Char('/') + name + QStringLiteral(".sock");
}

InstanceBeacon::InstanceBeacon(const QString& name, QObject* parent)
    : QObject(parent), m_name(name), m_server(new QLocalServer(this))
{
    // Access rights are applied when the socket is created, so this has to come before listen().
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &InstanceBeacon::answer);
}

bool InstanceBeacon::listen()
{
    const QString path = BeaconPath(m_name);
    // A leftover socket file would make listen() fail because the address is in use.
    QLocalServer::removeServer(path);
    return m_server->listen(path);
}

void InstanceBeacon::answer()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            // Half a line stays buffered until the next readyRead.
            if (!socket->canReadLine())
                return;
            // At most 64 bytes are taken; a longer or different line gets no reply, just the
            // disconnect.
            if (socket->readLine(64) == kRequest) {
                socket->write(kAnswer);
                socket->flush();
                emit activationRequested();
            }
            socket->disconnectFromServer();
        });
    }
}

// The timeout holds for each wait, not for the whole call: with 3000, connecting, writing and
// reading may take 3 seconds each.
bool ActivatePrevInstance(const QString& name, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(BeaconPath(name));
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(kRequest);
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(timeoutMs))
            return false;
    }
    return socket.readLine(64) == kAnswer;
}

} // namespace support
