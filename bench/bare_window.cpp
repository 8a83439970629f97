// The floor of a start-up: a bare Qt Widgets process that shows one Korean
// label, writes the time it was shown to the file named by its argument
// ("bare<TAB>nanoseconds") and ends. It links Qt Widgets alone.
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QTimer>

#include <chrono>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 2)
        return 2;
    const QString shownFile = QString::fromLocal8Bit(argv[1]);
    QLabel label(QStringLiteral("안녕하세요"));
    label.show();
    QTimer::singleShot(0, &label, [&] {
        const auto ns =
            std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
                .count();
        QFile shown(shownFile);
        if (shown.open(QIODevice::WriteOnly))
            shown.write("bare\t" + QByteArray::number(qint64(ns)));
        label.close();
        QApplication::quit();
    });
    return QApplication::exec();
}
