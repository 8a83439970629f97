#pragma once
// Waiting for a condition inside a GoogleTest test. QtTest's QTRY_* macros
// record a failure only in QtTest's own result, which no GoogleTest test reads:
// a condition that never came true passed silently. These report to GoogleTest.
//
//   EXPECT_EVENTUALLY(form.isNull());
//   EXPECT_EVENTUALLY_EQ(server.requests.size(), 1);
//   EXPECT_EVENTUALLY_WITHIN(QFile::exists(file), 10000);
#include <gtest/gtest.h>

#include <QTest>

namespace testing_support {
inline constexpr int kEventuallyMs = 5000;
}

#define EXPECT_EVENTUALLY_WITHIN(cond, ms)                                                                             \
    EXPECT_TRUE(QTest::qWaitFor([&] { return bool(cond); }, ms)) << "still false after " << (ms) << " ms: " #cond

#define EXPECT_EVENTUALLY(cond) EXPECT_EVENTUALLY_WITHIN(cond, testing_support::kEventuallyMs)

#define EXPECT_EVENTUALLY_EQ(actual, expected)                                                                         \
    do {                                                                                                               \
        (void)QTest::qWaitFor([&] { return (actual) == (expected); }, testing_support::kEventuallyMs);                 \
        EXPECT_EQ(actual, expected);                                                                                   \
    } while (false)
