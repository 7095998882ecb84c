// What the writers of each kind share: the part file they write, and the
// sound fed to them in blocks with the percent done after each.
#pragma once

#include "AudioFileReader.h"
#include "PartFile.h"

#include <algorithm>
#include <cstdint>

// Calls encode(first sample, frames) for successive blocks of the clip.
template <typename Encode>
HRESULT ForEachBlock(const PcmClip& clip, const ProgressCallback& progress, Encode encode)
{
    constexpr size_t kBlockFrames = 1152 * 16;
    const size_t frames = clip.Frames();
    for (size_t at = 0; at < frames; at += kBlockFrames) {
        const size_t count = std::min(kBlockFrames, frames - at);
        const HRESULT hr = encode(clip.samples.data() + at * clip.channels, count);
        if (FAILED(hr))
            return hr;
        if (progress)
            progress(static_cast<int>((at + count) * 99 / frames));
    }
    return S_OK;
}

// Sound that AudioFileHolds for its kind.
HRESULT WriteWaveFile(CPartFile& file, const PcmClip& clip, const ProgressCallback& progress);
HRESULT WriteMp3File(CPartFile& file, const PcmClip& clip, const ProgressCallback& progress);
HRESULT WriteOggFile(CPartFile& file, const PcmClip& clip, const ProgressCallback& progress);
HRESULT WriteWmaFile(CPartFile& file, const PcmClip& clip, const ProgressCallback& progress);
// The files without a header: the clip must be in the format's rate and channels.
HRESULT WriteRawFile(CPartFile& file, const PcmClip& clip, const ProgressCallback& progress);
HRESULT WriteG726File(CPartFile& file, const PcmClip& clip, int bitsPerCode, const ProgressCallback& progress);
HRESULT WriteVoxFile(CPartFile& file, const PcmClip& clip, const ProgressCallback& progress);
