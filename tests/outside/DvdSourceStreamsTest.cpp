// The DVD-Video source on a disc of two title sets (AC-3 and MP2 audio, a
// subtitle picture): the pins of the applied title, the packets that its
// video, audio and sub-picture pins deliver against the native ffmpeg's
// reading of the same VOB sectors, and discs that it must refuse.
#include "DemuxTestGraph.h"
#include "DvdIfo.h"
#include "FFmpegDemux.h"

#include "support/DShowTestGraph.h"
#include "support/NativeTool.h"
#include "support/TempFolder.h"

#include "IDvdPlusControls2.h"
#include "IDvdSourceControl.h"
#include "IDvdSourceInfo.h"
#include "OutsideFilterClsids.h"

#include <dvdmedia.h>

#include <algorithm>
#include <cstdlib>
#include <map>

using testsupport::BuildMediaPath;

namespace {

constexpr LONGLONG kUnitsPerSecond = 10000000;
// 400000 units, one PAL picture.
constexpr LONGLONG kFrameTime = kUnitsPerSecond / 25;
// The video's MPEG start code, 00 00 01 E0, which libavformat uses as the stream's id.
constexpr int kVideoId = 0x1E0;

std::wstring Wide(LPCSTR text)
{
    wchar_t wide[MAX_PATH] = {};
    // The length -1 makes the call copy the terminator as well, so the array can be returned as a
    // string.
    MultiByteToWideChar(CP_ACP, 0, text, -1, wide, MAX_PATH);
    return wide;
}

// An output pin with the first media type it offers. Both GUIDs stay GUID_NULL if it offers none,
// so a comparison with the expected types fails.
struct PinEntry
{
    ComPtr<IPin> pin;
    GUID major = GUID_NULL;
    GUID subtype = GUID_NULL;
};

std::vector<PinEntry> OutputPins(IBaseFilter* filter)
{
    std::vector<PinEntry> pins;
    // PinOf gives no pin for an index past the last one, which ends the loop.
    for (int index = 0; ComPtr<IPin> pin = testsupport::PinOf(filter, PINDIR_OUTPUT, index); ++index) {
        PinEntry entry;
        entry.pin = pin;
        ComPtr<IEnumMediaTypes> types;
        AM_MEDIA_TYPE* type = nullptr;
        if (SUCCEEDED(pin->EnumMediaTypes(types.Put())) && types->Next(1, &type, nullptr) == S_OK) {
            entry.major = type->majortype;
            entry.subtype = type->subtype;
            // The enumerator hands over ownership of the type, so it has to be freed here after
            // the GUIDs are copied.
            DeleteMediaType(type);
        }
        pins.push_back(entry);
    }
    return pins;
}

// The bytes of a selection's VOB sectors as one file, for the native tools.
CString WriteSelectionSectors(const testsupport::TempFolder& folder, LPCSTR disc, int title, int chapter)
{
    // An empty path stands for failure at any step, and callers have to check for it. The title
    // index must be one that the disc has.
    DvdDisc read;
    if (!ReadDvdDisc(Wide(disc), read))
        return {};
    std::string bytes;
    // The ranges run from the chapter to the end of the title, the same span that SelectChapter
    // plays, and are joined in playing order.
    for (const FileRange& range : TitleFileRanges(read, read.titles[title], chapter)) {
        std::string file(static_cast<size_t>(range.length), '\0');
        HANDLE handle = CreateFileW(range.path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                                    nullptr);
        LARGE_INTEGER at;
        at.QuadPart = range.offset;
        DWORD done = 0;
        // A short read counts as a failure too: a file with a hole would make the native tools
        // disagree with the pins for the wrong reason. Inside the loop this name hides the disc of
        // the same name.
        const bool read = handle != INVALID_HANDLE_VALUE && SetFilePointerEx(handle, at, nullptr, FILE_BEGIN) &&
                          ReadFile(handle, &file[0], static_cast<DWORD>(file.size()), &done, nullptr) &&
                          done == file.size();
        // Closed before the check below, so that a failed read doesn't leave the VOB open.
        if (handle != INVALID_HANDLE_VALUE)
            CloseHandle(handle);
        if (!read)
            return {};
        bytes += file;
    }
    const CString path = folder / "selection.vob";
    return testsupport::WriteFileBytes(path, bytes) ? path : CString();
}

// One stream of the file (by its libavformat id) as the native ffmpeg copies it.
std::string NativeStream(LPCSTR path, int streamId, LPCSTR format)
{
    testsupport::TempFolder folder;
    const CString out = folder / "stream.out";
    char map[32];
    // The "i:" specifier picks a stream by its id, not by its index: 0x1E0 becomes "0:i:0x1e0".
    std::snprintf(map, sizeof(map), " -map 0:i:0x%x", streamId);
    std::string output;
    // Stream copy leaves the packets as they are. By default it also drops pictures before the
    // first key frame; -copyinkf keeps them, so that the bytes can match what the pin delivers.
    const std::string command = "ffmpeg -v error -nostdin -y -i " + testsupport::NativePathArgument(path) + map +
                                " -c copy -copyinkf -f " + format + " " + testsupport::NativePathArgument(out);
    // An empty string results both from a failed run and from a stream that the sectors don't
    // contain.
    if (testsupport::RunNativeTool(command, output) != 0)
        return {};
    return testsupport::ReadFileBytes(out);
}

// The number of packets that ffprobe reads of the stream: pictures of a video stream.
int NativePacketCount(LPCSTR path, int streamId)
{
    char select[32];
    std::snprintf(select, sizeof(select), " -select_streams i:0x%x", streamId);
    std::string output;
    const std::string command = std::string("ffprobe -v quiet") + select +
                                " -count_packets -show_entries stream=nb_read_packets -of default=nw=1:nk=1 " +
                                testsupport::NativePathArgument(path);
    if (testsupport::RunNativeTool(command, output) != 0)
        return -1;
    // Takes the first number in the output and ignores text around it. -1 stands for failure,
    // which no real count can equal.
    const size_t digits = output.find_first_of("0123456789");
    return digits == std::string::npos ? -1 : std::atoi(output.c_str() + digits);
}

// The libavformat id of a pin's stream: the video's, or the one its description names.
int LibavformatIdOf(const ComPtr<IPin>& pin)
{
    ComPtr<IDvdSourceControl> control;
    // The video pin doesn't have this interface, so a failed query identifies it.
    if (FAILED(pin.As(IID_IDvdSourceControl, control)))
        return kVideoId;
    // Audio is asked first: a sub-picture pin refuses this call, and so falls through to the query
    // below.
    DvdSourceAudioStreamInfo audio = {};
    // The DVD's audio ids have to be mapped to libavformat's numbering, while a sub-picture id
    // such as 0x20 is used as it is.
    if (control->GetAudioStreamInfo(&audio) == S_OK)
        return MpegDemuxId(audio.streamId);
    DvdSourceSubpictureInfo subpicture = {};
    control->GetSubpictureStreamInfo(&subpicture);
    return subpicture.streamId;
}

// The picture start codes in an MPEG video stream.
int PictureCount(const std::string& video)
{
    int pictures = 0;
    // The length is given explicitly, since a plain literal would end at its leading zero byte.
    // The search goes on behind each start code found.
    for (size_t at = video.find(std::string("\0\0\1\0", 4)); at != std::string::npos;
         at = video.find(std::string("\0\0\1\0", 4), at + 4))
        ++pictures;
    return pictures;
}

class DvdSourceStreams : public testing::Test
{
protected:
    void SetUp() override
    {
        // Loading applies the first title, so a test that selects nothing sees the pins of title
        // 0.
        ASSERT_HRESULT_SUCCEEDED(graph.AddFileSource(CLSID_PwDvdPlusSource, disc));
        ASSERT_HRESULT_SUCCEEDED(graph.demuxer.As(IID_IDvdPlusControls2, controls));
        ASSERT_HRESULT_SUCCEEDED(graph.demuxer.As(IID_IDvdSourceInfo, info));
    }

    // A collecting sink on the pin, of the pin's major type.
    CCollectingSink* Collect(IPin* pin, const GUID& major)
    {
        // A plain pointer into the filter. The graph holds the filter after AddFilter, so the
        // pointer is good as long as the fixture's graph keeps it.
        CCollectingSink* sink = nullptr;
        ComPtr<IBaseFilter> filter = MakeCollectingSink(&sink, true, major);
        EXPECT_HRESULT_SUCCEEDED(graph.graph.GraphBuilder()->AddFilter(filter.Get(), L"Sink"));
        // A direct connection keeps the graph from putting a decoder or parser in between, so the
        // sink gets the very packets of the pin.
        EXPECT_HRESULT_SUCCEEDED(graph.graph.GraphBuilder()->ConnectDirect(
            pin, testsupport::PinOf(filter.Get(), PINDIR_INPUT).Get(), nullptr));
        return sink;
    }

    const CString disc = BuildMediaPath("containers\\MixedDVD");
    DemuxTestGraph graph;
    ComPtr<IDvdPlusControls2> controls;
    ComPtr<IDvdSourceInfo> info;
};

TEST_F(DvdSourceStreams, ThePinsAreThoseOfTheAppliedTitleAndTellTheirStreamIds)
{
    struct Expected
    {
        GUID major;
        GUID subtype;
        LONG streamId;  // 0: no stream description
    };
    // Indexed by title. The first has every kind of stream, the second only video and MP2 audio.
    const std::vector<Expected> titles[] = {
        {{MEDIATYPE_Video, MEDIASUBTYPE_MPEG2_VIDEO, 0},
         {MEDIATYPE_Audio, MEDIASUBTYPE_DOLBY_AC3, 0x80},
         {MEDIATYPE_Audio, MEDIASUBTYPE_MPEG2_AUDIO, 0xC0},
         {MEDIATYPE_Video, MEDIASUBTYPE_DVD_SUBPICTURE, 0x20}},
        {{MEDIATYPE_Video, MEDIASUBTYPE_MPEG2_VIDEO, 0}, {MEDIATYPE_Audio, MEDIASUBTYPE_MPEG2_AUDIO, 0xC0}},
    };
    // Goes from four pins to two, back to four and to two again, so pins left over from the
    // previous title or missing after the return would show.
    for (LONG title : {1, 0, 1}) {
        SCOPED_TRACE(title);
        ASSERT_EQ(S_OK, controls->SelectTitle(title));
        // The selection takes effect only here, so the pins have to be fetched again afterwards.
        ASSERT_EQ(S_OK, controls->Apply());
        LONG current = -1;
        EXPECT_EQ(S_OK, info->GetCurrentTitle(&current));
        EXPECT_EQ(title, current);
        const std::vector<PinEntry> pins = OutputPins(graph.demuxer.Get());
        const std::vector<Expected>& expected = titles[title];
        ASSERT_EQ(expected.size(), pins.size());
        // Counts the audio pins alone, because GetTitleAudioInfo numbers a title's audio streams
        // without the video.
        LONG audioIndex = 0;
        for (size_t index = 0; index < pins.size(); ++index) {
            SCOPED_TRACE(index);
            EXPECT_EQ(expected[index].major, pins[index].major);
            EXPECT_EQ(expected[index].subtype, pins[index].subtype);
            ComPtr<IDvdSourceControl> control;
            const HRESULT hr = pins[index].pin.As(IID_IDvdSourceControl, control);
            // The video pin must not have the interface at all, and LibavformatIdOf relies on
            // that.
            if (!expected[index].streamId) {
                EXPECT_HRESULT_FAILED(hr) << "the video pin has no stream description";
                continue;
            }
            ASSERT_HRESULT_SUCCEEDED(hr);
            DvdSourceAudioStreamInfo audio = {};
            DvdSourceSubpictureInfo subpicture = {};
            if (expected[index].major == MEDIATYPE_Audio) {
                ASSERT_EQ(S_OK, control->GetAudioStreamInfo(&audio));
                EXPECT_EQ(expected[index].streamId, audio.streamId);
                DvdSourceAudioStreamInfo described = {};
                // The pin's description has to agree with the one listed for the title, so that a
                // player can match the two by stream id.
                ASSERT_EQ(S_OK, info->GetTitleAudioInfo(title, audioIndex++, &described));
                EXPECT_EQ(described.streamId, audio.streamId);
                EXPECT_EQ(described.coding, audio.coding);
                // A pin answers only for its own kind of stream; the other query fails instead of
                // returning an empty description.
                EXPECT_EQ(E_FAIL, control->GetSubpictureStreamInfo(&subpicture));
            } else {
                ASSERT_EQ(S_OK, control->GetSubpictureStreamInfo(&subpicture));
                EXPECT_EQ(expected[index].streamId, subpicture.streamId);
                EXPECT_EQ(E_FAIL, control->GetAudioStreamInfo(&audio));
            }
        }
    }
}

TEST_F(DvdSourceStreams, EveryPinDeliversItsStreamOfTheSelectedSectors)
{
    struct Case
    {
        LONG title;
        LONG chapter;
    };
    for (const Case& test : {Case{0, 0}, Case{0, 1}, Case{1, 0}, Case{1, 1}}) {
        SCOPED_TRACE(testing::Message() << "title " << test.title << " chapter " << test.chapter);
        // Each case gets a graph of its own, so no sinks or pins remain from the case before. The
        // fixture's graph isn't used.
        DemuxTestGraph run;
        ASSERT_HRESULT_SUCCEEDED(run.AddFileSource(CLSID_PwDvdPlusSource, disc));
        ComPtr<IDvdPlusControls2> selection;
        ComPtr<IDvdSourceInfo> titles;
        ASSERT_HRESULT_SUCCEEDED(run.demuxer.As(IID_IDvdPlusControls2, selection));
        ASSERT_HRESULT_SUCCEEDED(run.demuxer.As(IID_IDvdSourceInfo, titles));
        // Has to come before the sinks are connected, since Apply decides which pins there are.
        ASSERT_EQ(S_OK, selection->SelectChapter(test.title, test.chapter));
        ASSERT_EQ(S_OK, selection->Apply());
        std::map<int, CCollectingSink*> sinks;  // by libavformat stream id
        for (const PinEntry& pin : OutputPins(run.demuxer.Get())) {
            // The id ties the sink to the stream that the native tools are asked for later.
            const int id = LibavformatIdOf(pin.pin);
            CCollectingSink* sink = nullptr;
            ComPtr<IBaseFilter> filter = MakeCollectingSink(&sink, true, pin.major);
            ASSERT_HRESULT_SUCCEEDED(run.graph.GraphBuilder()->AddFilter(filter.Get(), L"Sink"));
            ASSERT_HRESULT_SUCCEEDED(run.graph.GraphBuilder()->ConnectDirect(
                pin.pin.Get(), testsupport::PinOf(filter.Get(), PINDIR_INPUT).Get(), nullptr));
            sinks[id] = sink;
        }
        ASSERT_EQ(EC_COMPLETE, run.Run());

        LONGLONG duration = 0;
        LONG chapters = 0;
        ASSERT_EQ(S_OK, titles->GetChapterCount(test.title, &chapters));
        // The expected length is the sum from the chosen chapter to the title's last, as playback
        // goes on to the end.
        for (LONG chapter = test.chapter; chapter < chapters; ++chapter) {
            LONGLONG length = 0;
            ASSERT_EQ(S_OK, titles->GetChapterDuration(test.title, chapter, 0, &length));
            duration += length;
        }

        // Each stream as the native ffmpeg reads it from the same sectors, less
        // the audio before the chapter's start that the sectors carry ahead.
        testsupport::TempFolder folder;
        const CString sectors = WriteSelectionSectors(folder, disc, test.title, test.chapter);
        ASSERT_FALSE(sectors.IsEmpty());
        for (const auto& [id, sink] : sinks) {
            SCOPED_TRACE(testing::Message() << "stream 0x" << std::hex << id);
            // Both formats write bare packet data without a container, so the result compares byte
            // for byte with the sink's.
            const std::string native = NativeStream(sectors, id, id == kVideoId ? "mpeg2video" : "data");
            const std::string delivered = sink->Bytes();
            // Video, and everything from the first chapter, has to match exactly. From a later
            // chapter, audio may lack bytes at the front, so there the delivered bytes have to be
            // the end of the native ones. An empty native stream takes the exact check, because
            // the pin then has to deliver nothing.
            if (id == kVideoId || test.chapter == 0 || native.empty())
                EXPECT_TRUE(delivered == native) << delivered.size() << " bytes, not " << native.size();
            else
                EXPECT_TRUE(native.size() > delivered.size() &&
                            native.compare(native.size() - delivered.size(), delivered.size(), delivered) == 0)
                    << delivered.size() << " bytes, not the end of " << native.size();
            // Of the ids here only the sub-picture's, 0x20, is below this limit.
            if (id < 0x40)
                continue;  // the subtitle lies in the first chapter only
            const std::vector<CollectedSample> samples = sink->Samples();
            ASSERT_TRUE(!delivered.empty() && !samples.empty() && samples.front().timed);
            // Times have to start near zero at the chosen chapter, not at its place in the title;
            // a tenth of a second is allowed.
            EXPECT_LT(std::abs(samples.front().start), kUnitsPerSecond / 10) << "from the chapter's start";
            // The latest stop of all samples is taken, as the last one delivered need not be the
            // last one shown.
            LONGLONG end = 0;
            for (const CollectedSample& sample : samples)
                if (sample.timed)
                    end = std::max(end, sample.stop);
            // Two frames, or 80 ms, are allowed, since audio packets don't end exactly where the
            // pictures do.
            EXPECT_NEAR(duration, end, 2 * kFrameTime) << "to the title's end";
        }

        // The pictures: as many as ffprobe counts in the sectors, one per frame time.
        const int pictures = NativePacketCount(sectors, kVideoId);
        // Counts start codes in the delivered bytes, so a lost or doubled picture shows up even if
        // the times look right.
        EXPECT_EQ(pictures, PictureCount(sinks[kVideoId]->Bytes()));
        // Ties the count to the chapter table: 50 pictures, for instance, would have to make 2
        // seconds, give or take one frame.
        EXPECT_NEAR(duration, pictures * kFrameTime, kFrameTime);
    }
}

TEST_F(DvdSourceStreams, TheSubtitlePictureComesAtItsTime)
{
    ComPtr<IPin> subpicturePin;
    for (const PinEntry& pin : OutputPins(graph.demuxer.Get()))
        if (pin.subtype == MEDIASUBTYPE_DVD_SUBPICTURE)
            subpicturePin = pin.pin;
    // Without this check a missing pin would only show up later, as a failed connection.
    ASSERT_TRUE(subpicturePin);
    // The sub-picture pin has the major type video and differs from the video pin only in its
    // subtype. The other pins stay unconnected, and the run still has to complete.
    CCollectingSink* sink = Collect(subpicturePin.Get(), MEDIATYPE_Video);
    ASSERT_EQ(EC_COMPLETE, graph.Run());
    const std::vector<CollectedSample> samples = sink->Samples();
    ASSERT_FALSE(samples.empty());
    ASSERT_TRUE(samples.front().timed);
    // Due 0.2 seconds into the title, with 0.05 seconds allowed either way.
    EXPECT_NEAR(2 * kUnitsPerSecond / 10, samples.front().start, kUnitsPerSecond / 20);
    const std::string bytes = sink->Bytes();
    ASSERT_GE(bytes.size(), 2u);
    // A sub-picture unit starts with its own size, high byte first: 01 90 would be 400 bytes. The
    // casts keep bytes from 0x80 up from turning negative. A size equal to all the bytes received
    // means one unit, complete and without anything after it.
    const size_t declared = static_cast<BYTE>(bytes[0]) << 8 | static_cast<BYTE>(bytes[1]);
    EXPECT_EQ(bytes.size(), declared) << "one whole sub-picture unit";
}

// A copy of the disc in a folder of its own, to change.
struct DiscCopy
{
    DiscCopy()
    {
        const CString from = BuildMediaPath("containers\\MixedDVD\\VIDEO_TS\\");
        CreateDirectoryA(folder / "VIDEO_TS", nullptr);
        WIN32_FIND_DATAA found;
        HANDLE search = FindFirstFileA(from + "*", &found);
        // Counts the copies that succeeded. A constructor can't use fatal assertions, so a test
        // checks the count instead.
        for (BOOL more = search != INVALID_HANDLE_VALUE; more; more = FindNextFileA(search, &found))
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                copied += CopyFileA(from + found.cFileName, File(found.cFileName), FALSE) ? 1 : 0;
        if (search != INVALID_HANDLE_VALUE)
            FindClose(search);
    }

    CString File(LPCSTR name) const { return folder / (CString("VIDEO_TS\\") + name); }

    // Sets the scrambling control of every elementary stream packet, as a CSS disc has it.
    bool Scramble(LPCSTR vob) const
    {
        // Changes only the flag, not the payload: a refusal then comes from the marking itself.
        std::string bytes = testsupport::ReadFileBytes(File(vob));
        for (size_t sector = 0; sector + 2048 <= bytes.size(); sector += 2048) {
            // A pack header fills the sector's first 14 bytes, so the packet's start code is at
            // 0x0E and its stream id at 0x11.
            const auto stream = static_cast<BYTE>(bytes[sector + 0x11]);
            // 0xBD carries AC-3 and sub-pictures, ids from 0xC0 up the MPEG audio and video.
            // System headers, padding and navigation packets have lower ids and no scrambling
            // bits, so they are left alone.
            if (bytes.compare(sector + 0x0E, 3, std::string("\0\0\1", 3)) == 0 && (stream == 0xBD || stream >= 0xC0))
                bytes[sector + 0x14] = static_cast<char>(bytes[sector + 0x14] | 0x10);
        }
        // Fails for an empty or unreadable file, so a wrong name can't pass for a scrambled disc.
        return !bytes.empty() && testsupport::WriteFileBytes(File(vob), bytes);
    }

    HRESULT Load()
    {
        // Returns the first failure. The filter stays in source even if the load fails, which lets
        // a test look at its pins.
        HRESULT hr = graph.AddFilterByClsid(CLSID_PwDvdPlusSource, source.Put(), L"Source");
        ComPtr<IFileSourceFilter> file;
        if (SUCCEEDED(hr))
            hr = source.As(IID_IFileSourceFilter, file);
        return SUCCEEDED(hr) ? file->Load(Wide(folder.Path()).c_str(), nullptr) : hr;
    }

    // Members are destroyed in reverse order, so the filter and the graph go before the folder
    // that they read from.
    testsupport::TempFolder folder;
    int copied = 0;
    CDSLibGraph graph;
    ComPtr<IBaseFilter> source;
};

TEST(DvdSourceRefusal, ProtectedOrUnreadableDiscsFailToLoadWithoutPins)
{
    struct Case
    {
        LPCSTR name;
        // A plain function pointer suffices, as the lambdas capture nothing. False means that the
        // change itself failed, which stops the test before the load.
        bool (*change)(const DiscCopy& disc);
        HRESULT expected;
    };
    // The unchanged copy is the control: it shows that the others fail because of their change and
    // not because of the copying.
    const Case cases[] = {
        {"unchanged", [](const DiscCopy&) { return true; }, S_OK},
        {"first title set scrambled", [](const DiscCopy& disc) { return disc.Scramble("VTS_01_1.VOB"); },
         VFW_E_COPYPROT_FAILED},
        {"first title set's VOB missing", [](const DiscCopy& disc) { return !!DeleteFileA(disc.File("VTS_01_1.VOB")); },
         VFW_E_INVALID_FILE_FORMAT},
        {"VOB cut short",
         [](const DiscCopy& disc) {
             // Half of the VOB is gone while the IFO still names all of its sectors.
             const std::string bytes = testsupport::ReadFileBytes(disc.File("VTS_01_1.VOB"));
             return testsupport::WriteFileBytes(disc.File("VTS_01_1.VOB"), bytes.substr(0, bytes.size() / 2));
         },
         VFW_E_INVALID_FILE_FORMAT},
        {"IFO files emptied",
         [](const DiscCopy& disc) {
             // The BUP files are backups of the IFO files, so they are emptied too; otherwise the
             // disc could still be described by them. The write stands before "&& done" so that
             // every file is written even after one has failed.
             bool done = true;
             for (LPCSTR name :
                  {"VIDEO_TS.IFO", "VIDEO_TS.BUP", "VTS_01_0.IFO", "VTS_01_0.BUP", "VTS_02_0.IFO", "VTS_02_0.BUP"})
                 done = testsupport::WriteFileBytes(disc.File(name), std::string()) && done;
             return done;
         },
         VFW_E_INVALID_FILE_FORMAT},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // A new copy for each case, since the changes are made to the files themselves.
        DiscCopy disc;
        // Six IFO and BUP files and one VOB for each of the two title sets.
        ASSERT_EQ(8, disc.copied);
        ASSERT_TRUE(test.change(disc));
        EXPECT_EQ(test.expected, disc.Load());
        // Tells a refused load from a filter that could not be created.
        ASSERT_TRUE(disc.source);
        EXPECT_EQ(test.expected == S_OK, !!testsupport::PinOf(disc.source.Get(), PINDIR_OUTPUT))
            << "pins only for a disc that loaded";
    }
}

TEST(DvdSourceRefusal, AProtectedTitleIsRefusedOnApplyAndThePinsStay)
{
    DiscCopy disc;
    // Only the second title set is marked, so the load, which applies the first title, still
    // succeeds.
    ASSERT_TRUE(disc.Scramble("VTS_02_1.VOB"));
    ASSERT_EQ(S_OK, disc.Load());
    ComPtr<IDvdPlusControls2> controls;
    ASSERT_HRESULT_SUCCEEDED(disc.source.As(IID_IDvdPlusControls2, controls));
    // Selecting a protected title is allowed; the refusal comes when it is applied.
    ASSERT_EQ(S_OK, controls->SelectTitle(1));
    EXPECT_EQ(VFW_E_COPYPROT_FAILED, controls->Apply());
    // A refused Apply has to leave everything as it was: the second title would have two pins, not
    // four, and the current title below has to remain 0.
    EXPECT_EQ(4u, OutputPins(disc.source.Get()).size()) << "the first title's pins";
    ComPtr<IDvdSourceInfo> info;
    ASSERT_HRESULT_SUCCEEDED(disc.source.As(IID_IDvdSourceInfo, info));
    LONG current = -1;
    EXPECT_EQ(S_OK, info->GetCurrentTitle(&current));
    EXPECT_EQ(0, current);
}

}  // namespace
