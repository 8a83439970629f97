#pragma once
// One running instance per program and user.
#include <QString>
#include <memory>

class QLockFile;

namespace platform {

class SingleInstance
{
public:
    // `name` identifies the program; the lock lives in the user's runtime folder.
    explicit SingleInstance(const QString& name);
    ~SingleInstance();
    // True when this process now holds the program's lock; false when another
    // running process holds it.
    bool tryAcquire();
    void release();
    // The user's private runtime folder that holds the locks.
    static QString folder();

private:
    std::unique_ptr<QLockFile> m_lock;
};

} // namespace platform
