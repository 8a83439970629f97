#pragma once
// The version of the database's tables, kept in the file's user_version.
// The shipped schema sets the newest version; an older file is brought up to
// date by the upgrade steps, in order, each in one transaction. A change of
// the tables adds a step (and raises kSchemaVersion and the shipped schema's
// user_version) instead of editing an earlier one.
#include <QString>

namespace shell {

class DbConnection;

inline constexpr int kSchemaVersion = 2;

enum class SchemaState {
    Current,    // at kSchemaVersion (possibly after upgrades)
    NotOurs,    // version 0: an empty or foreign file
    Newer,      // made by a newer program
    NeedsWrite, // older, but the connection is read-only
    UpgradeFailed,
};

struct SchemaCheck
{
    SchemaState state = SchemaState::UpgradeFailed;
    int fileVersion = 0;
};

int SchemaVersionOf(DbConnection& conn);
// Reads the file's version and runs the steps it lacks.
SchemaCheck PrepareSchema(DbConnection& conn);
// The user's message for a state other than Current, naming the connection's file.
QString SchemaMessage(const SchemaCheck& check, const DbConnection& conn);

} // namespace shell
