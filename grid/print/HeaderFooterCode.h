#pragma once
// The page header and footer code of a printed grid: a text in which "/"
// starts a code ("/n" new line, "/l" "/c" "/r" alignment, "/p" page number,
// "/pc" page count, "//" a slash, "/fn" "/fz" "/fb" "/fi" "/fu" "/fk" font,
// "/fsN" keep the font as slot N, "/fN" use slot N) and every other character
// is printed. One tokenizer serves the printing and the header/footer designer.
#include <QString>

#include <array>
#include <vector>

namespace grid::print {

struct HFFont
{
    QString name;
    double size = 0;
    bool bold = false, italic = false, underline = false, strike = false;
    bool operator==(const HFFont&) const = default;
};

struct HFToken
{
    enum Kind {
        Text,
        NewLine,
        Align,
        PageNumber,
        PageCount,
        FontName,
        FontSize,
        Bold,
        Italic,
        Underline,
        Strike,
        SaveSlot,
        UseSlot
    };
    Kind kind = Text;
    QString text;      // Text, FontName
    double number = 0; // FontSize
    int value = 0;     // Align: 0 left, 1 centre, 2 right; switches: 0/1; fontSlots: 0-9
};

struct HFTokens
{
    std::vector<HFToken> tokens;
    // Set when a font name or size is not closed by a quote; the tokens stop there.
    enum Error { None, FontName, FontSize } error = None;
};

HFTokens TokenizeCodes(const QString& code);

// Applies a font code to the font being built and the font slots; false for
// a token that is not a font code.
bool ApplyFontToken(const HFToken& token, HFFont& current, std::array<HFFont, 10>& fontSlots);

// Text placed into a code prints as itself: "/" is written "//".
QString EscapeCodeText(const QString& text);

// The generated header and footer of a list print.
QString FontDefinitions();
QString BuildHeaderCode(const QString& title, const QString& headLeft, const QString& headCenter);
// `printDate` as "YYYY.MM.DD"; footer text lines are separated by CR LF.
QString BuildFooterCode(const QString& footText, bool pageLine, const QString& printDate);

// The designer's view of a code: 9 lines of left, centre and right cells,
// each with one font and a text in which the page number and page count
// stand as the placeholders below.
inline const QString PageNumberText = QStringLiteral("<Page Number>");
inline const QString PageCountText = QStringLiteral("<Page Count>");
inline constexpr int DesignRows = 9;

struct HFCell
{
    QString text;
    HFFont font;
};

struct HFDesign
{
    std::array<std::array<HFCell, 3>, DesignRows> cells;
    // The reader's font state; it lasts while the designer is open.
    HFFont current;
    std::array<HFFont, 10> fontSlots;
};

// Clears the texts (fonts stay) and reads `code` into the cells; returns the
// tokenizer's error (what was read before it stays).
HFTokens::Error ReadDesign(const QString& code, HFDesign& design);
// One cell's codes: its whole font, the alignment code, its text.
QString WriteCell(const HFCell& cell, int part);
// Every row up to the last one with text: its non-empty cells, then "/n".
QString WriteDesign(const HFDesign& design);

} // namespace grid::print
