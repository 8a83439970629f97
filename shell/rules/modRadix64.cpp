/*
 * Converts short texts to Base64 and back by way of their code page bytes. Encoding takes three
 * bytes at a time and fills a short last group with "="; decoding looks up four characters at a
 * time and drops the bytes that "=" leaves out.
 */
#include "shell/rules/modRadix64.h"

#include "platform/core/Cp949.h"

#include <array>

namespace shell {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// One above the largest six-bit value, so a fill character cannot be confused with data.
constexpr int kFill = 64;

std::array<int, 256> decodingTable()
{
    std::array<int, 256> table;
    table.fill(-1);
    for (int v = 0; v < 64; ++v)
        table[uchar(kAlphabet[v])] = v;
    table[uchar('=')] = kFill;
    return table;
}

// Bytes back to text: text of the code page when the bytes are exactly that
// (ASCII always is), otherwise one Latin-1 character per byte.
QString bytesToText(const QByteArray& bytes)
{
    const QString text = platform::FromAnsi(bytes);
    if (platform::ToAnsi(text) == bytes)
        return text;
    return QString::fromLatin1(bytes);
}

} // namespace

QString Base64Encode(const QString& text)
{
    const QByteArray bytes = platform::ToAnsi(text);
    QString out;
    // Rounds up to whole groups: 4 bytes need 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (qsizetype i = 0; i < bytes.size(); i += 3) {
        const qsizetype left = bytes.size() - i;
        const int b0 = uchar(bytes[i]);
        // Missing bytes count as zero, which supplies the low bits of the last character that
        // carries data.
        const int b1 = left > 1 ? uchar(bytes[i + 1]) : 0;
        const int b2 = left > 2 ? uchar(bytes[i + 2]) : 0;
        out += QLatin1Char(kAlphabet[b0 >> 2]);
        out += QLatin1Char(kAlphabet[((b0 & 3) << 4) | (b1 >> 4)]);
        out += left > 1 ? QLatin1Char(kAlphabet[((b1 & 15) << 2) | (b2 >> 6)]) : QLatin1Char('=');
        out += left > 2 ? QLatin1Char(kAlphabet[b2 & 63]) : QLatin1Char('=');
    }
    return out;
}

std::optional<QString> Base64Decode(const QString& text)
{
    const std::array<int, 256> table = decodingTable();
    QByteArray bytes;
    int group[4];
    int filled = 0;
    for (QChar c : text) {
        // The table covers 256 codes only, so a higher character is refused before it could index
        // past the end.
        const int value = c.unicode() < 256 ? table[c.unicode()] : -1;
        if (value < 0)
            return std::nullopt;
        group[filled++] = value;
        if (filled < 4)
            continue;
        filled = 0;
        const int a = group[0], b = group[1], cc = group[2], d = group[3];
        const char out[3] = {char((((a & 63) << 2) | ((b >> 4) & 3)) & 0xFF),
                             char((((b & 15) << 4) | ((cc >> 2) & 15)) & 0xFF), char((((cc & 3) << 6) | d) & 0xFF)};
        // A fill in the third or fourth place drops one byte each: "QQ==" gives the single byte of
        // "A", "QUI=" the two of "AB".
        bytes.append(out, 3 - (cc == kFill) - (d == kFill));
    }
    return bytesToText(bytes);
}

} // namespace shell
