#pragma once
// Header and footer codes laid out for printing: lines of left, centred and
// right parts, each a row of text runs in their own fonts.
#include <QFont>
#include <QString>

#include <array>
#include <vector>

class QPainter;

namespace grid::print {

struct HFRun
{
    enum Kind { Text, PageNumber, PageCount } kind = Text;
    QString text;
    QFont font; // pixel-sized, in page units (1/96 inch)
};

struct HFLine
{
    std::array<std::vector<HFRun>, 3> parts;
    double height = 0;
};

class HeaderFooterLayout
{
public:
    HeaderFooterLayout() = default;
    // `base` is the font of text that no font code precedes.
    HeaderFooterLayout(const QString& code, const QFont& base);

    double height() const { return m_height; }
    // Draws the lines from `top`, between `left` and `right`.
    void draw(QPainter& painter, double left, double right, double top, int page, int pageCount) const;

private:
    std::vector<HFLine> m_lines;
    double m_height = 0;
};

struct HFFont;
// The font of a code's font fields over `base` (size in points when given).
QFont ToQFont(const HFFont& f, const QFont& base);
// A font of `points` size as a pixel-sized font in page units.
QFont PageFont(QFont font, double points);

} // namespace grid::print
