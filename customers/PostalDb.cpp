/*
 * Searches, creates, checks and replaces the postal-code database. PostalSearch builds a statement
 * with its parameters and leaves running it to the caller; a QueryDeadline attached to the same
 * connection cuts the statement off when it takes too long. An installation runs in one direction:
 * the archive's entry is unpacked into a temporary file, IsPostDb examines that file, and a rename
 * then puts it in the target's place. Every earlier step can still give up without the target
 * having been touched.
 */
#include "customers/PostalDb.h"

#include "platform/core/SharedFolder.h"
#include "shell/db/DbConnection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryFile>

#include <sqlcipher/sqlite3.h>
#include <zip.h>

#include <cstdio>

// The library's resources, linked statically, are registered at first use.
static void InitCustomerResources()
{
    // The macro declares the resource's init function where it is expanded, so it has to stand in
    // the global namespace and not inside customers.
    Q_INIT_RESOURCE(customers);
}

namespace customers {
namespace {

// The index on ZIPCODE serves the exact match and the ordering of PostalSearch, the one on DONG
// its prefix range.
const char kSchema[] = "CREATE TABLE Post (ZIPCODE TEXT NOT NULL DEFAULT '', SIDO TEXT NOT NULL DEFAULT '',"
                       " GUGUN TEXT NOT NULL DEFAULT '', DONG TEXT NOT NULL DEFAULT '',"
                       " BUNJI TEXT NOT NULL DEFAULT '');"
                       "CREATE INDEX Post_ZIPCODE ON Post (ZIPCODE);"
                       "CREATE INDEX Post_DONG ON Post (DONG, ZIPCODE);";

const QString kEntryName = QStringLiteral("dbPost.mdb");

enum class Extract { Done, NotFound, TooLarge, Failed };

// Copies the archive's database entry into `out`, never more than `maxBytes`.
Extract ExtractEntry(zip_t* archive, QFile& out, qint64 maxBytes)
{
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* raw = zip_get_name(archive, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        // The whole entry name is compared, so a file of that name inside a folder of the archive
        // does not match. The first match decides the result.
        if (!raw || QString::fromUtf8(raw).compare(kEntryName, Qt::CaseInsensitive) != 0)
            continue;
        zip_stat_t st;
        // An announced size above the limit is refused before anything is unpacked. When the
        // archive gives no size, the count in the read loop is the limit that holds.
        if (zip_stat_index(archive, zip_uint64_t(i), 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE) &&
            st.size > zip_uint64_t(maxBytes))
            return Extract::TooLarge;
        zip_file_t* entry = zip_fopen_index(archive, zip_uint64_t(i), 0);
        if (!entry)
            return Extract::Failed;
        char buffer[64 * 1024];
        zip_int64_t n = 0;
        qint64 written = 0;
        Extract result = Extract::Done;
        // The size in the archive's directory may lie: the bytes are counted too.
        while ((n = zip_fread(entry, buffer, sizeof buffer)) > 0) {
            // Counted before writing, so `out` never grows past maxBytes; an entry of exactly
            // maxBytes still passes.
            written += n;
            if (written > maxBytes) {
                result = Extract::TooLarge;
                break;
            }
            if (out.write(buffer, n) != n) {
                result = Extract::Failed;
                break;
            }
        }
        // zip_fread gives 0 at the end of the entry and a negative value on an error, so a loop
        // that ended with n below 0 has read an incomplete entry.
        if (result == Extract::Done && n != 0)
            result = Extract::Failed;
        // A damaged entry fails its CRC check when it is closed.
        if (zip_fclose(entry) != 0 && result == Extract::Done)
            result = Extract::Failed;
        // QFile buffers its writes, so a full disk may show up no earlier than this flush.
        if (result == Extract::Done && (!out.flush() || out.error() != QFileDevice::NoError))
            result = Extract::Failed;
        return result;
    }
    return Extract::NotFound;
}

// The single text of a one-row, one-column query; empty when it fails.
QString ScalarText(shell::DbConnection& conn, const QString& sql)
{
    const shell::RecordsetPtr rs = conn.query(sql);
    if (!rs || rs->recordCount() < 1)
        return {};
    rs->moveFirst();
    return rs->text(0);
}

} // namespace

Statement PostalSearch(const QString& word)
{
    Statement st;
    // The order of the columns matters: the list shows them as columns 1 to 5, and
    // frmZipcode::TakeRow picks the code and the address by position.
    st.sql = QStringLiteral("SELECT ZIPCODE, SIDO, GUGUN, DONG, BUNJI FROM Post");
    QString digits = word;
    digits.remove(QLatin1Char('-'));
    // Tested without the hyphens, so "135-080" is looked up as "135080". The match is exact: "135"
    // does not find codes that begin with it. A lone "-" leaves no digits and is searched as a
    // town.
    static const QRegularExpression allDigits(QStringLiteral("^[0-9]+$"));
    if (word.isEmpty()) {
    } else if (allDigits.match(digits).hasMatch()) {
        st.sql += QStringLiteral(" WHERE ZIPCODE = ?");
        st.params << digits;
    } else {
        // A prefix as a range, so the index on DONG serves it; U+10FFFF sorts after every character.
        st.sql += QStringLiteral(" WHERE DONG >= ? AND DONG < ?");
        st.params << word << word + QString::fromUcs4(U"\U0010FFFF");
    }
    st.sql += QStringLiteral(" ORDER BY ZIPCODE");
    return st;
}

QString PostFormOf(const QString& zipcode)
{
    static const QRegularExpression sixDigits(QStringLiteral("^[0-9]{6}$"));
    // "135080" becomes "135-080", while a five-digit code or one that already has its hyphen is
    // returned as it is. The length test also rules out six digits with a line break behind them,
    // which "$" alone would accept.
    if (zipcode.size() != 6)
        return zipcode;
    if (!sixDigits.match(zipcode).hasMatch())
        return zipcode;
    return zipcode.left(3) + QLatin1Char('-') + zipcode.right(3);
}

QString AddressOf(const QString& sido, const QString& gugun, const QString& dong)
{
    return sido + QLatin1Char(' ') + gugun + QLatin1Char(' ') + dong;
}

bool CreatePostDb(const QString& file, const QString& insertSql, QString* error)
{
    if (QFileInfo::exists(file)) {
        if (error)
            *error = QStringLiteral("already exists: ") + file;
        return false;
    }
    sqlite3* db = nullptr;
    int rc =
        sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // Table, indexes and rows form one transaction. sqlite3_exec stops at the first failing
    // statement, so COMMIT is then not reached. `insertSql` has to end with a semicolon, since
    // COMMIT follows it directly.
    const QByteArray sql = QByteArray("BEGIN;") + kSchema + insertSql.toUtf8() + "COMMIT;";
    char* message = nullptr;
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, sql.constData(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK && error)
        *error = QString::fromUtf8(message ? message : sqlite3_errstr(rc));
    sqlite3_free(message);
    // Closed on failure too, because sqlite3_open_v2 usually hands out a handle even when it
    // fails. The file is removed after the handle has let go of it.
    sqlite3_close(db);
    if (rc != SQLITE_OK)
        QFile::remove(file);
    return rc == SQLITE_OK;
}

QString SamplePostRows()
{
    // The resource has to be registered before the path below can be opened. If the open fails,
    // the result is an empty string.
    InitCustomerResources();
    QFile f(QStringLiteral(":/customers/dbPost-sample.sql"));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

void QueryDeadline::attach(sqlite3* db)
{
    // SQLite keeps the address of this object and calls check about every 1000 virtual machine
    // steps, so the object must outlive the statements run on the connection. The handler belongs
    // to one connection and has to be attached again after a reopen.
    if (db)
        sqlite3_progress_handler(db, 1000, &QueryDeadline::check, this);
}

void QueryDeadline::restart(int ms)
{
    m_ms = ms;
    m_clock.start();
}

int QueryDeadline::check(void* self)
{
    // A nonzero result makes SQLite interrupt the statement. Until the first restart the clock is
    // invalid, and statements run without a limit.
    const auto* d = static_cast<QueryDeadline*>(self);
    return d->m_clock.isValid() && d->m_clock.elapsed() > d->m_ms ? 1 : 0;
}

bool IsPostDb(const QString& file, int checkTimeMs)
{
    shell::DbConnection conn;
    if (!conn.open(file, QString(), true))
        return false;
    QueryDeadline deadline;
    deadline.attach(conn.handle());
    // Started once, so the statements below share one time budget. A statement that is cut off
    // gives no expected answer and the file is refused; ScalarText's empty string equals neither
    // "0" nor "ok".
    deadline.restart(checkTimeMs);
    // Only tables and indexes: a view or trigger could run anything on a search.
    if (ScalarText(conn, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type NOT IN ('table', 'index') OR "
                                        "(name = 'Post' COLLATE NOCASE AND type <> 'table')")) != QLatin1String("0"))
        return false;
    const shell::RecordsetPtr columns = conn.query(QStringLiteral("PRAGMA table_info(Post)"));
    if (!columns)
        return false;
    QStringList names;
    for (columns->moveFirst(); !columns->isEOF(); columns->moveNext())
        names << columns->text(1).toUpper();
    // Names were put in upper case above, so the columns may be spelled in any letter case and
    // stand in any order; additional columns do no harm.
    for (const char* wanted : {"ZIPCODE", "SIDO", "GUGUN", "DONG", "BUNJI"})
        if (!names.contains(QLatin1String(wanted)))
            return false;
    if (ScalarText(conn, QStringLiteral("PRAGMA quick_check")) != QLatin1String("ok"))
        return false;
    const shell::RecordsetPtr rs =
        conn.query(QStringLiteral("SELECT ZIPCODE, SIDO, GUGUN, DONG, BUNJI FROM Post LIMIT 1"));
    return rs && rs->recordCount() == 1;
}

PostInstall InstallPostArchive(const QString& zipFile, const QString& targetDb, const PostalLimits& limits)
{
    QFile in(zipFile);
    // The signature of a zip's first local file header. An archive without entries begins
    // differently and is refused here.
    if (!in.open(QIODevice::ReadOnly) || in.read(4) != QByteArrayLiteral("PK\x03\x04"))
        return PostInstall::NotAZip;
    in.close();

    int err = 0;
    zip_t* archive = zip_open(QFile::encodeName(zipFile).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &err);
    if (!archive)
        return PostInstall::NotAZip;

    // Written beside the target, so that the rename below stays on one file system.
    QTemporaryFile temp(QFileInfo(targetDb).absolutePath() + QStringLiteral("/dbPost.XXXXXX.tmp"));
    if (!temp.open()) {
        zip_discard(archive);
        return PostInstall::WriteFailed;
    }
    const Extract extracted = ExtractEntry(archive, temp, limits.maxDatabaseBytes);
    zip_discard(archive);
    // Closing keeps the temporary file on disk under its name, so IsPostDb can open it by path. On
    // the early returns below, the destructor of `temp` removes it.
    temp.close();
    switch (extracted) {
    case Extract::NotFound:
        return PostInstall::NoDatabaseEntry;
    case Extract::TooLarge:
        return PostInstall::TooLarge;
    case Extract::Failed:
        return PostInstall::BadDatabase;
    case Extract::Done:
        break;
    }
    if (!IsPostDb(temp.fileName(), limits.searchTimeMs))
        return PostInstall::BadDatabase;
    // QTemporaryFile creates its file for the owner alone; other users need to read the database
    // too.
    QFile::setPermissions(temp.fileName(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    // The database it replaces may be shared by the installation's users: its group and rights stay.
    if (!temp.open() || !platform::KeepRightsOf(temp.handle(), targetDb))
        return PostInstall::WriteFailed;
    temp.close();
    if (std::rename(QFile::encodeName(temp.fileName()).constData(), QFile::encodeName(targetDb).constData()) != 0)
        return PostInstall::WriteFailed;
    // After the rename the file belongs to the target's name, so `temp` must no longer try to
    // delete its old name.
    temp.setAutoRemove(false);
    return PostInstall::Installed;
}

} // namespace customers
