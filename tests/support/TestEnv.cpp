/*
 * Builds an installation in a temporary folder, points the process-wide folders and database paths
 * at it, and puts the former values back at the end. The constructor creates the database last,
 * because its password comes from the reloaded install settings. Opening it is a separate step,
 * openDatabase().
 */
#include "tests/support/TestEnv.h"

#include "platform/core/SettingsStore.h"
#include "shell/db/InstallSettings.h"
#include "shell/db/modMDB_Func.h"
#include "shell/startup/modMain.h"
#include "tools/CreateDatabase.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace testing_support {
namespace {

struct Saved
{
    QString programFolder;
    QString settingsFolder;
    QString dbPath;
    QString dbFile;
};

// One environment at a time; the saved values belong to the live one.
Saved g_saved;

} // namespace

TestEnv::TestEnv(bool withDatabase)
{
    // Returns before any global is touched; the destructor makes the same check, so it does not
    // restore values that were never saved.
    if (!m_root.isValid()) {
        ADD_FAILURE() << "no temporary folder";
        return;
    }
    // Has to come before the setters below, or the destructor would restore the temporary paths.
    g_saved = {shell::ProgramFolder(), platform::SettingsFolder(), shell::g_sDBPath, shell::g_sDBFile};

    QDir root(m_root.path());
    for (const char* sub : {"program/DBS", "program/FormIni", "program/Image", "settings"})
        root.mkpath(QString::fromLatin1(sub));

    QFile ini(programFolder() + QStringLiteral("/Setup.ini"));
    if (ini.open(QIODevice::WriteOnly)) {
        const shell::InstallSettings defaults;
        // The three values go into one arg() call, so a "%2" inside the password would not be
        // taken for a placeholder.
        ini.write(QStringLiteral("[Database]\r\nPassword=%1\r\n\r\n[Web]\r\nHost=%2\r\nSupportHost=%3\r\n")
                      .arg(defaults.dbPassword, defaults.webHost, defaults.supportHost)
                      .toLatin1());
    }

    platform::UseSettingsFolder(settingsFolder());
    shell::SetProgramFolder(programFolder());
    shell::ReloadInstallSettings();
    shell::g_sDBPath = programFolder() + QStringLiteral("/DBS");
    shell::g_sDBFile = dbFile();

    if (withDatabase) {
        QString error;
        if (!setup::CreateDatabase(dbFile(), shell::Install().dbPassword, &error))
            ADD_FAILURE() << error.toStdString();
    }
}

TestEnv::~TestEnv()
{
    // Comes first, while the database file still exists: m_root removes the folder only after this
    // body has run.
    shell::DBTerminate();
    if (!m_root.isValid())
        return;
    shell::SetProgramFolder(g_saved.programFolder);
    platform::UseSettingsFolder(g_saved.settingsFolder);
    shell::ReloadInstallSettings();
    shell::g_sDBPath = g_saved.dbPath;
    shell::g_sDBFile = g_saved.dbFile;
}

QString TestEnv::programFolder() const
{
    return m_root.path() + QStringLiteral("/program");
}

QString TestEnv::settingsFolder() const
{
    return m_root.path() + QStringLiteral("/settings");
}

bool TestEnv::openDatabase()
{
    shell::g_sDBPath = programFolder() + QStringLiteral("/DBS");
    return shell::OpenDB(dbFile(), shell::Install().dbPassword, false, false);
}

} // namespace testing_support
