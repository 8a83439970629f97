#include "shell/db/modPassword.h"

#include "platform/core/Sodium.h"
#include "shell/db/modOptions.h"

#include <QByteArray>
#include <sodium.h>

namespace shell {
namespace {

const QString kOptionName = QStringLiteral("loginpwd");

// The cost of a new hash: libsodium's interactive Argon2id limits.
constexpr unsigned long long kOpsLimit = crypto_pwhash_argon2id_OPSLIMIT_INTERACTIVE;
constexpr size_t kMemLimit = crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE;

bool VerifyHash(const QString& stored, const QString& typed)
{
    if (!platform::SodiumReady())
        return false;
    const QByteArray hash = stored.toUtf8();
    const QByteArray pw = typed.toUtf8();
    // A value longer than the buffer libsodium writes cannot be one of ours.
    if (hash.size() >= crypto_pwhash_argon2id_STRBYTES)
        return false;
    return crypto_pwhash_argon2id_str_verify(hash.constData(), pw.constData(),
                                             static_cast<unsigned long long>(pw.size())) == 0;
}

// A stored hash made with other (older) limits is replaced after a check
// that passed, while the typed password is at hand.
bool NeedsRehash(const QString& stored)
{
    const QByteArray hash = stored.toUtf8();
    return crypto_pwhash_argon2id_str_needs_rehash(hash.constData(), kOpsLimit, kMemLimit) != 0;
}

// After a check that passed: the password stored again as a fresh hash. A
// failed hash leaves the old form (the check has passed all the same).
void ReplaceStoredForm(const QString& typed)
{
    const QString hash = HashPassword(typed);
    if (!hash.isEmpty())
        SetOption(kOptionName, hash);
}

} // namespace

bool IsHashedPassword(const QString& text)
{
    return text.startsWith(QLatin1String(kPasswordHashMarker));
}

QString HashPassword(const QString& plain)
{
    if (!platform::SodiumReady())
        return {};
    const QByteArray pw = plain.toUtf8();
    char out[crypto_pwhash_argon2id_STRBYTES];
    if (crypto_pwhash_argon2id_str(out, pw.constData(), static_cast<unsigned long long>(pw.size()), kOpsLimit,
                                   kMemLimit) != 0)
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
    if (IsHashedPassword(stored)) {
        if (!VerifyHash(stored, typed))
            return PwTest::Failed;
        if (NeedsRehash(stored))
            ReplaceStoredForm(typed);
        return PwTest::Passed;
    }
    if (typed != stored)
        return PwTest::Failed;
    // An earlier installation's plain value: keep it only until it can be replaced.
    ReplaceStoredForm(typed);
    return PwTest::Passed;
}

bool HasNoProgramPassword()
{
    bool ok = false;
    const QString stored = GetOption(kOptionName, QString(), &ok);
    return ok && stored.isEmpty();
}

} // namespace shell
