#include "platform/core/ProtectedData.h"

#include "platform/core/PrivateFolder.h"
#include "platform/core/SettingsStore.h"
#include "platform/core/Sodium.h"

#include <sodium.h>

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <array>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

using Key = std::array<unsigned char, crypto_secretbox_KEYBYTES>;

QString KeyFilePath()
{
    return SettingsFolder() + QStringLiteral("/user.key");
}

// Reads a key file; false when it is missing, unreadable, of the wrong size
// or, for a user's own key, not owned by this user only.
bool ReadKey(const QByteArray& path, Key& key, bool ownedPrivately = true)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    struct stat st = {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size == off_t(key.size());
    if (ok && ownedPrivately)
        ok = st.st_uid == ::geteuid() && (st.st_mode & (S_IRWXG | S_IRWXO)) == 0;
    if (ok)
        ok = ::read(fd, key.data(), key.size()) == ssize_t(key.size());
    ::close(fd);
    return ok;
}

// Writes a new random key under a temporary name and links it into place, so
// another process never sees a half-written key and a key made meanwhile by
// another process wins (both then use that one). `mode` is the key file's,
// `group` its group (-1: the user's own).
bool WriteNewKey(const QByteArray& path, mode_t mode, gid_t group = gid_t(-1))
{
    Key key;
    randombytes_buf(key.data(), key.size());
    QByteArray temp = path + ".XXXXXX";
    const int fd = ::mkstemp(temp.data()); // mode 0600
    if (fd < 0)
        return false;
    bool ok = ::write(fd, key.data(), key.size()) == ssize_t(key.size()) &&
              (group == gid_t(-1) || ::fchown(fd, uid_t(-1), group) == 0) && ::fchmod(fd, mode) == 0 &&
              ::fsync(fd) == 0;
    ::close(fd);
    sodium_memzero(key.data(), key.size());
    if (ok)
        ok = ::link(temp.constData(), path.constData()) == 0 || errno == EEXIST;
    ::unlink(temp.constData());
    return ok;
}

bool CreateKey(const QString& folder, const QByteArray& path)
{
    return MakePrivateFolder(folder) && WriteNewKey(path, 0600);
}

bool LoadKey(bool create, Key& key)
{
    const QByteArray path = QFile::encodeName(KeyFilePath());
    if (ReadKey(path, key))
        return true;
    if (!create || QFileInfo::exists(KeyFilePath()) || QFileInfo(KeyFilePath()).isSymLink())
        return false; // a key file we cannot trust is never replaced silently
    return CreateKey(SettingsFolder(), path) && ReadKey(path, key);
}

QString Seal(Key& key, const QString& plain, const char* marker)
{
    const QByteArray message = plain.toUtf8();
    QByteArray sealed(int(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) + message.size(), '\0');
    auto* out = reinterpret_cast<unsigned char*>(sealed.data());
    randombytes_buf(out, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(out + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(message.constData()), message.size(), out, key.data());
    sodium_memzero(key.data(), key.size());
    return QLatin1String(marker) + QString::fromLatin1(sealed.toBase64());
}

std::optional<QString> Open(Key& key, const QString& text, const char* marker)
{
    const QByteArray encoded = text.mid(int(qstrlen(marker))).toLatin1();
    const auto decoded = QByteArray::fromBase64Encoding(encoded, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() < qsizetype(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES)) {
        sodium_memzero(key.data(), key.size());
        return std::nullopt;
    }
    const auto* in = reinterpret_cast<const unsigned char*>(decoded.decoded.constData());
    const qsizetype cipherSize = decoded.decoded.size() - crypto_secretbox_NONCEBYTES;
    QByteArray plain(cipherSize - crypto_secretbox_MACBYTES, '\0');
    const bool ok = crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()),
                                               in + crypto_secretbox_NONCEBYTES, cipherSize, in, key.data()) == 0;
    sodium_memzero(key.data(), key.size());
    if (!ok)
        return std::nullopt;
    return QString::fromUtf8(plain);
}

} // namespace

bool IsProtectedText(const QString& text)
{
    return text.startsWith(QLatin1String(kProtectedMarker));
}

QString ProtectForUser(const QString& plain)
{
    Key key;
    if (!SodiumReady() || !LoadKey(true, key))
        return {};
    return Seal(key, plain, kProtectedMarker);
}

std::optional<QString> UnprotectForUser(const QString& text)
{
    if (!IsProtectedText(text) || !SodiumReady())
        return std::nullopt;
    Key key;
    if (!LoadKey(false, key))
        return std::nullopt;
    return Open(key, text, kProtectedMarker);
}

bool IsInstallationProtectedText(const QString& text)
{
    return text.startsWith(QLatin1String(kInstallationMarker));
}

QString ProtectForInstallation(const QString& keyFile, const QString& settingsFile, const QString& plain)
{
    struct stat settings = {};
    if (!SodiumReady() || ::stat(QFile::encodeName(settingsFile).constData(), &settings) != 0)
        return {};
    const QByteArray path = QFile::encodeName(keyFile);
    Key key;
    if (!ReadKey(path, key, false)) {
        if (QFileInfo::exists(keyFile) || QFileInfo(keyFile).isSymLink())
            return {}; // a key file we cannot use is never replaced silently
        // Whoever reads the settings file reads the key: its group, and others when they may.
        if (!WriteNewKey(path, 0600 | (settings.st_mode & (S_IRGRP | S_IROTH)), settings.st_gid) ||
            !ReadKey(path, key, false))
            return {};
    }
    return Seal(key, plain, kInstallationMarker);
}

std::optional<QString> UnprotectForInstallation(const QString& keyFile, const QString& text)
{
    if (!IsInstallationProtectedText(text) || !SodiumReady())
        return std::nullopt;
    Key key;
    if (!ReadKey(QFile::encodeName(keyFile), key, false))
        return std::nullopt;
    return Open(key, text, kInstallationMarker);
}

} // namespace platform
