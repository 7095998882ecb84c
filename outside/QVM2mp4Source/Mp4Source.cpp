// "PW MP4 Source": a stand-in source of MP4, 3GP and M4A files. It reads the
// movie box and offers one pin per video and audio track with its format
// and duration, and delivers the tracks: H.264 as AVC1 with its parameter
// sets, other video with the codec's configuration after its VIDEOINFOHEADER.
#include "FilterModule.h"
#include "OutsideFilterClsids.h"
#include "StandInSplitter.h"
#include "StandInTypes.h"
#include "UniqueHandle.h"

#include <cstdio>
#include <memory>
#include <string>

namespace {

constexpr LONGLONG kUnitsPerSecond = 10000000;
// The box is loaded into memory whole, so its size is capped at 16,777,216 bytes.
constexpr DWORD kMaxMovieBox = 16 << 20;

// Packs the four characters with the first one highest, as they stand in the file, so the result
// compares directly with a type read from a box. The name needs at least four characters.
DWORD BoxType(const char* name)
{
    return ReadBigEndian32(reinterpret_cast<const BYTE*>(name));
}

// A box inside a parent's bytes: its type and its body.
struct Box
{
    DWORD type;
    // Points into the parent's buffer and owns nothing, so it is valid only as long as that
    // buffer.
    const BYTE* body;
    size_t size;
};

// The child boxes of a body, each visited in turn.
template <class Visit>
void ForEachBox(const BYTE* data, size_t size, Visit visit)
{
    size_t at = 0;
    // Fewer than 8 bytes left cannot hold a length and a type, and are ignored.
    while (at + 8 <= size) {
        size_t length = ReadBigEndian32(data + at);
        size_t header = 8;
        // Length 1 means that a 64-bit length follows the type; its low half is at offset 12, and
        // the body starts at 16.
        if (length == 1 && at + 16 <= size) {
            length = static_cast<size_t>(ReadBigEndian32(data + at + 12));
            header = 16;
        } else if (length == 0) {
            // Length 0 means that the box reaches to the end of its parent.
            length = size - at;
        }
        // A length that does not fit ends the walk, and the boxes visited before it still count.
        // The check against the header also keeps the position moving forward.
        if (length < header || at + length > size)
            return;
        visit(Box{ReadBigEndian32(data + at + 4), data + at + header, length - header});
        at += length;
    }
}

// Looks at direct children only and returns the first match. Without one the result is null and
// childSize keeps its old value, so callers test the pointer before the size.
const BYTE* FindChild(const BYTE* data, size_t size, const char* name, size_t& childSize)
{
    const BYTE* found = nullptr;
    ForEachBox(data, size, [&](const Box& box) {
        if (!found && box.type == BoxType(name)) {
            found = box.body;
            childSize = box.size;
        }
    });
    return found;
}

// Fields keep their 0 when the box that holds them is absent or too short.
struct Track
{
    int id = 0;
    DWORD handler = 0;
    DWORD timescale = 0;
    ULONGLONG duration = 0;
    ULONGLONG samples = 0;
    DWORD codec = 0;
    LONG width = 0;
    LONG height = 0;
    WORD channels = 0;
    DWORD sampleRate = 0;
};

void ReadSampleTable(const BYTE* stbl, size_t size, Track& track)
{
    size_t length = 0;
    if (const BYTE* stsd = FindChild(stbl, size, "stsd", length); stsd && length >= 16) {
        // Skips version, flags and entry count; only the first sample entry is used. Offsets from
        // here on include the entry's own 8 bytes of length and type.
        const BYTE* entry = stsd + 8;
        const size_t entrySize = length - 8;
        track.codec = ReadBigEndian32(entry + 4);
        if (track.handler == BoxType("vide") && entrySize >= 36) {
            track.width = ReadBigEndian16(entry + 32);
            track.height = ReadBigEndian16(entry + 34);
        } else if (track.handler == BoxType("soun") && entrySize >= 36) {
            track.channels = ReadBigEndian16(entry + 24);
            // The rate is 16.16 fixed point: 0xAC440000 gives 44100.
            track.sampleRate = ReadBigEndian32(entry + 32) >> 16;
        }
    }
    if (const BYTE* stts = FindChild(stbl, size, "stts", length); stts && length >= 8) {
        const DWORD entries = ReadBigEndian32(stts + 4);
        // Each entry is a run of samples, a count followed by their common duration, and the
        // counts add up: runs of 100 and 1 make 101. The loop also stops at the end of the box,
        // whatever number of entries it claims.
        for (DWORD i = 0; i < entries && 8 + (i + 1) * 8 <= length; ++i)
            track.samples += ReadBigEndian32(stts + 8 + i * 8);
    }
}

Track ReadTrack(const BYTE* trak, size_t size)
{
    Track track;
    size_t length = 0;
    // Version 1 has 64-bit creation and modification times, which moves the track ID from offset
    // 12 to 20.
    if (const BYTE* tkhd = FindChild(trak, size, "tkhd", length); tkhd && length >= 24)
        track.id = static_cast<int>(ReadBigEndian32(tkhd + (tkhd[0] == 1 ? 20 : 12)));
    const BYTE* mdia = FindChild(trak, size, "mdia", length);
    if (!mdia)
        return track;
    // Saved because the next FindChild calls write the sizes of other boxes into length.
    const size_t mdiaSize = length;
    if (const BYTE* hdlr = FindChild(mdia, mdiaSize, "hdlr", length); hdlr && length >= 12)
        track.handler = ReadBigEndian32(hdlr + 8);
    if (const BYTE* mdhd = FindChild(mdia, mdiaSize, "mdhd", length); mdhd && length >= 24) {
        // Here too version 1 widens the times, and the duration becomes 64 bits in two halves.
        if (mdhd[0] == 1 && length >= 32) {
            track.timescale = ReadBigEndian32(mdhd + 20);
            track.duration = (static_cast<ULONGLONG>(ReadBigEndian32(mdhd + 24)) << 32) | ReadBigEndian32(mdhd + 28);
        } else {
            track.timescale = ReadBigEndian32(mdhd + 12);
            track.duration = ReadBigEndian32(mdhd + 16);
        }
    }
    const BYTE* minf = FindChild(mdia, mdiaSize, "minf", length);
    if (!minf)
        return track;
    const size_t minfSize = length;
    if (const BYTE* stbl = FindChild(minf, minfSize, "stbl", length))
        ReadSampleTable(stbl, length, track);
    return track;
}

// Describes a track as an output stream. It returns false, and the track gets no pin, when there
// is no timescale to divide by or the handler is neither video nor sound.
bool StreamOf(const Track& track, const FFmpegDemux* demux, StandInStream& stream)
{
    if (!track.timescale)
        return false;
    // From the track's ticks to 100 ns units: 450,000 ticks at 90,000 a second give 50,000,000,
    // which is 5 s.
    stream.duration = static_cast<LONGLONG>(track.duration * kUnitsPerSecond / track.timescale);
    if (track.handler == BoxType("vide")) {
        DWORD compression = track.codec == BoxType("s263") ? FourccOf("H263") : 0;
        if (!compression) {
            const DWORD code = track.codec;
            // Spells the code out again as terminated text, first character from the highest byte,
            // for FourccOf.
            const char text[5] = {static_cast<char>(code >> 24), static_cast<char>(code >> 16),
                                  static_cast<char>(code >> 8), static_cast<char>(code), 0};
            compression = FourccOf(text);
        }
        // The average over the track: 50,000,000 units for 125 samples give 400,000, or 25
        // pictures a second. It is 0 when no samples were counted.
        const REFERENCE_TIME frameTime = track.samples ? stream.duration / static_cast<LONGLONG>(track.samples) : 0;
        // Without a demuxer the configuration stays empty and the aspect 0 : 0, but the track
        // still gets its type from the movie box.
        const std::vector<BYTE> config = demux ? demux->CodecConfig(track.id) : std::vector<BYTE>();
        LONG aspectX = 0, aspectY = 0;
        if (demux)
            demux->DisplayAspect(track.id, aspectX, aspectY);
        if (track.codec == BoxType("avc1") || track.codec == BoxType("avc3"))
            stream.type = MakeAvcType(track.width, track.height, frameTime, config, aspectX, aspectY);
        else
            stream.type = MakeVideoInfoType(BaseSubtype(compression), track.width, track.height, compression, frameTime,
                                            config);
        stream.demuxId = track.id;
        return true;
    }
    if (track.handler == BoxType("soun")) {
        const WORD tag = track.codec == BoxType("samr") ? 0x003A : 0x0AAC;
        // The codec's configuration is fetched for the second tag only; samr tracks go without.
        const std::vector<BYTE> config = tag == 0x0AAC && demux ? demux->CodecConfig(track.id) : std::vector<BYTE>();
        stream.type = MakeAudioType(BaseSubtype(tag), MakeWaveFormat(tag, track.channels, track.sampleRate, 16000),
                                    config);
        stream.demuxId = track.id;
        return true;
    }
    return false;
}

// The movie box of the file; empty when there is none.
std::vector<BYTE> ReadMovieBox(LPCWSTR path)
{
    const UniqueStdFile file(_wfopen(path, L"rb"));
    if (!file)
        return {};
    BYTE header[16];
    long long position = 0;
    // Walks the top-level boxes by reading their headers and seeking past their bodies, so the
    // media data is not loaded even when it precedes the movie box.
    while (std::fread(header, 1, 8, file.Get()) == 8) {
        unsigned long long length = ReadBigEndian32(header);
        int headerSize = 8;
        if (length == 1) {
            if (std::fread(header + 8, 1, 8, file.Get()) != 8)
                return {};
            length = (static_cast<unsigned long long>(ReadBigEndian32(header + 8)) << 32) |
                     ReadBigEndian32(header + 12);
            headerSize = 16;
        }
        // This also ends the search at a box of length 0, one that runs to the end of the file.
        if (length < static_cast<unsigned long long>(headerSize))
            return {};
        if (ReadBigEndian32(header + 4) == BoxType("moov")) {
            if (length > kMaxMovieBox)
                return {};
            // Only the body is kept, ready for ForEachBox. A movie box with nothing in it gives an
            // empty result, the same as none at all.
            std::vector<BYTE> body(static_cast<size_t>(length) - headerSize);
            if (std::fread(body.data(), 1, body.size(), file.Get()) != body.size())
                return {};
            return body;
        }
        // Counts from the start of the box, as its length includes the header; the absolute seek
        // then works for both header sizes.
        position += static_cast<long long>(length);
        if (_fseeki64(file.Get(), position, SEEK_SET) != 0)
            return {};
    }
    return {};
}

class CMp4Source : public CStandInFileSource
{
public:
    explicit CMp4Source(IUnknown* outer) : CStandInFileSource(L"PW MP4 Source", outer, CLSID_PwMp4Source) {}

protected:
    HRESULT LoadStreams(LPCWSTR path, std::vector<StandInStream>& streams, std::unique_ptr<FFmpegDemux>& demux) override
    {
        const std::vector<BYTE> movie = ReadMovieBox(path);
        // The movie box is required, whereas a missing demuxer does not stop the tracks from being
        // listed.
        if (movie.empty())
            return VFW_E_INVALID_FILE_FORMAT;
        // Opened before the walk, because StreamOf asks it for configurations and aspects. The mov
        // demuxer of FFmpeg also reads MP4 and 3GP.
        if (std::unique_ptr<ByteSource> bytes = OpenFileSource(path))
            demux = FFmpegDemux::Open(std::move(bytes), "mov");
        int videoCount = 0, audioCount = 0;
        ForEachBox(movie.data(), movie.size(), [&](const Box& box) {
            if (box.type != BoxType("trak"))
                return;
            StandInStream stream;
            if (!StreamOf(ReadTrack(box.body, box.size), demux.get(), stream))
                return;
            const bool video = stream.type.majortype == MEDIATYPE_Video;
            // Each kind is numbered from 0, and only once StreamOf has accepted the track, so
            // skipped tracks leave no gaps: Video 0, Audio 0, Audio 1.
            stream.name = (video ? L"Video " : L"Audio ") + std::to_wstring(video ? videoCount++ : audioCount++);
            streams.push_back(std::move(stream));
        });
        return S_OK;
    }
};

}  // namespace

const FilterModuleClass g_FilterModuleClasses[] = {
    {&CLSID_PwMp4Source, &CreateModuleObject<CMp4Source>},
};
const int g_FilterModuleClassCount = 1;
