/*
 * Measures, cuts and pads text by its size in the ANSI code page, and holds small helpers for
 * numbers, blanks and LIKE patterns. FitBytes and PadLeftBytes leave the cutting to LeftBytes,
 * which stops at whole characters. IsNumericText and LeadingNumber share numberLength: the first
 * requires it to cover the whole trimmed text, the second converts whatever it covers.
 */
#include "shell/rules/modString.h"

#include "platform/core/Cp949.h"

#include <QVariant>

namespace shell {
namespace {

// The first byte of a double-byte character in code page 949. A second byte can have the same
// values, so the test holds only at the start of a character.
bool isLeadByte(unsigned char b)
{
    return b >= 0x81 && b <= 0xFE;
}

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The length of the decimal number at `from` (sign, digits, point, exponent);
// 0 when no number starts there. An exponent counts only with its digits.
qsizetype numberLength(const QString& text, qsizetype from)
{
    const qsizetype end = text.size();
    qsizetype i = from;
    // Moves p past the digits and returns how many there were.
    auto digitsFrom = [&](qsizetype& p) {
        const qsizetype start = p;
        while (p < end && isAsciiDigit(text.at(p)))
            ++p;
        return p - start;
    };
    auto isSign = [&](qsizetype p) { return p < end && (text.at(p) == u'+' || text.at(p) == u'-'); };

    if (isSign(i))
        ++i;
    qsizetype mantissa = digitsFrom(i);
    if (i < end && text.at(i) == u'.') {
        ++i;
        mantissa += digitsFrom(i);
    }
    // A sign or a point alone is no number, while "5." and ".5" are.
    if (mantissa == 0)
        return 0;
    if (i < end && (text.at(i) == u'e' || text.at(i) == u'E')) {
        // The exponent is tried on its own position, so "12e+" still ends after "12".
        qsizetype e = i + 1;
        if (isSign(e))
            ++e;
        if (digitsFrom(e) > 0)
            i = e;
    }
    return i - from;
}

// Number of UTF-16 units of the character starting at i: a surrogate pair is
// one character, and the code page converts it to a single '?'.
qsizetype charUnits(const QString& text, qsizetype i)
{
    if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
        return 2;
    return 1;
}

} // namespace

int ByteLen(const QString& text)
{
    return int(platform::ToAnsi(text).size());
}

QString LeftBytes(const QString& text, int n, bool noPad)
{
    if (n <= 0)
        return {};
    const QByteArray bytes = platform::ToAnsi(text);
    // A text that fits comes back unchanged; it is not padded up to n.
    if (bytes.size() <= n)
        return text;

    // Walk characters and their bytes side by side; every character of the
    // code page is one byte or a lead byte plus one more.
    qsizetype pos = 0;  // bytes taken
    qsizetype unit = 0; // UTF-16 units taken
    while (unit < text.size()) {
        // A lead byte with nothing after it counts as one byte, which keeps the walk inside the
        // array.
        const qsizetype width = (isLeadByte(uchar(bytes.at(pos))) && pos + 1 < bytes.size()) ? 2 : 1;
        if (pos + width > n)
            break;
        pos += width;
        unit += charUnits(text, unit);
    }
    QString result = text.left(unit);
    // The text was longer than n, so a free byte here means that a double-byte character did not
    // fit: "가나" cut to 3 bytes gives "가" and a blank.
    if (pos < n && !noPad)
        result += u' ';
    return result;
}

QString FitBytes(const QString& text, int n)
{
    return LeftBytes(text, n, false);
}

std::optional<QString> PadLeftBytes(const QString& text, int width, const QString& pad)
{
    const int len = ByteLen(text);
    if (width < 0 || (len < width && pad.isEmpty()))
        return std::nullopt;
    // The gap is counted in bytes but filled with characters, so the width comes out exact with a
    // single-byte pad: "5" to width 3 with "0" gives "005".
    if (len < width)
        return QString(width - len, pad.at(0)) + text;
    if (len == width)
        return text;
    return LeftBytes(text, width, false);
}

QString DigitsOnly(const QString& text)
{
    QString digits;
    for (QChar c : text) {
        if (isAsciiDigit(c))
            digits += c;
    }
    return digits;
}

QString NullToEmpty(const QVariant& value)
{
    return value.isNull() ? QString() : value.toString();
}

QString AfterFirstBlank(const QString& text)
{
    const qsizetype blank = text.indexOf(u' ');
    return blank < 0 ? text : text.mid(blank + 1);
}

bool ContainsText(const QString& text, const QString& find)
{
    // QString::contains finds an empty text everywhere, hence the separate test.
    return !find.isEmpty() && text.contains(find, Qt::CaseSensitive);
}

QString TrimBlanks(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text.at(start) == u' ')
        ++start;
    while (end > start && text.at(end - 1) == u' ')
        --end;
    return text.mid(start, end - start);
}

bool IsNumericText(const QString& text)
{
    const QString number = TrimBlanks(text);
    // "12a" fails because the number covers only 2 of its 3 characters.
    return !number.isEmpty() && numberLength(number, 0) == number.size();
}

std::optional<double> LeadingNumber(const QString& text)
{
    qsizetype start = 0;
    while (start < text.size() && text.at(start).isSpace())
        ++start;
    const qsizetype length = numberLength(text, start);
    if (length == 0)
        return std::nullopt;
    bool ok = false;
    const double value = text.mid(start, length).toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

QString EscapeLike(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        // The escape character is escaped as well, so a backslash in the text stays an ordinary
        // character.
        if (c == u'\\' || c == u'%' || c == u'_')
            out += u'\\';
        out += c;
    }
    return out;
}

QString LikeContains(const QString& text)
{
    // The outer signs are added after the escaping, so they alone act as wildcards.
    return QLatin1Char('%') + EscapeLike(text) + QLatin1Char('%');
}

} // namespace shell
