#include "support/WebLogin.h"

#include "shell/db/InstallSettings.h"
#include "shell/ui/modGoURL.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QTimer>

namespace support {

QString LoginPageURL()
{
    return QStringLiteral("http://") + shell::Install().webHost + QStringLiteral("/html/program_login.php");
}

QString LoginFormPage(const QString& action, const QString& id, const QString& password)
{
    return QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Velsa</title></head>\n"
                          "<body onload=\"document.forms[0].submit()\">\n"
                          "<form method=\"post\" action=\"%1\">\n"
                          "<input type=\"hidden\" name=\"id\" value=\"%2\">\n"
                          "<input type=\"hidden\" name=\"passwd\" value=\"%3\">\n"
                          "<noscript><input type=\"submit\" value=\"접 속\"></noscript>\n"
                          "</form>\n</body></html>\n")
        .arg(action.toHtmlEscaped(), id.toHtmlEscaped(), password.toHtmlEscaped());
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
    const QByteArray html = LoginFormPage(LoginPageURL(), id, password).toUtf8();
    if (page->write(html) != html.size() || !page->flush()) {
        delete page;
        return false;
    }
    page->close();
    shell::OpenURL(page->fileName());
    // Deleting the object removes the file; the browser has read it by then.
    QTimer::singleShot(keepMs, page, &QObject::deleteLater);
    return true;
}

} // namespace support
