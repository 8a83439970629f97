#pragma once
// Text for the few SQL statements that take no bound values.
#include <QString>

namespace platform {

// `text` as an SQL string literal: in single quotes, each quote doubled. What
// keys a database file (PRAGMA key), whose value cannot be bound.
inline QString SqlStringLiteral(const QString& text)
{
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

} // namespace platform
