/*
 * Checks that a sample is one complete MPEG-1 packet and finds where its payload begins. The
 * header fields are walked in stream order with one running offset, and a failed check leaves the
 * caller's output unchanged.
 */
#include "Mpeg1Packet.h"

namespace {

constexpr size_t kPrefixSize = 6;  // start code, stream id, length
constexpr size_t kMostStuffing = 16;
constexpr size_t kTimeStampSize = 5;

// A time stamp with its 4-bit prefix and its three marker bits set.
bool IsTimeStamp(const uint8_t* p, uint8_t prefix)
{
    // The caller makes sure that five bytes are readable.
    return (p[0] >> 4) == prefix && (p[0] & 1) && (p[2] & 1) && (p[4] & 1);
}

bool IsStreamOf(uint8_t id, Mpeg1Stream stream)
{
    return stream == Mpeg1Stream::Video ? (id & 0xF0) == 0xE0 : (id & 0xE0) == 0xC0;
}

}  // namespace

bool FindMpeg1Payload(const uint8_t* sample, size_t size, Mpeg1Stream stream, Mpeg1Payload& payload)
{
    if (!sample || size < kPrefixSize || sample[0] != 0 || sample[1] != 0 || sample[2] != 1 ||
        !IsStreamOf(sample[3], stream))
        return false;
    // The length counts what follows the first six bytes: 07 EC is 2028, so the sample must hold
    // 2034.
    const size_t end = kPrefixSize + ((static_cast<size_t>(sample[4]) << 8) | sample[5]);
    if (end != size)
        return false;
    size_t at = kPrefixSize;
    for (size_t stuffing = 0; at < end && sample[at] == 0xFF; ++at)
        if (++stuffing > kMostStuffing)
            return false;
    if (at < end && (sample[at] & 0xC0) == 0x40)
        at += 2;  // STD buffer scale and size
    // The two-byte skip above can pass the end, so this comes before the next read.
    if (at >= end)
        return false;
    if (sample[at] == 0x0F)
        at += 1;
    else if (end - at >= kTimeStampSize && IsTimeStamp(sample + at, 2))
        at += kTimeStampSize;
    else if (end - at >= 2 * kTimeStampSize && IsTimeStamp(sample + at, 3) &&
             IsTimeStamp(sample + at + kTimeStampSize, 1))
        at += 2 * kTimeStampSize;
    else
        return false;
    // The size is 0 when the header fills the packet.
    payload = {at, end - at};
    return true;
}

bool TakeMpeg1Payload(const uint8_t*& data, size_t& size, Mpeg1Stream stream)
{
    Mpeg1Payload payload;
    if (!FindMpeg1Payload(data, size, stream, payload))
        return false;
    data += payload.offset;
    size = payload.size;
    return true;
}
