/*
 * Turns an owned byte array into printable text and back. The text starts with the byte count as
 * eight zero-padded decimal digits, followed by groups of four radix-64 digits that carry three
 * bytes each. A group's first byte sits in the top bits, while its lowest digit is written first.
 * Both directions use the same alphabet, and the methods here hold the buffer's lock while they
 * work.
 */
#include "PSByteBuffer.h"

#include <cstdio>
#include <cstdlib>
#include <new>
#include <string_view>

namespace {

constexpr std::string_view kDigits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz{|";
const size_t kCountDigits = 8;

// A digit's value; 64 for a character outside the alphabet.
DWORD DigitValue(char c)
{
    const size_t value = kDigits.find(c);
    return static_cast<DWORD>(value == std::string_view::npos ? kDigits.size() : value);
}

}  // namespace

void CPSByteBuffer::Assign(const BYTE* bytes, DWORD count)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_bytes.clear();
    try {
        m_bytes.assign(bytes, bytes + count);
    } catch (const std::bad_alloc&) {
        m_bytes.clear();
    }
}

std::vector<BYTE> CPSByteBuffer::GetBytes() const
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return m_bytes;
}

DWORD CPSByteBuffer::GetCount() const
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return static_cast<DWORD>(m_bytes.size());
}

std::string CPSByteBuffer::ToText() const
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    char count[16];
    std::snprintf(count, sizeof(count), "%08u", static_cast<unsigned>(m_bytes.size()));
    std::string text = count;
    text.reserve(kCountDigits + (m_bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < m_bytes.size(); i += 3) {
        // The bytes 1, 2, 3 make 66051, whose digits from the lowest up are 3, 8, 16, 0: "38G0".
        // Bytes missing from the last group count as 0, and the stored count lets the reader drop
        // them again.
        DWORD value = DWORD(m_bytes[i]) << 16;
        if (i + 1 < m_bytes.size())
            value |= DWORD(m_bytes[i + 1]) << 8;
        if (i + 2 < m_bytes.size())
            value |= m_bytes[i + 2];
        for (int digit = 0; digit < 4; ++digit) {
            text += kDigits[value % 64];
            value /= 64;
        }
    }
    return text;
}

void CPSByteBuffer::FromText(const std::string& text)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_bytes.clear();
    // clear() alone keeps the capacity.
    m_bytes.shrink_to_fit();
    if (text.size() < kCountDigits)
        return;
    // atol gives 0 for text that is no number, which the next test refuses.
    const long count = std::atol(text.substr(0, kCountDigits).c_str());
    if (count <= 0 || count > kMaxReadBytes)
        return;
    // Each group of four digits holds three bytes; a count may run into one
    // group beyond the digits (missing digits read as 0), no further.
    const size_t groups = (text.size() - kCountDigits + 3) / 4;
    // With no digits at all, a count of 3 still passes and gives three zero bytes; a count of 4 is
    // refused.
    if (static_cast<size_t>(count) > (groups + 1) * 3)
        return;
    try {
        m_bytes.assign(static_cast<size_t>(count), 0);
    } catch (const std::bad_alloc&) {
        return;
    }
    size_t out = 0;
    for (size_t pos = kCountDigits; pos < text.size() && out < m_bytes.size(); pos += 4) {
        DWORD value = 0;
        DWORD weight = 1;
        for (size_t digit = 0; digit < 4; ++digit, weight *= 64) {
            if (pos + digit < text.size())
                value += DigitValue(text[pos + digit]) * weight;
        }
        const BYTE group[3] = {BYTE(value >> 16), BYTE(value >> 8), BYTE(value)};
        for (BYTE byte : group) {
            if (out < m_bytes.size())
                m_bytes[out++] = byte;
        }
    }
}
