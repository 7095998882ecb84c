#include "StandInTypes.h"

#include <cstring>

CMediaType MakeAudioType(REFGUID subtype, const WAVEFORMATEX& format, const std::vector<BYTE>& extra)
{
    CMediaType type;
    type.majortype = MEDIATYPE_Audio;
    type.subtype = subtype;
    type.bFixedSizeSamples = FALSE;
    type.lSampleSize = 0;
    std::vector<BYTE> block(sizeof(WAVEFORMATEX) + extra.size());
    WAVEFORMATEX header = format;
    header.cbSize = static_cast<WORD>(extra.size());
    std::memcpy(block.data(), &header, sizeof(header));
    if (!extra.empty())
        std::memcpy(block.data() + sizeof(header), extra.data(), extra.size());
    type.SetFormat(FORMAT_WaveFormatEx, block.data(), static_cast<ULONG>(block.size()));
    return type;
}

WAVEFORMATEX MakeWaveFormat(WORD tag, WORD channels, DWORD sampleRate, DWORD byteRate, WORD bitsPerSample)
{
    WAVEFORMATEX format = {};
    format.wFormatTag = tag;
    format.nChannels = channels;
    format.nSamplesPerSec = sampleRate;
    format.nAvgBytesPerSec = byteRate;
    format.nBlockAlign = 1;
    format.wBitsPerSample = bitsPerSample;
    return format;
}

CMediaType MakeVideoInfoType(REFGUID subtype, LONG width, LONG height, DWORD compression, REFERENCE_TIME frameTime)
{
    CMediaType type;
    type.majortype = MEDIATYPE_Video;
    type.subtype = subtype;
    type.bTemporalCompression = TRUE;
    VIDEOINFOHEADER info = {};
    info.rcSource = {0, 0, width, height};
    info.rcTarget = info.rcSource;
    info.AvgTimePerFrame = frameTime;
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = compression;
    type.SetFormat(FORMAT_VideoInfo, &info, sizeof(info));
    return type;
}

GUID BaseSubtype(DWORD first)
{
    GUID subtype = MEDIASUBTYPE_PCM;
    subtype.Data1 = first;
    return subtype;
}

DWORD BaseSubtypeField(REFGUID subtype)
{
    return subtype == BaseSubtype(subtype.Data1) ? subtype.Data1 : 0;
}

DWORD FourccOf(const char* text)
{
    return static_cast<DWORD>(static_cast<BYTE>(text[0])) | (static_cast<DWORD>(static_cast<BYTE>(text[1])) << 8) |
           (static_cast<DWORD>(static_cast<BYTE>(text[2])) << 16) |
           (static_cast<DWORD>(static_cast<BYTE>(text[3])) << 24);
}
