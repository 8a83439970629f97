/*
 * Bounds-checked reading of a result set held in memory. The overloads that take a name go through
 * fieldIndex(), so an unknown name becomes -1, which value(int) answers with an invalid QVariant
 * and text() with an empty string.
 */
#include "platform/core/Recordset.h"

namespace platform {

Recordset::Recordset(QStringList fieldNames, QVector<QVector<QVariant>> rows)
    : m_fields(std::move(fieldNames)), m_rows(std::move(rows)), m_open(true)
{
}

void Recordset::close()
{
    m_open = false;
    m_rows.clear();
    m_fields.clear();
    // With no rows, position 0 is both BOF and EOF.
    m_pos = 0;
}

int Recordset::fieldIndex(const QString& name) const
{
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant Recordset::value(int field) const
{
    if (m_pos < 0 || m_pos >= m_rows.size() || field < 0 || field >= m_fields.size())
        return {};
    return m_rows[m_pos][field];
}

QVariant Recordset::value(const QString& field) const
{
    return value(fieldIndex(field));
}

QString Recordset::text(int field) const
{
    const QVariant v = value(field);
    return v.isNull() ? QString() : v.toString();
}

QString Recordset::text(const QString& field) const
{
    return text(fieldIndex(field));
}

} // namespace platform
