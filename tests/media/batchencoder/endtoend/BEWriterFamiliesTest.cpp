// Every writer family run end to end: a job from an uncompressed clip through
// the batch encoder's real sources, encoder chains and writer filters into a
// file that ffprobe reads with the codecs, sizes, rates and durations asked.
#include "support/MediaProbe.h"
#include "support/TempFolder.h"

#include "EndToEndJobs.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace betest;

namespace {

// The clip's length and the span given to the jobs made from it. At 25 frames a second it gives
// the 50 frames that the two-pass test counts.
constexpr double kClipSeconds = 2.0;
// One frame at 25 frames a second, 1 / 25 s. It goes into the tolerance of the duration check.
constexpr double kFrameSeconds = 0.04;

// One row of the table below, filled by position. The frame-rate flag stands last with a default,
// so that only the ASF rows have to name it.
struct Family
{
    const char* name;
    JobChoice choice;
    // The extension asked for here need not be the one on disk: the job names "h264.avi" and the
    // file to probe is "h264.mp4".
    const char* destination;  // as the job names it
    const char* written;      // as the writer writes it
    const char* videoCodec;   // null: no video expected
    const char* audioCodec;
    // What ffprobe should find, not what was asked: MakeJob asks for 44100 whatever the encoder,
    // while the AMR row expects 8000 and one channel.
    int sampleRate;
    int channels;
    // ffprobe tells no frame rate for ASF streams.
    bool frameRateKnown = true;
};

// The clip is made once and shared, since the tests only read it. They all write into the same
// folder too, so a new test needs a destination name that no other test uses, unless it brings its
// own folder as the splitting test does.
class WriterFamilies : public testing::Test
{
protected:
    // Runs once before the first test of the suite. The folder has to exist first, because the
    // clip is written into it.
    static void SetUpTestSuite()
    {
        folder = new testsupport::TempFolder;
        clip = new CString(testsupport::MakeClip(folder->Path(), "clip.avi", kClipSeconds, kRawClipOptions));
    }
    static void TearDownTestSuite()
    {
        // The clip is only the string of the path; the file itself lies in the folder.
        delete clip;
        delete folder;
    }

    static testsupport::TempFolder* folder;
    static CString* clip;
};

// Static members need a definition outside the class. Both are null until SetUpTestSuite has run,
// so they can't be used to initialise other statics.
testsupport::TempFolder* WriterFamilies::folder = nullptr;
CString* WriterFamilies::clip = nullptr;

// The names that MakeJob hands to the settings to select an encoder, video first and then audio. A
// new video class also has to be one that SetPicture can cast to, or its size and bit rate stay at
// the encoder's defaults.
const char* const kQvm2 = "CDSLibBECmVideoSettingQVM2";
const char* const kAvc = "QVM2x2PropertyAVCProfile";
const char* const kWmv = "CDSLibBECmVideoSettingWMV";
const char* const kMjpeg = "CDSLibBECmVideoSettingMJPEG";
const char* const kFlv = "CDSLibBECmVideoSettingFLV";
const char* const kLame = "CDSLibBECmAudioSettingsLameEncoder";
const char* const kAac = "CDSLibBECmAudioSettingsAACEncoder";
const char* const kAmr = "CDSLibBECmAudioSettingsAMREncoder";
const char* const kPcm = "CDSLibBECmAudioSettingsPCMEncoder";
const char* const kWma = "CDSLibBECmAudioSettingsWMAEncoder";
const char* const kAdpcm = "CDSLibBECmAudioSettingsIMAADPCMEncoder";
const char* const kOgg = "CDSLibBECmAudioSettingsOGGEncoder";

}  // namespace

TEST_F(WriterFamilies, EachFamilyWritesAFileThatPlays)
{
    // The number that opens each choice is the container passed to SelectValue. Sizes are left
    // out, so each picture is 160 x 120, and the last three rows have no video class and therefore
    // get no video stream.
    const Family families[] = {
        {"AVI, MPEG-4 and MP3", {0, kQvm2, kLame}, "avi.avi", "avi.avi", "mpeg4", "mp3", 44100, 2},
        {"AVI, Motion JPEG and PCM", {0, kMjpeg, kPcm}, "mjpeg.avi", "mjpeg.avi", "mjpeg", "pcm_s16le", 44100, 2},
        {"MP4, H.264 and AAC", {4, kAvc, kAac}, "h264.avi", "h264.mp4", "h264", "aac", 44100, 2},
        {"3GPP, MPEG-4 and AMR", {5, kQvm2, kAmr}, "phone.avi", "phone.3gp", "mpeg4", "amr_nb", 8000, 1},
        {"PSP, MPEG-4 and AAC", {7, kQvm2, kAac}, "psp.avi", "psp.MP4", "mpeg4", "aac", 44100, 2},
        {"WMV and WMA", {1, kWmv, kWma}, "wm.avi", "wm.wmv", "wmv2", "wmav2", 44100, 2},
        {"ASF, MPEG-4 and MP3", {9, kQvm2, kLame}, "asfmp3.avi", "asfmp3.asf", "mpeg4", "mp3", 44100, 2, false},
        {"ASF, MPEG-4 and IMA ADPCM",
         {9, kQvm2, kAdpcm},
         "asf.avi",
         "asf.asf",
         "mpeg4",
         "adpcm_ima_wav",
         44100,
         2,
         false},
        {"Flash video and MP3", {10, kFlv, kLame}, "flash.flv", "flash.flv", "flv1", "mp3", 44100, 2},
        {"MP3", {100, nullptr, kLame}, "sound.mp3", "sound.mp3", nullptr, "mp3", 44100, 2},
        {"Ogg Vorbis", {102, nullptr, kOgg}, "sound.ogg", "sound.ogg", nullptr, "vorbis", 44100, 2},
        {"Wave", {104, nullptr, kPcm}, "sound.wav", "sound.wav", nullptr, "pcm_s16le", 44100, 2},
    };
    // Each family gets an encoder of its own. The checks are EXPECTs under a trace with the row's
    // name, so one failing family doesn't hide the results of the others.
    for (const Family& family : families) {
        SCOPED_TRACE(family.name);
        CDSLibBatchEncoder encoder;
        const CString destination = (*folder) / family.destination;
        CDSLibBEJobEntry job = MakeJob(family.choice, *clip, destination, kClipSeconds);
        const RunResult result = RunJobs(encoder, {&job});
        EXPECT_EQ(S_OK, result.finished);
        EXPECT_TRUE(result.errors.empty()) << result.ErrorText();

        // Probes the name the writer chose: for the 3GPP row that is "phone.3gp", though the job
        // said "phone.avi".
        const auto probe = testsupport::ProbeFile((*folder) / family.written);
        // With nothing read, each check below would fail as well and only add noise, so the loop
        // goes on with the next family.
        if (probe.empty()) {
            ADD_FAILURE() << "ffprobe cannot read " << family.written;
            continue;
        }
        if (family.videoCodec) {
            EXPECT_EQ(family.videoCodec, testsupport::ValueOf(probe, "video.codec_name"));
            // The default width and height of JobChoice, which MakeJob passes to the encoder.
            EXPECT_EQ("160", testsupport::ValueOf(probe, "video.width"));
            EXPECT_EQ("120", testsupport::ValueOf(probe, "video.height"));
            if (family.frameRateKnown) {
                // ffprobe writes the average rate as a fraction, so the text is "25/1" and not
                // "25".
                EXPECT_EQ("25/1", testsupport::ValueOf(probe, "video.avg_frame_rate"));
            }
        } else {
            // A value that ffprobe did not report reads as an empty string, which here means that
            // there is no video stream.
            EXPECT_EQ("", testsupport::ValueOf(probe, "video.codec_name"));
        }
        EXPECT_EQ(family.audioCodec, testsupport::ValueOf(probe, "audio.codec_name"));
        EXPECT_EQ(family.sampleRate, testsupport::ProbeNumber(probe, "audio.sample_rate"));
        EXPECT_EQ(family.channels, testsupport::ProbeNumber(probe, "audio.channels"));
        const double duration = testsupport::ProbeNumber(probe, "format.duration");
        // The tolerance is 0.04 + 0.03 = 0.07 s, so a duration from 1.93 to 2.07 s passes.
        EXPECT_NEAR(kClipSeconds, duration, kFrameSeconds + 0.03) << "duration " << duration;
    }
}

// Runs one job in two passes and checks that the destination holds the material once.
TEST_F(WriterFamilies, TwoPassesWriteOneFileAtTheAskedRate)
{
    CDSLibBatchEncoder encoder;
    // The braces fill the first three fields and leave the size at its default; the flag is then
    // set by name, so the fields between need not be spelled out.
    JobChoice choice{0, kQvm2, kLame};
    choice.twoPass = true;
    const CString destination = (*folder) / "twopass.avi";
    CDSLibBEJobEntry job = MakeJob(choice, *clip, destination, kClipSeconds);
    const RunResult result = RunJobs(encoder, {&job});
    EXPECT_EQ(S_OK, result.finished);
    EXPECT_TRUE(result.errors.empty()) << result.ErrorText();
    const auto probe = testsupport::ProbeFile(destination);
    EXPECT_EQ("mpeg4", testsupport::ValueOf(probe, "video.codec_name"));
    // 2 s at 25 frames a second. Frames written in both passes would make it 100.
    EXPECT_EQ(50, testsupport::ProbeNumber(probe, "video.nb_frames"));
    EXPECT_EQ("mp3", testsupport::ValueOf(probe, "audio.codec_name"));
}

TEST_F(WriterFamilies, Mp4CarriesTheSegmentsChaptersAndTexts)
{
    CDSLibBatchEncoder encoder;
    const CString destination = (*folder) / "marked.avi";
    CDSLibBEJobEntry job = MakeJob({4, kAvc, kAac}, *clip, destination, kClipSeconds);
    // The segment exists because MakeJob got a positive length; with zero seconds the source would
    // have none to mark. It is fetched from the job, so the marks reach the source that the
    // encoder will be given.
    CDSLibBESourceSegment* segment = job.GetSource(0)->GetSegment(0);
    segment->AddBookmark(0);
    // Bookmark times count in units of 100 ns, so 10000000 is one second.
    segment->AddBookmark(10000000);
    segment->SetMetaInfo("The Artist", "The Title", "A comment");
    const RunResult result = RunJobs(encoder, {&job});
    EXPECT_TRUE(result.errors.empty()) << result.ErrorText();
    const auto probe = testsupport::ProbeFile((*folder) / "marked.mp4");
    // Two chapters: at the start and after one second.
    EXPECT_NEAR(0.0, testsupport::ProbeNumber(probe, "chapters.chapter.0.start_time"), 0.05);
    // An empty value for index 2 shows that there is no third chapter.
    EXPECT_EQ("", testsupport::ValueOf(probe, "chapters.chapter.2.start_time"));
    EXPECT_NEAR(1.0, testsupport::ProbeNumber(probe, "chapters.chapter.1.start_time"), 0.05);
    EXPECT_EQ("The Artist", testsupport::ValueOf(probe, "format.tags.artist"));
    EXPECT_EQ("The Title", testsupport::ValueOf(probe, "format.tags.title"));
    EXPECT_EQ("A comment", testsupport::ValueOf(probe, "format.tags.comment"));
}

TEST_F(WriterFamilies, AnAudioFileCarriesTheJobsComment)
{
    CDSLibBatchEncoder encoder;
    const CString destination = (*folder) / "tagged.mp3";
    CDSLibBEJobEntry job = MakeJob({100, nullptr, kLame}, *clip, destination, kClipSeconds);
    CDSLibMediaComment comment;
    comment.SetComment("ARTIST", "Someone");
    // Longer than a tag value of the comment's buffers: the file has it whole.
    std::string title = "Something";
    // Each round adds 20 characters to the 9 of "Something", so the loop ends after 15 rounds with
    // 309.
    while (title.size() < 300)
        title += ", and something more";
    comment.SetComment("TITLE", title.c_str());
    // The comment must be on the job before RunJobs hands the job to the encoder.
    job.SetMediaComment(comment);
    const RunResult result = RunJobs(encoder, {&job});
    EXPECT_TRUE(result.errors.empty()) << result.ErrorText();
    const auto probe = testsupport::ProbeFile(destination);
    EXPECT_EQ("Someone", testsupport::ValueOf(probe, "format.tags.artist"));
    EXPECT_EQ(title, testsupport::ValueOf(probe, "format.tags.title"));
}

// Checks both sides of splitting: no part is over the limit, and the parts together last as long
// as the clip.
TEST_F(WriterFamilies, ALongerFileIsSplitAtTheSplittingSize)
{
    // A folder of its own, so that the pattern search below finds the parts of this run alone.
    testsupport::TempFolder own;
    // Long enough to need a second part whatever the pictures take: 6 s of 16-bit stereo sound at
    // 44100 Hz are 6 x 176400 = 1058400 bytes, more than the 1048576 allowed.
    const CString big = testsupport::MakeClip(own.Path(), "big.avi", 6.0, kRawClipOptions, "320x240");
    CDSLibBatchEncoder encoder;
    JobChoice choice{0, kMjpeg, kPcm, 320, 240};
    choice.splitMegabytes = 1;
    const CString destination = own / "split.avi";
    CDSLibBEJobEntry job = MakeJob(choice, big, destination, 6.0);
    const RunResult result = RunJobs(encoder, {&job});
    EXPECT_TRUE(result.errors.empty()) << result.ErrorText();
    // Each part is a whole file of at most the splitting size.
    const std::vector<CString> parts = testsupport::FilesLike(own.Path(), "split*.avi");
    // An ASSERT, because the checks of the single parts say nothing about splitting when there is
    // only one.
    ASSERT_GE(parts.size(), 2u);
    double total = 0;
    for (const CString& part : parts) {
        const auto probe = testsupport::ProbeFile(part);
        EXPECT_EQ("mjpeg", testsupport::ValueOf(probe, "video.codec_name")) << part;
        // The limit of 1 set above means 1024 x 1024 bytes, headers and index included, since this
        // is the size of the whole file.
        EXPECT_LE(testsupport::ProbeNumber(probe, "format.size"), 1048576.0) << part;
        total += testsupport::ProbeNumber(probe, "format.duration");
    }
    // Material lost or written twice at a cut would show in the sum; 0.2 s is left for rounding
    // over the parts.
    EXPECT_NEAR(6.0, total, 0.2);
}
