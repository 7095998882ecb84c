// "PW MPEG1/2 Demuxer": a stand-in demultiplexer of MPEG program streams
// (MPEG-1 system, MPEG-2 program, DVD packs) and elementary MPEG video. It
// offers one pin per stream with its format and duration and delivers the
// streams: MPEG video pictures, MPEG audio, AC-3 and DTS frames, LPCM
// payloads and DVD sub-picture units.
#include "FilterModule.h"
#include "MpegStreamScan.h"
#include "OutsideFilterClsids.h"
#include "StandInSplitter.h"
#include "StandInTypes.h"

#include <dvdmedia.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// The start of the file is searched for streams and their formats, and the end for the last time
// stamps, so a long file need not be read whole.
constexpr LONGLONG kHeadBytes = 4 << 20;
constexpr LONGLONG kTailBytes = 512 << 10;
constexpr LONGLONG kUnitsPer90kHz = 1000;  // 100-ns units per 9 ticks
constexpr LONGLONG kUnitsPerSecond = 10000000;

struct SequenceHeader
{
    LONG width = 0;
    LONG height = 0;
    REFERENCE_TIME frameTime = 0;
    DWORD bitRate = 0;
    // MPEG-2's display aspect ratio code: 1 square pixels, 2 4:3, 3 16:9, 4 2.21:1.
    int aspectCode = 0;
    bool mpeg2 = false;
    // The raw header from its start code on, with any quantiser matrices; it goes into the media
    // type for the decoder.
    std::vector<BYTE> bytes;
};

// On success "at" is the offset of the first zero byte of the four-byte code 00 00 01 xx.
bool FindStartCode(const std::vector<BYTE>& data, BYTE code, size_t from, size_t& at)
{
    for (at = from; at + 4 <= data.size(); ++at)
        if (data[at] == 0 && data[at + 1] == 0 && data[at + 2] == 1 && data[at + 3] == code)
            return true;
    return false;
}

bool ParseSequenceHeader(const std::vector<BYTE>& data, SequenceHeader& header)
{
    static const double kFrameRates[] = {0, 24000.0 / 1001, 24, 25, 30000.0 / 1001, 30, 50, 60000.0 / 1001, 60};
    size_t at = 0;
    if (!FindStartCode(data, 0xB3, 0, at) || at + 12 > data.size())
        return false;
    const BYTE* p = data.data() + at;
    // Width and height are 12 bits each over three bytes: 2D 02 40 gives 0x2D0 = 720 and 0x240 =
    // 576.
    header.width = (p[4] << 4) | (p[5] >> 4);
    header.height = ((p[5] & 0x0F) << 8) | p[6];
    header.aspectCode = p[7] >> 4;
    const int rateCode = p[7] & 0x0F;
    // Codes outside 1 to 8 leave the frame time at 0. Code 3, 25 pictures a second, gives 400000
    // units.
    if (rateCode > 0 && rateCode < 9)
        header.frameTime = static_cast<REFERENCE_TIME>(kUnitsPerSecond / kFrameRates[rateCode]);
    // An 18-bit number in steps of 400 bits per second.
    header.bitRate = ((p[8] << 10) | (p[9] << 2) | (p[10] >> 6)) * 400;
    size_t length = 12;
    bool intra = (p[11] & 0x02) != 0;
    // The matrices are not byte-aligned. The intra flag is bit 1 of byte 11, and its 64 bytes
    // start at bit 0 of that byte, which moves the flag of the second matrix to bit 0 of byte 75.
    // Without an intra matrix that flag is bit 0 of byte 11. The header is thus 12, 76 or 140
    // bytes long.
    if (intra && at + 12 + 64 <= data.size())
        length += 64 + ((data[at + 11 + 64] & 0x01) ? 64 : 0);
    else if (!intra && (p[11] & 0x01))
        length += 64;
    // The header may be cut off by the end of the data at hand.
    length = std::min(length, data.size() - at);
    header.bytes.assign(p, p + length);
    size_t extension = 0;
    // MPEG-2 is told from MPEG-1 by an extension start code after the header whose identifier, the
    // upper four bits of the next byte, is 1.
    header.mpeg2 = FindStartCode(data, 0xB5, at + length, extension) && extension + 4 < data.size() &&
                   (data[extension + 4] >> 4) == 1;
    return true;
}

// An MPEG-2 picture's display aspect ratio; the picture's size for square pixels and unknown codes.
void PictureAspectOf(const SequenceHeader& header, DWORD& x, DWORD& y)
{
    static const DWORD kRatios[][2] = {{4, 3}, {16, 9}, {221, 100}};
    // The table starts with code 2, so code 3 takes its second entry, 16:9.
    if (header.aspectCode >= 2 && header.aspectCode <= 4) {
        x = kRatios[header.aspectCode - 2][0];
        y = kRatios[header.aspectCode - 2][1];
    } else {
        x = static_cast<DWORD>(header.width);
        y = static_cast<DWORD>(header.height);
    }
}

CMediaType VideoType(const SequenceHeader& header)
{
    CMediaType type;
    type.majortype = MEDIATYPE_Video;
    type.bTemporalCompression = TRUE;
    RECT picture = {0, 0, header.width, header.height};
    BITMAPINFOHEADER bitmap = {};
    bitmap.biSize = sizeof(bitmap);
    bitmap.biWidth = header.width;
    bitmap.biHeight = header.height;
    if (header.mpeg2) {
        // The structure ends in an array that is a placeholder for the sequence header, so the
        // block is sized from that array's offset plus the real length. The vector is zero-filled,
        // which covers the fields not set below.
        std::vector<BYTE> block(offsetof(MPEG2VIDEOINFO, dwSequenceHeader) + header.bytes.size());
        auto* info = reinterpret_cast<MPEG2VIDEOINFO*>(block.data());
        info->hdr.rcSource = info->hdr.rcTarget = picture;
        info->hdr.dwBitRate = header.bitRate;
        info->hdr.AvgTimePerFrame = header.frameTime;
        PictureAspectOf(header, info->hdr.dwPictAspectRatioX, info->hdr.dwPictAspectRatioY);
        info->hdr.bmiHeader = bitmap;
        info->cbSequenceHeader = static_cast<DWORD>(header.bytes.size());
        std::memcpy(block.data() + offsetof(MPEG2VIDEOINFO, dwSequenceHeader), header.bytes.data(),
                    header.bytes.size());
        type.subtype = MEDIASUBTYPE_MPEG2_VIDEO;
        type.SetFormat(FORMAT_MPEG2Video, block.data(), static_cast<ULONG>(block.size()));
        return type;
    }
    // At least the full structure, as its trailing one-byte array and the padding could make it
    // larger than the offset plus the header.
    std::vector<BYTE> block(
        std::max(sizeof(MPEG1VIDEOINFO), offsetof(MPEG1VIDEOINFO, bSequenceHeader) + header.bytes.size()));
    auto* info = reinterpret_cast<MPEG1VIDEOINFO*>(block.data());
    info->hdr.rcSource = info->hdr.rcTarget = picture;
    info->hdr.dwBitRate = header.bitRate;
    info->hdr.AvgTimePerFrame = header.frameTime;
    info->hdr.bmiHeader = bitmap;
    info->cbSequenceHeader = static_cast<DWORD>(header.bytes.size());
    std::memcpy(block.data() + offsetof(MPEG1VIDEOINFO, bSequenceHeader), header.bytes.data(), header.bytes.size());
    type.subtype = MEDIASUBTYPE_MPEG1Payload;
    type.SetFormat(FORMAT_MPEGVideo, block.data(), static_cast<ULONG>(block.size()));
    return type;
}

// An MPEG audio type from the first frame header; false without one.
bool MpegAudioType(const std::vector<BYTE>& head, bool mpeg2Stream, CMediaType& type, LONGLONG& frameTime)
{
    static const DWORD kRates[] = {44100, 48000, 32000};
    static const WORD kLayer2Rates[] = {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384};
    for (size_t at = 0; at + 4 <= head.size(); ++at) {
        const BYTE* p = head.data() + at;
        // A frame starts with 11 set bits. The same bits can turn up by chance within other data,
        // so a candidate with reserved values below is passed over and the search goes on.
        if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0)
            continue;
        const int version = (p[1] >> 3) & 3;
        // The two bits count downwards: 3 is layer I, 2 layer II, 1 layer III. The reserved 0
        // becomes 4 and is rejected below.
        const int layer = 4 - ((p[1] >> 1) & 3);
        const int rateIndex = (p[2] >> 2) & 3;
        const int bitrateIndex = p[2] >> 4;
        if (layer == 4 || rateIndex == 3 || bitrateIndex == 15 || version == 1)
            continue;
        // Version 3 is MPEG-1, 2 is MPEG-2 with half its rates and 0 is MPEG-2.5 with a quarter:
        // 44100 becomes 22050 or 11025.
        const DWORD rate = kRates[rateIndex] >> (version == 3 ? 0 : version == 2 ? 1 : 2);
        const int mode = p[3] >> 6;
        MPEG1WAVEFORMAT format = {};
        format.wfx = MakeWaveFormat(WAVE_FORMAT_MPEG, mode == 3 ? 1 : 2, rate, kLayer2Rates[bitrateIndex] * 125);
        format.wfx.cbSize = sizeof(format) - sizeof(WAVEFORMATEX);
        format.fwHeadLayer = static_cast<WORD>(layer == 1   ? ACM_MPEG_LAYER1
                                               : layer == 2 ? ACM_MPEG_LAYER2
                                                            : ACM_MPEG_LAYER3);
        format.dwHeadBitrate = kLayer2Rates[bitrateIndex] * 1000;
        format.fwHeadMode = static_cast<WORD>(mode == 3 ? ACM_MPEG_SINGLECHANNEL : ACM_MPEG_STEREO);
        format.fwHeadFlags = ACM_MPEG_ID_MPEG1;
        // The fields that MPEG1WAVEFORMAT adds after WAVEFORMATEX are passed on as the format's
        // extra bytes, cbSize of them.
        const std::vector<BYTE> extra(reinterpret_cast<const BYTE*>(&format) + sizeof(WAVEFORMATEX),
                                      reinterpret_cast<const BYTE*>(&format) + sizeof(format));
        type = MakeAudioType(mpeg2Stream ? MEDIASUBTYPE_MPEG2_AUDIO : MEDIASUBTYPE_MPEG1AudioPayload, format.wfx,
                             extra);
        // In 100-ns units: a layer II frame of 1152 samples at 48000 Hz lasts 240000, or 24 ms.
        frameTime = (layer == 1 ? 384 : 1152) * kUnitsPerSecond / rate;
        return true;
    }
    return false;
}

bool Ac3Type(const std::vector<BYTE>& head, CMediaType& type, LONGLONG& frameTime)
{
    static const DWORD kRates[] = {48000, 44100, 32000};
    static const WORD kBitRates[] = {32,  40,  48,  56,  64,  80,  96,  112, 128, 160,
                                     192, 224, 256, 320, 384, 448, 512, 576, 640};
    static const WORD kChannels[] = {2, 1, 2, 3, 3, 4, 4, 5};
    for (size_t at = 0; at + 7 <= head.size(); ++at) {
        const BYTE* p = head.data() + at;
        if (p[0] != 0x0B || p[1] != 0x77)
            continue;
        const int rateCode = p[4] >> 6;
        // The low bit of the size code tells apart two frame lengths of the same bit rate, so it
        // is dropped. A byte of 0x1C gives rate code 0, 48000 Hz, and entry 14, 384 kbps.
        const int sizeCode = (p[4] & 0x3F) >> 1;
        // Unlike the MPEG audio search, this one gives up at the first sync word if its codes are
        // out of range.
        if (rateCode == 3 || sizeCode >= 19)
            return false;
        type = MakeAudioType(MEDIASUBTYPE_DOLBY_AC3,
                             MakeWaveFormat(0x2000, kChannels[p[6] >> 5], kRates[rateCode], kBitRates[sizeCode] * 125));
        // An AC-3 frame has 1536 samples: 320000 units, or 32 ms, at 48000 Hz.
        frameTime = 1536 * kUnitsPerSecond / kRates[rateCode];
        return true;
    }
    return false;
}

CMediaType LpcmType(const std::vector<BYTE>& head)
{
    // One byte of the payload's header holds the whole format: 0x01 means 16 bits, 48000 Hz and 2
    // channels, hence 192000 bytes a second. If the data is too short, 0 is assumed, which gives
    // 16-bit mono at 48000 Hz.
    const BYTE settings = head.size() > 5 ? head[5] : 0;
    const WORD bits = static_cast<WORD>(16 + 4 * ((settings >> 6) & 3));
    const DWORD rate = (settings & 0x30) ? 96000 : 48000;
    const WORD channels = static_cast<WORD>((settings & 0x07) + 1);
    WAVEFORMATEX format = MakeWaveFormat(WAVE_FORMAT_PCM, channels, rate, rate * channels * bits / 8, bits);
    format.nBlockAlign = static_cast<WORD>(channels * bits / 8);
    return MakeAudioType(MEDIASUBTYPE_DVD_LPCM_AUDIO, format);
}

// The time between the first and last time stamps, or 0 if one is missing or they do not increase.
// Multiplying before dividing keeps the precision: 90000 ticks * 1000 / 9 is 10000000 units, one
// second.
LONGLONG Span(const MpegStreamInfo& stream)
{
    return stream.firstPts >= 0 && stream.lastPts > stream.firstPts
               ? (stream.lastPts - stream.firstPts) * kUnitsPer90kHz / 9
               : 0;
}

// Fills in the type, duration and demultiplexer id of one scanned stream. False means that the
// stream is of no known kind or that its header was not found, and the caller then leaves it out.
bool StreamOf(const MpegScan& scan, const MpegStreamInfo& info, const FFmpegDemux* demux, StandInStream& stream)
{
    LONGLONG frameTime = 0;
    if (info.streamId >= 0xE0) {
        SequenceHeader header;
        if (!ParseSequenceHeader(info.head, header))
            return false;
        stream.type = VideoType(header);
        // Elementary video is timed by its pictures: 250 of them at 400000 units make 10 seconds.
        // In a program stream the last time stamp marks the start of a picture, so the length of
        // one is added.
        stream.duration = scan.elementary ? scan.pictures * header.frameTime : Span(info) + header.frameTime;
        // A program stream's id follows from its stream number. Elementary video has no such
        // number, so the demultiplexer is asked for its first video stream, if there is one.
        if (!scan.elementary)
            stream.demuxId = MpegDemuxId(info.streamId);
        else if (demux)
            stream.demuxId = demux->FirstStreamId(FFmpegDemux::StreamKind::Video);
        return true;
    }
    if (info.streamId >= 0xC0) {
        if (!MpegAudioType(info.head, scan.mpeg2, stream.type, frameTime))
            return false;
        stream.demuxId = MpegDemuxId(info.streamId);
    } else if (info.substreamId >= 0x80 && info.substreamId <= 0x87) {
        if (!Ac3Type(info.head, stream.type, frameTime))
            return false;
        stream.demuxId = MpegDemuxId(info.substreamId);
    } else if (info.substreamId >= 0x88 && info.substreamId <= 0x8F) {
        // DTS gets a fixed format, as its frames are not read here; the frame time stays 0 and the
        // duration is the bare span.
        stream.type = MakeAudioType(BaseSubtype(0xFFAA), MakeWaveFormat(0x2001, 2, 48000, 96000));
        stream.demuxId = MpegDemuxId(info.substreamId);
    } else if (info.substreamId >= 0xA0 && info.substreamId <= 0xA7) {
        stream.type = LpcmType(info.head);
        stream.demuxId = MpegDemuxId(info.substreamId);
    } else if (info.substreamId >= 0x20 && info.substreamId <= 0x3F) {
        // Sub-pictures also have the video major type, so ParseStreams has to look at the subtype
        // to tell them from pictures.
        stream.type.majortype = MEDIATYPE_Video;
        stream.type.subtype = MEDIASUBTYPE_DVD_SUBPICTURE;
        stream.type.formattype = FORMAT_None;
        stream.duration = Span(info);
        stream.demuxId = MpegDemuxId(info.substreamId);
        return true;
    } else {
        return false;
    }
    stream.duration = Span(info) + frameTime;
    return true;
}

// Supplies the base class with the two things that depend on the container: the name of the input
// format and the list of streams.
class CMpegDemuxer : public CStandInDemuxer
{
public:
    explicit CMpegDemuxer(IUnknown* outer)
        : CStandInDemuxer(L"PW MPEG1/2 Demuxer", outer, CLSID_PwMpegDemuxer, kMpegDemuxFormat)
    {
    }

protected:
    const char* FormatOf(IAsyncReader* reader) override
    {
        BYTE start[4] = {};
        // A file that begins with a sequence header, 00 00 01 B3, is bare video. Anything else,
        // including a file too short to read four bytes from, is taken as a program stream.
        const bool elementary = ReadFromReader(reader, 0, sizeof(start), start) && start[0] == 0 && start[1] == 0 &&
                                start[2] == 1 && start[3] == 0xB3;
        return elementary ? kMpegVideoDemuxFormat : kMpegDemuxFormat;
    }

    HRESULT ParseStreams(IAsyncReader* reader, const FFmpegDemux* demux, std::vector<StandInStream>& streams) override
    {
        LONGLONG total = 0, available = 0;
        HRESULT hr = reader->Length(&total, &available);
        if (FAILED(hr))
            return hr;
        std::vector<BYTE> bytes(static_cast<size_t>(std::min(total, kHeadBytes)));
        if (!ReadFromReader(reader, 0, static_cast<LONG>(bytes.size()), bytes.data()))
            return VFW_E_INVALID_FILE_FORMAT;
        MpegScan scan;
        if (!ScanMpegBytes(bytes.data(), bytes.size(), true, scan))
            return VFW_E_INVALID_FILE_FORMAT;
        // A file of at most 4 MiB has been read whole already. For a longer one the tail's offset
        // cannot be negative, as the tail is smaller than the head. The tail's result is not
        // checked: without it, the streams found at the start still stand.
        if (total > kHeadBytes) {
            bytes.resize(static_cast<size_t>(kTailBytes));
            if (ReadFromReader(reader, total - kTailBytes, static_cast<LONG>(kTailBytes), bytes.data()))
                ScanMpegBytes(bytes.data(), bytes.size(), false, scan);
        }
        int videoCount = 0, audioCount = 0, otherCount = 0;
        for (const auto& entry : scan.streams) {
            StandInStream stream;
            // A stream that cannot be described is dropped without failing the file, so the list
            // may even stay empty with S_OK.
            if (!StreamOf(scan, entry.second, demux, stream))
                continue;
            const bool video = stream.type.majortype == MEDIATYPE_Video &&
                               stream.type.subtype != MEDIASUBTYPE_DVD_SUBPICTURE;
            const bool audio = stream.type.majortype == MEDIATYPE_Audio;
            // Each kind has its own counter, and the numbers start at 0: "Video 0", "Audio 0",
            // "Audio 1". Skipped streams use up no number.
            int& count = video ? videoCount : audio ? audioCount : otherCount;
            stream.name = (video ? L"Video " : audio ? L"Audio " : L"Subpicture ") + std::to_wstring(count++);
            streams.push_back(std::move(stream));
        }
        return S_OK;
    }
};

}  // namespace

const FilterModuleClass g_FilterModuleClasses[] = {
    {&CLSID_PwMpegDemuxer, &CreateModuleObject<CMpegDemuxer>},
};
const int g_FilterModuleClassCount = 1;
