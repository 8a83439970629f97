#pragma once
// The maker's web board as the suggestion form uses it: a login post, then
// the board post, both form-encoded in the Korean code page, sharing cookies.
// The board post waits for the login's answer so that it carries the login's
// cookie. Shared with Tessaly, which posts the same way.
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

class QNetworkAccessManager;
class QNetworkReply;

namespace shell {

using FormFields = QList<QPair<QString, QString>>;

// The text's bytes in the Korean ANSI code page (cp949).
QByteArray TextToAnsiBytes(const QString& text);
// "&" + name=value pairs joined by "&"; values in cp949, form-encoded; names as they are.
QByteArray FormBody(const FormFields& fields);
// The largest body a post may carry.
inline constexpr int kMaxFormBody = 32767;

// The web account of the installation ([Web] Account, AccountPassword in Setup.ini).
struct WebAccount
{
    QString id;
    QString password;
};
WebAccount InstalledWebAccount();

class SuggestionWeb : public QObject
{
    Q_OBJECT

public:
    explicit SuggestionWeb(QObject* parent = nullptr);

    // Posts the login to "/html/program_login.php" of the web-site host.
    void login(const WebAccount& account);
    // Posts the suggestion to "/html/asBoardProcess.php" (after the login's
    // answer when it is still awaited). False, with nothing sent, when the
    // body is too large or a post is under way.
    bool postSuggestion(const QString& programTitle, const QString& subject, const QString& content);
    bool posting() const { return m_postPending || m_post; }

signals:
    void loginFinished(bool ok, const QString& error);
    void postFinished(bool ok, const QString& error);

private:
    QNetworkReply* send(const QString& path, const QByteArray& body);
    void sendPost();

    QNetworkAccessManager* m_net;
    QNetworkReply* m_login = nullptr;
    QNetworkReply* m_post = nullptr;
    QByteArray m_postBody;
    bool m_postPending = false;
};

} // namespace shell
