// What the recorder keeps of the samples that come in: whole blocks for
// EndArrayRecord, the latest samples for GetCurrentArray and the peak of each
// channel since the last Timer event. Samples are 16-bit, interleaved.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

class CaptureBuffer
{
public:
    // Latest keeps this many samples.
    static constexpr size_t kRecentCapacity = 1 << 16;

    struct Peaks
    {
        long left = 0;
        long right = 0;  // the left peak again for one channel
    };

    // Empties the buffer for a new start.
    void Reset(int channels, size_t blockFrames);
    void Add(const int16_t* samples, size_t count);
    // The oldest complete block, false when none is complete.
    bool TakeBlock(std::vector<int16_t>& block);
    // The samples of the block that is not yet complete, false when none.
    bool TakeRest(std::vector<int16_t>& rest);
    // The latest count samples, zeros in front of what came in so far.
    std::vector<int16_t> Latest(size_t count) const;
    // The peaks since the last call (0 to 32768).
    Peaks TakePeaks();
    // Frames (samples of each channel) since the reset.
    uint64_t Frames() const { return m_samples / (m_channels ? m_channels : 1); }

private:
    int m_channels = 0;
    size_t m_blockSamples = 0;
    uint64_t m_samples = 0;
    std::vector<int16_t> m_filling;
    std::deque<std::vector<int16_t>> m_blocks;
    std::deque<int16_t> m_recent;
    Peaks m_peaks;
};
