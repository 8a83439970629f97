#include "grid/print/HeaderFooterLayout.h"

#include "grid/print/HeaderFooterCode.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>

namespace grid::print {

QFont ToQFont(const HFFont& f, const QFont& base)
{
    QFont font = base;
    if (!f.name.isEmpty())
        font.setFamily(f.name);
    if (f.size > 0)
        font.setPointSizeF(f.size);
    font.setBold(f.bold);
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    font.setStrikeOut(f.strike);
    return font;
}

namespace {

// The Korean font the program's own font name (a Windows font) stands for;
// empty where no substitution was set up.
QString programKoreanFont()
{
    const QString program = QStringLiteral("굴림");
    const QString korean = QFont::substitute(program);
    return korean == program ? QString() : korean;
}

// True for a family the fonts of this system show Hangul in: one with a
// substitution of its own, or an installed font with Korean glyphs.
bool writesKorean(const QString& family)
{
    static QHash<QString, bool> known;
    const auto it = known.constFind(family);
    if (it != known.cend())
        return *it;
    const bool korean = !QFont::substitutes(family).isEmpty() ||
                        QFontDatabase::writingSystems(family).contains(QFontDatabase::Korean);
    known.insert(family, korean);
    return korean;
}

} // namespace

QFont PageFont(QFont font, double points)
{
    font.setPixelSize(qMax(1, qRound(points * 96.0 / 72.0)));
    // A family without Hangul (a Windows font name such as the designer's
    // "MS Sans Serif", or a Latin font) leaves Hangul and the spaces between
    // Korean words to the system's fallback font, whose spaces the PDF writer
    // may name U+0001: such text prints in the font the grid's own font is
    // substituted by.
    if (const QString korean = programKoreanFont(); !korean.isEmpty() && !writesKorean(font.family()))
        font.setFamily(korean);
    return font;
}

namespace {

QFont toFont(const HFFont& f, const QFont& base)
{
    return PageFont(ToQFont(f, base), f.size > 0 ? f.size : base.pixelSize() * 72.0 / 96.0);
}

HFFont fromFont(const QFont& base)
{
    HFFont f;
    f.name = base.family();
    f.size = base.pixelSize() * 72.0 / 96.0;
    f.bold = base.bold();
    f.italic = base.italic();
    f.underline = base.underline();
    f.strike = base.strikeOut();
    return f;
}

QString runText(const HFRun& run, int page, int pageCount)
{
    switch (run.kind) {
    case HFRun::PageNumber:
        return QString::number(page);
    case HFRun::PageCount:
        return QString::number(pageCount);
    default:
        return run.text;
    }
}

} // namespace

HeaderFooterLayout::HeaderFooterLayout(const QString& code, const QFont& base)
{
    if (code.isEmpty())
        return;
    const HFTokens read = TokenizeCodes(code);
    HFFont cur = fromFont(base);
    std::array<HFFont, 10> fontSlots;
    fontSlots.fill(cur);
    int part = 0;
    m_lines.emplace_back();
    auto closeLine = [&] {
        HFLine& line = m_lines.back();
        double h = QFontMetricsF(toFont(cur, base)).height();
        bool any = false;
        for (const auto& runs : line.parts)
            for (const HFRun& r : runs) {
                h = any ? qMax(h, QFontMetricsF(r.font).height()) : QFontMetricsF(r.font).height();
                any = true;
            }
        line.height = h;
    };
    for (const HFToken& t : read.tokens) {
        switch (t.kind) {
        case HFToken::Text:
        case HFToken::PageNumber:
        case HFToken::PageCount:
            m_lines.back().parts[size_t(part)].push_back({t.kind == HFToken::Text         ? HFRun::Text
                                                          : t.kind == HFToken::PageNumber ? HFRun::PageNumber
                                                                                          : HFRun::PageCount,
                                                          t.text, toFont(cur, base)});
            break;
        case HFToken::NewLine:
            closeLine();
            m_lines.emplace_back();
            break;
        case HFToken::Align:
            part = t.value;
            break;
        default:
            ApplyFontToken(t, cur, fontSlots);
            break;
        }
    }
    // A closing "/n" ends the last line; it does not open an empty one.
    const HFLine& last = m_lines.back();
    if (m_lines.size() > 1 && last.parts[0].empty() && last.parts[1].empty() && last.parts[2].empty())
        m_lines.pop_back();
    else
        closeLine();
    for (const HFLine& line : m_lines)
        m_height += line.height;
}

void HeaderFooterLayout::draw(QPainter& painter, double left, double right, double top, int page, int pageCount) const
{
    double y = top;
    for (const HFLine& line : m_lines) {
        for (int p = 0; p < 3; ++p) {
            const auto& runs = line.parts[size_t(p)];
            if (runs.empty())
                continue;
            double width = 0;
            for (const HFRun& r : runs)
                width += QFontMetricsF(r.font).horizontalAdvance(runText(r, page, pageCount));
            double x = p == 0 ? left : p == 1 ? (left + right - width) / 2 : right - width;
            for (const HFRun& r : runs) {
                const QString text = runText(r, page, pageCount);
                const QFontMetricsF fm(r.font);
                painter.setFont(r.font);
                painter.drawText(QPointF(x, y + line.height - fm.descent()), text);
                x += fm.horizontalAdvance(text);
            }
        }
        y += line.height;
    }
}

} // namespace grid::print
