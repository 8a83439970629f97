// Start-up benchmark: the whole orvane process, from its start to its first
// window shown (the login), on the offscreen platform against a fresh
// installation. Prints the median of the runs; the aim is under 300 ms.
#include "tools/CreateDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <chrono>
#include <vector>

int main(int argc, char** argv)
{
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
    if (!setup::CreateDatabase(prog + QStringLiteral("/DBS/dbMain.mdb"), QStringLiteral("rk5318"), &error)) {
        out << error << "\n";
        return 1;
    }

    std::vector<double> millis;
    for (int i = 0; i < runs; ++i) {
        const QString hooks = root.path() + QStringLiteral("/hooks%1").arg(i);
        QDir().mkpath(hooks);
        QFile(hooks + QStringLiteral("/quit-on-show")).open(QIODevice::WriteOnly);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), root.path() + QStringLiteral("/config"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), root.path() + QStringLiteral("/run"));
        env.insert(QStringLiteral("ORVANE_TEST_HOOKS"), hooks);
        QProcess p;
        p.setProcessEnvironment(env);
        const auto started = std::chrono::system_clock::now();
        p.start(prog + QStringLiteral("/orvane"), {});
        if (!p.waitForFinished(30000)) {
            out << "run " << i << " did not finish\n";
            return 1;
        }
        QFile shown(hooks + QStringLiteral("/shown"));
        if (!shown.open(QIODevice::ReadOnly)) {
            out << "run " << i << " showed no window\n";
            return 1;
        }
        const qint64 shownNs = QString::fromUtf8(shown.readAll()).section(QLatin1Char('\t'), 1).trimmed().toLongLong();
        const qint64 startNs = std::chrono::duration_cast<std::chrono::nanoseconds>(started.time_since_epoch()).count();
        millis.push_back((shownNs - startNs) / 1e6);
    }
    std::sort(millis.begin(), millis.end());
    out << "orvane start-up to first window, " << runs << " runs: median " << millis[millis.size() / 2] << " ms (min "
        << millis.front() << ", max " << millis.back() << "; aim < 300 ms)\n";
    return 0;
}
