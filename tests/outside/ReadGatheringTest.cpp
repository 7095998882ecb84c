// How long the radio source lets a station's bytes gather between reads.
#include "ReadGathering.h"

#include <gtest/gtest.h>

namespace {

struct GatherCase
{
    const char* name;
    size_t bytesRead;
    DWORD readMs;
    bool filledBuffer;
    bool playing;
    DWORD gatherMs;
};

// The waits while recording fit 16384 bytes at the measured pace, held between 250 and 1000 ms:
// 40000 bytes in 1000 ms are 40 a millisecond, and 16384 / 40 gives 409. A read time of 0 has no
// pace and gets 250.
const GatherCase kGatherCases[] = {
    {"a full read while playing", 65536, 100, true, true, 0},
    {"a full read while only recording", 65536, 100, true, false, 0},
    {"playback wants the audio soon", 4000, 250, false, true, 250},
    {"128 kbit/s recorded: once a second", 16000, 1000, false, false, 1000},
    {"128 kbit/s recorded, after a quarter second", 4000, 250, false, false, 1000},
    {"320 kbit/s recorded", 40000, 1000, false, false, 409},
    {"a stream four times as fast as 128 kbit/s", 16000, 250, false, false, 256},
    {"a stream twenty times as fast", 65000, 200, false, false, 250},
    {"a trickle", 10, 1000, false, false, 1000},
    {"bytes that came at once", 500, 0, false, false, 250},
};

// A filled buffer outranks the rest and means no wait; playing comes next and shortens 1000 ms to
// 250 for the same read.
TEST(ReadGathering, GathersAboutABufferAtThePaceOfTheStreamWhileNothingPlays)
{
    for (const GatherCase& c : kGatherCases)
        EXPECT_EQ(GatherMsAfterRead(c.bytesRead, c.readMs, c.filledBuffer, c.playing), c.gatherMs) << c.name;
}

}  // namespace
