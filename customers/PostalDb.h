#pragma once
// The postal-code database dbPost.mdb (an unkeyed SQLite file with the table
// Post: ZIPCODE, SIDO, GUGUN, DONG, BUNJI): its search, the chosen code's
// form, and the installation of a new file from a downloaded zip archive.
#include "customers/CustomerQuery.h"

#include <QString>

namespace customers {

// The search of the postal-code window: all rows for an empty word, the
// code for a word of digits (and "-"), else the towns that begin with it;
// ordered by code.
Statement PostalSearch(const QString& word);
// "000-000" for a code of six characters, any other code unchanged.
QString PostFormOf(const QString& zipcode);
// SIDO GUGUN DONG joined by single blanks.
QString AddressOf(const QString& sido, const QString& gugun, const QString& dong);

// Creates a postal-code database at `file` (which must not exist) with the
// table, its indexes and the rows of `insertSql` (INSERT statements). False,
// with no file left, when that fails.
bool CreatePostDb(const QString& file, const QString& insertSql, QString* error = nullptr);
// The sample rows shipped with the program (INSERT statements).
QString SamplePostRows();

// True when `file` opens as a postal-code database: the table Post with its
// five columns and at least one row.
bool IsPostDb(const QString& file);

enum class PostInstall { Installed, NotAZip, NoDatabaseEntry, BadDatabase, WriteFailed };
// Takes the entry "dbPost.mdb" (letter case ignored, at the archive's top
// level) of the zip archive, writes it to a temporary file beside
// `targetDb`, checks it and renames it over `targetDb`. Other entries are
// never written. On any failure `targetDb` is untouched.
PostInstall InstallPostArchive(const QString& zipFile, const QString& targetDb);

} // namespace customers
