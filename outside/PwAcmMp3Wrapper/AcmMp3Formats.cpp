/*
 * Gathers the drivers' MP3 formats and picks one that a driver will really encode to. Listing
 * alone proves little, as a listed format may only be decodable, so candidates are sorted by
 * distance and then tried with a query.
 */
#include "AcmMp3Formats.h"

#include <msacm.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <tuple>

namespace {

BOOL CALLBACK CollectFormat(HACMDRIVERID, LPACMFORMATDETAILSA details, DWORD_PTR instance, DWORD)
{
    // Returning TRUE keeps the enumeration going; entries too short to be copied whole are passed
    // over.
    if (details->cbwfx < sizeof(MPEGLAYER3WAVEFORMAT) || details->pwfx->wFormatTag != WAVE_FORMAT_MPEGLAYER3)
        return TRUE;
    // Copied out, because the details describe a format only for the duration of the callback.
    MPEGLAYER3WAVEFORMAT format;
    memcpy(&format, details->pwfx, sizeof(format));
    reinterpret_cast<std::vector<MPEGLAYER3WAVEFORMAT>*>(instance)->push_back(format);
    return TRUE;
}

bool OpensFromPcm(const MPEGLAYER3WAVEFORMAT& format)
{
    WAVEFORMATEX pcm = Pcm16For(format.wfx);
    MPEGLAYER3WAVEFORMAT target = format;
    // The query flag asks whether the conversion is possible without opening a stream, so there is
    // nothing to close.
    return acmStreamOpen(nullptr, nullptr, &pcm, &target.wfx, nullptr, 0, 0, ACM_STREAMOPENF_QUERY) == 0;
}

}  // namespace

std::vector<MPEGLAYER3WAVEFORMAT> ListAcmMp3Formats()
{
    std::vector<MPEGLAYER3WAVEFORMAT> formats;
    DWORD largest = 0;
    if (acmMetrics(nullptr, ACM_METRIC_MAX_SIZE_FORMAT, &largest) != 0)
        return formats;
    // The ACM writes each format into this buffer, so it has the largest size that any driver
    // reports.
    std::vector<BYTE> buffer(std::max<DWORD>(largest, sizeof(MPEGLAYER3WAVEFORMAT)));
    auto* format = reinterpret_cast<WAVEFORMATEX*>(buffer.data());
    format->wFormatTag = WAVE_FORMAT_MPEGLAYER3;
    ACMFORMATDETAILSA details = {};
    details.cbStruct = sizeof(details);
    details.dwFormatTag = WAVE_FORMAT_MPEGLAYER3;
    details.pwfx = format;
    details.cbwfx = static_cast<DWORD>(buffer.size());
    acmFormatEnumA(nullptr, &details, CollectFormat, reinterpret_cast<DWORD_PTR>(&formats), ACM_FORMATENUMF_WFORMATTAG);
    return formats;
}

bool NearestEncodableMp3Format(const std::vector<MPEGLAYER3WAVEFORMAT>& formats, DWORD sampleRate, WORD channels,
                               LONG bitrate, MPEGLAYER3WAVEFORMAT& chosen)
{
    auto distance = [&](const MPEGLAYER3WAVEFORMAT& f) {
        // Tuples compare from left to right, so a nearer bit rate never outweighs a wrong channel
        // count. Asked for 120000, the rates 112000 and 128000 are equally near, and the last
        // member lets 112000 win.
        return std::make_tuple(std::labs(static_cast<long>(f.wfx.nSamplesPerSec) - static_cast<long>(sampleRate)),
                               std::abs(f.wfx.nChannels - channels), std::labs(Mp3Bitrate(f.wfx) - bitrate),
                               Mp3Bitrate(f.wfx));
    };
    std::vector<MPEGLAYER3WAVEFORMAT> sorted = formats;
    std::stable_sort(sorted.begin(), sorted.end(), [&](const MPEGLAYER3WAVEFORMAT& a, const MPEGLAYER3WAVEFORMAT& b) {
        return distance(a) < distance(b);
    });
    // The first that opens is the nearest usable one; chosen stays untouched when none does.
    for (const MPEGLAYER3WAVEFORMAT& format : sorted) {
        if (OpensFromPcm(format)) {
            chosen = format;
            return true;
        }
    }
    return false;
}

WAVEFORMATEX Pcm16For(const WAVEFORMATEX& format)
{
    const WORD align = static_cast<WORD>(2 * format.nChannels);
    // 44100 Hz stereo gives an align of 4 and 176400 bytes a second.
    return {WAVE_FORMAT_PCM, format.nChannels, format.nSamplesPerSec, format.nSamplesPerSec * align, align, 16, 0};
}

LONG Mp3Bitrate(const WAVEFORMATEX& format)
{
    return static_cast<LONG>(format.nAvgBytesPerSec * 8);
}
