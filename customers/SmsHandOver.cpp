/*
 * Holds the program's single set of SMS callbacks, created empty at first use and replaced whole
 * by SetSmsHandOver.
 */
#include "customers/SmsHandOver.h"

namespace customers {
namespace {

SmsHandOver& Current()
{
    static SmsHandOver handOver;
    return handOver;
}

} // namespace

void SetSmsHandOver(SmsHandOver handOver)
{
    Current() = std::move(handOver);
}

const SmsHandOver& CurrentSmsHandOver()
{
    return Current();
}

} // namespace customers
