/*
 * Judges a number by its prefix: "010" passes, "82010" fails.
 */
#include "sms/modSMSLink.h"

namespace sms {

bool IsMobileNo(const QString& number)
{
    return number.startsWith(QLatin1String("01"));
}

} // namespace sms
