// Start-up benchmark: the whole orvane process, from its start to its first
// window shown (the login), on the offscreen platform against a fresh
// installation. Beside it, in the same run, the floor: a bare Qt Widgets
// process that opens the same keyed database (key derivation and a first
// read) and shows one Korean label. Then Tessaly from its start to its main
// window beside a bare Qt Widgets process that shows one Korean label
// (Tessaly opens no database). Runs alternate; prints medians and ratios.
#include "tools/CreateDatabase.h"

#include <sqlcipher/sqlite3.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <vector>

namespace {

constexpr const char* kPassword = "rk5318";

qint64 nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The floor process: open the keyed file the plainest way, show a label, write
// the time it was shown to `shownFile` and end.
int runFloor(int argc, char** argv, const QString& dbFile, const QString& shownFile)
{
    QApplication app(argc, argv);
    sqlite3* db = nullptr;
    const QByteArray path = QFile::encodeName(dbFile);
    const QByteArray key = QByteArrayLiteral("PRAGMA key = '") + kPassword + "'";
    const bool opened = sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
                        sqlite3_exec(db, key.constData(), nullptr, nullptr, nullptr) == SQLITE_OK &&
                        sqlite3_exec(db, "PRAGMA cipher_compatibility = 3", nullptr, nullptr, nullptr) == SQLITE_OK &&
                        sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!opened)
        return 2;
    QLabel label(QStringLiteral("안녕하세요"));
    label.show();
    QTimer::singleShot(0, &label, [&] {
        QFile shown(shownFile);
        if (shown.open(QIODevice::WriteOnly))
            shown.write("floor\t" + QByteArray::number(nowNs()));
        label.close();
        QApplication::quit();
    });
    const int rc = QApplication::exec();
    sqlite3_close(db);
    return rc;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && qstrcmp(argv[1], "--floor") == 0)
        return runFloor(argc, argv, QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const int runs = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 15;

    QTemporaryDir root;
    const QString prog = root.path() + QStringLiteral("/prog");
    QDir().mkpath(prog + QStringLiteral("/DBS"));
    QDir().mkpath(root.path() + QStringLiteral("/config"));
    QDir().mkpath(root.path() + QStringLiteral("/run"));
    QFile::setPermissions(root.path() + QStringLiteral("/run"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (!QFile::copy(QStringLiteral(ORVANE_HOOKED_PROGRAM), prog + QStringLiteral("/orvane"))) {
        out << "cannot copy the orvane program\n";
        return 1;
    }
    QString error;
    if (!setup::CreateDatabase(prog + QStringLiteral("/DBS/dbMain.mdb"), QString::fromLatin1(kPassword), &error)) {
        out << error << "\n";
        return 1;
    }

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), root.path() + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), root.path() + QStringLiteral("/run"));

    // Starts `program` and answers the milliseconds from its start to the time
    // it wrote into `shownFile` (after "name<TAB>"), or -1.
    auto timeToShown = [&](const QString& program, const QStringList& args, const QProcessEnvironment& e,
                           const QString& shownFile) -> double {
        QProcess p;
        p.setProcessEnvironment(e);
        const qint64 startNs = nowNs();
        p.start(program, args);
        if (!p.waitForFinished(30000))
            return -1;
        QFile shown(shownFile);
        if (!shown.open(QIODevice::ReadOnly))
            return -1;
        const qint64 shownNs = QString::fromUtf8(shown.readAll()).section(QLatin1Char('\t'), 1).trimmed().toLongLong();
        return (shownNs - startNs) / 1e6;
    };

    // One hooked run of `program`: the milliseconds to its first window.
    auto hookedRun = [&](const QString& program, const QString& hooks) {
        QDir().mkpath(hooks);
        QFile(hooks + QStringLiteral("/quit-on-show")).open(QIODevice::WriteOnly);
        QProcessEnvironment hooked = env;
        hooked.insert(QStringLiteral("ORVANE_TEST_HOOKS"), hooks);
        return timeToShown(program, {}, hooked, hooks + QStringLiteral("/shown"));
    };

    std::vector<double> millis, floorMillis, tessalyMillis, bareMillis;
    for (int i = 0; i < runs; ++i) {
        const QString floorShown = root.path() + QStringLiteral("/floor%1").arg(i);
        const double floor = timeToShown(
            QCoreApplication::applicationFilePath(),
            {QStringLiteral("--floor"), prog + QStringLiteral("/DBS/dbMain.mdb"), floorShown}, env, floorShown);
        const double ms = hookedRun(prog + QStringLiteral("/orvane"), root.path() + QStringLiteral("/hooks%1").arg(i));
        const QString bareShown = root.path() + QStringLiteral("/bare%1").arg(i);
        const double bare = timeToShown(QStringLiteral(BARE_WINDOW_PROGRAM), {bareShown}, env, bareShown);
        const double tessaly =
            hookedRun(QStringLiteral(TESSALY_HOOKED_PROGRAM), root.path() + QStringLiteral("/tessaly%1").arg(i));
        if (floor < 0 || ms < 0 || bare < 0 || tessaly < 0) {
            out << "run " << i << " showed no window (floor " << floor << ", orvane " << ms << ", bare " << bare
                << ", Tessaly " << tessaly << ")\n";
            return 1;
        }
        floorMillis.push_back(floor);
        millis.push_back(ms);
        bareMillis.push_back(bare);
        tessalyMillis.push_back(tessaly);
    }
    const double ours = median(millis);
    const double floor = median(floorMillis);
    std::sort(millis.begin(), millis.end());
    out << "orvane start-up to first window, " << runs << " runs: median " << ours << " ms (min " << millis.front()
        << ", max " << millis.back() << ")\n";
    out << "floor (bare Qt window with a Korean label + keyed database open): median " << floor << " ms\n";
    out << "ratio " << ours / floor << " (aim <= 1.2)\n";
    const double tessaly = median(tessalyMillis);
    const double bare = median(bareMillis);
    std::sort(tessalyMillis.begin(), tessalyMillis.end());
    out << "Tessaly start-up to its main window: median " << tessaly << " ms (min " << tessalyMillis.front() << ", max "
        << tessalyMillis.back() << ")\n";
    out << "floor (bare Qt window with a Korean label, linking Qt Widgets alone): median " << bare << " ms\n";
    out << "ratio " << tessaly / bare << " (aim <= 1.5)\n";
    return 0;
}
