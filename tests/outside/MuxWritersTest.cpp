/*
 * Sends short generated clips through the MP4, FLV and AVI writers and checks the resulting files
 * with ffprobe. The tests share an order: make the clip in a temporary folder, build the graph,
 * set the writer's options, connect, run, probe. Where a test does not finish the file itself, the
 * graph sits in an inner scope that ends before the probe, because the output gets its final name
 * when the writer leaves the graph. The table-driven tests trace the case name, so a failure tells
 * which row it belongs to.
 */
#include "MuxWriterChecks.h"
#include "support/TempFolder.h"

#include "IFileWriterControl.h"
#include "IMp4WriterConfig.h"
#include "OutsideFilterClsids.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace {

// One frame at 25 frames a second, the rate the stored files are checked for; it serves as the
// base of the duration tolerances.
constexpr double kFrameSeconds = 0.04;

// One row of the storing test: the first fields say how to make the clip and read it, the last
// ones what ffprobe must report of the output.
struct StoreCase
{
    const char* name;
    const CLSID* writer;
    bool mp4Source;
    const char* clipOptions;
    const char* clipName;
    // Runs after Build and before Connect. A null entry makes an empty function, which the test
    // skips, leaving the writer at its defaults.
    std::function<HRESULT(IBaseFilter*)> configure;
    const char* output;
    const char* formatName;
    const char* brand;  // empty: none asked
    const char* videoCodec;
    const char* audioCodec;
};

// A writer without the interface gives its QueryInterface error back, so the assertion in the test
// shows that code and config is not touched.
HRESULT Mp4FileType(IBaseFilter* writer, LONG type)
{
    ComPtr<IMp4WriterConfig> config;
    const HRESULT hr = writer->QueryInterface(IID_IMp4WriterConfig, config.PutVoid());
    return FAILED(hr) ? hr : config->SetFileType(type);
}

HRESULT AviContainer(IBaseFilter* writer)
{
    ComPtr<IFileWriterType> type;
    const HRESULT hr = writer->QueryInterface(IID_IFileWriterType, type.PutVoid());
    return FAILED(hr) ? hr : type->SetContainer(FILE_WRITER_AVI);
}

// The mp4 and 3gp clips go through the MP4 source and the flv clips through the Flash
// demultiplexer, so mp4Source has to match the clip's extension. The four MP4 rows share one
// format name, as ffprobe names the whole family alike; the brand is what tells their file types
// apart. The H.263 row sets 176x144 because that codec takes a few fixed picture sizes.
const StoreCase kStoreCases[] = {
    {"mp4 h264 aac", &CLSID_PwMp4Writer, true, "-c:v libx264 -bf 0 -c:a aac", "clip.mp4",
     [](IBaseFilter* w) { return Mp4FileType(w, MP4_FILE_MP4); }, "out.mp4", "mov,mp4,m4a,3gp,3g2,mj2", "isom", "h264",
     "aac"},
    {"psp mpeg4 aac", &CLSID_PwMp4Writer, true, "-c:v mpeg4 -c:a aac", "clip.mp4",
     [](IBaseFilter* w) { return Mp4FileType(w, MP4_FILE_PSP); }, "out.MP4", "mov,mp4,m4a,3gp,3g2,mj2", "MSNV", "mpeg4",
     "aac"},
    {"3gpp h263 aac", &CLSID_PwMp4Writer, true, "-c:v h263 -s 176x144 -c:a aac -ar 22050", "clip.3gp",
     [](IBaseFilter* w) { return Mp4FileType(w, MP4_FILE_3GPP); }, "out.3gp", "mov,mp4,m4a,3gp,3g2,mj2", "3gp4", "h263",
     "aac"},
    {"3gpp2 mpeg4 aac", &CLSID_PwMp4Writer, true, "-c:v mpeg4 -c:a aac", "clip.mp4",
     [](IBaseFilter* w) { return Mp4FileType(w, MP4_FILE_3GPP2); }, "out.3g2", "mov,mp4,m4a,3gp,3g2,mj2", "3g2a",
     "mpeg4", "aac"},
    {"flv flv1 mp3", &CLSID_FlvFileMuxer, false, "-c:v flv -c:a libmp3lame", "clip.flv", nullptr, "out.flv", "flv", "",
     "flv1", "mp3"},
    {"flv h264 aac", &CLSID_FlvFileMuxer, true, "-c:v libx264 -bf 0 -c:a aac", "clip.mp4", nullptr, "out.flv", "flv",
     "", "h264", "aac"},
    {"avi mpeg4 aac", &CLSID_PwAviWriterMs, true, "-c:v mpeg4 -c:a aac", "clip.mp4", &AviContainer, "out.avi", "avi",
     "", "mpeg4", "aac"},
    {"avi flv1 mp3", &CLSID_PwAviWriterMs, false, "-c:v flv -c:a libmp3lame", "clip.flv", &AviContainer, "out.avi",
     "avi", "", "flv1", "mp3"},
};

}  // namespace

TEST(MuxWritersTest, StoreTheCompressedStreamsOfTheSourceInTheirContainer)
{
    for (const StoreCase& test : kStoreCases) {
        SCOPED_TRACE(test.name);
        testsupport::TempFolder folder;
        const CString clip = MakeClip(folder.Path(), test.clipName, 1.0, test.clipOptions);
        const CString output = folder / test.output;
        {
            // The scope ends the graph's life before the probes below, which open the output by
            // its final name.
            MuxWriterGraph graph;
            ASSERT_EQ(S_OK, graph.Build(test.mp4Source, clip, *test.writer, output));
            if (test.configure) {
                ASSERT_EQ(S_OK, test.configure(graph.writer.Get()));
            }
            ASSERT_EQ(S_OK, graph.Connect());
            ASSERT_EQ(EC_COMPLETE, graph.Run());
            // The file keeps its ".part" name until the writer leaves the graph.
            EXPECT_FALSE(testsupport::FileExistsAt(output));
        }
        // The clip is probed as well, so the expected picture size, sample rate and duration come
        // from what was really encoded and not from constants that depend on the row's options.
        const auto source = ProbeFile(clip);
        const auto probe = ProbeFile(output);
        EXPECT_EQ(test.formatName, ValueOf(probe, "format.format_name"));
        if (*test.brand) {
            EXPECT_EQ(test.brand, ValueOf(probe, "format.tags.major_brand"));
        }
        EXPECT_EQ("video", ValueOf(probe, "video.codec_type"));
        EXPECT_EQ(test.videoCodec, ValueOf(probe, "video.codec_name"));
        EXPECT_EQ(test.audioCodec, ValueOf(probe, "audio.codec_name"));
        EXPECT_EQ(ProbeNumber(source, "video.width"), ProbeNumber(probe, "video.width"));
        EXPECT_EQ(ProbeNumber(source, "video.height"), ProbeNumber(probe, "video.height"));
        EXPECT_NEAR(25.0, ProbeNumber(probe, "video.avg_frame_rate"), 0.1);
        EXPECT_EQ(ProbeNumber(source, "audio.sample_rate"), ProbeNumber(probe, "audio.sample_rate"));
        EXPECT_EQ(2, ProbeNumber(probe, "audio.channels"));
        // Allows 0.04 + 0.03 = 0.07 s, as containers state the length of a stream's last frame
        // differently.
        EXPECT_NEAR(ProbeNumber(source, "format.duration"), ProbeNumber(probe, "format.duration"),
                    kFrameSeconds + 0.03);
    }
}

namespace {

// Stem and extension are separate because the part number goes between them: out.avi, then
// out(2).avi, out(3).avi.
struct SplitCase
{
    const char* name;
    const CLSID* writer;
    // A plain function pointer is enough here, since the lambdas in the table capture nothing.
    HRESULT (*setSplit)(IBaseFilter* writer, LONGLONG bytes);
    const char* stem;
    const char* extension;
    const char* formatName;
};

// The two writers take the split size through different interfaces, which these lambdas hide from
// the test.
const SplitCase kSplitCases[] = {
    {"avi", &CLSID_PwAviWriterMs,
     [](IBaseFilter* w, LONGLONG bytes) {
         ComPtr<IFileWriterSplit> split;
         const HRESULT hr = w->QueryInterface(IID_IFileWriterSplit, split.PutVoid());
         return FAILED(hr) ? hr : split->SetSplitSize(bytes);
     },
     "out", ".avi", "avi"},
    {"mp4", &CLSID_PwMp4Writer,
     [](IBaseFilter* w, LONGLONG bytes) {
         ComPtr<IMp4WriterConfig> config;
         const HRESULT hr = w->QueryInterface(IID_IMp4WriterConfig, config.PutVoid());
         return FAILED(hr) ? hr : config->SetSplitSize(bytes);
     },
     "out", ".mp4", "mov,mp4,m4a,3gp,3g2,mj2"},
};

}  // namespace

TEST(MuxWritersTest, SplitOutputsIntoNumberedPartsThatStartAtKeyFrames)
{
    for (const SplitCase& test : kSplitCases) {
        SCOPED_TRACE(test.name);
        testsupport::TempFolder folder;
        // Two seconds at 400 kbit/s ask for about 100000 bytes of video, well over the split size
        // of 30000 set below. A group of 10 frames, 0.4 s at 25 frames a second, gives several key
        // frames at which a part can start.
        const CString clip = MakeClip(folder.Path(), "clip.mp4", 2.0, "-c:v mpeg4 -b:v 400k -g 10 -c:a aac");
        const CString output = folder / (CString(test.stem) + test.extension);
        {
            MuxWriterGraph graph;
            ASSERT_EQ(S_OK, graph.Build(true, clip, *test.writer, output));
            ASSERT_EQ(S_OK, test.setSplit(graph.writer.Get(), 30000));
            ASSERT_EQ(S_OK, graph.Connect());
            ASSERT_EQ(EC_COMPLETE, graph.Run());
        }
        double seconds = 0;
        int parts = 0;
        // Walks the names upwards until one is missing, so a gap in the numbering ends the count
        // and shows up as missing duration. The first part carries no number.
        for (int part = 1;; ++part) {
            const CString name = part == 1 ? output
                                           : folder / (CString(test.stem) + "(" + std::to_string(part).c_str() + ")" +
                                                       test.extension);
            if (!testsupport::FileExistsAt(name))
                break;
            SCOPED_TRACE(part);
            parts = part;
            const auto probe = ProbeFile(name);
            EXPECT_EQ(test.formatName, ValueOf(probe, "format.format_name"));
            EXPECT_EQ("mpeg4", ValueOf(probe, "video.codec_name"));
            EXPECT_EQ("aac", ValueOf(probe, "audio.codec_name"));
            seconds += ProbeNumber(probe, "format.duration");
            // A part that was closed properly leaves no file under its temporary name.
            EXPECT_FALSE(testsupport::FileExistsAt(name + ".part"));
        }
        // At least two parts prove that a split took place; the exact count depends on the
        // encoder's output.
        EXPECT_GE(parts, 2);
        // The parts together must last as long as the clip. The tolerance grows with their number,
        // since each adds its own rounding at the ends: 4 parts may be off by 0.4 s.
        EXPECT_NEAR(2.0, seconds, 0.1 * parts);
    }
}

// Here the graph stays alive to the end: FinishFile, and not the writer's removal, has to give the
// output its final name.
TEST(MuxWritersTest, AviWriterFinishesOnRequestAndReportsItsProgress)
{
    testsupport::TempFolder folder;
    const CString clip = MakeClip(folder.Path(), "clip.mp4", 1.0, "-c:v mpeg4 -c:a aac");
    const CString output = folder / "out.avi";
    MuxWriterGraph graph;
    ASSERT_EQ(S_OK, graph.Build(true, clip, CLSID_PwAviWriterMs, output));
    ASSERT_EQ(S_OK, graph.Connect());
    ASSERT_EQ(EC_COMPLETE, graph.Run());
    // Progress: the source's duration through the writer.
    ComPtr<IMediaSeeking> seeking;
    ASSERT_EQ(S_OK, graph.writer.As(IID_IMediaSeeking, seeking));
    LONGLONG duration = 0;
    // Durations count in units of 100 ns, so 10000000 is the clip's one second and the tolerance
    // is 0.05 s.
    EXPECT_EQ(S_OK, seeking->GetDuration(&duration));
    EXPECT_NEAR(10000000, duration, 500000);
    ComPtr<IFileWriterSplit> split;
    ASSERT_EQ(S_OK, graph.writer.As(IID_IFileWriterSplit, split));
    EXPECT_EQ(S_OK, split->FinishFile());
    // A second request finds nothing left to finish and says so with S_FALSE, which is still a
    // success code.
    EXPECT_EQ(S_FALSE, split->FinishFile());
    ASSERT_TRUE(testsupport::FileExistsAt(output));
    ComPtr<IFileWriterCounters> counters;
    ASSERT_EQ(S_OK, graph.writer.As(IID_IFileWriterCounters, counters));
    LONGLONG bytes = 0;
    // Read after FinishFile, so the count must cover what closing the file adds and equal its size
    // on disk.
    EXPECT_EQ(S_OK, counters->GetBytesWritten(&bytes));
    EXPECT_EQ(static_cast<LONGLONG>(testsupport::ReadFileBytes(output).size()), bytes);
    EXPECT_EQ("avi", ValueOf(ProbeFile(output), "format.format_name"));
}

TEST(MuxWritersTest, Mp4WriterWritesChaptersInTimeOrderAndTags)
{
    testsupport::TempFolder folder;
    const CString clip = MakeClip(folder.Path(), "clip.mp4", 1.0, "-c:v libx264 -bf 0 -c:a aac");
    const CString output = folder / "out.mp4";
    {
        MuxWriterGraph graph;
        ASSERT_EQ(S_OK, graph.Build(true, clip, CLSID_PwMp4Writer, output));
        ComPtr<IMp4WriterConfig> config;
        ASSERT_EQ(S_OK, graph.writer.As(IID_IMp4WriterConfig, config));
        // Added out of order and with 0.5 s given twice, these must end up as two chapters: 0 to
        // 0.5 s, and 0.5 s to the end of the file.
        EXPECT_EQ(S_OK, config->AddChapter(5000000));
        EXPECT_EQ(S_OK, config->AddChapter(0));
        EXPECT_EQ(S_OK, config->AddChapter(5000000));
        ComPtr<IMp4WriterMetadata> metadata;
        ASSERT_EQ(S_OK, graph.writer.As(IID_IMp4WriterMetadata, metadata));
        // The second call replaces the first, so the probe must find the later name alone.
        EXPECT_EQ(S_OK, metadata->SetArtist("First Artist"));
        EXPECT_EQ(S_OK, metadata->SetArtist("The Artist"));
        EXPECT_EQ(S_OK, metadata->SetTitle("The Title"));
        EXPECT_EQ(S_OK, metadata->SetComment("A comment"));
        ASSERT_EQ(S_OK, graph.Connect());
        ASSERT_EQ(EC_COMPLETE, graph.Run());
    }
    const auto probe = ProbeFile(output);
    EXPECT_EQ("The Artist", ValueOf(probe, "format.tags.artist"));
    EXPECT_EQ("The Title", ValueOf(probe, "format.tags.title"));
    EXPECT_EQ("A comment", ValueOf(probe, "format.tags.comment"));
    EXPECT_EQ(0.0, ProbeNumber(probe, "chapters.chapter.0.start_time"));
    EXPECT_NEAR(0.5, ProbeNumber(probe, "chapters.chapter.0.end_time"), 0.001);
    EXPECT_NEAR(0.5, ProbeNumber(probe, "chapters.chapter.1.start_time"), 0.001);
    // A chapter ends where the next one starts; the last has none after it and ends with the file,
    // to within a frame.
    EXPECT_NEAR(ProbeNumber(probe, "format.duration"), ProbeNumber(probe, "chapters.chapter.1.end_time"),
                kFrameSeconds);
    // A duplicate that was kept would appear as a third chapter and give this key a value.
    EXPECT_EQ("", ValueOf(probe, "chapters.chapter.2.start_time"));
}

TEST(MuxWritersTest, Mp4WriterWritesAHintTrackPerMediaTrackOnlyWhenAsked)
{
    // The run without hint tracks shows that they come from the request and not from the writer's
    // defaults.
    for (const BOOL hint : {TRUE, FALSE}) {
        SCOPED_TRACE(hint ? "hint tracks" : "no hint tracks");
        testsupport::TempFolder folder;
        const CString clip = MakeClip(folder.Path(), "clip.mp4", 1.0, "-c:v libx264 -bf 0 -c:a aac");
        const CString output = folder / "out.mp4";
        {
            MuxWriterGraph graph;
            ASSERT_EQ(S_OK, graph.Build(true, clip, CLSID_PwMp4Writer, output));
            ComPtr<IMp4WriterConfig> config;
            ASSERT_EQ(S_OK, graph.writer.As(IID_IMp4WriterConfig, config));
            ASSERT_EQ(S_OK, config->SetHintTracks(hint));
            ASSERT_EQ(S_OK, graph.Connect());
            ASSERT_EQ(EC_COMPLETE, graph.Run());
        }
        const auto probe = ProbeFile(output);
        int media = 0, hints = 0;
        // Stream indexes run without gaps, so the first one lacking a codec type marks the end of
        // the list.
        for (int stream = 0; !ValueOf(probe, "streams.stream." + std::to_string(stream) + ".codec_type").empty();
             ++stream) {
            // The tag is a four-character code, hence the space that pads it.
            if (ValueOf(probe, "streams.stream." + std::to_string(stream) + ".codec_tag_string") == "rtp ")
                ++hints;
            else
                ++media;
        }
        // The two media tracks must be there in both runs; hints come on top of them, one for
        // each, making four streams when asked for.
        EXPECT_EQ(2, media);
        EXPECT_EQ(hint ? 2 : 0, hints);
        EXPECT_EQ("h264", ValueOf(probe, "video.codec_name"));
    }
}
