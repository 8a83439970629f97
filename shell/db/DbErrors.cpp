/*
 * Turns an SQLite result code into a Korean explanation and, for a connection's last error, adds
 * the file name. DbErrorDetail relies on the empty text that DbErrorDescription returns for
 * unlisted codes to add nothing.
 */
#include "shell/db/DbErrors.h"

#include "shell/db/DbConnection.h"

#include <sqlcipher/sqlite3.h>

namespace shell {

QString DbErrorDescription(int code)
{
    // The low byte of an extended code is its primary code: SQLITE_IOERR_READ is 266, and 266 &
    // 0xff gives 10, SQLITE_IOERR.
    switch (code & 0xff) {
    case SQLITE_PERM:
        return QStringLiteral("운영체제가 데이터베이스 파일에 접근하는 것을 허락하지 않았습니다.");
    case SQLITE_BUSY:
        return QStringLiteral("다른 컴퓨터나 프로그램이 데이터베이스를 쓰고 있어 기다렸지만 끝나지 않았습니다. "
                              "잠시 후 다시 하세요.");
    case SQLITE_LOCKED:
        return QStringLiteral("이 프로그램의 다른 작업이 같은 자료를 쓰고 있습니다. 잠시 후 다시 하세요.");
    case SQLITE_NOMEM:
        return QStringLiteral("메모리가 부족합니다. 다른 프로그램을 닫고 다시 하세요.");
    case SQLITE_READONLY:
        return QStringLiteral("데이터베이스 파일에 쓸 수 없습니다. 파일이나 폴더가 읽기전용이거나 쓰기 권한이 "
                              "없습니다.");
    case SQLITE_IOERR:
        return QStringLiteral("데이터베이스 파일을 읽거나 쓰는 중에 오류가 났습니다. 디스크나 네트워크 연결을 "
                              "확인하세요.");
    case SQLITE_CORRUPT:
        return QStringLiteral("데이터베이스 파일이 손상되었습니다. 백업해 둔 파일로 복구하세요.");
    case SQLITE_FULL:
        return QStringLiteral("디스크가 가득 차서 데이터베이스에 쓸 수 없습니다. 디스크 공간을 확보하세요.");
    case SQLITE_CANTOPEN:
        return QStringLiteral("데이터베이스 파일을 열 수 없습니다. 파일이 없거나 폴더에 접근할 수 없습니다.");
    case SQLITE_PROTOCOL:
        return QStringLiteral("데이터베이스 파일을 잠그지 못했습니다. 네트워크 폴더의 파일 잠금을 확인하세요.");
    // With a wrong key the first page does not decrypt to a database header, so SQLite cannot tell
    // this from a foreign file; the text names both.
    case SQLITE_NOTADB:
        return QStringLiteral("데이터베이스 암호가 맞지 않거나 데이터베이스 파일이 아닙니다.");
    default:
        return {};
    }
}

QString DbErrorDetail(const DbConnection& conn)
{
    const QString description = DbErrorDescription(conn.lastErrorCode());
    if (description.isEmpty())
        return {};
    return QStringLiteral("\r\n") + description + QStringLiteral("\r\n파일: ") + conn.fileName();
}

} // namespace shell
