/*
 * Turns header and footer codes into tokens and back. TokenizeCodes does the parsing, and
 * ReadDesign feeds its tokens into the designer's cells while ApplyFontToken keeps the running
 * font and the ten slots. WriteDesign and WriteCell go the other way, and BuildHeaderCode and
 * BuildFooterCode compose the codes of a list print. Text from outside must pass through
 * EscapeCodeText before it joins a code, or its slashes would be read as codes.
 */
#include "grid/print/HeaderFooterCode.h"

#include <cmath>

namespace grid::print {

namespace {

// Upper limit for a "/fz" size, itself still accepted; a larger size yields no token, so the size
// in force before it stays.
constexpr double kMaxFontPoints = 1638;

HFToken tok(HFToken::Kind kind, int value = 0)
{
    HFToken t;
    t.kind = kind;
    t.value = value;
    return t;
}

// Extends a preceding Text token instead of adding another, so "a//b" becomes the single token
// "a/b" although it arrives in three calls.
void addText(std::vector<HFToken>& tokens, const QString& text)
{
    if (tokens.empty() || tokens.back().kind != HFToken::Text)
        tokens.push_back(tok(HFToken::Text));
    tokens.back().text += text;
}

} // namespace

// One pass in which every branch moves `i` forward or ends the loop. Some codes step past the end
// when their last character is missing; the loop condition and `at` both allow for that.
HFTokens TokenizeCodes(const QString& code)
{
    HFTokens out;
    auto& tokens = out.tokens;
    const qsizetype n = code.size();
    qsizetype i = 0;
    // Reads past the end as a null character, so the lookahead below needs no length checks.
    auto at = [&](qsizetype k) { return k < n ? code[k] : QChar(); };
    while (i < n) {
        if (code[i] != QLatin1Char('/')) {
            qsizetype end = code.indexOf(QLatin1Char('/'), i);
            if (end < 0)
                end = n;
            addText(tokens, code.mid(i, end - i));
            i = end;
            continue;
        }
        const QChar c = at(i + 1);
        // A lone "/" at the end of the code is dropped without an error.
        if (c.isNull())
            break;
        switch (c.unicode()) {
        case 'n':
            tokens.push_back(tok(HFToken::NewLine));
            i += 2;
            break;
        case 'l':
        case 'c':
        case 'r':
            tokens.push_back(tok(HFToken::Align, c == QLatin1Char('l') ? 0 : c == QLatin1Char('c') ? 1 : 2));
            i += 2;
            break;
        case 'p':
            // "/pc" must be tried before "/p" is settled. In "/p///pc" the character after the
            // first "/p" is a slash, which gives page number, "/" and page count.
            if (at(i + 2) == QLatin1Char('c')) {
                tokens.push_back(tok(HFToken::PageCount));
                i += 3;
            } else {
                tokens.push_back(tok(HFToken::PageNumber));
                i += 2;
            }
            break;
        case '/':
            addText(tokens, QStringLiteral("/"));
            i += 2;
            break;
        case 'f': {
            const QChar t = at(i + 2);
            if (t == QLatin1Char('n') || t == QLatin1Char('z')) {
                // The character after "/fn" or "/fz" is the opening quote.
                const qsizetype close = code.indexOf(QLatin1Char('"'), i + 4);
                if (i + 4 > n || close < 0) {
                    out.error = t == QLatin1Char('n') ? HFTokens::FontName : HFTokens::FontSize;
                    return out;
                }
                // The value starts after the four characters of "/fn" and the opening quote: in
                // /fz"16" the closing quote is at offset 6, so 6 - 4 = 2 characters are taken.
                const QString value = code.mid(i + 4, close - i - 4);
                i = close + 1;
                const double number = value.trimmed().toDouble();
                // A size no printer font can take counts as not set.
                if (t == QLatin1Char('z') && !(number >= 0 && number <= kMaxFontPoints))
                    break;
                tokens.push_back(tok(t == QLatin1Char('n') ? HFToken::FontName : HFToken::FontSize));
                tokens.back().text = value;
                tokens.back().number = number;
            } else if (t == QLatin1Char('b') || t == QLatin1Char('i') || t == QLatin1Char('u') ||
                       t == QLatin1Char('k')) {
                const HFToken::Kind kind = t == QLatin1Char('b')   ? HFToken::Bold
                                           : t == QLatin1Char('i') ? HFToken::Italic
                                           : t == QLatin1Char('u') ? HFToken::Underline
                                                                   : HFToken::Strike;
                // Anything but "0" switches on, even a missing character. The character is
                // consumed either way, so "/fbX" means bold and X is not printed.
                tokens.push_back(tok(kind, at(i + 3) == QLatin1Char('0') ? 0 : 1));
                i += 4;
            } else if (t == QLatin1Char('s')) {
                const QChar d = at(i + 3);
                // Without a digit no token is made, yet four characters are still skipped. This
                // check keeps slot values within 0 to 9, which ApplyFontToken relies on when it
                // indexes the slots.
                if (d.isDigit())
                    tokens.push_back(tok(HFToken::SaveSlot, d.digitValue()));
                i += 4;
            } else {
                // Unknown font codes and "/f0" end here too: three characters are skipped and
                // nothing is emitted.
                if (t.isDigit() && t != QLatin1Char('0'))
                    tokens.push_back(tok(HFToken::UseSlot, t.digitValue()));
                i += 3;
            }
            break;
        }
        default:
            i += 2;
            break;
        }
    }
    return out;
}

// Slots hold whole fonts: saving copies every field, and using one replaces every field, including
// those set since. Slot numbers are not checked here.
bool ApplyFontToken(const HFToken& t, HFFont& cur, std::array<HFFont, 10>& fontSlots)
{
    switch (t.kind) {
    case HFToken::FontName:
        cur.name = t.text;
        return true;
    case HFToken::FontSize:
        cur.size = t.number;
        return true;
    case HFToken::Bold:
        cur.bold = t.value;
        return true;
    case HFToken::Italic:
        cur.italic = t.value;
        return true;
    case HFToken::Underline:
        cur.underline = t.value;
        return true;
    case HFToken::Strike:
        cur.strike = t.value;
        return true;
    case HFToken::SaveSlot:
        fontSlots[size_t(t.value)] = cur;
        return true;
    case HFToken::UseSlot:
        cur = fontSlots[size_t(t.value)];
        return true;
    default:
        return false;
    }
}

QString EscapeCodeText(const QString& text)
{
    QString out = text;
    return out.replace(QLatin1Char('/'), QStringLiteral("//"));
}

// Fills slots 1 to 5. Italic and strike are not set, so they are saved as they stood before. The
// font left in force afterwards is that of slot 5, so callers select a slot before their text.
QString FontDefinitions()
{
    return QStringLiteral("/fn\"굴림체\"/fz\"16\"/fb1/fu0/fs1"
                          "/fn\"굴림체\"/fz\"10\"/fb1/fu0/fs2"
                          "/fn\"굴림체\"/fz\"10\"/fb0/fu0/fs3"
                          "/fn\"굴림체\"/fz\"10\"/fb1/fu0/fs4"
                          "/fn\"굴림체\"/fz\"9\"/fb0/fu0/fs5");
}

// The title is centred in slot 1; the double "/n" leaves an empty line before the left text in
// slot 2 and the centred text in slot 4, which share a line.
QString BuildHeaderCode(const QString& title, const QString& headLeft, const QString& headCenter)
{
    return FontDefinitions() + QStringLiteral("/f1/c") + EscapeCodeText(title) + QStringLiteral("/n/n/f2/l") +
           EscapeCodeText(headLeft) + QStringLiteral("/f4/c") + EscapeCodeText(headCenter) + QStringLiteral("/n");
}

QString BuildFooterCode(const QString& footText, bool pageLine, const QString& printDate)
{
    // Escaping comes first; done after the line breaks were replaced, it would turn each "/n" into
    // "//n", which prints as text.
    QString code = EscapeCodeText(footText).replace(QStringLiteral("\r\n"), QStringLiteral("/n"));
    if (pageLine)
        code += FontDefinitions() + QStringLiteral("/n/f3/lPage:/p///pc/f5/c출력일:") + EscapeCodeText(printDate);
    return code;
}

// The font state in `design` is not reset, so a second read starts with the font and slots the
// first one left.
HFTokens::Error ReadDesign(const QString& code, HFDesign& design)
{
    for (auto& row : design.cells)
        for (HFCell& cell : row)
            cell.text.clear();
    const HFTokens read = TokenizeCodes(code);
    int row = 0, part = 0;
    HFFont& cur = design.current;
    // Null from the tenth line on: text there is dropped, while font codes still take effect.
    auto cell = [&]() -> HFCell* { return row < DesignRows ? &design.cells[size_t(row)][size_t(part)] : nullptr; };
    for (const HFToken& t : read.tokens) {
        switch (t.kind) {
        case HFToken::Text:
        case HFToken::PageNumber:
        case HFToken::PageCount:
            if (HFCell* c = cell())
                c->text += t.kind == HFToken::Text         ? t.text
                           : t.kind == HFToken::PageNumber ? PageNumberText
                                                           : PageCountText;
            break;
        case HFToken::NewLine:
            // The alignment is not reset by a new line, so text that follows without an alignment
            // code goes into the same column.
            ++row;
            break;
        case HFToken::Align:
            part = t.value;
            // A cell takes its font at the alignment code, so later font codes do not reach it
            // until the next one. WriteCell therefore writes the font before the alignment.
            if (HFCell* c = cell())
                c->font = cur;
            break;
        default:
            // The token must be applied before rounding. With the default rounding mode halves go
            // to the even number: 10.5 becomes 10 and 11.5 becomes 12.
            if (ApplyFontToken(t, cur, design.fontSlots) && t.kind == HFToken::FontSize)
                cur.size = std::nearbyint(cur.size); // the designer keeps whole sizes
            break;
        }
    }
    return read.error;
}

QString WriteCell(const HFCell& cell, int part)
{
    auto sw = [](const char* code, bool on) { return QLatin1String(code) + QLatin1Char(on ? '1' : '0'); };
    const HFFont& f = cell.font;
    QString text = EscapeCodeText(cell.text);
    // Placeholders are replaced after escaping, so the slashes of "/p" and "/pc" stay single.
    text.replace(PageNumberText, QStringLiteral("/p")).replace(PageCountText, QStringLiteral("/pc"));
    return QStringLiteral("/fn\"%1\"/fz\"%2\"").arg(f.name).arg(qint64(std::nearbyint(f.size))) + sw("/fb", f.bold) +
           sw("/fi", f.italic) + sw("/fu", f.underline) + sw("/fk", f.strike) +
           QLatin1String(part == 0   ? "/l"
                         : part == 1 ? "/c"
                                     : "/r") +
           text;
}

QString WriteDesign(const HFDesign& design)
{
    // Stays -1 when no cell has text, and the result is then an empty code.
    int last = -1;
    for (int r = 0; r < DesignRows; ++r)
        for (const HFCell& c : design.cells[size_t(r)])
            if (!c.text.isEmpty())
                last = r;
    QString out;
    // Empty rows before the last used one still write "/n", which keeps later rows in place: text
    // only in the third row gives "/n/n", the cell and "/n".
    for (int r = 0; r <= last; ++r) {
        for (int p = 0; p < 3; ++p)
            if (!design.cells[size_t(r)][size_t(p)].text.isEmpty())
                out += WriteCell(design.cells[size_t(r)][size_t(p)], p);
        out += QStringLiteral("/n");
    }
    return out;
}

} // namespace grid::print
