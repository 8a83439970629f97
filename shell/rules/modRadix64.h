#pragma once
// Base64 of short single-byte texts (remembered passwords of older
// installations). Each character stands for its byte in the ANSI code page.
#include <QString>
#include <optional>

namespace shell {

// Filled with "=" to a multiple of 4 characters; "" for "".
QString Base64Encode(const QString& text);
// The decoded text; std::nullopt when the text holds a character that is
// neither of the alphabet nor "=". Characters after the last complete group
// of 4 are ignored; "=" inside the text ends its group early.
std::optional<QString> Base64Decode(const QString& text);

} // namespace shell
