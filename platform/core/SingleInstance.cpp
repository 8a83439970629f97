/*
 * Guards one program name with a lock file in the user's folder, held from a successful tryAcquire
 * until release or destruction.
 */
#include "platform/core/SingleInstance.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

namespace platform {

QString SingleInstance::folder()
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    return dir;
}

SingleInstance::SingleInstance(const QString& name)
    : m_lock(std::make_unique<QLockFile>(folder() + QLatin1Char('/') + name + QStringLiteral(".lock")))
{
    m_lock->setStaleLockTime(0); // a lock is stale only when its process is gone
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::tryAcquire()
{
    // Asking again while holding the lock is true without another attempt; the zero timeout
    // refuses at once instead of waiting.
    return m_lock->isLocked() || m_lock->tryLock(0);
}

void SingleInstance::release()
{
    if (m_lock->isLocked())
        m_lock->unlock();
}

} // namespace platform
