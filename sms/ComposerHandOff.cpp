/*
 * Forwards composer requests to one replaceable function, held in a function-local static so that
 * it exists before its first use.
 */
#include "sms/ComposerHandOff.h"

namespace sms {
namespace {

ComposerOpener& Opener()
{
    static ComposerOpener opener;
    return opener;
}

} // namespace

void SetComposerOpener(ComposerOpener opener)
{
    Opener() = std::move(opener);
}

bool OpenComposer(const QStringList& mobileNumbers, bool replaceList)
{
    return Opener() ? Opener()(mobileNumbers, replaceList) : false;
}

} // namespace sms
