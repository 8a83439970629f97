#pragma once
// libsodium is initialised once per process, by the first caller that needs it.
namespace platform {

// True when libsodium is ready for use (hashing, random bytes, secret boxes).
bool SodiumReady();

} // namespace platform
