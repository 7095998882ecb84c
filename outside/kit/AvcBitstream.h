// H.264 in the two forms that the encoder meets: the start-code stream that
// the codec writes, and the length-prefixed pictures with an avcC record that
// the AVC1 media type and the MP4 and FLV writers carry.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// The avcC record (4-byte lengths) of the first SPS and PPS in a start-code
// stream; empty when either is missing.
std::vector<BYTE> AvcConfigFromStartCodes(const BYTE* data, size_t size);
// The NAL units of a start-code stream, each after its 4-byte big-endian length.
std::string LengthPrefixedFromStartCodes(const BYTE* data, size_t size);
