#pragma once
// The code tables the common code-table editor may change: a numeric code
// and a name per row. Only tables and fields of the fixed list below are
// accepted; names and codes travel as bound values.
#include "platform/core/Recordset.h"

#include <QString>

namespace grid {

struct CommTable
{
    QString table;     // "group1" or "group2"
    QString codeField; // "seq"
    QString nameField; // "name"
    QString filter;    // "" or "seq>1"
};

// True when the table, its fields and the filter are on the fixed list.
bool IsKnownCommTable(const CommTable& t);

class CommTableStore
{
public:
    explicit CommTableStore(CommTable table) : m_t(std::move(table)) {}
    const CommTable& table() const { return m_t; }

    // The rows ordered by name (-1 after the database layer's message).
    int list(platform::RecordsetPtr& rs) const;
    // True when a row took the new name (the layer shows its own error).
    bool rename(qint64 code, const QString& name) const;
    // The new row's code, or 0 when the insert failed.
    qint64 add(const QString& name) const;

    enum class DeleteResult { Deleted, NothingDeleted, Failed };
    // Moves the table's customers to the default group 1 and deletes the
    // row, both or neither. The default group is never deleted.
    DeleteResult remove(qint64 code, QString* error = nullptr) const;

private:
    CommTable m_t;
};

} // namespace grid
