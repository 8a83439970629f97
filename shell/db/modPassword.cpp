#include "shell/db/modPassword.h"

#include "shell/db/modOptions.h"

#include <QByteArray>
#include <sodium.h>

namespace shell {
namespace {

const QString kOptionName = QStringLiteral("loginpwd");

bool SodiumReady()
{
    static const bool ready = sodium_init() >= 0;
    return ready;
}

bool VerifyHash(const QString& stored, const QString& typed)
{
    if (!SodiumReady())
        return false;
    const QByteArray hash = stored.toUtf8();
    const QByteArray pw = typed.toUtf8();
    // A value longer than the buffer libsodium writes cannot be one of ours.
    if (hash.size() >= crypto_pwhash_STRBYTES)
        return false;
    return crypto_pwhash_str_verify(hash.constData(), pw.constData(), static_cast<unsigned long long>(pw.size())) == 0;
}

} // namespace

bool IsHashedPassword(const QString& text)
{
    return text.startsWith(QLatin1String(kPasswordHashMarker));
}

QString HashPassword(const QString& plain)
{
    if (!SodiumReady())
        return {};
    const QByteArray pw = plain.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, pw.constData(), static_cast<unsigned long long>(pw.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return {};
    return QString::fromLatin1(out);
}

std::optional<QString> StoredPasswordForm(const QString& plain)
{
    if (plain.isEmpty())
        return QString();
    const QString hash = HashPassword(plain);
    if (hash.isEmpty())
        return std::nullopt;
    return hash;
}

PwTest CheckProgramPassword(const QString& typed)
{
    bool ok = false;
    const QString stored = GetOption(kOptionName, QString(), &ok);
    if (!ok)
        return PwTest::Unreadable;
    if (stored.isEmpty())
        return typed.isEmpty() ? PwTest::Passed : PwTest::Failed;
    if (IsHashedPassword(stored))
        return VerifyHash(stored, typed) ? PwTest::Passed : PwTest::Failed;
    if (typed != stored)
        return PwTest::Failed;
    // An earlier installation's plain value: keep it only until it can be replaced.
    const QString hash = HashPassword(typed);
    if (!hash.isEmpty())
        SetOption(kOptionName, hash);
    return PwTest::Passed;
}

bool HasNoProgramPassword()
{
    bool ok = false;
    const QString stored = GetOption(kOptionName, QString(), &ok);
    return ok && stored.isEmpty();
}

} // namespace shell
