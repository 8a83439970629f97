#pragma once
// Creates the office database of a new installation from the shipped schema.
#include <QString>

namespace setup {

// The schema text built into the tool.
QString SchemaText();

// Creates `file` keyed with `password` (empty: not keyed) and lays out every
// table. Refuses when the file exists already; on failure no file is left and
// `error` (if given) says why.
bool CreateDatabase(const QString& file, const QString& password, QString* error);

} // namespace setup
