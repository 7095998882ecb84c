// The recorder's sample store: blocks cut across deliveries, the latest
// samples, and the peaks of each channel.
#include "CaptureBuffer.h"

#include <gtest/gtest.h>

#include <numeric>

TEST(CaptureBuffer, CutsBlocksAcrossDeliveriesAndKeepsTheRest)
{
    CaptureBuffer buffer;
    buffer.Reset(2, 3);  // blocks of 6 samples
    std::vector<int16_t> samples(14);
    std::iota(samples.begin(), samples.end(), 1);
    // 4 of the 6 samples a block needs, so nothing can be taken yet. The next 10 make 14: two
    // whole blocks and 2 samples over.
    buffer.Add(samples.data(), 4);
    std::vector<int16_t> block;
    EXPECT_FALSE(buffer.TakeBlock(block));
    buffer.Add(samples.data() + 4, 10);
    ASSERT_TRUE(buffer.TakeBlock(block));
    EXPECT_EQ(block, (std::vector<int16_t>{1, 2, 3, 4, 5, 6}));
    ASSERT_TRUE(buffer.TakeBlock(block));
    EXPECT_EQ(block, (std::vector<int16_t>{7, 8, 9, 10, 11, 12}));
    EXPECT_FALSE(buffer.TakeBlock(block));
    // The short rest is given out once. Frames still counts everything added, 14 samples / 2
    // channels = 7.
    ASSERT_TRUE(buffer.TakeRest(block));
    EXPECT_EQ(block, (std::vector<int16_t>{13, 14}));
    EXPECT_FALSE(buffer.TakeRest(block));
    EXPECT_EQ(buffer.Frames(), 7u);

    // Counts samples, not frames, and still sees those that were already taken as blocks.
    EXPECT_EQ(buffer.Latest(3), (std::vector<int16_t>{12, 13, 14}));
    // Asking for 16 of 14 samples puts 2 zeros in front, so the newest sample stays last.
    EXPECT_EQ(buffer.Latest(16), (std::vector<int16_t>{0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
}

TEST(CaptureBuffer, PeaksPerChannelSinceTheLastRead)
{
    struct Case
    {
        int channels;
        std::vector<int16_t> samples;
        // Wider than a sample, because the size of -32768 is 32768, one more than int16_t can
        // hold.
        long left, right;
    };
    const Case cases[] = {
        {2, {100, -3000, -32768, 7}, 32768, 3000},
        {1, {5, -900, 800}, 900, 900},
    };
    for (const Case& c : cases) {
        CaptureBuffer buffer;
        buffer.Reset(c.channels, 100);
        buffer.Add(c.samples.data(), c.samples.size());
        const CaptureBuffer::Peaks peaks = buffer.TakePeaks();
        EXPECT_EQ(peaks.left, c.left) << c.channels;
        // With one channel the left peak is repeated here, as the mono case expects 900 twice.
        EXPECT_EQ(peaks.right, c.right) << c.channels;
        const CaptureBuffer::Peaks again = buffer.TakePeaks();
        // Reading the peaks resets them. They are sizes and so not negative, which means a sum of
        // 0 proves both are 0.
        EXPECT_EQ(again.left + again.right, 0) << c.channels;
    }
}
