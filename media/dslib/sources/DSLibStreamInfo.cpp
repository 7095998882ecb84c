/*
 * Reads a pin's media type and fills the stream records from it. DSLibGetPinVideoHeader lets
 * ChooseType pick one type and brings its format block into one common header, from which
 * DSLibGetVideoStreamInfo copies the picture fields; DSLibGetAudioStreamInfo works likewise from a
 * wave format. S_FALSE travels through these functions as "no usable format" beside a record that
 * has its size set, so callers need to tell it from S_OK.
 */
#include "DShowMediaType.h"
#include "DSLibStreamInfo.h"

#include "DSLibEnumerate.h"
#include "DSLibGraphHelpers.h"

#include <dvdmedia.h>

#include <cstring>

namespace {

// The MPEG-1 video format with its sequence header, as platform headers lay it out.
constexpr ULONG kMpeg1VideoInfoSize = 104;
// A shorter MPEG-2 format block is not read; DSLibGetPinVideoHeader answers S_FALSE for it.
constexpr ULONG kMpeg2VideoInfoSize = 136;

// An MPEG-2 format block begins with a VIDEOINFOHEADER2, so one layout serves both formats.
bool HasVideoInfo2Layout(const AM_MEDIA_TYPE& type)
{
    return type.formattype == FORMAT_VideoInfo2 || type.formattype == FORMAT_MPEG2Video;
}

// The type to read: the connection type, else an output pin's first
// VideoInfo2-shaped type, else its first type.
HRESULT ChooseType(IPin* pin, CMediaType& chosen)
{
    AM_MEDIA_TYPE connection = {};
    if (SUCCEEDED(pin->ConnectionMediaType(&connection))) {
        const HRESULT hr = chosen.Set(connection);
        // The format block of the connection type belongs to this function, so it is freed whether
        // or not the copy succeeded.
        FreeMediaType(connection);
        return hr;
    }
    bool found = false;
    // The search stops at the first match even when copying it fails; found records whether the
    // copy worked, and a failed copy goes on to the second search.
    HRESULT hr = DSLibForEachOutputMediaType(pin, [&](const AM_MEDIA_TYPE& type) {
        if (!HasVideoInfo2Layout(type))
            return false;
        found = SUCCEEDED(chosen.Set(type));
        return true;
    });
    // S_FALSE is passed on like a failure, so an unconnected input pin does not reach the second
    // search.
    if (hr != S_OK)
        return hr;
    if (found)
        return S_OK;
    hr = DSLibForEachMediaType(pin, [&](const AM_MEDIA_TYPE& type) {
        found = SUCCEEDED(chosen.Set(type));
        return true;
    });
    if (FAILED(hr))
        return hr;
    return found ? S_OK : E_FAIL;
}

// The interlace, protection and control flags have no counterpart in VIDEOINFOHEADER and keep the
// caller's zeros. The aspect comes from the first pair that is non-zero in both values: target,
// source, then bitmap. Empty rectangles and a 720 by 576 bitmap give 720:576.
void CopyFromVideoInfo(const VIDEOINFOHEADER& info, DSLibVideoHeader& header)
{
    header.source = info.rcSource;
    header.target = info.rcTarget;
    header.bitRate = info.dwBitRate;
    header.bitErrorRate = info.dwBitErrorRate;
    header.avgTimePerFrame = info.AvgTimePerFrame;
    header.bitmap = info.bmiHeader;
    if (info.rcTarget.right && info.rcTarget.bottom) {
        header.aspectX = info.rcTarget.right;
        header.aspectY = info.rcTarget.bottom;
    } else if (info.rcSource.right && info.rcSource.bottom) {
        header.aspectX = info.rcSource.right;
        header.aspectY = info.rcSource.bottom;
    } else if (info.bmiHeader.biWidth && info.bmiHeader.biHeight) {
        header.aspectX = info.bmiHeader.biWidth;
        header.aspectY = info.bmiHeader.biHeight;
    }
}

}  // namespace

HRESULT DSLibGetPinVideoHeader(IPin* pin, DSLibVideoHeader* header)
{
    if (!pin || !header)
        return E_POINTER;
    std::memset(header, 0, sizeof(*header));
    CMediaType type;
    const HRESULT hr = ChooseType(pin, type);
    if (hr != S_OK)
        return hr;
    if (!type.pbFormat)
        return S_FALSE;
    // The MPEG-1 format block begins with a VIDEOINFOHEADER, so both formats share this branch.
    if (type.formattype == FORMAT_VideoInfo ||
        (type.formattype == FORMAT_MPEGVideo && type.cbFormat >= kMpeg1VideoInfoSize)) {
        if (type.cbFormat < sizeof(VIDEOINFOHEADER))
            return S_FALSE;
        CopyFromVideoInfo(*reinterpret_cast<const VIDEOINFOHEADER*>(type.pbFormat), *header);
        return S_OK;
    }
    if (type.formattype == FORMAT_VideoInfo2 ||
        (type.formattype == FORMAT_MPEG2Video && type.cbFormat >= kMpeg2VideoInfoSize)) {
        if (type.cbFormat < sizeof(DSLibVideoHeader))
            return S_FALSE;
        // The record has the layout of VIDEOINFOHEADER2, so the front of the block is copied as it
        // is and what follows it is ignored.
        std::memcpy(header, type.pbFormat, sizeof(DSLibVideoHeader));
        // One missing value replaces both, so a stored number is not paired with a picture size.
        if (header->aspectX == 0 || header->aspectY == 0) {
            header->aspectX = header->bitmap.biWidth;
            header->aspectY = header->bitmap.biHeight;
        }
        return S_OK;
    }
    return S_FALSE;
}

HRESULT DSLibGetVideoStreamInfo(IPin* pin, DSLibVideoStreamInfo* info)
{
    if (!pin || !info)
        return E_POINTER;
    std::memset(info, 0, sizeof(*info));
    DSLibVideoHeader header;
    const HRESULT hr = DSLibGetPinVideoHeader(pin, &header);
    // S_FALSE goes on: the header is then all zero, so the record gets its size and empty picture
    // fields.
    if (FAILED(hr))
        return hr;
    info->size = sizeof(*info);
    info->width = header.bitmap.biWidth;
    info->height = header.bitmap.biHeight;
    info->planes = header.bitmap.biPlanes;
    info->bitCount = header.bitmap.biBitCount;
    info->compression = header.bitmap.biCompression;
    info->aspectX = header.aspectX;
    info->aspectY = header.aspectY;
    // The time is in 100-ns units: 400000 gives 25 frames per second. Values up to 100 leave the
    // rate at 0, which also keeps zero out of the division.
    if (header.avgTimePerFrame > 100)
        info->frameRate = 10000000.0 / static_cast<double>(header.avgTimePerFrame);
    return hr;
}

HRESULT DSLibGetAudioStreamInfo(IPin* pin, DSLibAudioStreamInfo* info)
{
    if (!pin || !info)
        return E_POINTER;
    std::memset(info, 0, sizeof(*info));
    WAVEFORMATEX format = {};
    const HRESULT hr = DSLibGetPinWaveFormat(pin, &format);
    if (FAILED(hr))
        return hr;
    info->size = sizeof(*info);
    if (hr == S_OK)
        DSLibSetAudioFormat(*info, format);
    return hr;
}

// Writes the format fields alone, so a description, duration or stream index already in the record
// stays.
void DSLibSetAudioFormat(DSLibAudioStreamInfo& info, const WAVEFORMATEX& format)
{
    info.formatTag = format.wFormatTag;
    info.channels = format.nChannels;
    info.samplesPerSec = format.nSamplesPerSec;
    info.avgBytesPerSec = format.nAvgBytesPerSec;
    info.bitsPerSample = format.wBitsPerSample;
}

DSLibAudioStreamInfo DSLibEmptyAudioStreamInfo()
{
    DSLibAudioStreamInfo info;
    std::memset(&info, 0, sizeof(info));
    info.size = sizeof(info);
    return info;
}

DSLibVideoStreamInfo DSLibEmptyVideoStreamInfo()
{
    DSLibVideoStreamInfo info;
    std::memset(&info, 0, sizeof(info));
    info.size = sizeof(info);
    return info;
}
