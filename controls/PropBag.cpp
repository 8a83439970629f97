/*
 * Reads and writes typed values as text under one section of an ini file. The typed methods
 * convert to or from text and go through ReadProperty and WriteProperty, and a marker default
 * tells an absent key from a stored one. A failed write is remembered in m_ok and does not stop
 * later writes.
 */
#include "controls/PropBag.h"

#include "platform/core/IniFile.h"
#include "shell/ui/modFormIni.h"

#include <QWidget>

namespace controls {
namespace {

constexpr int kValueBuffer = 32768;
// Starts with a control character so that it is unlikely to equal a stored value; one that did
// would count as absent.
const QString kMissing = QStringLiteral("\x01missing");

QString BoolText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace

PropBag::PropBag(QString file, QString section) : m_file(std::move(file)), m_section(std::move(section))
{
}

QString PropBag::ReadProperty(const QString& name, const QString& def) const
{
    return platform::ReadProfileString(m_file, m_section, name, def, kValueBuffer);
}

// The default is for an absent key alone: a stored "yes" or empty text reads as false even when
// def is true.
bool PropBag::ReadBool(const QString& name, bool def) const
{
    const QString v = ReadProperty(name, kMissing);
    if (v == kMissing)
        return def;
    return v.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || v == QLatin1String("-1") ||
           v == QLatin1String("1");
}

// Text that is not a whole number, such as "12.5", gives the default just as an absent key does.
qint64 PropBag::ReadLong(const QString& name, qint64 def) const
{
    bool ok = false;
    const qint64 v = ReadProperty(name, kMissing).toLongLong(&ok);
    return ok ? v : def;
}

QFont PropBag::ReadFont(const QString& name, const QFont& def) const
{
    const QString v = ReadProperty(name, kMissing);
    QFont font;
    if (v == kMissing || !font.fromString(v))
        return def;
    return font;
}

void PropBag::WriteProperty(const QString& name, const QString& value, const std::optional<QString>& def)
{
    if (def && value == *def && ReadProperty(name, kMissing) == kMissing)
        return;
    // Once cleared, m_ok stays false even if later writes succeed.
    if (!platform::WriteProfileString(m_file, m_section, name, value))
        m_ok = false;
}

void PropBag::WriteBool(const QString& name, bool value, std::optional<bool> def)
{
    // The default takes the same text form as the value, since WriteProperty compares strings.
    WriteProperty(name, BoolText(value), def ? std::optional<QString>(BoolText(*def)) : std::nullopt);
}

void PropBag::WriteLong(const QString& name, qint64 value, std::optional<qint64> def)
{
    WriteProperty(name, QString::number(value), def ? std::optional<QString>(QString::number(*def)) : std::nullopt);
}

void PropBag::WriteFont(const QString& name, const QFont& value, const std::optional<QFont>& def)
{
    WriteProperty(name, value.toString(), def ? std::optional<QString>(def->toString()) : std::nullopt);
}

// Control must not be null. Controls of one window that share an object name would share a
// section.
PropBag ControlPropBag(const QWidget* control)
{
    return PropBag(shell::FormIniPath(control->window()->objectName()), control->objectName());
}

} // namespace controls
