// The formats of the codec: 16-bit PCM in, MPEG layer-3 out, mono or stereo,
// at the sample rates of MPEG-1, MPEG-2 and MPEG-2.5 and the bit rates of
// each version. Both lists are enumerated by index.
#pragma once

#include <windows.h>
#include <mmreg.h>

#include <string>

namespace l3codec {

DWORD PcmFormatCount();
DWORD Mp3FormatCount();
// The format at an index of its list; false past the end.
bool PcmFormatAt(DWORD index, WAVEFORMATEX& format);
bool Mp3FormatAt(DWORD index, MPEGLAYER3WAVEFORMAT& format);

// Whether the codec takes the PCM format in, and gives the MP3 format out.
bool IsEncodablePcm(const WAVEFORMATEX& format);
bool IsProducibleMp3(const WAVEFORMATEX& format);

// The MP3 format of these values (which must be producible).
MPEGLAYER3WAVEFORMAT MakeMp3Format(DWORD sampleRate, WORD channels, DWORD kbps);
// The bit rate offered first for a sample rate and channel count.
DWORD SuggestedKbps(DWORD sampleRate, WORD channels);
// The bit rate of an MP3 format, kbit/s.
DWORD Mp3Kbps(const WAVEFORMATEX& format);

// The text the ACM shows for a format of either list.
std::wstring DescribeFormat(const WAVEFORMATEX& format);

}  // namespace l3codec
