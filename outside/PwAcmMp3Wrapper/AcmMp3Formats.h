// The MPEG layer-3 formats that the process's ACM drivers offer, and the
// choice among them of one to encode into.
#pragma once

#include <windows.h>
#include <mmreg.h>

#include <vector>

// Every MPEG layer-3 format that the drivers list.
std::vector<MPEGLAYER3WAVEFORMAT> ListAcmMp3Formats();

// Of the formats, the one nearest to the values that a stream from 16-bit
// PCM of its own rate and channels opens for: the nearest sample rate first,
// then the nearest channel count, then the nearest bit rate (bit/s; the lower
// one of two as near). False when none opens.
bool NearestEncodableMp3Format(const std::vector<MPEGLAYER3WAVEFORMAT>& formats, DWORD sampleRate, WORD channels,
                               LONG bitrate, MPEGLAYER3WAVEFORMAT& chosen);

// 16-bit PCM of a format's rate and channels.
WAVEFORMATEX Pcm16For(const WAVEFORMATEX& format);
// A format's bit rate, bit/s.
LONG Mp3Bitrate(const WAVEFORMATEX& format);
