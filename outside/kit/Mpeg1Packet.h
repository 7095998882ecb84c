// Where the audio or video bytes of an MPEG-1 packet lie within a sample
// that holds the whole packet, its header in front.
#pragma once

#include <cstddef>
#include <cstdint>

enum class Mpeg1Stream {
    Audio,  // stream ids C0..DF
    Video,  // stream ids E0..EF
};

struct Mpeg1Payload
{
    size_t offset = 0;
    size_t size = 0;
};

// The payload of a sample that is exactly one packet of the kind: the start
// code 00 00 01 and a stream id of the kind, the 16-bit length of the rest, at most 16 stuffing bytes
// 0xFF, an optional STD buffer field (01xx xxxx, 2 bytes), then a PTS
// (0010, 5 bytes), a PTS and DTS (0011 and 0001, 10 bytes) or 0000 1111.
// False for anything else: another start code, a header that breaks these
// rules or their marker bits, a length that differs from the sample's.
bool FindMpeg1Payload(const uint8_t* sample, size_t size, Mpeg1Stream stream, Mpeg1Payload& payload);
// Narrows a sample to its payload; false, leaving it as it is, when the
// sample is no well-formed packet of the kind.
bool TakeMpeg1Payload(const uint8_t*& data, size_t& size, Mpeg1Stream stream);
