/*
 * Reads and writes named text values in the options table through OpenRS and ExecSQL on the
 * program's connection. GetOption falls back to the caller's default when it finds no usable value
 * and creates a missing row on the way, so a read can also write.
 */
#include "shell/db/modOptions.h"

#include "shell/db/modMDB_Func.h"
#include "shell/ui/modMsgBox.h"

namespace shell {
namespace {

void ReportOptionError(long number, const QString& description)
{
    MsgErr(QStringLiteral("프로그램 수행도중 오류가 발생했습니다."), number, description);
}

} // namespace

QString GetOption(const QString& name, const QString& defaultValue, bool* ok)
{
    if (ok)
        *ok = true;
    RecordsetPtr rs;
    const int count = OpenRS(rs, QStringLiteral("SELECT optvalue FROM options WHERE optname = ?"), {name});
    if (count < 0) {
        // An open connection has an error of its own to report; otherwise the failure is the
        // missing connection.
        const DbConnection* conn = Conn();
        if (conn && conn->isOpen())
            ReportOptionError(conn->lastErrorCode(), conn->lastErrorText());
        else
            ReportOptionError(kErrObjectNotSet, ObjectNotSetText());
        if (ok)
            *ok = false;
        return defaultValue;
    }
    if (count == 0) {
        CloseRS(rs);
        // The result is not checked: the default is returned and ok stays true even if the row
        // could not be added, though ExecSQL shows its error.
        ExecSQL(QStringLiteral("INSERT INTO options (optname, optvalue) VALUES (?, ?)"), {name, defaultValue});
        return defaultValue;
    }
    const QVariant value = rs->value(0);
    CloseRS(rs);
    // Unlike a missing row, a row holding NULL is an error and is left unchanged.
    if (value.isNull()) {
        ReportOptionError(94, QStringLiteral("Invalid use of Null"));
        if (ok)
            *ok = false;
        return defaultValue;
    }
    return value.toString();
}

bool SetOption(const QString& name, const QString& value)
{
    RecordsetPtr rs;
    const int count = OpenRS(rs, QStringLiteral("SELECT * FROM options WHERE optname = ?"), {name});
    CloseRS(rs);
    const int affected =
        count != 0 ? ExecSQL(QStringLiteral("UPDATE options SET optvalue = ? WHERE optname = ?"), {value, name})
                   : ExecSQL(QStringLiteral("INSERT INTO options (optname, optvalue) VALUES (?, ?)"), {name, value});
    return affected > 0;
}

} // namespace shell
