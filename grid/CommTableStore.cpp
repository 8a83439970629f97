/*
 * Lists, renames, adds and removes rows of a code table by building SQL from the CommTable
 * description. Each operation first checks that description against a fixed list, because table
 * and field names are pasted into the SQL text, while names and codes are bound. Removal is the
 * one operation with two statements, so it runs them inside a transaction.
 */
#include "grid/CommTableStore.h"

#include "shell/db/DbTransaction.h"
#include "shell/db/modMDB_Func.h"

namespace grid {
namespace {

constexpr qint64 DefaultGroup = 1;

QString lastDbError()
{
    return shell::Conn() ? shell::Conn()->lastErrorText() : QString();
}

} // namespace

// The comparison is exact and case-sensitive: "seq>1" passes, "seq > 1" does not. A table added
// here also needs a customer column of the same name, since remove() relies on it.
bool IsKnownCommTable(const CommTable& t)
{
    const bool table = t.table == QLatin1String("group1") || t.table == QLatin1String("group2");
    return table && t.codeField == QLatin1String("seq") && t.nameField == QLatin1String("name") &&
           (t.filter.isEmpty() || t.filter == QLatin1String("seq>1"));
}

// For group1 with the filter this gives SELECT seq, name FROM group1 WHERE seq>1 ORDER BY name.
int CommTableStore::list(platform::RecordsetPtr& rs) const
{
    if (!IsKnownCommTable(m_t))
        return -1;
    QString sql = QStringLiteral("SELECT %1, %2 FROM %3").arg(m_t.codeField, m_t.nameField, m_t.table);
    if (!m_t.filter.isEmpty())
        sql += QStringLiteral(" WHERE ") + m_t.filter;
    sql += QStringLiteral(" ORDER BY ") + m_t.nameField;
    return shell::OpenRS(rs, sql);
}

bool CommTableStore::rename(qint64 code, const QString& name) const
{
    if (!IsKnownCommTable(m_t))
        return false;
    const QString sql =
        QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?").arg(m_t.table, m_t.nameField, m_t.codeField);
    return shell::ExecSQL(sql, {name, code}) > 0;
}

qint64 CommTableStore::add(const QString& name) const
{
    if (!IsKnownCommTable(m_t))
        return 0;
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(m_t.table, m_t.nameField);
    if (shell::ExecSQL(sql, {name}) <= 0)
        return 0;
    // The identity is read straight after the insert, before another statement can change it; a
    // negative result becomes 0, the failure value.
    return qMax<qint64>(0, shell::LastIdentity());
}

CommTableStore::DeleteResult CommTableStore::remove(qint64 code, QString* error) const
{
    if (!IsKnownCommTable(m_t) || code == DefaultGroup)
        return DeleteResult::NothingDeleted;
    shell::DbTransaction tx(true);
    if (!tx.isActive()) {
        if (error)
            *error = lastDbError();
        return DeleteResult::Failed;
    }
    // The customer column is named like the table.
    const QString move = QStringLiteral("UPDATE customer SET %1 = ? WHERE %1 = ?").arg(m_t.table);
    // Customers move first, so none is left pointing at a deleted code. Zero moved rows is normal
    // for an unused group; only a negative count is a failure.
    if (shell::ExecSQL(move, {DefaultGroup, code}, true) < 0) {
        if (error)
            *error = lastDbError();
        return DeleteResult::Failed;
    }
    const QString del = QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(m_t.table, m_t.codeField);
    const int deleted = shell::ExecSQL(del, {code}, true);
    if (deleted < 0) {
        if (error)
            *error = lastDbError();
        return DeleteResult::Failed;
    }
    // No such row: leaving without commit means the customer update is not committed either, and
    // error stays untouched.
    if (deleted == 0)
        return DeleteResult::NothingDeleted;
    if (!tx.commit()) {
        if (error)
            *error = lastDbError();
        return DeleteResult::Failed;
    }
    return DeleteResult::Deleted;
}

} // namespace grid
