// 16-bit PCM of one or two channels encoded to WMA version 2 of the given
// rate, channels (1 or 2) and bit rate, as a stream of a multiplexed file.
#pragma once

#include "MuxInputStream.h"
#include "PcmFormat.h"

HRESULT MakeWmaEncoderStream(const PcmFormat& pcm, DWORD sampleRate, WORD channels, DWORD bitsPerSecond,
                             std::unique_ptr<CMuxInputStream>& stream);
