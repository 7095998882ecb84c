// Reads the first audio stream of a file (WAV, MP3, MP2, Ogg Vorbis, WMA, the
// sound of AVI ... as far as the linked FFmpeg knows the container and codec)
// into 16-bit PCM of the stream's own rate; more than two channels are mixed
// down to stereo.
#pragma once

#include "PcmClip.h"

#include <functional>
#include <string>

// The percent read so far, now and then.
using ProgressCallback = std::function<void(int percent)>;

// E_INVALIDARG when the file holds no audio that can be decoded; the
// Windows error when it cannot be opened.
HRESULT ReadAudioFile(const std::wstring& path, PcmClip& clip, const ProgressCallback& progress);
