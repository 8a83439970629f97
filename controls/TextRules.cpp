/*
 * Rules for text typed into input boxes: byte limits, key filters, and number, time and digit
 * group formats. The functions keep no state and return new text, so a caller can use them on each
 * key or on a finished entry. FilterText applies FilterKey to each character it lets through, and
 * ReformatNumber wraps FormatNumber to keep half-typed numbers and the caret usable.
 */
#include "controls/TextRules.h"

#include "shell/rules/modString.h"

#include <QRegularExpression>
#include <algorithm>

namespace controls {

// A limit of 0 or less means no limit. Committed text comes first and the preedit gets what room
// is left.
Composed ComposedWithinBytes(const QString& kept, const Composed& typed, int maxBytes)
{
    if (maxBytes <= 0)
        return typed;
    Composed out;
    int used = shell::ByteLen(kept);
    for (const QChar c : typed.commit) {
        const int bytes = shell::ByteLen(QString(c));
        // Stops at the first character that does not fit, so no later, shorter one is taken after
        // a gap. With 8 bytes kept, a limit of 10 and 2-byte characters, one is taken.
        if (used + bytes > maxBytes)
            break;
        out.commit += c;
        used += bytes;
    }
    // The preedit is taken whole or not at all.
    if (used + shell::ByteLen(typed.preedit) <= maxBytes)
        out.preedit = typed.preedit;
    return out;
}

namespace {

bool IsDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool IsAsciiLetter(int key)
{
    return (key >= 'A' && key <= 'Z') || (key >= 'a' && key <= 'z');
}

// Adds one to a string of decimal digits.
QString Increment(QString digits)
{
    // Carries from the right: "199" becomes "200". When all digits are 9, or there are none, the
    // loop ends and a 1 is put in front: "99" becomes "100".
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        if (digits[i] != u'9') {
            digits[i] = QChar(digits[i].unicode() + 1);
            return digits;
        }
        digits[i] = u'0';
    }
    return QLatin1Char('1') + digits;
}

QString GroupThousands(const QString& digits)
{
    QString out;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        // A comma goes in where the digits still to come are a multiple of 3: in "1234567" at i =
        // 1 and i = 4, giving "1,234,567".
        if (i > 0 && (n - i) % 3 == 0)
            out += QLatin1Char(',');
        out += digits[i];
    }
    return out;
}

} // namespace

int NormalizeKind(int acceptType)
{
    return acceptType >= Number && acceptType <= Digits334 ? acceptType : AnyText;
}

// Returns the key to use, or 0 to refuse it. Backspace (8) and Enter (13) pass for every kind.
int FilterKey(int acceptType, int convertCase, int keyAscii)
{
    const int kind = NormalizeKind(acceptType);
    if (keyAscii == 8 || keyAscii == 13 || (keyAscii == '-' && kind == Number))
        return keyAscii;
    // Letters take ASCII letters, free text takes anything, and the remaining kinds take digits.
    if (kind == Letters ? !IsAsciiLetter(keyAscii) : kind != AnyText && !(keyAscii >= '0' && keyAscii <= '9'))
        return 0;
    if (kind == AnyText || kind == Letters) {
        const QChar c(static_cast<char16_t>(keyAscii));
        if (convertCase == 1)
            return c.toUpper().unicode();
        if (convertCase == 2)
            return c.toLower().unicode();
    }
    return keyAscii;
}

QString FilterText(int acceptType, int convertCase, const QString& text)
{
    QString out;
    for (QChar c : text) {
        // Must come before FilterKey, which would let 8 and 13 through.
        if (c.unicode() < 32)
            continue; // line breaks and control characters do not belong in a one-line box
        if (const int key = FilterKey(acceptType, convertCase, c.unicode()))
            out += QChar(static_cast<char16_t>(key));
    }
    return out;
}

// A minus may lead or trail, so "5-" is -5. Commas before the point are dropped wherever they
// stand; a comma after it, a second point or text without digits gives nullopt.
std::optional<QString> FormatNumber(const QString& text, int decimals, bool separators)
{
    QString s = shell::TrimBlanks(text);
    bool negative = false;
    if (s.startsWith(u'-')) {
        negative = true;
        s.remove(0, 1);
    } else if (s.endsWith(u'-')) {
        negative = true;
        s.chop(1);
    }
    QString whole;
    QString fraction;
    bool point = false;
    for (QChar c : s) {
        if (IsDigit(c))
            (point ? fraction : whole) += c;
        else if (c == u',' && !point)
            continue;
        else if (c == u'.' && !point)
            point = true;
        else
            return std::nullopt;
    }
    if (whole.isEmpty() && fraction.isEmpty())
        return std::nullopt;

    // Round half away from zero on the digits themselves, so no binary fraction creeps in.
    const int d = qMax(0, decimals);
    // Pads or cuts the fraction to d digits; the first digit cut off decides the rounding. For
    // "9.995" with d = 2, "999" becomes "1000".
    QString digits = whole + fraction.leftJustified(d, u'0', true);
    if (fraction.size() > d && fraction[d] >= u'5')
        digits = Increment(digits);
    // Measured after the rounding, so a carry goes into the whole part: 4 - 2 = 2 digits give "10"
    // and "00".
    const qsizetype wholeLen = digits.size() - d;
    QString intPart = digits.left(wholeLen);
    while (intPart.size() > 1 && intPart.startsWith(u'0'))
        intPart.remove(0, 1);
    if (intPart.isEmpty())
        intPart = QStringLiteral("0");
    const QString decPart = digits.mid(wholeLen);

    QString out = separators ? GroupThousands(intPart) : intPart;
    if (d > 0)
        out += QLatin1Char('.') + decPart;
    // A number rounded to zero loses its minus: "-0.001" with two decimals gives "0.00".
    const bool zero = !out.contains(QRegularExpression(QStringLiteral("[1-9]")));
    return negative && !zero ? QLatin1Char('-') + out : out;
}

// For text still being typed. Decimals beyond the limit are cut, not rounded: "12.345" with d = 2
// has 6 - 3 - 2 = 1 too many and becomes "12.34".
NumberEdit ReformatNumber(const QString& text, int caret, int decimals)
{
    const int d = qMax(0, decimals);
    int excess = 0;
    const qsizetype point = text.indexOf(u'.');
    if (d > 0 && point >= 0)
        excess = static_cast<int>(text.size() - (point + 1) - d);

    QString candidate;
    // "-" and "-0" are left alone so that typing can go on to "-0.5". Text that FormatNumber
    // refuses is kept as well.
    if (excess > 0)
        candidate = FormatNumber(text.left(text.size() - excess), d, true).value_or(text.left(text.size() - excess));
    else if (text == QLatin1String("-") || text == QLatin1String("-0"))
        candidate = text;
    else
        candidate = FormatNumber(text, d, true).value_or(text);

    // Gathers stray minus signs into one at the front: "5--" becomes "-5".
    if (candidate.contains(u'-'))
        candidate = QLatin1Char('-') + QString(candidate).remove(u'-');

    NumberEdit edit{text, caret, false};
    if (candidate == text)
        return edit;
    // The caret follows a comma that comes or goes: "1234" at 4 becomes "1,234" at 5, and "1,23"
    // at 4 becomes "123" at 3. When decimals are added, as in "1" to "1.00", it stays before them.
    if (text.size() < candidate.size())
        edit.caret = (d > 0 && point < 0) ? caret : caret + 1;
    else if (text.size() > candidate.size())
        edit.caret = excess > 0 ? caret : qMax(0, caret - 1);
    // Cutting decimals can leave the caret past the end: at 6 in "12.345" it moves to 5.
    edit.caret = qMin(edit.caret, static_cast<int>(candidate.size()));
    edit.text = candidate;
    edit.changed = true;
    return edit;
}

// Reads as far as the text looks like a plain number: "12.5kg" gives 12.5, "1,234" gives 1 and
// "1e3" gives 1.
double LeadingNumber(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    const qsizetype start = i;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        ++i;
    while (i < text.size() && IsDigit(text[i]))
        ++i;
    if (i < text.size() && text[i] == u'.') {
        ++i;
        while (i < text.size() && IsDigit(text[i]))
            ++i;
    }
    return text.mid(start, i - start).toDouble(); // "" and "-" read as 0
}

// Rewrites short forms first and checks afterwards: "7" becomes "07:00", "0730" and "07.30" become
// "07:30". The rewritten text is filled in even when the check fails; result is set just when ok
// is true.
TimeText ReadTimeText(const QString& text)
{
    TimeText t;
    const QString& s = text;
    switch (s.size()) {
    case 1:
    case 2: {
        const bool digits = std::all_of(s.begin(), s.end(), IsDigit);
        t.rewritten = (digits ? s.rightJustified(2, u'0') : s) + QStringLiteral(":00");
        break;
    }
    case 4:
        t.rewritten = s.left(2) + QLatin1Char(':') + s.right(2);
        break;
    case 5:
        t.rewritten = s.at(2) == u':' ? s : s.left(2) + QLatin1Char(':') + s.right(2);
        break;
    default:
        t.rewritten = s;
        break;
    }
    const QString h = t.rewritten.left(2);
    const QString m = t.rewritten.mid(3);
    // The size test comes first, as it guards at(2) and makes sure that both parts have two
    // digits.
    const bool shape = t.rewritten.size() == 5 && t.rewritten.at(2) == u':' &&
                       std::all_of(h.begin(), h.end(), IsDigit) && std::all_of(m.begin(), m.end(), IsDigit);
    t.ok = shape && h.toInt() <= 23 && m.toInt() <= 59;
    if (t.ok)
        t.result = t.rewritten;
    return t;
}

// Groups from the right, so digits beyond ten lengthen the first group. "12345678" is padded to
// "0012345678" and gives "001-234-5678". Text with other characters comes back with just its
// dashes removed.
QString Format334(const QString& text)
{
    QString digits = QString(text).remove(u'-');
    if (digits.isEmpty() || !std::all_of(digits.begin(), digits.end(), IsDigit))
        return digits;
    digits = digits.rightJustified(10, u'0');
    const qsizetype n = digits.size();
    return digits.left(n - 7) + QLatin1Char('-') + digits.mid(n - 7, 3) + QLatin1Char('-') + digits.right(4);
}

} // namespace controls
