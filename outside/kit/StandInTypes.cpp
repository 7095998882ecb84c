/*
 * Builds media types by laying out a format block in a byte vector and handing it to
 * CMediaType::SetFormat with the matching format GUID. Variable-length data, such as extra bytes,
 * codec configuration or parameter sets, goes directly behind the fixed header, and a size field
 * in that header counts it. MakeAvcType gets its data from the avcC parser, and the last functions
 * convert between a FOURCC and a subtype GUID.
 */
#include "StandInTypes.h"

#include <dvdmedia.h>

#include <algorithm>
#include <cstddef>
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
    // Replaces whatever cbSize the caller set, so that it agrees with the bytes appended; as a
    // WORD it can count at most 65535.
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

CMediaType MakeVideoInfoType(REFGUID subtype, LONG width, LONG height, DWORD compression, REFERENCE_TIME frameTime,
                             const std::vector<BYTE>& config)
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
    // Readers find the configuration through biSize, which counts it with the header: 10 bytes of
    // configuration give 40 + 10 = 50.
    info.bmiHeader.biSize = static_cast<DWORD>(sizeof(BITMAPINFOHEADER) + config.size());
    std::vector<BYTE> block(sizeof(info) + config.size());
    std::memcpy(block.data(), &info, sizeof(info));
    if (!config.empty())
        std::memcpy(block.data() + sizeof(info), config.data(), config.size());
    type.SetFormat(FORMAT_VideoInfo, block.data(), static_cast<ULONG>(block.size()));
    return type;
}

namespace {

// The parameter sets of an avcC record, each after its 16-bit length; false
// when the record is cut short or of another version.
bool AvcParameterSets(const std::vector<BYTE>& avcC, std::vector<BYTE>& sets)
{
    // Seven bytes are the least a record can have: five fixed ones and the two set counts.
    if (avcC.size() < 7 || avcC[0] != 1)
        return false;
    size_t at = 5;
    for (int list = 0; list < 2; ++list) {
        if (at >= avcC.size())
            return false;
        // The first list's count shares its byte with reserved upper bits, so 0xE1 means one set;
        // the second list's count fills its byte.
        const int count = list == 0 ? avcC[at] & 0x1F : avcC[at];
        ++at;
        for (int index = 0; index < count; ++index) {
            if (at + 2 > avcC.size())
                return false;
            const size_t length = ReadBigEndian16(&avcC[at]);
            if (at + 2 + length > avcC.size())
                return false;
            // The length field is copied along with its set: a length of 25 appends 27 bytes and
            // moves on by 27.
            sets.insert(sets.end(), avcC.begin() + at, avcC.begin() + at + 2 + length);
            at += 2 + length;
        }
    }
    return true;
}

}  // namespace

CMediaType MakeAvcType(LONG width, LONG height, REFERENCE_TIME frameTime, const std::vector<BYTE>& avcC, LONG aspectX,
                       LONG aspectY)
{
    std::vector<BYTE> sets;
    // A record that breaks off midway may have left some sets behind, so they are dropped.
    // Non-empty sets thus also prove that avcC has the bytes read below.
    if (!AvcParameterSets(avcC, sets))
        sets.clear();
    // The struct ends in a one-element DWORD array that the sets overrun, so the size is counted
    // from its offset. The minimum of 4 keeps the whole struct when there are no sets, and the
    // vector zeroes every field not set here.
    std::vector<BYTE> block(offsetof(MPEG2VIDEOINFO, dwSequenceHeader) + std::max<size_t>(sets.size(), 4));
    auto* info = reinterpret_cast<MPEG2VIDEOINFO*>(block.data());
    info->hdr.rcSource = {0, 0, width, height};
    info->hdr.rcTarget = info->hdr.rcSource;
    info->hdr.AvgTimePerFrame = frameTime;
    if (aspectX > 0 && aspectY > 0) {
        info->hdr.dwPictAspectRatioX = static_cast<DWORD>(aspectX);
        info->hdr.dwPictAspectRatioY = static_cast<DWORD>(aspectY);
    }
    info->hdr.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info->hdr.bmiHeader.biWidth = width;
    info->hdr.bmiHeader.biHeight = height;
    info->hdr.bmiHeader.biPlanes = 1;
    info->hdr.bmiHeader.biBitCount = 24;
    info->hdr.bmiHeader.biCompression = FourccOf("AVC1");
    if (!sets.empty()) {
        info->dwProfile = avcC[1];
        info->dwLevel = avcC[3];
        // The low two bits hold the length field's size minus one, so 0xFF gives 3 + 1 = 4 bytes.
        info->dwFlags = (avcC[4] & 3) + 1u;
        info->cbSequenceHeader = static_cast<DWORD>(sets.size());
        std::memcpy(info->dwSequenceHeader, sets.data(), sets.size());
    }
    CMediaType type;
    type.majortype = MEDIATYPE_Video;
    type.subtype = BaseSubtype(FourccOf("AVC1"));
    type.bTemporalCompression = TRUE;
    type.SetFormat(FORMAT_MPEG2Video, block.data(), static_cast<ULONG>(block.size()));
    return type;
}

GUID BaseSubtype(DWORD first)
{
    // The PCM subtype is borrowed for its tail, which all such subtypes share; only Data1 differs.
    GUID subtype = MEDIASUBTYPE_PCM;
    subtype.Data1 = first;
    return subtype;
}

DWORD BaseSubtypeField(REFGUID subtype)
{
    // Rebuilding the GUID from its own first field and comparing the two checks the whole tail at
    // once.
    return subtype == BaseSubtype(subtype.Data1) ? subtype.Data1 : 0;
}

DWORD FourccOf(const char* text)
{
    // The first character lands in the lowest byte, so "AVC1" gives 0x31435641. The BYTE casts
    // keep characters above 0x7F from sign-extending into the higher bytes.
    return static_cast<DWORD>(static_cast<BYTE>(text[0])) | (static_cast<DWORD>(static_cast<BYTE>(text[1])) << 8) |
           (static_cast<DWORD>(static_cast<BYTE>(text[2])) << 16) |
           (static_cast<DWORD>(static_cast<BYTE>(text[3])) << 24);
}
