/*
 * Runs CDSLibPlayerMediaDetector over sample media, disc folders and files built on the fly, and
 * checks what it reports about them. A test first calls Analyse and then reads the kind, the
 * source name, the counts and the records, since the getters describe the path analysed last. The
 * fixture's helpers turn a getter's out-parameter into a plain value and check the getter's own
 * success on the way. Several tests analyse twice on one object, so they also check that a new
 * answer, or a failure, replaces the old one. The byte builders further down assemble RIFF WAVE
 * files, so that a single header field can be made impossible.
 */
#include "support/DShowTestGraph.h"
#include "support/TempFolder.h"
#include "support/ThreadPump.h"

#include "DSLibPlayerMediaDetector.h"
#include "support/DiscImages.h"

#include <qedit.h>
#include <strsafe.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <string>

using testsupport::BuildMediaPath;
using testsupport::TempFolder;

namespace {

// Converts with the ANSI code page. The length of -1 makes the call include the terminator, so
// text and terminator together have 520 characters of room (MAX_PATH * 2).
std::wstring Wide(LPCSTR text)
{
    WCHAR buffer[MAX_PATH * 2] = {};
    MultiByteToWideChar(CP_ACP, 0, text, -1, buffer, std::size(buffer));
    return buffer;
}

std::wstring MediaPath(LPCSTR name)
{
    return Wide(BuildMediaPath(CString("containers\\") + name));
}

class Detector : public testing::Test
{
protected:
    // Goes through the wide overload; DvdFolder calls the narrow one directly.
    HRESULT Analyse(const std::wstring& path) { return detector.Analyse(path.c_str(), 0); }

    // The reported length excludes the terminator. After a failed analysis the getter is still
    // expected to succeed, with an empty name and a length of 0.
    std::string SourceName()
    {
        char name[64] = {};
        LONG length = -1;
        EXPECT_EQ(S_OK, detector.GetSourceName(name, std::size(name), &length));
        EXPECT_EQ(static_cast<LONG>(std::strlen(name)), length);
        return name;
    }

    // GUID_NULL is a regular answer here: it means that no analysis has succeeded since the last
    // reset, and the getter still returns S_OK.
    GUID Kind()
    {
        GUID kind = GUID_NULL;
        EXPECT_EQ(S_OK, detector.GetSourceKind(&kind));
        return kind;
    }

    LONG AudioCount()
    {
        // Starting at -1 keeps a getter that succeeds without writing from passing as "no
        // streams".
        LONG count = -1;
        EXPECT_EQ(S_OK, detector.GetAudioStreamCount(&count));
        return count;
    }

    LONG VideoCount()
    {
        LONG count = -1;
        EXPECT_EQ(S_OK, detector.GetVideoStreamCount(&count));
        return count;
    }

    // Must stay declared before the detector. Members are initialised in declaration order, so the
    // other way round this E_FAIL would overwrite the result that the constructor stored through
    // the pointer.
    HRESULT created = E_FAIL;
    // GoogleTest builds a new fixture for each test, so a detector's state carries over within a
    // test but not between tests.
    CDSLibPlayerMediaDetector detector{&created};
};

}  // namespace

TEST_F(Detector, MediaFilesThroughTheLibrarysDemultiplexers)
{
    // One row for each file. The length of audioTags is also the expected number of audio streams,
    // and channels and sampleRate apply to each of them. The elementary stream has no audio, hence
    // its empty list and zeros.
    struct Case
    {
        const char* name;
        GUID kind;
        const char* description;
        LONG width;
        DWORD compression;
        std::vector<WORD> audioTags;
        WORD channels;
        DWORD sampleRate;
    } const cases[] = {
        {"program.mpg", MEDIASUBTYPE_MPEG2_PROGRAM, "MPEG2", 160, 0, {0x50, 0x50}, 1, 48000},
        {"dvd-program.mpg", MEDIASUBTYPE_MPEG2_PROGRAM, "MPEG2", 352, 0, {0x2000, 0x2000}, 1, 48000},
        {"elementary.m1v", MEDIASUBTYPE_MPEG1Video, "MPEG1", 160, 0, {}, 0, 0},
        {"system.mpg", MEDIASUBTYPE_MPEG1System, "MPEG1", 160, 0, {0x50}, 1, 44100},
        {"vcd.mpg", MEDIASUBTYPE_MPEG1System, "MPEG1", 352, 0, {0x50}, 2, 44100},
        {"vcd.dat", MEDIASUBTYPE_MPEG1VideoCD, "MPEG1", 352, 0, {0x50}, 2, 44100},
        {"clip.mp4", DSLibSourceKindMp4, "MPEG4", 160, MAKEFOURCC('m', 'p', '4', 'v'), {0x0AAC}, 2, 44100},
        {"clip.flv", DSLibSourceKindFlv, "FLV", 160, MAKEFOURCC('F', 'L', 'V', '1'), {0x55}, 1, 44100},
    };
    // One detector serves all rows, so each analysis has to replace the streams of the file before
    // it. A failed ASSERT ends the whole test, and the remaining rows are then not run.
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Wine's own MPEG-1 splitter never finished a video CD's stream.
        testsupport::Watchdog watchdog(test.name, 30000);
        ASSERT_EQ(S_OK, Analyse(MediaPath(test.name)));
        EXPECT_EQ(test.kind, Kind());
        EXPECT_EQ("Media file", SourceName());
        EXPECT_EQ(S_OK, detector.IsMediaFile());
        EXPECT_EQ(S_FALSE, detector.IsDvd());
        ASSERT_EQ(1, VideoCount());
        DSLibVideoStreamInfo video;
        ASSERT_EQ(S_OK, detector.GetVideoStreamInfo(0, &video));
        // A literal instead of sizeof, so that a size which changes along with the struct is
        // noticed.
        EXPECT_EQ(584u, video.size);
        EXPECT_STREQ(test.description, video.description);
        EXPECT_EQ(test.width, video.width);
        EXPECT_EQ(test.compression, video.compression);
        EXPECT_NEAR(25.0, video.frameRate, 0.01);
        EXPECT_NEAR(2.0, video.durationSeconds, 0.1);
        // The integer duration counts units of 100 ns and must be the rounded value of the
        // seconds: 2.0 s gives 20000000.
        EXPECT_EQ(video.duration, static_cast<LONGLONG>(std::llround(video.durationSeconds * 10000000)));
        EXPECT_EQ(0, video.streamIndex);
        // Has to hold before the loop, which uses the stream index to read audioTags.
        ASSERT_EQ(static_cast<LONG>(test.audioTags.size()), AudioCount());
        for (LONG index = 0; index < AudioCount(); ++index) {
            DSLibAudioStreamInfo audio;
            ASSERT_EQ(S_OK, detector.GetAudioStreamInfo(index, &audio));
            EXPECT_EQ(552u, audio.size);
            EXPECT_EQ(test.audioTags[index], audio.formatTag);
            EXPECT_EQ(test.channels, audio.channels);
            EXPECT_EQ(test.sampleRate, audio.samplesPerSec);
            EXPECT_NEAR(2.0, audio.durationSeconds, 0.25);
            // Audio streams are numbered on their own: the first one is 0 although the video
            // stream has index 0 too.
            EXPECT_EQ(index, audio.streamIndex);
        }
    }
}

TEST_F(Detector, OtherFilesThroughTheDiscoveredFilters)
{
    ASSERT_EQ(S_OK, Analyse(MediaPath("tone.wav")));
    CLSID parser = GUID_NULL;
    ASSERT_EQ(S_OK, detector.GetSourceClsid(&parser));
    EXPECT_NE(GUID_NULL, parser);
    EXPECT_EQ(parser, Kind()) << "the kind becomes the parser's class id";
    EXPECT_EQ(0, VideoCount());
    ASSERT_EQ(1, AudioCount());
    DSLibAudioStreamInfo audio;
    // The Details getter fills the same record type as GetAudioStreamInfo, so the test covers both
    // ways to the data.
    ASSERT_EQ(S_OK, detector.GetAudioStreamDetails(0, &audio));
    EXPECT_EQ(WAVE_FORMAT_PCM, audio.formatTag);
    EXPECT_EQ(1, audio.channels);
    EXPECT_EQ(22050u, audio.samplesPerSec);
    EXPECT_NEAR(2.0, audio.durationSeconds, 0.01);

    // Wine decodes DV itself: the discovery finds its parser although the
    // DV splitter and decoder are missing.
    ASSERT_EQ(S_OK, Analyse(MediaPath("dv.avi")));
    // The same detector held the wave file's answer until now, which had no video stream.
    ASSERT_EQ(1, VideoCount());
    DSLibVideoStreamInfo video;
    ASSERT_EQ(S_OK, detector.GetVideoStreamInfo(0, &video));
    EXPECT_EQ(720, video.width);
    EXPECT_EQ(576, video.height);
    // The tolerance is slightly more than one frame, which lasts 0.04 s at the 25 frames a second
    // of 576-line DV.
    EXPECT_NEAR(0.2, video.durationSeconds, 0.05);
    EXPECT_EQ(1, AudioCount());
}

TEST_F(Detector, AFileNoFilterReadsEndsWithTheSystemDetectorsAnswer)
{
    const std::wstring path = MediaPath("clip.wmv");
    // The system's detector is asked first and its code becomes the expected value, so the test
    // does not depend on one particular error.
    ComPtr<IMediaDet> system;
    ASSERT_EQ(S_OK, CoCreateInstance(CLSID_MediaDet, nullptr, CLSCTX_INPROC_SERVER, IID_IMediaDet, system.PutVoid()));
    BSTR name = SysAllocString(path.c_str());
    const HRESULT systemAnswer = system->put_Filename(name);
    // put_Filename takes the string as an input, so it still belongs to the caller and is freed
    // here, before the ASSERT that may leave the test.
    SysFreeString(name);
    ASSERT_TRUE(FAILED(systemAnswer)) << "Wine reads no Windows Media file here";

    EXPECT_EQ(systemAnswer, Analyse(path));
    EXPECT_EQ(GUID_NULL, Kind()) << "a failed analysis leaves the detector reset";
    EXPECT_EQ("", SourceName());
    EXPECT_EQ(0, AudioCount());
}

TEST_F(Detector, DvdFolder)
{
    const CString folder = BuildMediaPath("containers\\DVD");
    // The cast selects the narrow overload, and the folder is the one above VIDEO_TS, which the
    // detector has to find by itself.
    ASSERT_EQ(S_OK, detector.Analyse(static_cast<LPCSTR>(folder), 0)) << "a narrow path, without VIDEO_TS";
    EXPECT_EQ(DSLibSourceKindDvdVideo, Kind());
    EXPECT_EQ(S_OK, detector.IsDvd());
    EXPECT_EQ(S_FALSE, detector.IsMediaFile());
    EXPECT_EQ(0, AudioCount()) << "the disc's streams are not listed";
    EXPECT_EQ(0, VideoCount());

    // Room for three characters and the terminator. The name is cut to fit, but the length is that
    // of the whole name, so a caller learns from it that 11 characters are needed.
    char name[4];
    LONG length = 0;
    EXPECT_EQ(STRSAFE_E_INSUFFICIENT_BUFFER, detector.GetSourceName(name, std::size(name), &length));
    EXPECT_STREQ("DVD", name);
    EXPECT_EQ(10, length);

    LONG titles = 0;
    ASSERT_EQ(S_OK, detector.GetTitleCount(&titles));
    ASSERT_EQ(2, titles);
    // Indexed by the zero-based title: the first has two chapters, the second has one.
    const LONG chapterCounts[] = {2, 1};
    for (LONG title = 0; title < titles; ++title) {
        SCOPED_TRACE(title);
        LONG chapters = 0;
        ASSERT_EQ(S_OK, detector.GetChapterCount(title, &chapters));
        EXPECT_EQ(chapterCounts[title], chapters);
        LONGLONG total = 0;
        for (LONG chapter = 0; chapter < chapters; ++chapter) {
            LONGLONG duration = 0;
            ASSERT_EQ(S_OK, detector.GetChapterDuration(title, chapter, 0, &duration));
            // Dividing by 1e7 turns units of 100 ns into seconds.
            EXPECT_NEAR(1.0, duration / 1e7, 0.1);
            total += duration;
            char first[512] = "x", second[512] = "x";
            // With -1 as the start, an output left unwritten shows in the sum below: one of them
            // alone makes it -1 instead of 0.
            LONG firstSet = -1, secondSet = -1, preferSecond = -1;
            EXPECT_EQ(S_OK, detector.GetChapterText(title, chapter, &firstSet, first, std::size(first), &secondSet,
                                                    second, std::size(second), &preferSecond));
            EXPECT_EQ(0, firstSet + secondSet + preferSecond) << "DVDs carry no chapter names";
        }
        LONGLONG duration = 0;
        ASSERT_EQ(S_OK, detector.GetTitleDuration(title, 0, &duration, 0));
        // Compared exactly: a title lasts as long as its chapters together, with no separate
        // rounding.
        EXPECT_EQ(total, duration);

        DvdSourceTitleInfo info = {};
        ASSERT_EQ(S_OK, detector.GetTitleInfo(title, &info));
        EXPECT_EQ(120, info.size);
        EXPECT_EQ(352, info.width);
        EXPECT_EQ(288, info.height);
        EXPECT_DOUBLE_EQ(25.0, info.frameRate);
        EXPECT_EQ(4, info.aspectX);

        LONG audio = 0;
        ASSERT_EQ(S_OK, detector.GetTitleAudioCount(title, &audio));
        ASSERT_EQ(2, audio);
        const char* const languages[] = {"English", "German"};
        for (LONG stream = 0; stream < audio; ++stream) {
            DvdSourceAudioStreamInfo record = {};
            ASSERT_EQ(S_OK, detector.GetTitleAudioInfo(title, stream, &record));
            EXPECT_STREQ(languages[stream], record.language);
            EXPECT_EQ(DVD_AUDIO_AC3, record.coding);
            // AC-3 streams on a DVD are numbered from 0x80, so the two are 0x80 and 0x81.
            // Subpictures are numbered from 0x20, as checked below.
            EXPECT_EQ(0x80 + stream, record.streamId);
        }
        LONG subpictures = 0;
        ASSERT_EQ(S_OK, detector.GetTitleSubpictureCount(title, &subpictures));
        ASSERT_EQ(1, subpictures);
        DvdSourceSubpictureInfo subpicture = {};
        ASSERT_EQ(S_OK, detector.GetTitleSubpictureInfo(title, 0, &subpicture));
        // Subpictures are checked by their two-letter code, whereas the audio records above give
        // the language's name.
        EXPECT_STREQ("en", subpicture.languageCode);
        EXPECT_EQ(0x20, subpicture.streamId);
    }
    // Titles count from 0, so 2 equals the number of titles and is the first index out of range.
    LONG chapters = 0;
    EXPECT_EQ(E_INVALIDARG, detector.GetChapterCount(2, &chapters)) << "no third title";
}

TEST_F(Detector, AudioCdFolderImage)
{
    TempFolder disc;
    // The numbers are track lengths in sectors. A CD plays 75 sectors a second, so the tracks last
    // one and two seconds.
    testsupport::WriteCdImage(disc.Path(), {75, 150});
    ASSERT_EQ(S_OK, Analyse(Wide(disc.Path())));
    EXPECT_EQ(DSLibSourceKindAudioCd, Kind());
    EXPECT_EQ("Audio-CD Source", SourceName());
    EXPECT_EQ(S_OK, detector.IsAudioCd());
    EXPECT_EQ(S_FALSE, detector.IsMediaFile());
    LONG titles = 0, chapters = 0;
    ASSERT_EQ(S_OK, detector.GetTitleCount(&titles));
    EXPECT_EQ(1, titles) << "the tracks are the chapters of one title";
    ASSERT_EQ(S_OK, detector.GetChapterCount(0, &chapters));
    ASSERT_EQ(2, chapters);
    LONGLONG duration = 0;
    // Chapter 1 is the second track: 150 / 75 = 2 s, or 20000000 units of 100 ns.
    ASSERT_EQ(S_OK, detector.GetChapterDuration(0, 1, 0, &duration));
    EXPECT_EQ(20000000, duration) << "150 sectors";
    ASSERT_EQ(S_OK, detector.GetTitleDuration(0, 0, &duration, 0));
    // Both tracks together: 225 sectors / 75 = 3 s.
    EXPECT_EQ(30000000, duration);
    DvdSourceAudioStreamInfo audio = {};
    ASSERT_EQ(S_OK, detector.GetTitleAudioInfo(0, 0, &audio));
    EXPECT_EQ(2, audio.channels);
    EXPECT_EQ(44100, audio.sampleRate);
}

TEST_F(Detector, DvdVrFolderAndTheDiscInformationOfOtherKinds)
{
    TempFolder vr;
    testsupport::WriteDvdVrFolder(vr.Path());
    ASSERT_EQ(S_OK, Analyse(Wide(vr.Path())));
    EXPECT_EQ(DSLibSourceKindDvdVr, Kind());
    EXPECT_EQ("MVR Source", SourceName());
    EXPECT_EQ(S_OK, detector.IsMvr());
    // The kind is recognised and the analysis succeeds, yet the title getters fail. Callers have
    // to look at the kind before they ask for titles.
    LONG titles = 0;
    EXPECT_EQ(E_FAIL, detector.GetTitleCount(&titles)) << "no disc information for DVD-VR";

    ASSERT_EQ(S_OK, Analyse(MediaPath("program.mpg")));
    EXPECT_EQ(E_FAIL, detector.GetTitleCount(&titles)) << "nor for a media file";
    DSLibVideoStreamInfo video;
    // The file has one video stream, so only index 0 is valid.
    EXPECT_EQ(E_INVALIDARG, detector.GetVideoStreamDetails(1, &video)) << "an index equal to the count";
    // Index 0 exists in this file, so the error comes from the null record and not from the index.
    EXPECT_EQ(E_POINTER, detector.GetAudioStreamInfo(0, nullptr));
}

TEST_F(Detector, APathWhoseKindFailsLeavesTheDetectorReset)
{
    // A successful analysis comes first so that there is something to clear: one video and two
    // audio streams. Without it the zeros below would hold for a detector that never resets.
    ASSERT_EQ(S_OK, Analyse(MediaPath("program.mpg")));
    ASSERT_EQ(3, AudioCount() + VideoCount());
    EXPECT_EQ(E_FAIL, Analyse(L"C:\\nowhere\\movie.ifo"));
    EXPECT_EQ(GUID_NULL, Kind());
    EXPECT_EQ(0, AudioCount() + VideoCount());
    EXPECT_EQ("", SourceName());
    // A bare nullptr would fit the narrow and the wide overload alike; the cast picks one.
    EXPECT_EQ(E_POINTER, detector.Analyse(static_cast<LPCWSTR>(nullptr), 0));
}

TEST_F(Detector, AnswersItsThreeInterfaces)
{
    // The constructor reports through the fixture's pointer, which held E_FAIL before.
    EXPECT_EQ(S_OK, created);
    // The non-delegating query asks the object itself and not an outer object that might aggregate
    // it.
    for (const IID* iid : {&IID_IPlayerMediaAnalyzer, &IID_IPlayerDVDInfo, &IID_IDSLibSourceMediaInfo}) {
        ComPtr<IUnknown> face;
        EXPECT_EQ(S_OK, detector.NonDelegatingQueryInterface(*iid, face.PutVoid()));
    }
    ComPtr<IUnknown> other;
    EXPECT_EQ(E_NOINTERFACE, detector.NonDelegatingQueryInterface(IID_IBaseFilter, other.PutVoid()));
}

TEST_F(Detector, AnMp4WithoutTracksHasNoStreams)
{
    TempFolder folder;
    // The length of 16 is passed because the text begins with a zero byte, at which the string
    // would otherwise end. The literal is split before "free" because the f would be read as
    // another hex digit of \x08. The moov box announces 16 bytes: its own header of 8 and an empty
    // free box of 8.
    const std::string movie("\0\0\0\x10moov\0\0\0\x08"
                            "free",
                            16);
    ASSERT_TRUE(testsupport::WriteFileBytes(folder / "empty.mp4", movie));
    EXPECT_EQ(E_INVALIDARG, Analyse(Wide(folder / "empty.mp4")));
    EXPECT_EQ(GUID_NULL, Kind());
}

TEST_F(Detector, AnMpeg1SystemStreamWithoutStreamsFailsAtOnce)
{
    // Only the video CD's first sector: the system header and padding.
    TempFolder folder;
    const std::string whole = testsupport::ReadFileBytes(BuildMediaPath("containers\\vcd.mpg"));
    // The file must be longer than one sector, or the cut below would remove nothing.
    ASSERT_GT(whole.size(), 2324u);
    // A video CD sector carries 2324 bytes of MPEG data, so this keeps exactly the first one.
    ASSERT_TRUE(testsupport::WriteFileBytes(folder / "head.mpg", whole.substr(0, 2324)));
    testsupport::Watchdog watchdog("head.mpg", 30000);
    // Any failure code will do. What matters is that the call returns, which the watchdog guards,
    // and that the detector is reset.
    EXPECT_TRUE(FAILED(Analyse(Wide(folder / "head.mpg"))));
    EXPECT_EQ(GUID_NULL, Kind());
    EXPECT_EQ(0, AudioCount() + VideoCount());
}

namespace {

// Writes the lowest byte first, as RIFF requires: Little(16, 4) gives 10 00 00 00. The count may
// be at most 4, since shifting a DWORD by 32 bits is undefined.
std::string Little(DWORD value, int bytes)
{
    std::string text;
    for (int index = 0; index < bytes; ++index)
        text += static_cast<char>(value >> (8 * index) & 0xFF);
    return text;
}

// A RIFF WAVE file of its format chunk and a data chunk that announces
// dataSize bytes and holds heldBytes zeros.
std::string WaveFile(const std::string& format, DWORD dataSize, DWORD heldBytes = 4096)
{
    // The held bytes are counted apart from dataSize, so a test can make the data chunk announce
    // more than follows.
    const std::string data(heldBytes, '\0');
    const std::string chunks = "fmt " + Little(static_cast<DWORD>(format.size()), 4) + format + "data" +
                               Little(dataSize, 4) + data;
    // The RIFF size covers "WAVE" and the chunks really present, so only the data chunk's size can
    // be untrue. For a 16-byte format and 4096 zeros it is 4 + 8 + 16 + 8 + 4096 = 4132.
    return "RIFF" + Little(static_cast<DWORD>(4 + chunks.size()), 4) + "WAVE" + chunks;
}

// WAVEFORMATEX without its extra bytes.
std::string WaveFormat(WORD tag, WORD channels, DWORD rate, DWORD bytesPerSecond, WORD blockAlign, WORD bits)
{
    // Adds up to 16 bytes, the whole format chunk of plain PCM. Nothing is checked against
    // anything else, so callers can combine fields that contradict each other.
    return Little(tag, 2) + Little(channels, 2) + Little(rate, 4) + Little(bytesPerSecond, 4) + Little(blockAlign, 2) +
           Little(bits, 2);
}

// MPEGLAYER3WAVEFORMAT with the MPEG block size and frames per block.
std::string Mp3Format(WORD blockSize, WORD framesPerBlock)
{
    // The 12 is the count of extra bytes that follow: 2 + 4 + 2 + 2 + 2. With the 16 bytes before
    // it and the count itself, the chunk has 30 bytes.
    return WaveFormat(0x55, 2, 44100, 16000, 1, 0) + Little(12, 2) + Little(1, 2) + Little(2, 4) +
           Little(blockSize, 2) + Little(framesPerBlock, 2) + Little(0, 2);
}

}  // namespace

TEST_F(Detector, AWaveHeaderNoSoundCanHaveIsRefusedAtOnce)
{
    struct Case
    {
        const char* what;
        std::string bytes;
    };
    // Each row breaks one thing and keeps the rest plausible. In the second, 417 is a normal frame
    // size (144 * 128000 / 44100, rounded down), and only the announced data is too large. In the
    // third, block size and byte rate agree with 65535 channels of 8 bits, and 0x20000 bytes hold
    // two whole blocks, so the channel count alone has to cause the refusal.
    const Case cases[] = {
        {"an MPEG layer-3 block larger than the file", WaveFile(Mp3Format(0xFFFF, 0xFFFF), 4096)},
        {"an MPEG layer-3 stream larger than the file", WaveFile(Mp3Format(417, 1), 0xFFFFFFF0u)},
        {"65535 channels", WaveFile(WaveFormat(1, 0xFFFF, 8000, 8000 * 0xFFFFu, 0xFFFF, 8), 0x20000, 0x20000)},
        {"no channel", WaveFile(WaveFormat(1, 0, 8000, 16000, 2, 16), 4096)},
    };
    TempFolder folder;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        const CString path = folder / "damaged.wav";
        ASSERT_TRUE(testsupport::WriteFileBytes(path, test.bytes));
        testsupport::Watchdog watchdog(test.what, 30000);
        // All four must give this same code, not just some failure.
        EXPECT_EQ(VFW_E_INVALID_FILE_FORMAT, Analyse(Wide(path)));
        EXPECT_EQ(GUID_NULL, Kind());
    }
}

TEST_F(Detector, ARecordingCutShortIsStillSound)
{
    // Plain samples whose data chunk announces more than the file holds:
    // an interrupted recording, or one streamed without its size.
    const std::string pcm = WaveFormat(1, 2, 8000, 32000, 4, 16);
    // The first size is 1048576 bytes, about 33 seconds, while the file holds one second. The MPEG
    // layer-3 case above is refused for the same mismatch; plain samples must be accepted, as they
    // can be played up to where they end.
    const std::pair<const char*, DWORD> cases[] = {{"cut short", 0x100000}, {"size never filled in", 0xFFFFFFFFu}};
    TempFolder folder;
    for (const auto& [what, dataSize] : cases) {
        SCOPED_TRACE(what);
        const CString path = folder / "cut.wav";
        ASSERT_TRUE(testsupport::WriteFileBytes(path, WaveFile(pcm, dataSize, 32000)));
        testsupport::Watchdog watchdog(what, 30000);
        EXPECT_EQ(S_OK, Analyse(Wide(path)));
        EXPECT_EQ(1, AudioCount());
    }
}
