#pragma once
// A disconnected, fully fetched result set: field names and all rows are known
// up front, the record count too. Used for the local database and the SMS
// service alike.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>

namespace platform {

class Recordset
{
public:
    Recordset() = default;
    Recordset(QStringList fieldNames, QVector<QVector<QVariant>> rows);

    bool isOpen() const { return m_open; }
    void close();

    int recordCount() const { return m_rows.size(); }
    int fieldCount() const { return m_fields.size(); }
    const QStringList& fieldNames() const { return m_fields; }
    int fieldIndex(const QString& name) const; // -1 when there is no such field (case-insensitive)

    bool isEOF() const { return m_pos >= m_rows.size(); }
    bool isBOF() const { return m_pos < 0 || m_rows.isEmpty(); }
    int position() const { return m_pos; }
    void moveFirst() { m_pos = 0; }
    void moveNext()
    {
        if (m_pos < m_rows.size())
            ++m_pos;
    }
    void movePrevious()
    {
        if (m_pos >= 0)
            --m_pos;
    }
    void moveLast() { m_pos = m_rows.size() - 1; }

    // Value of the current row; an invalid QVariant outside the rows or for an
    // unknown field. A database NULL is a null QVariant.
    QVariant value(int field) const;
    QVariant value(const QString& field) const;
    // The value as text, NULL as "".
    QString text(const QString& field) const;
    QString text(int field) const;

    const QVector<QVector<QVariant>>& rows() const { return m_rows; }

private:
    QStringList m_fields;
    QVector<QVector<QVariant>> m_rows;
    int m_pos = 0;
    bool m_open = false;
};

using RecordsetPtr = std::unique_ptr<Recordset>;

} // namespace platform
