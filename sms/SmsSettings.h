#pragma once
// How this installation reaches the SMS service: section [SMS] of Setup.ini in
// the program folder. The account password is kept protected (never in plain
// text); a plain value put there by hand is taken once and replaced by its
// protected form.
#include <QString>

namespace sms {

struct SmsSettings
{
    QString host;                              // [SMS] Host: no default
    int port = 3306;                           // [SMS] Port
    QString password;                          // [SMS] Password, protected in the file
    QString charset = QStringLiteral("euckr"); // [SMS] Charset: the server's name for the Korean code page
    bool requireTls = false;                   // [SMS] RequireTLS=1: TLS with the server's certificate verified
    QString tlsCaFile;                         // [SMS] TlsCaFile
};

SmsSettings LoadSmsSettings(const QString& programFolder);
// Stores the password in its protected form; false when it cannot be protected or written.
bool SaveSmsPassword(const QString& programFolder, const QString& password);

} // namespace sms
