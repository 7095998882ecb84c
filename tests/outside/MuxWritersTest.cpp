#include "MuxWriterChecks.h"
#include "support/TempFolder.h"

#include "IFileWriterControl.h"
#include "IMp4WriterConfig.h"
#include "OutsideFilterClsids.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

constexpr double kFrameSeconds = 0.04;

struct StoreCase
{
    const char* name;
    const CLSID* writer;
    bool mp4Source;
    const char* clipOptions;
    const char* clipName;
    std::function<HRESULT(IBaseFilter*)> configure;
    const char* output;
    const char* formatName;
    const char* brand;  // empty: none asked
    const char* videoCodec;
    const char* audioCodec;
};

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

const StoreCase kStoreCases[] = {
    {"mp4 h264 aac", &CLSID_PwMp4Writer, true, "-c:v libx264 -bf 0 -c:a aac", "clip.mp4",
     [](IBaseFilter* w) { return Mp4FileType(w, MP4_FILE_MP4); }, "out.mp4", "mov,mp4,m4a,3gp,3g2,mj2", "isom",
     "h264", "aac"},
    {"psp mpeg4 aac", &CLSID_PwMp4Writer, true, "-c:v mpeg4 -c:a aac", "clip.mp4",
     [](IBaseFilter* w) { return Mp4FileType(w, MP4_FILE_PSP); }, "out.MP4", "mov,mp4,m4a,3gp,3g2,mj2", "MSNV",
     "mpeg4", "aac"},
    {"3gpp h263 aac", &CLSID_PwMp4Writer, true, "-c:v h263 -s 176x144 -c:a aac -ar 22050", "clip.3gp",
     [](IBaseFilter* w) { return Mp4FileType(w, MP4_FILE_3GPP); }, "out.3gp", "mov,mp4,m4a,3gp,3g2,mj2", "3gp4",
     "h263", "aac"},
    {"3gpp2 mpeg4 aac", &CLSID_PwMp4Writer, true, "-c:v mpeg4 -c:a aac", "clip.mp4",
     [](IBaseFilter* w) { return Mp4FileType(w, MP4_FILE_3GPP2); }, "out.3g2", "mov,mp4,m4a,3gp,3g2,mj2", "3g2a",
     "mpeg4", "aac"},
    {"flv flv1 mp3", &CLSID_FlvFileMuxer, false, "-c:v flv -c:a libmp3lame", "clip.flv", nullptr, "out.flv", "flv",
     "", "flv1", "mp3"},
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
        EXPECT_NEAR(ProbeNumber(source, "format.duration"), ProbeNumber(probe, "format.duration"), kFrameSeconds + 0.03);
    }
}
