#pragma once
// A test that cannot run because something the install step provides
// (scripts/install-deps.sh: smbd, dbus-daemon, the CUPS client library) or the
// machine CI runs on as root (mounting a small tmpfs) is missing:
//
//     if (!daemon.waitForStarted(5000))
//         SKIP_FOR_MISSING_SET_UP() << "dbus-daemon is not installed";
//
// skips it on a developer's machine, and fails it in CI (environment CI=true),
// where a skip would only hide a broken set-up. Returns from the test like
// GTEST_SKIP(); what is streamed after it is the reason. Skips that have
// nothing to do with the set-up (a child process's own test) stay GTEST_SKIP().
#include <gtest/gtest.h>

#include <QString>

namespace testing_support {

inline bool MissingSetUpFails()
{
    return qEnvironmentVariable("CI").compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

} // namespace testing_support

#define SKIP_FOR_MISSING_SET_UP()                                                                                      \
    return GTEST_MESSAGE_AT_(__FILE__, __LINE__,                                                                       \
                             ::testing_support::MissingSetUpFails() ? "Missing set-up (a skip fails where CI=true):"   \
                                                                    : "",                                              \
                             ::testing_support::MissingSetUpFails() ? ::testing::TestPartResult::kFatalFailure         \
                                                                    : ::testing::TestPartResult::kSkip)
