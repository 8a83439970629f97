// orvane-setup <programFolder>: creates <programFolder>/DBS/dbMain.mdb, keyed
// with the database password of that folder's Setup.ini, unless it exists,
// and records the installation in the current user's settings store as an
// installer does (what the support tool reads).
#include "shell/db/InstallSettings.h"
#include "tools/CreateDatabase.h"
#include "tools/InstallRecord.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);

    const QStringList args = app.arguments();
    if (args.size() != 2) {
        err << "usage: orvane-setup <programFolder>\n";
        return 2;
    }
    const QString folder = QDir(args[1]).absolutePath();
    if (!QFileInfo(folder).isDir()) {
        err << "orvane-setup: " << folder << " is not a folder\n";
        return 1;
    }
    const QString dbsFolder = folder + QStringLiteral("/DBS");
    if (!QDir().mkpath(dbsFolder)) {
        err << "orvane-setup: cannot create " << dbsFolder << "\n";
        return 1;
    }
    const QString file = dbsFolder + QStringLiteral("/dbMain.mdb");
    QString error;
    if (QFileInfo::exists(file)) {
        out << "orvane-setup: " << file << " exists already; left unchanged\n";
    } else {
        const shell::InstallSettings settings = shell::LoadInstallSettings(folder);
        if (!setup::CreateDatabase(file, settings.dbPassword, &error)) {
            err << "orvane-setup: " << error << "\n";
            return 1;
        }
        out << "orvane-setup: created " << file << "\n";
    }
    if (!setup::RecordInstallation(folder, &error)) {
        err << "orvane-setup: " << error << "\n";
        return 1;
    }
    return 0;
}
