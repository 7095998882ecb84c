// Media types that the stand-in demultiplexers and sources offer, and the
// reading of big-endian fields in the containers they parse.
#pragma once

#include "DShowMediaType.h"

#include <mmreg.h>

#include <vector>

// An audio type with a wave format block followed by the extra bytes.
CMediaType MakeAudioType(REFGUID subtype, const WAVEFORMATEX& format, const std::vector<BYTE>& extra = {});
// A wave format with the fields that describe a compressed stream.
WAVEFORMATEX MakeWaveFormat(WORD tag, WORD channels, DWORD sampleRate, DWORD byteRate, WORD bitsPerSample = 0);
// A video type with a VIDEOINFOHEADER of the picture size and compression,
// followed by the codec's configuration when there is one.
CMediaType MakeVideoInfoType(REFGUID subtype, LONG width, LONG height, DWORD compression, REFERENCE_TIME frameTime,
                             const std::vector<BYTE>& config = {});
// An H.264 type of length-prefixed pictures: AVC1 with an MPEG2VIDEOINFO that
// holds the parameter sets of an avcC record, each after its 16-bit length,
// and the length field's size in dwFlags. Without a valid record the type has
// no parameter sets. The picture aspect ratio is set when given.
CMediaType MakeAvcType(LONG width, LONG height, REFERENCE_TIME frameTime, const std::vector<BYTE>& avcC,
                       LONG aspectX = 0, LONG aspectY = 0);
// The subtype {first-0000-0010-8000-00AA00389B71} of a FOURCC or wave format tag.
GUID BaseSubtype(DWORD first);
// The first field of such a subtype; 0 for any other subtype.
DWORD BaseSubtypeField(REFGUID subtype);
// A FOURCC from its four characters, in memory order.
DWORD FourccOf(const char* text);

// Big-endian fields; the caller checks the bounds.
inline DWORD ReadBigEndian32(const BYTE* p)
{
    return (static_cast<DWORD>(p[0]) << 24) | (static_cast<DWORD>(p[1]) << 16) | (static_cast<DWORD>(p[2]) << 8) | p[3];
}
inline DWORD ReadBigEndian24(const BYTE* p)
{
    return (static_cast<DWORD>(p[0]) << 16) | (static_cast<DWORD>(p[1]) << 8) | p[2];
}
inline WORD ReadBigEndian16(const BYTE* p)
{
    return static_cast<WORD>((p[0] << 8) | p[1]);
}
