/*
 * Runs sample effects in place on tiny interleaved buffers and compares the complete result with
 * fixed numbers. Each table row wraps its effect in a lambda of one common shape, which lets a
 * single loop drive effects that take different parameters.
 */
#include "SampleEffects.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using Samples = std::vector<int16_t>;

struct EffectCase
{
    const char* name;
    unsigned channels;
    Samples input;
    // Takes the samples, the number of frames and the number of channels. Percentages and flags
    // are fixed inside the lambda.
    std::function<void(int16_t*, size_t, unsigned)> effect;
    Samples expected;
};

TEST(SampleEffects, Table)
{
    // Amplifying 30000 by 120 percent gives 36000, which is held at 32767. Normalizing to 50
    // percent lifts the peak to 16384: together, the peak of 2000 gives a factor of 8.192, so 100
    // becomes 819. Separately, the second channel's peak of 100 becomes 16384 itself.
    const EffectCase cases[] = {
        {"amplify up",
         1,
         {100, -200, 30000},
         [](int16_t* s, size_t f, unsigned c) { Amplify(s, f, c, 120); },
         {120, -240, 32767}},
        {"amplify down",
         1,
         {100, -200, -32768},
         [](int16_t* s, size_t f, unsigned c) { Amplify(s, f, c, 80); },
         {80, -160, -26214}},
        {"silence", 2, {5, 6, 7, 8}, [](int16_t* s, size_t f, unsigned c) { Silence(s, f, c); }, {0, 0, 0, 0}},
        {"fade in",
         2,
         {1000, 1000, 1000, 1000, 1000, 1000},
         [](int16_t* s, size_t f, unsigned c) { Fade(s, f, c, 0, 100); },
         {0, 0, 500, 500, 1000, 1000}},
        {"fade out",
         1,
         {1000, 1000, 1000},
         [](int16_t* s, size_t f, unsigned c) { Fade(s, f, c, 100, 0); },
         {1000, 500, 0}},
        {"invert",
         1,
         {1, -1, -32768, 32767},
         [](int16_t* s, size_t f, unsigned c) { Invert(s, f, c); },
         {-1, 1, 32767, -32767}},
        {"normalize together",
         2,
         {1000, 100, -2000, 50},
         [](int16_t* s, size_t f, unsigned c) { Normalize(s, f, c, 50, true); },
         {8192, 819, -16384, 410}},
        {"normalize each channel",
         2,
         {1000, 100, -2000, 50},
         [](int16_t* s, size_t f, unsigned c) { Normalize(s, f, c, 50, false); },
         {8192, 16384, -16384, 8192}},
        {"normalize silence",
         1,
         {0, 0},
         [](int16_t* s, size_t f, unsigned c) { Normalize(s, f, c, 80, true); },
         {0, 0}},
        {"reverse keeps frames",
         2,
         {1, 2, 3, 4, 5, 6},
         [](int16_t* s, size_t f, unsigned c) { Reverse(s, f, c); },
         {5, 6, 3, 4, 1, 2}},
    };
    for (const EffectCase& test : cases) {
        // A copy, because the effect overwrites its input and the table is const.
        Samples samples = test.input;
        test.effect(samples.data(), samples.size() / test.channels, test.channels);
        EXPECT_EQ(samples, test.expected) << test.name;
    }
}

}  // namespace
