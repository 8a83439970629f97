/*
 * Brings a database file up to the table layout this program needs, or tells why it cannot.
 * PrepareSchema reads user_version, turns away files it must not touch and passes the others
 * through kSteps, where RunStep writes the changes of a due step and its new version number in one
 * transaction. A SchemaCheck starts as UpgradeFailed, so a return that sets no other state reports
 * a failure. SchemaMessage needs the same connection, because it may quote that connection's last
 * error.
 */
#include "shell/db/SchemaVersion.h"

#include "shell/db/DbConnection.h"
#include "shell/db/DbTransaction.h"

#include <QStringList>

namespace shell {
namespace {

struct UpgradeStep
{
    int toVersion; // the step takes a file of toVersion - 1 to toVersion
    // Run in list order, since later statements rely on earlier ones. In kStep2 an amount of
    // 1500.6 becomes 1501 and NULL becomes 0. If the old numbering stood at 120 but the highest
    // row left is 117, copying the rows sets the new counter to 117; the two sqlite_sequence
    // statements put 120 back, so the next key is 121.
    QStringList statements;
};

// Version 2: amounts are whole won in 64-bit integers, never floating point.
const UpgradeStep kStep2 = {
    2,
    {
        QStringLiteral("CREATE TABLE cashbook_v2 ("
                       " code INTEGER PRIMARY KEY AUTOINCREMENT,"
                       " sdate TEXT NOT NULL DEFAULT '',"
                       " acntname TEXT NOT NULL DEFAULT '',"
                       " detail TEXT NOT NULL DEFAULT '',"
                       " income INTEGER NOT NULL DEFAULT 0 CHECK (income = CAST(income AS INTEGER)),"
                       " outlay INTEGER NOT NULL DEFAULT 0 CHECK (outlay = CAST(outlay AS INTEGER)),"
                       " ctype INTEGER NOT NULL DEFAULT 0,"
                       " subcode INTEGER NOT NULL DEFAULT 0,"
                       " ocode INTEGER NOT NULL DEFAULT 0)"),
        QStringLiteral("INSERT INTO cashbook_v2 (code, sdate, acntname, detail, income, outlay, ctype, subcode, ocode)"
                       " SELECT code, sdate, acntname, detail, CAST(ROUND(COALESCE(income, 0)) AS INTEGER),"
                       " CAST(ROUND(COALESCE(outlay, 0)) AS INTEGER), ctype, subcode, ocode FROM cashbook"),
        // Keys are never reused: the new table continues the old numbering.
        QStringLiteral("DELETE FROM sqlite_sequence WHERE name = 'cashbook_v2'"),
        QStringLiteral("INSERT INTO sqlite_sequence (name, seq)"
                       " SELECT 'cashbook_v2', seq FROM sqlite_sequence WHERE name = 'cashbook'"),
        QStringLiteral("DROP TABLE cashbook"),
        QStringLiteral("ALTER TABLE cashbook_v2 RENAME TO cashbook"),
        QStringLiteral("CREATE INDEX cashbook_sdate ON cashbook (sdate, code)"),
    },
};

// Must stay in ascending order of toVersion: RunStep only skips steps already done and does not
// check that the file is exactly one version behind.
const UpgradeStep* const kSteps[] = {&kStep2};

// Runs one step unless another PC has run it meanwhile.
bool RunStep(DbConnection& conn, const UpgradeStep& step)
{
    DbTransaction tx(conn);
    if (!tx.isActive())
        return false;
    // Read again under the write lock: two PCs may start at once.
    const int now = SchemaVersionOf(conn);
    if (now < 0)
        return false;
    // The other PC has done this step, so the transaction ends with nothing written and counts as
    // a success.
    if (now >= step.toVersion)
        return tx.commit();
    for (const QString& sql : step.statements) {
        if (conn.exec(sql) < 0)
            return false;
    }
    if (conn.exec(QStringLiteral("PRAGMA user_version = %1").arg(step.toVersion)) < 0)
        return false;
    return tx.commit();
}

} // namespace

int SchemaVersionOf(DbConnection& conn)
{
    const RecordsetPtr rs = conn.query(QStringLiteral("PRAGMA user_version"));
    if (!rs || rs->recordCount() != 1)
        return -1;
    return int(rs->value(0).toLongLong());
}

SchemaCheck PrepareSchema(DbConnection& conn)
{
    SchemaCheck check;
    check.fileVersion = SchemaVersionOf(conn);
    if (check.fileVersion < 0)
        return check;
    if (check.fileVersion == 0) {
        check.state = SchemaState::NotOurs;
        return check;
    }
    if (check.fileVersion > kSchemaVersion) {
        check.state = SchemaState::Newer;
        return check;
    }
    // Tested only for older files: a read-only file already at version 2 needs no write and is
    // accepted.
    if (check.fileVersion < kSchemaVersion && conn.isReadOnly()) {
        check.state = SchemaState::NeedsWrite;
        return check;
    }
    for (const UpgradeStep* step : kSteps) {
        // The version read at the start selects the steps. Steps committed before a failure stay,
        // and the next start goes on from the version they left.
        if (step->toVersion > check.fileVersion && !RunStep(conn, *step))
            return check;
    }
    check.state = SchemaState::Current;
    return check;
}

QString SchemaMessage(const SchemaCheck& check, const DbConnection& conn)
{
    // Appended after the arg calls, so that a %1 in a path is not taken for a placeholder.
    const QString file = QStringLiteral("\r\n\r\n파일: ") + conn.fileName();
    switch (check.state) {
    case SchemaState::Current:
        return {};
    case SchemaState::NotOurs:
        return QStringLiteral("이 파일은 비어 있거나 이 프로그램의 데이터베이스가 아닙니다.") + file;
    case SchemaState::Newer:
        return QStringLiteral("이 데이터베이스는 더 새로운 버전의 프로그램이 만든 것입니다(데이터베이스 버전 %1, "
                              "이 프로그램은 버전 %2까지 읽습니다).\r\n프로그램을 최신 버전으로 업데이트하세요.")
                   .arg(check.fileVersion)
                   .arg(kSchemaVersion) +
               file;
    case SchemaState::NeedsWrite:
        return QStringLiteral("데이터베이스를 새 버전(%1)으로 바꿔야 하지만 읽기전용으로 열려 있습니다.")
                   .arg(kSchemaVersion) +
               file;
    case SchemaState::UpgradeFailed:
        break;
    }
    // Also reached when the version itself could not be read, as PrepareSchema leaves
    // UpgradeFailed then too.
    return QStringLiteral("데이터베이스를 새 버전(%1)으로 바꾸지 못했습니다.\r\n").arg(kSchemaVersion) +
           QString::number(conn.lastErrorCode()) + QStringLiteral(" : ") + conn.lastErrorText() + file;
}

} // namespace shell
