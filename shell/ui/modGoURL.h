#pragma once
// The maker's web pages, opened in the user's browser after a question.
// Shared by orvane (menus "홈페이지(&H)", "원격지원(&E)") and Tessaly.
// Hosts come from the installation settings ([Web] Host, SupportHost).
#include <QString>

namespace shell {

// "http://" + web-site host (no path, no trailing slash).
QString HomePageURL();
// "http://" + remote-support host + "/velsa".
QString RemoteSupportURL();
// The home-page question of a build edition (COMPILE_ENV).
QString HomePageQuestion(const QString& edition);

void GoHomePage();
void GoRemoteSupport();
// Asks `question` (Yes is the default) unless skipQuestion, then opens the address.
void GoURL(const QString& address, const QString& question, bool skipQuestion);
// Opens the address in the user's default browser; tells the user when no
// browser opens it.
void OpenURL(const QString& address);

} // namespace shell
