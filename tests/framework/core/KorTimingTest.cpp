#include "KorTiming.h"

#include <gtest/gtest.h>

TEST(KorTiming, HasElapsedComparesAgainstTheLimit)
{
    const double ticksPerMillisecond = KorGetTicksPerMillisecond();
    ASSERT_GT(ticksPerMillisecond, 0.0);
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    // A start 10 s ago has passed 5 s but not 60 s.
    const LONGLONG tenSecondsAgo = now.QuadPart - static_cast<LONGLONG>(10000 * ticksPerMillisecond);
    EXPECT_TRUE(KorHasElapsed(tenSecondsAgo, 5000));
    EXPECT_FALSE(KorHasElapsed(tenSecondsAgo, 60000));
}
