// A first look at a RIFF WAVE file before the system's parser reads it. That
// parser trusts the header: it sizes its buffers by it and works through
// every channel it announces. A header whose chunks or blocks exceed what
// the file holds, or whose format no sound can have, is refused here.
#pragma once

#include <windows.h>

// The most channels a wave format may announce.
constexpr WORD kDSLibMaxWaveChannels = 64;
// The highest sample rate a wave format may announce.
constexpr DWORD kDSLibMaxWaveSampleRate = 1000000;

// S_OK for a sound header and for a file that is no RIFF WAVE (the system
// decides on those); VFW_E_INVALID_FILE_FORMAT for a refused header; the
// failure when the file cannot be read.
HRESULT DSLibCheckWaveHeader(LPCWSTR path);
