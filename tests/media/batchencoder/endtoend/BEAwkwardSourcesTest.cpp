// Sources that other converters read but that are awkward for a DirectShow
// graph: odd frame sizes, six channels of PCM, Motion JPEG in AVI. Each is
// converted into the profile's shape, or the error report says in words
// which stream of which format cannot be read.
#include "support/MediaProbe.h"
#include "support/NativeTool.h"
#include "support/TempFolder.h"
#include "support/WaveFile.h"

#include "EndToEndJobs.h"

#include <gtest/gtest.h>

using namespace betest;

namespace {

// Must agree with the duration=2 written into the ffmpeg arguments below: the job's length, the
// expected frame count and the expected duration are all taken from it.
constexpr double kSeconds = 2.0;

const char* const kQvm2 = "CDSLibBECmVideoSettingQVM2";
const char* const kAvc = "QVM2x2PropertyAVCProfile";
const char* const kLame = "CDSLibBECmAudioSettingsLameEncoder";
const char* const kAac = "CDSLibBECmAudioSettingsAACEncoder";
const char* const kMjpeg = "CDSLibBECmVideoSettingMJPEG";
const char* const kPcm = "CDSLibBECmAudioSettingsPCMEncoder";

// The inputs, made by the native ffmpeg from a test picture and a tone, and
// one plain six-channel WAV (ffmpeg writes six channels as extensible only).
void MakeInputs(const testsupport::TempFolder& folder)
{
    // The sine source is mono, so -ac 2 makes it stereo. In the six-channel rows a later -ac 6
    // follows, and ffmpeg uses the last value given.
    const std::string tone = "-f lavfi -i sine=frequency=440:sample_rate=44100:duration=2 -ac 2 ";
    // At 25 frames a second for 2 seconds each picture source has 50 frames, the number that the
    // test expects in every output with video.
    auto picture = [](const char* size) {
        return std::string("-f lavfi -i testsrc=size=") + size + ":rate=25:duration=2 ";
    };
    // Each row holds the output options after the inputs. The H.264 row needs yuv444p because x264
    // refuses 4:2:0 pictures with an odd height such as 401.
    const struct
    {
        const char* file;
        std::string arguments;
    } made[] = {
        {"six-extensible.wav", tone + "-ac 6 -c:a pcm_s16le"},
        {"six-24.wav", tone + "-ac 6 -c:a pcm_s24le"},
        {"odd-height.avi", picture("718x401") + tone + kRawClipOptions},
        {"odd-sides.avi", picture("719x405") + tone + kRawClipOptions},
        {"odd-h264.mp4", picture("718x401") + tone + "-c:v libx264 -pix_fmt yuv444p -c:a aac"},
        {"mjpeg.avi", picture("320x240") + tone + "-c:v mjpeg -c:a pcm_s16le"},
        {"flac.avi", picture("320x240") + tone + kRawClipOptions + " -c:a flac"},
    };
    // A failed input is reported with ffmpeg's own message and the loop goes on, so one run shows
    // every input that could not be made.
    for (const auto& input : made) {
        std::string output;
        EXPECT_EQ(0, testsupport::RunNativeTool("ffmpeg -v error -nostdin -y " + input.arguments + " " +
                                                    testsupport::NativePathArgument(folder / input.file),
                                                output))
            << input.file << ": " << output;
    }
    // 44100 x 2.0 gives 88200 sample frames, each with one sample for all six channels.
    const unsigned frames = static_cast<unsigned>(44100 * kSeconds);
    EXPECT_TRUE(testsupport::WriteFileBytes(folder / "six-plain.wav", testsupport::MakeWaveFile(6, 44100, frames)));
}

// One row of the test: what to convert, into what, and either the streams expected in the output
// or the start of the refusal.
struct Conversion
{
    const char* input;
    // The container's number, the video and audio settings classes, then optionally width, height
    // and two passes. A null video class asks for sound only, as in the rows with container 100.
    JobChoice choice;
    const char* output;
    const char* videoCodec;  // null: no video expected
    int width;
    // With a size of 0 x 0 in the choice the source's own size is kept, except that an odd side is
    // rounded up to an even one: 718x401 is expected as 718x402.
    int height;
    const char* audioCodec;
    // Six-channel sources are expected to come out as stereo, so their rows say 2 as well.
    int channels;
    // The start of the error report's text when the source cannot be converted.
    const char* refusal = nullptr;
};

}  // namespace

TEST(BatchEncoderAwkwardSources, EachSourceIsConvertedIntoTheProfilesShapeOrRefusedInWords)
{
    testsupport::TempFolder folder;
    MakeInputs(folder);
    const Conversion conversions[] = {
        {"six-extensible.wav", {100, nullptr, kLame}, "six-extensible.mp3", nullptr, 0, 0, "mp3", 2},
        {"six-24.wav", {100, nullptr, kLame}, "six-24.mp3", nullptr, 0, 0, "mp3", 2},
        {"six-plain.wav", {100, nullptr, kLame}, "six-plain.mp3", nullptr, 0, 0, "mp3", 2},
        {"odd-height.avi", {0, kQvm2, kLame, 320, 240}, "to-odd-height.avi", "mpeg4", 320, 240, "mp3", 2},
        {"odd-sides.avi", {4, kAvc, kAac, 480, 360}, "to-odd-sides.mp4", "h264", 480, 360, "aac", 2},
        {"odd-h264.mp4", {0, kQvm2, kLame, 320, 240}, "to-odd-h264.avi", "mpeg4", 320, 240, "mp3", 2},
        {"odd-height.avi", {0, kQvm2, kLame, 0, 0}, "to-odd-kept.avi", "mpeg4", 718, 402, "mp3", 2},
        {"odd-height.avi", {0, kQvm2, kLame, 320, 240, true}, "to-odd-twopass.avi", "mpeg4", 320, 240, "mp3", 2},
        {"odd-sides.avi", {0, kMjpeg, kPcm, 320, 240}, "to-odd-mjpeg.avi", "mjpeg", 320, 240, "pcm_s16le", 2},
        {"mjpeg.avi", {0, kQvm2, kLame}, "to-mjpeg.avi", nullptr, 0, 0, nullptr, 0, "The video stream (Motion JPEG"},
        {"flac.avi", {0, kQvm2, kLame}, "to-flac.avi", nullptr, 0, 0, nullptr, 0, "The audio stream (FLAC, 0xF1AC)"},
    };
    for (const Conversion& conversion : conversions) {
        SCOPED_TRACE(std::string(conversion.input) + " to " + conversion.output);
        // Each conversion gets an encoder of its own, so that no state is carried over from the
        // row before, which may have been refused.
        CDSLibBatchEncoder encoder;
        const CString destination = folder / conversion.output;
        CDSLibBEJobEntry job = MakeJob(conversion.choice, folder / conversion.input, destination, kSeconds);
        const RunResult result = RunJobs(encoder, {&job});
        // This holds for refused sources too: the run itself finishes normally and the failure is
        // found only in the list of errors.
        EXPECT_EQ(S_OK, result.finished);
        if (conversion.refusal) {
            // Exactly one error is required, and the test ends here otherwise, because the next
            // line reads the first entry.
            ASSERT_EQ(1u, result.errors.size());
            // Position 0 means that the text begins with the expected words; words found later in
            // the text, or not at all, give another number.
            EXPECT_EQ(0u, std::string(result.errors[0].errorText).find(conversion.refusal)) << result.ErrorText();
            // A refused job must not leave an empty or partial file behind.
            EXPECT_FALSE(testsupport::FileExistsAt(destination));
            continue;
        }
        EXPECT_TRUE(result.errors.empty()) << result.ErrorText();
        const auto probe = testsupport::ProbeFile(destination);
        if (probe.empty()) {
            ADD_FAILURE() << "ffprobe cannot read the output";
            // Only this row is given up; the remaining conversions still run.
            continue;
        }
        if (conversion.videoCodec) {
            EXPECT_EQ(conversion.videoCodec, testsupport::ValueOf(probe, "video.codec_name"));
            EXPECT_EQ(conversion.width, testsupport::ProbeNumber(probe, "video.width"));
            EXPECT_EQ(conversion.height, testsupport::ProbeNumber(probe, "video.height"));
            // 2.0 x 25 is 50: a frame dropped or doubled on the way changes the count, even where
            // the duration would still be within its tolerance.
            EXPECT_EQ(kSeconds * 25, testsupport::ProbeNumber(probe, "video.nb_frames"));
        } else {
            // An absent stream reads as an empty string, so this checks that a sound-only job
            // wrote no video stream.
            EXPECT_EQ("", testsupport::ValueOf(probe, "video.codec_name"));
        }
        EXPECT_EQ(conversion.audioCodec, testsupport::ValueOf(probe, "audio.codec_name"));
        EXPECT_EQ(conversion.channels, testsupport::ProbeNumber(probe, "audio.channels"));
        // Encoders pad the sound to whole frames, so the length is not exact: one MP3 frame of
        // 1152 samples at 44100 Hz is already about 0.026 seconds.
        EXPECT_NEAR(kSeconds, testsupport::ProbeNumber(probe, "format.duration"), 0.1);
    }
}
