#pragma once
// Texts measured, cut and padded in bytes of the Korean ANSI code page, the
// unit in which the database, the SMS service and fixed-width fields limit
// them, plus a few small text helpers.
#include <QString>

#include <optional>

class QVariant;

namespace shell {

// Bytes the text takes in the ANSI code page; an unencodable character counts 1 ('?').
int ByteLen(const QString& text);
// The beginning of the text that fits into n bytes (n >= 0). A double-byte
// character cut in two is left out and, unless noPad, replaced by one blank.
QString LeftBytes(const QString& text, int n, bool noPad = false);
// Like LeftBytes(text, n, false), for n >= 1.
QString FitBytes(const QString& text, int n);
// Exactly width bytes: the first character of pad repeated in front, or cut.
// Nothing for a negative width, or when padding is needed and pad is empty.
std::optional<QString> PadLeftBytes(const QString& text, int width, const QString& pad);

QString DigitsOnly(const QString& text);
// "" for a database null, otherwise the value as text.
QString NullToEmpty(const QVariant& value);
// The part after the first blank; the whole text when there is none.
QString AfterFirstBlank(const QString& text);
// Case-sensitive; false for an empty find.
bool ContainsText(const QString& text, const QString& find);

// The text without the blanks (" ", nothing else) at both ends.
QString TrimBlanks(const QString& text);
// The numeric-text test the input rules rely on: a decimal number with an
// optional sign, decimal point and exponent, blanks around it allowed.
bool IsNumericText(const QString& text);
// The number a text starts with (white space before it allowed, whatever
// follows it ignored); nullopt when it starts with none.
std::optional<double> LeadingNumber(const QString& text);

// The text with "\", "%" and "_" escaped, for a bound value of LIKE ... ESCAPE '\'.
QString EscapeLike(const QString& text);
// "%" + EscapeLike(text) + "%": the LIKE pattern of "contains the text".
QString LikeContains(const QString& text);

} // namespace shell
