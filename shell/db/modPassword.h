#pragma once
// The program password kept in options/loginpwd: an empty value means no
// password, otherwise a salted Argon2id hash (libsodium's text form). A plain
// value left by an earlier installation is still accepted and is replaced by
// its hash after the first check that passes.
#include <QString>
#include <optional>

namespace shell {

// Start of every hashed value; no plain password of earlier installations has it.
inline constexpr char kPasswordHashMarker[] = "$argon2id$";

enum class PwTest { Passed, Failed, Unreadable };

bool IsHashedPassword(const QString& text);
// The hashed form of a password with a fresh random salt; empty when hashing failed.
QString HashPassword(const QString& plain);
// What a new password is stored as: the empty text for no password, else its
// hash; nothing when hashing failed (never the plain text).
std::optional<QString> StoredPasswordForm(const QString& plain);

// Compares the typed text with the stored program password. Unreadable: the
// options table could not be read (reported by GetOption); callers treat it as
// a refusal, never as "no password".
PwTest CheckProgramPassword(const QString& typed);
// True only when the stored program password was read and is empty.
bool HasNoProgramPassword();

} // namespace shell
