/*
 * Turns text into exact decimals and back, holding a value as a 128-bit count of millionths.
 * Parsing builds that count digit by digit without floating point. Formatting rounds the count,
 * then splits it into whole and fraction, and both the plain text and the fractional doubles are
 * derived from that formatted text.
 */
#include "grid/SpreadTypes.h"

namespace grid {

namespace {

QString digitsOf(unsigned __int128 value)
{
    if (value == 0)
        return QStringLiteral("0");
    QString out;
    while (value > 0) {
        out.prepend(QChar(u'0' + int(value % 10)));
        value /= 10;
    }
    return out;
}

QString groupThousands(const QString& digits)
{
    QString out;
    const int n = digits.size();
    for (int i = 0; i < n; ++i) {
        // A comma goes in where the digits left are a multiple of three: 1234567 gets one at i = 1
        // and i = 4.
        if (i > 0 && (n - i) % 3 == 0)
            out += u',';
        out += digits[i];
    }
    return out;
}

} // namespace

Decimal Decimal::parseLeading(QStringView text, bool* ok)
{
    int i = 0;
    const int n = text.size();
    while (i < n && text[i].isSpace())
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    __int128 units = 0;
    bool anyDigit = false;
    bool tooLong = false;
    for (; i < n; ++i) {
        const QChar c = text[i];
        if (c.isDigit() && c.unicode() < 128) {
            if (!tooLong)
                units = units * 10 + (c.unicode() - u'0');
            // Past MaxWhole the digits are still read but no longer added, so a text of any length
            // cannot overflow units.
            tooLong = tooLong || units > MaxWhole;
            anyDigit = true;
        } else if (c != u',' || !anyDigit) {
            break;
        }
    }
    units *= scale();
    if (i < n && text[i] == u'.') {
        ++i;
        // place falls to 0 after the sixth digit; the seventh only decides rounding and later ones
        // are ignored, so 1.2345678 gives 1234568 units.
        qint64 place = scale() / 10;
        bool roundUp = false;
        for (; i < n && text[i].isDigit() && text[i].unicode() < 128; ++i) {
            const int digit = text[i].unicode() - u'0';
            anyDigit = true;
            if (place > 0) {
                units += __int128(digit) * place;
                place /= 10;
            } else if (place == 0) {
                roundUp = digit >= 5;
                place = -1;
            }
        }
        if (roundUp)
            units += 1;
    }
    if (ok)
        *ok = anyDigit && !tooLong;
    if (!anyDigit || tooLong)
        return {};
    return fromUnits(negative ? -units : units);
}

QString Decimal::toString(int decimals, bool separators) const
{
    decimals = qBound(0, decimals, Places);
    __int128 step = 1;
    for (int i = 0; i < Places - decimals; ++i)
        step *= 10;
    const bool negative = m_units < 0;
    unsigned __int128 magnitude = negative ? (unsigned __int128)(-m_units) : (unsigned __int128)m_units;
    // Rounding the magnitude sends halves away from zero: -1.005 to two places is (1005000 + 5000)
    // / 10000 = 101, shown as -1.01.
    magnitude = (magnitude + (unsigned __int128)(step / 2)) / (unsigned __int128)step;
    unsigned __int128 fracScale = 1;
    for (int i = 0; i < decimals; ++i)
        fracScale *= 10;
    QString whole = digitsOf(magnitude / fracScale);
    if (separators)
        whole = groupThousands(whole);
    QString out = whole;
    // Padding keeps the fraction's leading zeros: 5 hundredths must read 05.
    if (decimals > 0)
        out += u'.' + digitsOf(magnitude % fracScale).rightJustified(decimals, u'0');
    // Tested after rounding, so -0.004 to two places reads 0.00 without a sign.
    if (negative && magnitude != 0)
        out.prepend(u'-');
    return out;
}

double Decimal::toDouble() const
{
    // Dividing the units in floating point is off in the last place for large
    // values (999999999999 became 999999999999.0001): whole numbers convert
    // exactly, others through their exact text, which rounds once.
    constexpr __int128 exactLimit = __int128(1) << 53;
    if (m_units % scale() == 0 && m_units / scale() < exactLimit && m_units / scale() > -exactLimit)
        return double(qint64(m_units / scale()));
    return toPlainString().toDouble();
}

QString Decimal::toPlainString() const
{
    QString text = toString(Places);
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    return text;
}

} // namespace grid
