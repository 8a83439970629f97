#include "shell/ui/SuggestionWeb.h"

#include "platform/core/Cp949.h"
#include "platform/core/IniFile.h"
#include "platform/core/ProtectedData.h"
#include "shell/db/InstallSettings.h"
#include "shell/startup/modMain.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace shell {
namespace {

const char kLoginPath[] = "/html/program_login.php";
const char kBoardPath[] = "/html/asBoardProcess.php";

// application/x-www-form-urlencoded: letters, digits and "*-._" stay, a blank becomes "+".
QByteArray FormEncode(const QByteArray& bytes)
{
    QByteArray out;
    out.reserve(bytes.size() * 3);
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if ((u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == '*' || u == '-' ||
            u == '.' || u == '_')
            out += c;
        else if (u == ' ')
            out += '+';
        else
            out += '%' + QByteArray::number(u, 16).toUpper().rightJustified(2, '0');
    }
    return out;
}

// Whether the answer means the site took the request, and if not, why.
bool Succeeded(QNetworkReply* reply, QString* error)
{
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() == QNetworkReply::NoError && status >= 200 && status < 300)
        return true;
    *error = status > 0 ? QStringLiteral("HTTP %1 %2")
                              .arg(status)
                              .arg(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString())
                        : reply->errorString();
    return false;
}

} // namespace

QByteArray TextToAnsiBytes(const QString& text)
{
    return platform::ToAnsi(text);
}

QByteArray FormBody(const FormFields& fields)
{
    QByteArray body;
    for (const auto& [name, value] : fields)
        body += '&' + name.toLatin1() + '=' + FormEncode(TextToAnsiBytes(value));
    return body;
}

WebAccount InstalledWebAccount()
{
    const QString file = ProgramPath(QStringLiteral("Setup.ini"));
    constexpr int kRoom = 256;
    WebAccount account;
    account.id = platform::ReadProfileString(file, QStringLiteral("Web"), QStringLiteral("Account"),
                                             QStringLiteral("uxtfwju"), kRoom);
    // The installation may keep the password sealed for this user.
    const QString password =
        platform::ReadProfileString(file, QStringLiteral("Web"), QStringLiteral("AccountPassword"), {}, kRoom);
    account.password =
        platform::IsProtectedText(password) ? platform::UnprotectForUser(password).value_or(QString()) : password;
    return account;
}

SuggestionWeb::SuggestionWeb(QObject* parent) : QObject(parent), m_net(new QNetworkAccessManager(this))
{
}

QNetworkReply* SuggestionWeb::send(const QString& path, const QByteArray& body)
{
    QNetworkRequest request(QUrl(QStringLiteral("http://") + Install().webHost + path));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    return m_net->post(request, body);
}

void SuggestionWeb::login(const WebAccount& account)
{
    if (m_login)
        return;
    m_login = send(QLatin1String(kLoginPath),
                   FormBody({{QStringLiteral("id"), account.id}, {QStringLiteral("passwd"), account.password}}));
    connect(m_login, &QNetworkReply::finished, this, [this] {
        QNetworkReply* reply = std::exchange(m_login, nullptr);
        reply->deleteLater();
        QString error;
        const bool ok = Succeeded(reply, &error);
        if (m_postPending)
            sendPost();
        emit loginFinished(ok, error);
    });
}

bool SuggestionWeb::postSuggestion(const QString& programTitle, const QString& subject, const QString& content)
{
    if (posting())
        return false;
    const QByteArray body = FormBody({
        {QStringLiteral("mode"), QStringLiteral("insert")},
        {QStringLiteral("subject"), QLatin1Char('[') + programTitle + QStringLiteral("]_") + subject},
        {QStringLiteral("content"), content},
        {QStringLiteral("Msw1"), QStringLiteral("100")},
    });
    if (body.size() > kMaxFormBody)
        return false;
    m_postBody = body;
    m_postPending = true;
    if (!m_login)
        sendPost();
    return true;
}

void SuggestionWeb::sendPost()
{
    m_postPending = false;
    m_post = send(QLatin1String(kBoardPath), std::exchange(m_postBody, {}));
    connect(m_post, &QNetworkReply::finished, this, [this] {
        QNetworkReply* reply = std::exchange(m_post, nullptr);
        reply->deleteLater();
        QString error;
        const bool ok = Succeeded(reply, &error);
        emit postFinished(ok, error);
    });
}

} // namespace shell
