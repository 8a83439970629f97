#pragma once
// A throwaway installation for one test: a program folder laid out like the
// installed one (DBS/, FormIni/, Setup.ini) and a settings folder of its own.
#include "tests/support/QtPrinters.h"

#include <QString>
#include <QTemporaryDir>

namespace testing_support {

class TestEnv
{
public:
    // With `withDatabase`, DBS/dbMain.mdb is created from the shipped schema,
    // keyed with the installation's default password.
    explicit TestEnv(bool withDatabase = true);
    ~TestEnv();

    QString programFolder() const;
    QString settingsFolder() const;
    QString dbFile() const { return programFolder() + QStringLiteral("/DBS/dbMain.mdb"); }

    // Opens the database as the start-up would (shell::OpenDB) and sets g_sDBPath.
    bool openDatabase();

private:
    QTemporaryDir m_root;
};

} // namespace testing_support
