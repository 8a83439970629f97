#pragma once
// The stored design properties of one input control: key and value pairs in
// the layout file of the window that places it (FormIni/<window>.ini), in a
// section named after the control.
#include <QFont>
#include <QString>
#include <optional>

class QWidget;

namespace controls {

class PropBag
{
public:
    PropBag(QString file, QString section);

    // The stored value of `name`, or `def` when it was never stored.
    QString ReadProperty(const QString& name, const QString& def) const;
    bool ReadBool(const QString& name, bool def) const;
    qint64 ReadLong(const QString& name, qint64 def) const;
    QFont ReadFont(const QString& name, const QFont& def) const;

    // Stores the value. With a default, a value equal to it is left out, unless
    // the key is already stored (then the default is written over the old value).
    void WriteProperty(const QString& name, const QString& value, const std::optional<QString>& def = std::nullopt);
    void WriteBool(const QString& name, bool value, std::optional<bool> def = std::nullopt);
    void WriteLong(const QString& name, qint64 value, std::optional<qint64> def = std::nullopt);
    void WriteFont(const QString& name, const QFont& value, const std::optional<QFont>& def = std::nullopt);

    // False once a write failed.
    bool ok() const { return m_ok; }

private:
    QString m_file;
    QString m_section;
    bool m_ok = true;
};

// The bag of `control` in the layout file of its window (named by objectNames).
PropBag ControlPropBag(const QWidget* control);

} // namespace controls
