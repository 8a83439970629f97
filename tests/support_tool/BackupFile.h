#pragma once
// Settings-backup files for the tests, made by reversing the layers: UTF-16
// code units as four hex digits with the low byte first, CR LF as "0D0A",
// then Base64 as the file's first line.
#include <QByteArray>
#include <QString>

namespace tessaly_test {

inline QByteArray EncodeBackup(const QString& text)
{
    QByteArray hex;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.mid(i, 2) == QLatin1String("\r\n")) {
            hex += "0D0A";
            ++i;
            continue;
        }
        const char16_t u = text[i].unicode();
        hex += QByteArray::number(u & 0xFF, 16).rightJustified(2, '0').toUpper();
        hex += QByteArray::number(u >> 8, 16).rightJustified(2, '0').toUpper();
    }
    return hex.toBase64();
}

} // namespace tessaly_test
