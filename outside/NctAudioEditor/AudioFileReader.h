// Reads the first audio stream of a file (WAV, MP3, MP2, Ogg Vorbis, WMA, the
// sound of AVI ... as far as the linked FFmpeg knows the container and codec)
// into 16-bit PCM of the stream's own rate and of the channels its first
// frame has: later frames with other channels (files joined) are converted
// into them, more than two channels are mixed down to stereo. Files without a
// header are read in a format given to them.
#pragma once

#include "PcmClip.h"

#include <functional>
#include <string>

// The percent read so far, now and then.
using ProgressCallback = std::function<void(int percent)>;

// E_INVALIDARG when the file holds no audio that can be decoded, sound under
// kMinSampleRate, or far more sound than its bytes can code (a damaged or
// forged header); the Windows error when it cannot be opened.
HRESULT ReadAudioFile(const std::wstring& path, PcmClip& clip, const ProgressCallback& progress);

// How the bytes of a file without a header code its sound.
enum class HeaderlessCoding {
    Pcm16,         // 16-bit signed little-endian PCM, channels interleaved
    G726,          // G.726 codes packed from the lowest bit of each byte on (RFC 3551)
    DialogicAdpcm  // Dialogic (OKI) 4-bit ADPCM of 12-bit samples, the high nibble first
};

struct HeaderlessFormat
{
    HeaderlessCoding coding = HeaderlessCoding::Pcm16;
    DWORD sampleRate = 44100;
    WORD channels = 2;
    // Bits of a G.726 code: 2 to 5 (16 to 40 kbit/s at 8 kHz).
    int bitsPerCode = 0;
};

// The whole file decoded as the format says; E_INVALIDARG when the format
// cannot be decoded, the Windows error when the file cannot be read.
HRESULT ReadHeaderlessAudioFile(const std::wstring& path, const HeaderlessFormat& format, PcmClip& clip,
                                const ProgressCallback& progress);
