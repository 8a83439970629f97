/*
 * Tries the protected form first: a value recognised as protected that cannot be read gives
 * nothing and does not fall through to Base64, whose results are marked as the old form.
 */
#include "shell/rules/RememberedPassword.h"

#include "platform/core/ProtectedData.h"
#include "shell/rules/modRadix64.h"

namespace shell {

std::optional<RememberedPassword> DecodeRememberedPassword(const QString& stored)
{
    if (platform::IsProtectedText(stored)) {
        if (std::optional<QString> plain = platform::UnprotectForUser(stored))
            return RememberedPassword{*plain, false};
        return std::nullopt;
    }
    if (std::optional<QString> old = Base64Decode(stored))
        return RememberedPassword{*old, true};
    return std::nullopt;
}

} // namespace shell
