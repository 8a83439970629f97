#pragma once
// The postal-code database dbPost.mdb (an unkeyed SQLite file with the table
// Post: ZIPCODE, SIDO, GUGUN, DONG, BUNJI): its search, the chosen code's
// form, and the installation of a new file from a downloaded zip archive.
#include "customers/CustomerQuery.h"

#include <QElapsedTimer>
#include <QString>

struct sqlite3;

namespace customers {

// What the update and the search allow, so that a hostile or broken
// download cannot fill the disk or freeze the window.
struct PostalLimits
{
    qint64 maxDownloadBytes = 64ll << 20;  // the zip archive
    qint64 maxDatabaseBytes = 512ll << 20; // the unpacked database
    int idleTimeoutMs = 60000;             // no data arriving
    int totalTimeoutMs = 600000;           // the whole download
    int searchTimeMs = 10000;              // one search, or the check of a new file
};

// Bounds the statements run on a connection: after each restart(), work
// beyond `ms` milliseconds stops the running statement (SQLITE_INTERRUPT).
class QueryDeadline
{
public:
    void attach(sqlite3* db);
    void restart(int ms);

private:
    static int check(void* self);
    QElapsedTimer m_clock;
    qint64 m_ms = 0;
};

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
// five columns and at least one row, no views or triggers, and SQLite's
// quick check passes, all within `checkTimeMs` of work.
bool IsPostDb(const QString& file, int checkTimeMs = PostalLimits().searchTimeMs);

enum class PostInstall { Installed, NotAZip, NoDatabaseEntry, TooLarge, BadDatabase, WriteFailed };
// Takes the entry "dbPost.mdb" (letter case ignored, at the archive's top
// level) of the zip archive, writes it to a temporary file beside
// `targetDb`, checks it and renames it over `targetDb`. Other entries are
// never written; an entry larger than the limit is not unpacked past it.
// On any failure `targetDb` is untouched and no temporary file stays.
PostInstall InstallPostArchive(const QString& zipFile, const QString& targetDb,
                               const PostalLimits& limits = PostalLimits());

} // namespace customers
