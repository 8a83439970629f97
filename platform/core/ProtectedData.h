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

} // namespace platform
