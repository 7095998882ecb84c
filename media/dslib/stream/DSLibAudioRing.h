// The most recent bytes of an audio stream, in a ring of fixed size.
// Not locked: its owner guards it.
#pragma once

#include <windows.h>

#include <vector>

class CDSLibAudioRing
{
public:
    // Empties the ring and gives it room for size bytes; false, and no room,
    // when the memory cannot be had.
    bool Allocate(size_t size);
    size_t Capacity() const { return m_bytes.size(); }
    // Keeps the bytes; the oldest fall out once the ring is full.
    void Add(const BYTE* data, size_t count);
    // What the ring holds, oldest first.
    std::vector<BYTE> Contents() const;

private:
    std::vector<BYTE> m_bytes;
    // Where the next byte goes, and how many bytes the ring holds.
    size_t m_next = 0;
    size_t m_fill = 0;
};
