/*
 * Sorts incoming samples three ways in one pass through Add: into peaks, into a sliding window of
 * recent samples and into fixed-size blocks. The Take methods remove what they return, while
 * Latest leaves the window as it is. Reset must come first, with a block size above zero, because
 * Add fills blocks of that size.
 */
#include "CaptureBuffer.h"

#include <algorithm>
#include <cstdlib>

void CaptureBuffer::Reset(int channels, size_t blockFrames)
{
    m_channels = channels;
    m_blockSamples = blockFrames * static_cast<size_t>(channels);
    m_samples = 0;
    m_filling.clear();
    m_blocks.clear();
    m_recent.clear();
    m_peaks = {};
}

void CaptureBuffer::Add(const int16_t* samples, size_t count)
{
    for (size_t at = 0; at < count; ++at) {
        // Computed as long, because the magnitude of -32768 does not fit in 16 bits.
        const long magnitude = std::labs(samples[at]);
        // The running total decides the channel, so left and right stay apart even if an earlier
        // call ended in the middle of a frame.
        long& peak = (m_channels == 2 && (m_samples + at) % 2 == 1) ? m_peaks.right : m_peaks.left;
        peak = std::max(peak, magnitude);
    }
    m_samples += count;

    m_recent.insert(m_recent.end(), samples, samples + count);
    if (m_recent.size() > kRecentCapacity)
        m_recent.erase(m_recent.begin(),
                       m_recent.begin() + static_cast<std::ptrdiff_t>(m_recent.size() - kRecentCapacity));

    // With 4410-sample blocks and 4000 already filling, 1000 new samples complete one block with
    // 410 and leave 590 in the next.
    while (count > 0) {
        const size_t part = std::min(count, m_blockSamples - m_filling.size());
        m_filling.insert(m_filling.end(), samples, samples + part);
        samples += part;
        count -= part;
        if (m_filling.size() == m_blockSamples) {
            m_blocks.push_back(std::move(m_filling));
            m_filling.clear();
            m_filling.reserve(m_blockSamples);
        }
    }
}

bool CaptureBuffer::TakeBlock(std::vector<int16_t>& block)
{
    if (m_blocks.empty())
        return false;
    block = std::move(m_blocks.front());
    m_blocks.pop_front();
    return true;
}

bool CaptureBuffer::TakeRest(std::vector<int16_t>& rest)
{
    if (m_filling.empty())
        return false;
    rest = std::move(m_filling);
    m_filling.clear();
    return true;
}

std::vector<int16_t> CaptureBuffer::Latest(size_t count) const
{
    // Asking for 5 samples when 3 came in gives two zeros, then the 3.
    std::vector<int16_t> latest(count, 0);
    const size_t kept = std::min(count, m_recent.size());
    std::copy(m_recent.end() - static_cast<std::ptrdiff_t>(kept), m_recent.end(),
              latest.end() - static_cast<std::ptrdiff_t>(kept));
    return latest;
}

CaptureBuffer::Peaks CaptureBuffer::TakePeaks()
{
    Peaks peaks = m_peaks;
    if (m_channels != 2)
        peaks.right = peaks.left;
    m_peaks = {};
    return peaks;
}
