// An owned byte array persisted as its count and radix-64 digits
// ("00000003" + "38G0" for the bytes 1, 2, 3).
#pragma once

#include <windows.h>

#include <mutex>
#include <string>
#include <vector>

class CPSByteBuffer
{
public:
    CPSByteBuffer() = default;
    CPSByteBuffer(const CPSByteBuffer&) = delete;
    CPSByteBuffer& operator=(const CPSByteBuffer&) = delete;

    // Replaces the bytes by a copy; empty when the copy cannot be allocated.
    void Assign(const BYTE* bytes, DWORD count);
    // A copy of the bytes.
    std::vector<BYTE> GetBytes() const;
    DWORD GetCount() const;

    // The most bytes that FromText takes.
    static constexpr long kMaxReadBytes = 16 * 1024 * 1024;

    std::string ToText() const;
    // Releases the bytes, then decodes the text. The buffer stays empty for a
    // text without a count, with count 0 or above kMaxReadBytes, or whose
    // count needs more than one group of four digits beyond those it has.
    void FromText(const std::string& text);

private:
    mutable std::recursive_mutex m_lock;
    std::vector<BYTE> m_bytes;
};
