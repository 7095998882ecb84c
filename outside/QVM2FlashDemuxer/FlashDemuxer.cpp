// "Flash Demuxer": a stand-in demultiplexer of FLV files. It offers the first
// video and the first audio stream with their formats and durations, and
// delivers them.
#include "FilterModule.h"
#include "OutsideFilterClsids.h"
#include "StandInSplitter.h"
#include "StandInTypes.h"

#include <algorithm>

namespace {

constexpr BYTE kAudioTag = 8;
constexpr BYTE kVideoTag = 9;
// REFERENCE_TIME counts 100 ns units, whereas FLV timestamps are in milliseconds.
constexpr LONGLONG kUnitsPerMillisecond = 10000;

// What one pass over the file gathers about a stream: its first tag's leading bytes for the
// format, and the times and number of its tags for the duration. Times are in milliseconds.
struct TagTrack
{
    bool seen = false;
    BYTE firstByte = 0;
    BYTE header[16] = {};  // the bytes after the first data byte
    LONGLONG firstTime = 0;
    LONGLONG lastTime = 0;
    LONGLONG count = 0;
};

// The bits of a Sorenson H.263 picture header, from its most significant end.
class BitReader
{
public:
    BitReader(const BYTE* data, size_t size) : m_data(data), m_size(size) {}
    DWORD Read(int bits)
    {
        DWORD value = 0;
        for (int i = 0; i < bits; ++i, ++m_position) {
            const size_t byte = m_position / 8;
            // Past the end of the data the bits read as 0, so a short header cannot cause a read
            // out of bounds.
            const int bit = byte < m_size ? (m_data[byte] >> (7 - m_position % 8)) & 1 : 0;
            value = (value << 1) | bit;
        }
        return value;
    }

private:
    const BYTE* m_data;
    size_t m_size;
    size_t m_position = 0;
};

// Leaves width and height as they were for size code 7, so the caller must set defaults first. The
// header must hold 16 bytes.
void SorensonPictureSize(const BYTE* header, LONG& width, LONG& height)
{
    static const LONG kSizes[][2] = {{0, 0}, {0, 0}, {352, 288}, {176, 144}, {128, 96}, {320, 240}, {160, 120}};
    BitReader bits(header, 16);
    bits.Read(17);  // picture start code
    bits.Read(5);   // version
    bits.Read(8);   // temporal reference
    // Codes 0 and 1 announce explicit dimensions of 8 or 16 bits each; codes 2 to 6 index the
    // fixed sizes, such as 3 for 176x144.
    const DWORD size = bits.Read(3);
    if (size == 0 || size == 1) {
        const int fieldBits = size == 0 ? 8 : 16;
        width = static_cast<LONG>(bits.Read(fieldBits));
        height = static_cast<LONG>(bits.Read(fieldBits));
    } else if (size < 7) {
        width = kSizes[size][0];
        height = kSizes[size][1];
    }
}

// The demultiplexer's first stream of the kind; 0 without a demultiplexer,
// which refuses the streams.
int DemuxIdOf(const FFmpegDemux* demux, FFmpegDemux::StreamKind kind)
{
    return demux ? demux->FirstStreamId(kind) : 0;
}

StandInStream VideoStream(const TagTrack& track, const FFmpegDemux* demux)
{
    // The low four bits of a video tag's first data byte name the codec; the high four hold the
    // frame type.
    const int codec = track.firstByte & 0x0F;
    const DWORD compression = FourccOf(codec == 2 ? "FLV1" : codec == 4 ? "VP60" : codec == 7 ? "AVC1" : "FLV?");
    LONG width = 320, height = 240;
    const int demuxId = DemuxIdOf(demux, FFmpegDemux::StreamKind::Video);
    // Sorenson video states its size in the picture header saved from the first tag. For other
    // codecs the demultiplexer is asked, and 320x240 stands if there is none or it has no such
    // stream.
    if (codec == 2)
        SorensonPictureSize(track.header, width, height);
    else if (demux && demuxId >= 0)
        demux->PictureSize(demuxId, width, height);
    const LONGLONG span = (track.lastTime - track.firstTime) * kUnitsPerMillisecond;
    // Tags at 0, 40, 80 and 120 ms span 1200000 units over three gaps, so a frame lasts 400000. A
    // lone tag has no gap to measure and gets 40 ms.
    const REFERENCE_TIME frameTime = track.count > 1 ? span / (track.count - 1) : 400000;
    StandInStream stream;
    stream.name = L"Video";
    stream.demuxId = demuxId;
    const std::vector<BYTE> config = demux && demuxId >= 0 ? demux->CodecConfig(demuxId) : std::vector<BYTE>();
    stream.type = codec == 7 ? MakeAvcType(width, height, frameTime, config)
                             : MakeVideoInfoType(BaseSubtype(compression), width, height, compression, frameTime);
    // The span ends where the last frame starts, so that frame's own time is added: 160 ms in the
    // example above.
    stream.duration = span + frameTime;
    return stream;
}

StandInStream AudioStream(const TagTrack& track, const FFmpegDemux* demux)
{
    static const DWORD kRates[] = {5512, 11025, 22050, 44100};
    // The first data byte packs format (4 bits), rate (2), sample size (1) and channels (1). 0x2F
    // is format 2, MP3, at 44100 Hz in stereo.
    const int format = track.firstByte >> 4;
    const DWORD rate = kRates[(track.firstByte >> 2) & 3];
    const WORD channels = (track.firstByte & 1) ? 2 : 1;
    const WORD tag = format == 2 ? WAVE_FORMAT_MPEGLAYER3 : format == 10 ? 0x0AAC : WAVE_FORMAT_PCM;
    const WORD bits = (track.firstByte & 2) ? 16 : 8;
    StandInStream stream;
    stream.name = L"Audio";
    stream.demuxId = DemuxIdOf(demux, FFmpegDemux::StreamKind::Audio);
    // Only AAC needs its decoder configuration in the type, and only the demultiplexer can supply
    // it.
    const std::vector<BYTE> config = tag == 0x0AAC && demux && stream.demuxId >= 0 ? demux->CodecConfig(stream.demuxId)
                                                                                   : std::vector<BYTE>();
    stream.type = MakeAudioType(BaseSubtype(tag),
                                MakeWaveFormat(tag, channels, rate,
                                               tag == WAVE_FORMAT_PCM ? rate * channels * bits / 8 : 8000,
                                               tag == WAVE_FORMAT_PCM ? bits : 0),
                                config);
    stream.duration = (track.lastTime - track.firstTime) * kUnitsPerMillisecond;
    return stream;
}

class CFlashDemuxer : public CStandInDemuxer
{
public:
    explicit CFlashDemuxer(IUnknown* outer) : CStandInDemuxer(L"Flash Demuxer", outer, CLSID_FlashDemuxer, "flv") {}

protected:
    // Walks the tag headers from start to end, reading at most 28 bytes of each, then builds a
    // stream for each kind seen. A file without audio or video tags succeeds with no streams.
    HRESULT ParseStreams(IAsyncReader* reader, const FFmpegDemux* demux, std::vector<StandInStream>& streams) override
    {
        LONGLONG total = 0, available = 0;
        HRESULT hr = reader->Length(&total, &available);
        if (FAILED(hr))
            return hr;
        BYTE header[9];
        if (!ReadFromReader(reader, 0, sizeof(header), header) || header[0] != 'F' || header[1] != 'L' ||
            header[2] != 'V')
            return VFW_E_INVALID_FILE_FORMAT;
        TagTrack audio, video;
        // Bytes 5 to 8 give the header's length; four more skip the size field before the first
        // tag. With a 9-byte header, tags start at 13.
        LONGLONG position = ReadBigEndian32(header + 5) + 4;
        BYTE tag[11 + 1 + 16];
        while (position + 11 <= total) {
            // Shortened near the end of the file, so that a small last tag can still be read.
            const LONG want = static_cast<LONG>(std::min<LONGLONG>(sizeof(tag), total - position));
            // A failed read ends the walk but keeps what was found so far.
            if (!ReadFromReader(reader, position, want, tag))
                break;
            const DWORD size = ReadBigEndian24(tag + 1);
            // The timestamp's top byte is stored after its lower three: 00 10 00 followed by 01
            // means 0x01001000 ms.
            const LONGLONG time = ReadBigEndian24(tag + 4) | (static_cast<LONGLONG>(tag[7]) << 24);
            TagTrack* track = tag[0] == kAudioTag ? &audio : tag[0] == kVideoTag ? &video : nullptr;
            // Without a byte beyond the 11-byte tag header, tag[11] would not have been read.
            if (track && size > 0 && want > 11) {
                if (!track->seen) {
                    track->seen = true;
                    track->firstByte = tag[11];
                    std::copy(tag + 12, tag + want, track->header);
                    track->firstTime = time;
                }
                track->lastTime = time;
                ++track->count;
            }
            // Steps over header, data and the trailing size field. That is at least 15 bytes, so
            // the loop always advances.
            position += 11 + size + 4;
        }
        if (video.seen)
            streams.push_back(VideoStream(video, demux));
        if (audio.seen)
            streams.push_back(AudioStream(audio, demux));
        return S_OK;
    }
};

}  // namespace

const FilterModuleClass g_FilterModuleClasses[] = {
    {&CLSID_FlashDemuxer, &CreateModuleObject<CFlashDemuxer>},
};
const int g_FilterModuleClassCount = 1;
