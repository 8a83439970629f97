// Main-frame background benchmark: a redraw on resize (the program's
// ReDrawMainBG) beside the plain way a good engineer would write: the logo
// decoded once, then at every redraw a canvas filled and the logo tiled over
// it. Prints the time per redraw and the ratio.
#include "bench/BenchTiming.h"
#include "platform/core/SettingsStore.h"
#include "shell/startup/modMain.h"
#include "shell/ui/modCompileEnv.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>
#include <QMainWindow>
#include <QMdiArea>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

// The plain redraw of a logo decoded once: fill, then tile.
void plainRedraw(QMdiArea* area, const QImage& logo)
{
    QPixmap canvas(area->viewport()->size());
    canvas.fill(QColor(241, 241, 241));
    QPainter p(&canvas);
    for (int x = 0; x <= canvas.width(); x += logo.width())
        for (int y = 0; y <= canvas.height(); y += logo.height())
            p.drawImage(x, y, logo);
    p.end();
    area->setBackground(QBrush(canvas));
}

} // namespace

int main(int argc, char** argv)
{
    bench::UseOffscreenUnlessSet();
    QApplication app(argc, argv);
    QTextStream out(stdout);
    const int runs = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 200;

    QTemporaryDir root;
    platform::UseSettingsFolder(root.path());
    shell::SetProgramFolder(root.path());
    const QString logoFile = root.path() + QStringLiteral("/logo.jpg");
    QFile::copy(QStringLiteral(":/artwork/mainbg.jpg"), logoFile);
    platform::SaveSetting(QStringLiteral("Velsa공통"), QStringLiteral("메인배경"), QStringLiteral("로고파일경로"),
                          logoFile);

    QMainWindow frame;
    auto* area = new QMdiArea(&frame);
    frame.setCentralWidget(area);
    frame.resize(1280, 900);
    frame.show();
    shell::MainBackground background(&frame, area, nullptr);
    background.LoadMainBG(false);

    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < runs; ++i)
        background.ReDrawMainBG();
    const double decodedOnce = double(timer.nsecsElapsed()) / 1e6 / runs;

    const QImage logo = QImageReader(logoFile).read();
    timer.restart();
    for (int i = 0; i < runs; ++i)
        plainRedraw(area, logo);
    const double plain = double(timer.nsecsElapsed()) / 1e6 / runs;

    out << "background redraw 1280x900, tiled logo, " << runs << " runs\n"
        << "  ReDrawMainBG:                         " << QString::number(decodedOnce, 'f', 3) << " ms per redraw\n"
        << "  plain (decoded once, fill and tile):  " << QString::number(plain, 'f', 3) << " ms per redraw\n"
        << "  ratio (ours / plain):                 " << QString::number(decodedOnce / plain, 'f', 2) << "\n";
    return 0;
}
