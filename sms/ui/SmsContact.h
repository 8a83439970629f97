#pragma once
// How users reach the SMS service's provider: installation texts from the
// section [SMSContact] of Setup.ini in the program folder.
#include <QString>

namespace sms {

struct ContactInfo
{
    QString homePage;    // HomePage
    QString telephone;   // Telephone
    QString name;        // Name
    QString bankAccount; // BankAccount
};

ContactInfo LoadContactInfo();

} // namespace sms
