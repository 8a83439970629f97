#pragma once
// How this installation reaches the SMS service: section [SMS] of Setup.ini in
// the program folder. Setup.ini belongs to the installation, so every user who
// runs the program reads it: the account password is kept protected with the
// installation's key (Setup.key beside it, readable by those users too), never
// with one user's own key. Setup.ini's readers may change later: each reading
// gives the key the group and read rights of Setup.ini when this user may.
// A plain value put there by hand, or one protected by an earlier version for
// the user who first ran it, is taken and replaced by the installation's form.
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
    // Set when Setup.ini or the password in it cannot be read: what to tell
    // the user (the file, and the rights an administrator is to give when
    // the key cannot be read). No connection is to be tried.
    QString unreadable;
    // Set when a plain password could not be replaced by its protected form
    // (Setup.ini cannot be written): the plain value stays; told once a run.
    QString keptPlain;
};

SmsSettings LoadSmsSettings(const QString& programFolder);
// Stores the password in its protected form; false when it cannot be protected or written.
bool SaveSmsPassword(const QString& programFolder, const QString& password);

} // namespace sms
