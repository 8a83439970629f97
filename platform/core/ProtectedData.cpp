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

// Reads the key file; false when it is missing, unreadable, not owned by this
// user only, or of the wrong size.
bool ReadKey(const QByteArray& path, Key& key)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    struct stat st = {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
              (st.st_mode & (S_IRWXG | S_IRWXO)) == 0 && st.st_size == off_t(key.size());
    if (ok)
        ok = ::read(fd, key.data(), key.size()) == ssize_t(key.size());
    ::close(fd);
    return ok;
}

// Writes a new random key under a temporary name and links it into place, so
// another process never sees a half-written key and a key made meanwhile by
// another process wins (both then use that one).
bool CreateKey(const QString& folder, const QByteArray& path)
{
    if (!MakePrivateFolder(folder))
        return false;
    Key key;
    randombytes_buf(key.data(), key.size());
    QByteArray temp = path + ".XXXXXX";
    const int fd = ::mkstemp(temp.data()); // mode 0600
    if (fd < 0)
        return false;
    bool ok = ::write(fd, key.data(), key.size()) == ssize_t(key.size()) && ::fsync(fd) == 0;
    ::close(fd);
    sodium_memzero(key.data(), key.size());
    if (ok)
        ok = ::link(temp.constData(), path.constData()) == 0 || errno == EEXIST;
    ::unlink(temp.constData());
    return ok;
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
    const QByteArray message = plain.toUtf8();
    QByteArray sealed(int(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) + message.size(), '\0');
    auto* out = reinterpret_cast<unsigned char*>(sealed.data());
    randombytes_buf(out, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(out + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(message.constData()), message.size(), out, key.data());
    sodium_memzero(key.data(), key.size());
    return QLatin1String(kProtectedMarker) + QString::fromLatin1(sealed.toBase64());
}

std::optional<QString> UnprotectForUser(const QString& text)
{
    if (!IsProtectedText(text) || !SodiumReady())
        return std::nullopt;
    const QByteArray encoded = text.mid(int(sizeof(kProtectedMarker) - 1)).toLatin1();
    const auto decoded = QByteArray::fromBase64Encoding(encoded, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() < qsizetype(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES))
        return std::nullopt;
    Key key;
    if (!LoadKey(false, key))
        return std::nullopt;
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

} // namespace platform
