#pragma once
// Value types of the grid: cell types, alignments, the number format of a
// number cell, exact decimal values and the conversion of colours written as
// Windows colour numbers (red in the low byte).
#include <QColor>
#include <QString>

namespace grid {

// Cell types, numbered as the list windows pass them.
enum CellType : int {
    CellTypeEdit = 1,
    CellTypeStaticText = 5,
    CellTypeButton = 7,
    CellTypeCheckBox = 10,
    CellTypeNumber = 13,
};

// Horizontal: 0 left, 1 right, 2 centre. Vertical: 0 top, 1 bottom, 2 centre.
enum HAlign : int { HAlignLeft = 0, HAlignRight = 1, HAlignCenter = 2 };
enum VAlign : int { VAlignTop = 0, VAlignBottom = 1, VAlignCenter = 2 };

// How a column merges equal neighbouring cells: never, always, or only
// where the column to its left merges too (a run of that column bounds it).
enum MergeMode : int { MergeNone = 0, MergeAlways = 1, MergeRestricted = 2 };

// Addressing: cells count from 1, column 0 is the row-header column, row 0
// the (first) column-header row, -1 means all; column-header row k is also
// row HeaderRow(k).
inline constexpr int SpreadAll = -1;
inline constexpr int SpreadActive = -2; // taken by the helpers only
inline constexpr int HeaderRowBase = -1000;
constexpr int HeaderRow(int k)
{
    return HeaderRowBase + k;
}

// A Windows colour number (0x00BBGGRR) as a colour, and back.
constexpr QRgb VbColor(quint32 bgr)
{
    return qRgb(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}
constexpr quint32 ToVbColor(QRgb rgb)
{
    return quint32(qRed(rgb)) | (quint32(qGreen(rgb)) << 8) | (quint32(qBlue(rgb)) << 16);
}

// An exact decimal with six fixed places, wide enough for sums of a hundred
// thousand amounts of twelve digits.
class Decimal
{
public:
    static constexpr int Places = 6;
    // The largest whole part a text may give: 24 digits, so that sums of many
    // such numbers stay exact within the 128-bit units.
    static constexpr __int128 MaxWhole = __int128(999999999999LL) * 1000000000000LL + 999999999999LL;

    constexpr Decimal() = default;
    static Decimal fromUnits(__int128 units)
    {
        Decimal d;
        d.m_units = units;
        return d;
    }
    static Decimal fromInt(qint64 value) { return fromUnits(__int128(value) * scale()); }
    // Reads the number a text starts with (blanks, sign, digits with or without
    // thousands separators, point, fraction); `ok` is false and the value 0
    // when the text does not start with a number or its whole part is longer
    // than MaxWhole.
    static Decimal parseLeading(QStringView text, bool* ok = nullptr);

    __int128 units() const { return m_units; }
    bool isZero() const { return m_units == 0; }
    bool isNegative() const { return m_units < 0; }
    // The double nearest to the value (whole numbers up to 2^53 exactly).
    double toDouble() const;
    // Rounded half away from zero to `decimals` places (0..6).
    QString toString(int decimals, bool separators = false) const;
    // Shortest exact text: no separators, no trailing zeros after the point.
    QString toPlainString() const;

    Decimal& operator+=(Decimal other)
    {
        m_units += other.m_units;
        return *this;
    }
    friend Decimal operator+(Decimal a, Decimal b) { return a += b; }
    friend bool operator==(Decimal a, Decimal b) { return a.m_units == b.m_units; }
    friend bool operator<(Decimal a, Decimal b) { return a.m_units < b.m_units; }

    static constexpr qint64 scale() { return 1000000; }

private:
    __int128 m_units = 0;
};

// The settings of a number cell.
struct NumberFormat
{
    int decimals = 0;
    bool showSeparator = false;
    bool negativeRed = false;
    double min = -99999999999999.0;
    double max = 99999999999999.0;
};

} // namespace grid
