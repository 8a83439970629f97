#pragma once
// Passwords that login windows remember in the per-user settings.
#include <QString>

#include <optional>

namespace shell {

struct RememberedPassword
{
    QString password;
    bool oldForm = false; // read from the Base64 form of earlier installations: to be stored again, protected
};

// The stored value in the form protected for the current user, or in the
// older Base64 form. Nothing when it reads as neither.
std::optional<RememberedPassword> DecodeRememberedPassword(const QString& stored);

} // namespace shell
