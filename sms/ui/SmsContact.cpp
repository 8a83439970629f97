/*
 * Reads the provider's contact texts from an ini file, with a built-in default for each, so a
 * missing entry still gives a usable text.
 */
#include "sms/ui/SmsContact.h"

#include "platform/core/IniFile.h"
#include "shell/db/InstallSettings.h"
#include "shell/startup/modMain.h"

namespace sms {

ContactInfo LoadContactInfo()
{
    const QString file = shell::ProgramPath(QStringLiteral("Setup.ini"));
    // Fixes file and section for the four reads; just key and default differ.
    const auto read = [&file](const char* key, const QString& defaultValue) {
        return platform::ReadProfileString(file, QStringLiteral("SMSContact"), QLatin1String(key), defaultValue, 512);
    };
    ContactInfo c;
    c.homePage = read("HomePage", QStringLiteral("http://") + shell::Install().webHost);
    c.telephone = read("Telephone", QStringLiteral("1544-5318"));
    c.name = read("Name", QStringLiteral("벨사소프트"));
    c.bankAccount = read("BankAccount", QStringLiteral("국민은행 531801-04-000000 (벨사소프트)"));
    return c;
}

} // namespace sms
