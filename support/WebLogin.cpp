#include "support/WebLogin.h"

#include "shell/db/InstallSettings.h"
#include "shell/ui/modSystem.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QTimer>
#include <QUrl>

namespace support {

QString LoginPageURL()
{
    return QStringLiteral("http://") + shell::Install().webHost + QStringLiteral("/html/program_login.php");
}

QString LoginAddress(const QString& id, const QString& password)
{
    return LoginPageURL() + QStringLiteral("?&id=") + QString::fromLatin1(QUrl::toPercentEncoding(id)) +
           QStringLiteral("&passwd=") + QString::fromLatin1(QUrl::toPercentEncoding(password));
}

QString RedirectPage(const QString& address)
{
    // Inside the script's string: no quote, backslash or "</script>" can end it early.
    QString script;
    for (const QChar c : address) {
        if (c.isLetterOrNumber() && c.unicode() < 128)
            script += c;
        else
            script += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    }
    return QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Velsa</title>\n"
                          "<meta http-equiv=\"refresh\" content=\"0;url=%1\">\n"
                          "<script>location.replace(\"%2\");</script>\n"
                          "</head><body></body></html>\n")
        .arg(address.toHtmlEscaped(), script);
}

bool OpenLoginPage(const QString& id, const QString& password, int keepMs)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    // QTemporaryFile creates the file for its owner only (0600).
    auto* page = new QTemporaryFile(folder + QStringLiteral("/tessaly-login-XXXXXX.html"), qApp);
    if (!page->open()) {
        delete page;
        return false;
    }
    const QByteArray html = RedirectPage(LoginAddress(id, password)).toUtf8();
    if (page->write(html) != html.size() || !page->flush()) {
        delete page;
        return false;
    }
    page->close();
    // The user is told the login page's address: the page itself is a temporary file.
    if (!shell::OpenWebPage(page->fileName(), LoginPageURL())) {
        delete page;
        return true;
    }
    // Deleting the object removes the file; the browser has read it by then.
    QTimer::singleShot(keepMs, page, &QObject::deleteLater);
    return true;
}

} // namespace support
