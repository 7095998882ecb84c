/*
 * Checks an elapsed-time comparison against real sleeps: a 500 ms limit is not reached after the
 * first 100 ms but is after 600.
 */
#include "KorTiming.h"

#include <gtest/gtest.h>

TEST(KorTiming, HasElapsedComparesAgainstTheLimit)
{
    LARGE_INTEGER start;
    QueryPerformanceCounter(&start);
    EXPECT_GT(KorGetTicksPerMillisecond(), 0.0);
    Sleep(100);
    EXPECT_FALSE(KorHasElapsed(start.QuadPart, 500));
    Sleep(500);
    EXPECT_TRUE(KorHasElapsed(start.QuadPart, 500));
}
