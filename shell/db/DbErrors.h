#pragma once
// What the common database failures mean, in words a user can act on. The
// boxes keep the engine's number and text and add these lines.
#include <QString>

namespace shell {

class DbConnection;

// A Korean description of an SQLite result code (extended codes count by
// their primary code); empty for codes that only a program fault produces.
QString DbErrorDescription(int code);

// The lines added under a failure of `conn`: the description and the file,
// each after a CR LF; empty when the code has no description.
QString DbErrorDetail(const DbConnection& conn);

} // namespace shell
