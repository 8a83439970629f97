#include "platform/core/Sodium.h"

#include <sodium.h>

namespace platform {

bool SodiumReady()
{
    // sodium_init is safe to call from several threads; the static makes it once.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

} // namespace platform
