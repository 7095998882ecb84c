/*
 * Overwrites a fixed vector in a circle: Add advances the write position and the fill count, and
 * Contents uses both to put the bytes back in order.
 */
#include "DSLibAudioRing.h"

#include <algorithm>
#include <cstring>
#include <new>

bool CDSLibAudioRing::Allocate(size_t size)
{
    m_next = 0;
    m_fill = 0;
    try {
        m_bytes.assign(size, 0);
    } catch (const std::bad_alloc&) {
        std::vector<BYTE>().swap(m_bytes);
        return false;
    }
    return true;
}

void CDSLibAudioRing::Add(const BYTE* data, size_t count)
{
    const size_t size = m_bytes.size();
    if (size == 0 || count == 0)
        return;
    if (count >= size) {
        std::memcpy(m_bytes.data(), data + count - size, size);
        m_next = 0;
        m_fill = size;
        return;
    }
    // Split where the vector ends: with size 10, m_next 8 and count 5, 2 bytes go to the end, 3 to
    // the front, and m_next becomes 3.
    const size_t first = std::min(count, size - m_next);
    std::memcpy(m_bytes.data() + m_next, data, first);
    std::memcpy(m_bytes.data(), data + first, count - first);
    m_next = (m_next + count) % size;
    m_fill = std::min(size, m_fill + count);
}

std::vector<BYTE> CDSLibAudioRing::Contents() const
{
    // A ring not yet full starts at index 0; a full one has its oldest byte at m_next.
    if (m_fill < m_bytes.size())
        return std::vector<BYTE>(m_bytes.begin(), m_bytes.begin() + static_cast<ptrdiff_t>(m_fill));
    std::vector<BYTE> contents(m_bytes.begin() + static_cast<ptrdiff_t>(m_next), m_bytes.end());
    contents.insert(contents.end(), m_bytes.begin(), m_bytes.begin() + static_cast<ptrdiff_t>(m_next));
    return contents;
}
