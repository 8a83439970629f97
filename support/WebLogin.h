#pragma once
// The login to the maker's site for the answers to support requests. The
// site's login page reads "id" and "passwd" from the address query, so the
// address carries both, percent-encoded. The address never goes on a command
// line (any user can read those): a page of the user's own, readable only by
// the user, sends the browser on to it and is removed shortly afterwards.
#include <QString>

namespace support {

// "http://" + web host + "/html/program_login.php"
QString LoginPageURL();
// LoginPageURL() + "?&id=" + id + "&passwd=" + password, both percent-encoded (UTF-8).
QString LoginAddress(const QString& id, const QString& password);
// The page that sends the browser on to `address` (a refresh, and a script
// for browsers that ignore it).
QString RedirectPage(const QString& address);
// Writes the page into the user's private runtime folder, opens it in the
// browser and removes it after `keepMs` (at once when no browser took it; the
// user is then told as for any web link). False when it could not be written.
bool OpenLoginPage(const QString& id, const QString& password, int keepMs = 60000);

} // namespace support
