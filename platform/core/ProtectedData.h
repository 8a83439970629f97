#pragma once
// Values protected for the current user (remembered passwords): sealed with a
// key that only this user can read, written as text behind a marker.
#include <QString>
#include <optional>

namespace platform {

// Marker at the start of every protected text.
inline constexpr char kProtectedMarker[] = "prot1:";

bool IsProtectedText(const QString& text);
// The protected text form of a value; empty on failure (no key could be made).
QString ProtectForUser(const QString& plain);
// The value of a protected text; nothing when the text is not ours or damaged.
std::optional<QString> UnprotectForUser(const QString& text);

// Values protected for the installation: settings that every user of the PC
// must read (the SMS service password in Setup.ini). Sealed with a key kept
// in a file beside them that the users who read the settings can read too:
// the value never lies in the settings file in plain text, and a copy of that
// file alone does not give it away; it is not hidden from the PC's users.
inline constexpr char kInstallationMarker[] = "inst1:";

bool IsInstallationProtectedText(const QString& text);
// The protected text form of a value kept in `settingsFile`; a missing key
// file is made, readable by the group and others that may read `settingsFile`.
// Empty on failure (the key file cannot be made or is not one).
QString ProtectForInstallation(const QString& keyFile, const QString& settingsFile, const QString& plain);
// The value of a protected text; nothing when the key file is missing or the
// text is not of this installation or damaged.
std::optional<QString> UnprotectForInstallation(const QString& keyFile, const QString& text);

} // namespace platform
