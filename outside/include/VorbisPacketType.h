// The media type in which a Vorbis encoder hands its packets to the audio
// writer, which puts them into Ogg pages:
// - major type audio, this subtype, format type FORMAT_WaveFormatEx with a
//   WAVEFORMATEX whose channels and sample rate are the stream's (format tag 0);
// - one packet per sample; the first three samples of a stream carry the
//   identification, comment and setup headers;
// - an audio packet's sample carries its granule position (the PCM frames
//   up to the end of the packet) as the stop of its media time.
#pragma once

#include <objbase.h>

// {DA6F3F7B-CC4B-41E2-8B32-3D7BF95A95D0}
inline constexpr GUID MEDIASUBTYPE_VorbisPackets = {
    0xDA6F3F7B, 0xCC4B, 0x41E2, {0x8B, 0x32, 0x3D, 0x7B, 0xF9, 0x5A, 0x95, 0xD0}};
