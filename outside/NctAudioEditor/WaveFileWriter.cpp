/*
 * Writes a PCM WAVE file: a 44-byte header, then the samples unchanged. The clip's length is known
 * beforehand, so the sizes are final when the header goes out and nothing is patched later.
 */
#include "EncodedFile.h"

#include <mmreg.h>

#include <cstring>

HRESULT WriteWaveFile(CPartFile& file, const PcmClip& clip, const ProgressCallback& progress)
{
    const unsigned long long dataBytes = clip.samples.size() * sizeof(int16_t);
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = clip.channels;
    format.nSamplesPerSec = clip.sampleRate;
    format.wBitsPerSample = 16;
    format.nBlockAlign = static_cast<WORD>(clip.channels * 2);
    format.nAvgBytesPerSec = clip.sampleRate * format.nBlockAlign;

    // Only the first 16 bytes of WAVEFORMATEX belong in a PCM format chunk, so cbSize is left out.
    const DWORD formatBytes = 16;
    // Counts all that follows the RIFF size field: 176400 data bytes give 176436, the file less
    // its first 8 bytes.
    const DWORD riffBytes = static_cast<DWORD>(4 + 8 + formatBytes + 8 + dataBytes);
    const DWORD dataSize = static_cast<DWORD>(dataBytes);
    char header[44];
    std::memcpy(header, "RIFF", 4);
    std::memcpy(header + 4, &riffBytes, 4);
    std::memcpy(header + 8, "WAVEfmt ", 8);
    std::memcpy(header + 16, &formatBytes, 4);
    std::memcpy(header + 20, &format, formatBytes);
    std::memcpy(header + 36, "data", 4);
    std::memcpy(header + 40, &dataSize, 4);
    HRESULT hr = file.Write(header, sizeof header);
    if (FAILED(hr))
        return hr;
    return ForEachBlock(clip, progress, [&](const int16_t* samples, size_t frames) {
        return file.Write(samples, static_cast<DWORD>(frames * clip.channels * sizeof(int16_t)));
    });
}
