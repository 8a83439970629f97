#pragma once
// The login to the maker's site for the answers to support requests. The id
// and password never go into an address (browsers keep addresses in their
// history): a page of the user's own, readable only by the user, posts the
// two fields to the login page and is removed shortly afterwards.
#include <QString>

namespace support {

// "http://" + web host + "/html/program_login.php"
QString LoginPageURL();
// The page that posts id and passwd to `action`, the values escaped for HTML.
QString LoginFormPage(const QString& action, const QString& id, const QString& password);
// Writes the page into the user's private runtime folder, opens it in the
// browser and removes it after `keepMs`. False when it could not be written.
bool OpenLoginPage(const QString& id, const QString& password, int keepMs = 60000);

} // namespace support
