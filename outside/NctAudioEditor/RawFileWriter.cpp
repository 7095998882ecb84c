#include "EncodedFile.h"

// The samples as they are: 16-bit signed little-endian, channels interleaved.
HRESULT WriteRawFile(CPartFile& file, const PcmClip& clip, const ProgressCallback& progress)
{
    return ForEachBlock(clip, progress, [&](const int16_t* samples, size_t frames) {
        return file.Write(samples, static_cast<DWORD>(frames * clip.channels * sizeof(int16_t)));
    });
}
