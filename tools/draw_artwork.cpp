// Draws the program's pictures: the main-window logo tile, the login picture,
// the program icon and the toolbar pictures. Run it to regenerate the files
// kept in shell/ui/artwork (scripts/draw-artwork.sh does the build and run).
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cstdio>
#include <functional>

namespace {

const QColor kInk(0x2b, 0x4c, 0x7e);    // deep blue of the program's marks
const QColor kAccent(0x3f, 0x8f, 0xd2); // lighter blue
const QColor kWarm(0xf2, 0xa5, 0x3a);   // amber for highlights
const QColor kGreen(0x4a, 0xa5, 0x6e);

// Sizes are in pixels, not points, so the layout does not depend on the screen resolution. If the
// font is not installed, Qt substitutes another and the pictures come out differently.
QFont titleFont(int pixelSize, bool bold = true)
{
    QFont f(QStringLiteral("NanumSquareRound"));
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

// A speech bubble, the program's mark: rounded box with a tail at the lower left.
QPainterPath bubble(const QRectF& r)
{
    QPainterPath p;
    const qreal radius = r.height() * 0.3;
    p.addRoundedRect(r, radius, radius);
    QPainterPath tail;
    // The tail starts one pixel inside the box so that the two shapes overlap and united() merges
    // them into one outline. It reaches 35% of the height below `r`: for the program icon's box,
    // 40 high with its bottom at 46, the tip is at 46 + 14 = 60, still inside the 64-pixel image.
    tail.moveTo(r.left() + r.width() * 0.22, r.bottom() - 1);
    tail.lineTo(r.left() + r.width() * 0.12, r.bottom() + r.height() * 0.35);
    tail.lineTo(r.left() + r.width() * 0.42, r.bottom() - 1);
    tail.closeSubpath();
    return p.united(tail);
}

// Draws the bubble with three dots across its middle. It leaves the painter without a pen and with
// the dot colour as brush, so callers set their own before drawing on.
void drawMark(QPainter& p, const QRectF& r, const QColor& fill, const QColor& dots)
{
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(bubble(r));
    p.setBrush(dots);
    // The dot diameter; centres lie 2.2 diameters apart. A mark 36 high gets dots of 5.76, about
    // 12.7 apart.
    const qreal d = r.height() * 0.16;
    for (int i = -1; i <= 1; ++i)
        p.drawEllipse(QPointF(r.center().x() + i * d * 2.2, r.center().y()), d / 2, d / 2);
}

// A quality of -1 selects Qt's default for the format. A failure is printed here, so main only has
// to keep the result.
bool save(const QImage& image, const QString& path, const char* format, int quality = -1)
{
    if (image.save(path, format, quality))
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

// The logo tile of the main window: a faint mark and the program name on the
// default background colour, spaced so that tiling reads as a watermark.
QImage mainLogo()
{
    QImage img(300, 180, QImage::Format_RGB32);
    img.fill(QColor(241, 241, 241));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The dots take the background colour and so look like holes in the mark.
    drawMark(p, QRectF(40, 62, 52, 36), QColor(0xd9, 0xe2, 0xee), QColor(241, 241, 241));
    p.setPen(QColor(0xcf, 0xd8, 0xe4));
    p.setFont(titleFont(30));
    p.drawText(QRectF(104, 56, 190, 44), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Parlen"));
    p.setFont(titleFont(11, false));
    p.drawText(QRectF(106, 98, 190, 18), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("고객관리 · 문자전송"));
    return img;
}

// The login picture (356 x 230): a blue band with the mark and name; the lower
// right stays light for the password box and buttons.
QImage loginPicture()
{
    QImage img(356, 230, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 230);
    sky.setColorAt(0, QColor(0x2b, 0x4c, 0x7e));
    sky.setColorAt(0.55, QColor(0x4d, 0x86, 0xc4));
    // Two stops almost on top of each other make a hard edge instead of a blend: the blue ends at
    // 0.55 * 230, about y = 126, above the password caption at 150.
    sky.setColorAt(0.551, QColor(0xf4, 0xf7, 0xfb));
    sky.setColorAt(1, QColor(0xe6, 0xed, 0xf5));
    p.fillRect(img.rect(), sky);
    p.setPen(Qt::NoPen);
    // White at 28 of 255, about 11% opaque, so the circles only lighten the band.
    p.setBrush(QColor(255, 255, 255, 28));
    p.drawEllipse(QPointF(300, 20), 90, 90);
    p.drawEllipse(QPointF(330, 100), 50, 50);
    drawMark(p, QRectF(26, 30, 62, 42), Qt::white, kInk);
    p.setPen(Qt::white);
    p.setFont(titleFont(34));
    p.drawText(QRectF(100, 22, 240, 50), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Parlen"));
    p.setFont(titleFont(12, false));
    p.drawText(QRectF(102, 70, 240, 22), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("고객관리와 대량 문자전송"));
    p.setPen(kInk);
    p.setFont(titleFont(12));
    p.drawText(QRectF(26, 150, 190, 24), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("프로그램 암호"));
    p.setPen(QColor(0x6a, 0x7d, 0x95));
    p.setFont(titleFont(10, false));
    p.drawText(QRectF(26, 174, 190, 40), Qt::AlignLeft | Qt::TextWordWrap,
               QStringLiteral("암호를 입력하고 로그인을 누르세요."));
    return img;
}

QImage programIcon()
{
    QImage img(64, 64, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it has to be cleared before painting.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, 64);
    g.setColorAt(0, kAccent);
    g.setColorAt(1, kInk);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(bubble(QRectF(4, 6, 56, 40)));
    p.setPen(Qt::white);
    p.setFont(titleFont(30));
    // Centred in the bubble's box without the tail, which would otherwise pull the letter down.
    p.drawText(QRectF(4, 6, 56, 40), Qt::AlignCenter, QStringLiteral("P"));
    return img;
}

using Painter = std::function<void(QPainter&)>;

// Gives each picture a clear 32 x 32 canvas and a new painter, so no pen, brush or font carries
// over from one icon to the next.
QImage toolIcon(const Painter& draw)
{
    QImage img(32, 32, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    return img;
}

// (x, y) is the centre of the head and `s` scales the whole figure. At scale 1 and (12, 11) the
// head ends at y = 15.5 and the shoulders fill x 4 to 20, y 17 to 27.
void person(QPainter& p, qreal x, qreal y, qreal s, const QColor& c)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(QPointF(x, y), 4.5 * s, 4.5 * s);
    p.drawRoundedRect(QRectF(x - 8 * s, y + 6 * s, 16 * s, 10 * s), 6 * s, 6 * s);
}

// main writes one file for each entry, so a new toolbar picture needs only a new entry here.
const struct
{
    const char* file;
    Painter draw;
} kToolIcons[] = {
    {"customers.png",
     [](QPainter& p) {
         // The smaller figure is drawn first so that the front one covers part of it.
         person(p, 21, 9, 0.85, kAccent);
         person(p, 12, 11, 1.0, kInk);
     }},
    {"sentlog.png",
     [](QPainter& p) {
         p.setPen(QPen(kInk, 1.5));
         p.setBrush(Qt::white);
         p.drawRoundedRect(QRectF(6, 3, 20, 26), 2, 2);
         p.setPen(QPen(kAccent, 2, Qt::SolidLine, Qt::RoundCap));
         for (int y : {10, 16, 22})
             p.drawLine(QPointF(10, y), QPointF(22, y));
         drawMark(p, QRectF(16, 19, 14, 9), kWarm, Qt::white);
     }},
    {"cashbook.png",
     [](QPainter& p) {
         p.setPen(QPen(kInk, 1.5));
         p.setBrush(QColor(0xf6, 0xd2, 0x6b));
         p.drawEllipse(QPointF(16, 16), 12, 12);
         p.setPen(QPen(kInk, 2));
         p.setFont(titleFont(13));
         p.drawText(QRectF(4, 4, 24, 24), Qt::AlignCenter, QStringLiteral("₩"));
     }},
    {"schedule.png",
     [](QPainter& p) {
         p.setPen(QPen(kInk, 1.5));
         p.setBrush(Qt::white);
         p.drawRoundedRect(QRectF(4, 6, 24, 22), 3, 3);
         p.setPen(Qt::NoPen);
         p.setBrush(QColor(0xd9, 0x4f, 0x4f));
         // Inset by half of the 1.5-pixel outline on the left, top and right, so that the red band
         // does not paint over it.
         p.drawRect(QRectF(4.75, 6.75, 22.5, 6));
         p.setBrush(kInk);
         for (int r = 0; r < 2; ++r)
             for (int c = 0; c < 4; ++c)
                 p.drawRect(QRectF(8 + c * 4.6, 16 + r * 5, 3, 3));
         p.setPen(QPen(kInk, 2, Qt::SolidLine, Qt::RoundCap));
         p.drawLine(QPointF(10, 3), QPointF(10, 9));
         p.drawLine(QPointF(22, 3), QPointF(22, 9));
     }},
    {"backup.png",
     [](QPainter& p) {
         p.setPen(QPen(kInk, 1.5));
         p.setBrush(QColor(0xdd, 0xe8, 0xf4));
         p.drawRect(QRectF(5, 8, 18, 18));
         p.drawEllipse(QRectF(5, 4, 18, 8));
         // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock.
         // Starting at 180 and spanning 180 draws the lower half, the front edge of a disk.
         p.drawArc(QRectF(5, 11, 18, 8), 180 * 16, 180 * 16);
         p.drawArc(QRectF(5, 17, 18, 8), 180 * 16, 180 * 16);
         p.setPen(Qt::NoPen);
         p.setBrush(kGreen);
         QPainterPath arrow;
         arrow.moveTo(25, 14);
         arrow.lineTo(31, 21);
         arrow.lineTo(27.5, 21);
         arrow.lineTo(27.5, 29);
         arrow.lineTo(22.5, 29);
         arrow.lineTo(22.5, 21);
         arrow.lineTo(19, 21);
         arrow.closeSubpath();
         p.drawPath(arrow);
     }},
    {"suggestion.png",
     [](QPainter& p) {
         QRadialGradient glow(QPointF(16, 12), 11);
         glow.setColorAt(0, QColor(0xff, 0xe8, 0x8a));
         glow.setColorAt(1, kWarm);
         p.setPen(QPen(kInk, 1.5));
         p.setBrush(glow);
         p.drawEllipse(QPointF(16, 12), 9, 9);
         p.setBrush(QColor(0xb8, 0xc2, 0xcf));
         p.drawRoundedRect(QRectF(12, 20, 8, 7), 1.5, 1.5);
         p.setPen(QPen(kInk, 1.2));
         p.drawLine(QPointF(12, 23.5), QPointF(20, 23.5));
     }},
    {"exit.png",
     [](QPainter& p) {
         p.setPen(QPen(QColor(0xc8, 0x3c, 0x3c), 3, Qt::SolidLine, Qt::RoundCap));
         p.setBrush(Qt::NoBrush);
         // From 120 degrees over 300 to 420, which is 60: the ring stays open between 60 and 120,
         // at the top, where the upright stroke goes.
         p.drawArc(QRectF(6, 6, 20, 20), 120 * 16, 300 * 16);
         p.drawLine(QPointF(16, 3.5), QPointF(16, 15));
     }},
};

} // namespace

int main(int argc, char** argv)
{
    // Must come before QGuiApplication, which picks its platform plug-in when constructed. The
    // offscreen one needs no display; a value already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Checked after the application object exists, because Qt removes its own options from argc
    // and argv.
    if (argc != 2) {
        std::fprintf(stderr, "usage: draw-artwork <output folder>\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);
    // Stops at the first picture that cannot be written.
    bool ok = save(mainLogo(), out + QStringLiteral("/mainbg.jpg"), "JPG", 95) &&
              save(loginPicture(), out + QStringLiteral("/loginbg.jpg"), "JPG", 95) &&
              save(programIcon(), out + QStringLiteral("/program.png"), "PNG");
    // save() stands before `&& ok`, so every icon is still tried after a failure, while one
    // failure is enough to make the exit code 1.
    for (const auto& icon : kToolIcons)
        ok = save(toolIcon(icon.draw), out + QLatin1Char('/') + QLatin1String(icon.file), "PNG") && ok;
    return ok ? 0 : 1;
}
