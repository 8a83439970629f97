#pragma once
// The program password that the login window remembers while its "저장" box
// is ticked: per-user settings (Config/SavePWD, Config/passwd), the password
// only ever in the form protected for the user. The login reads and writes
// it; the password change keeps it in step, so the next login fills in the
// password that is now right.
#include "shell/rules/RememberedPassword.h"

#include <QString>

#include <optional>

namespace shell {

bool SavePasswordTicked();
void SetSavePasswordTicked(bool ticked);

// The remembered password; nothing when none is stored or it cannot be read.
std::optional<RememberedPassword> ReadRememberedLoginPassword();
// Stores the password (an empty one clears it).
void RememberLoginPassword(const QString& password);

// After the program password has changed: while "저장" is ticked, the new
// password is the one remembered.
void LoginPasswordChanged(const QString& newPassword);

} // namespace shell
