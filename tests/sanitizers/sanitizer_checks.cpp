// Built in the sanitizer build only: the undefined behaviour that run must
// stop at, each in a child process of its own (a death test). A floating-point
// value converted to an integer type that cannot hold it is one GCC's
// -fsanitize=undefined leaves out unless float-cast-overflow is named too.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace {

// volatile: the compiler must convert at run time, not fold the value away.
template <typename Int> Int Convert(double value)
{
    volatile double v = value;
    volatile Int converted = static_cast<Int>(v);
    return converted;
}

TEST(SanitizerRun, AFloatToIntegerOverflowStopsTheTest)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(Convert<int>(9e99),
                 "runtime error: 9e\\+99 is outside the range of representable values of type 'int'");
    EXPECT_DEATH(Convert<std::int64_t>(-1e20), "runtime error: -1e\\+20 is outside the range of representable values");
    EXPECT_DEATH(Convert<short>(std::nan("")), "runtime error: nan is outside the range of representable values");
    // In range: converted, no report.
    EXPECT_EQ(Convert<int>(-2147483648.0), INT32_MIN);
    EXPECT_EQ(Convert<short>(32767.9), 32767);
}

} // namespace
