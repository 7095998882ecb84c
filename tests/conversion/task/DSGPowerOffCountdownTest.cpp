// The power-off countdown fires once at zero and never after a stop.
#include "DSGPowerOff.h"

#include <gtest/gtest.h>

// Of three ticks the first two leave one second, and the third returns true and ends the run, so a
// fourth returns false.
TEST(PowerOffCountdown, FiresOnceWhenTheLastSecondHasPassed)
{
    CDSGPowerOffCountdown countdown;
    countdown.Start(3);
    EXPECT_FALSE(countdown.Tick());
    EXPECT_FALSE(countdown.Tick());
    EXPECT_EQ(1, countdown.GetSecondsLeft());
    EXPECT_TRUE(countdown.Tick());
    EXPECT_FALSE(countdown.IsRunning());
    EXPECT_FALSE(countdown.Tick());
}

// Stopped with one second left, when the next tick would have fired.
TEST(PowerOffCountdown, AStoppedCountdownNeverFires)
{
    CDSGPowerOffCountdown countdown;
    countdown.Start(2);
    countdown.Tick();
    countdown.Stop();
    EXPECT_FALSE(countdown.Tick());
    EXPECT_FALSE(countdown.Tick());
}
