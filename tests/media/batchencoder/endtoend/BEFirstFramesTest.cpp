// Conversions keep every frame from the start, in one pass and in two: a
// source whose frames grow brighter frame by frame (a DVD title, an MPEG
// file, an uncompressed AVI) comes out with as many frames, the first at 0,
// each brighter than the one before it.
#include "support/DecodedPictures.h"
#include "support/NativeTool.h"
#include "support/TempFolder.h"

#include "DSLibSourceKind.h"
#include "EndToEndJobs.h"

#include <gtest/gtest.h>

using namespace betest;
using namespace testsupport;

namespace {

constexpr double kSeconds = 2.0;
// 2 seconds at 25 frames a second. The last frame, n = 49, has the luma 40 + 147 = 187, so the
// ramp stays within 8 bits and no two source frames are equally bright.
constexpr int kFrames = 50;

// Frame n has the luma 40 + 3n: dark at first, each frame brighter than the one before.
const std::string kSteps = "-f lavfi -i color=c=black:s=720x576:r=25:d=2,format=yuv420p,geq=lum=40+3*N:cb=128:cr=128 "
                           "-f lavfi -i sine=frequency=440:duration=2";

struct Source
{
    const char* name;
    CString path;
    // Set for a DVD folder, whose job must be told the kind of source before it runs.
    bool dvd;
};

struct Target
{
    const char* name;
    JobChoice choice;
    const char* destination;
};

}  // namespace

// Runs three sources into two containers with one and two passes, twelve conversions in all. The
// count, the first time and the brightness together show frames lost at the start, which a
// duration alone could hide.
TEST(FirstFrames, OneAndTwoPassesKeepEveryFrameFromTheStart)
{
    testsupport::TempFolder folder;
    RunTool("ffmpeg -v error -nostdin -y " + kSteps + " -c:v mpeg2video -b:v 4M -g 15 -c:a mp2 -ar 48000 -f dvd " +
            testsupport::NativePathArgument(folder / "steps.mpg"));
    RunTool("ffmpeg -v error -nostdin -y " + kSteps +
            " -vf scale=160:128 -c:v rawvideo -pix_fmt bgr24 -c:a pcm_s16le " +
            testsupport::NativePathArgument(folder / "steps.avi"));
    // The sources are made once and shared by all the conversions that read them.
    const Source sources[] = {
        {"DVD title", MakeDvd(folder.Path(), "STEPS", kSteps, "4:3"), true},
        {"MPEG file", folder / "steps.mpg", false},
        {"uncompressed AVI", folder / "steps.avi", false},
    };
    const Target targets[] = {
        {"MPEG-4 AVI", {0, "CDSLibBECmVideoSettingQVM2", "CDSLibBECmAudioSettingsLameEncoder", 320, 240}, "out.avi"},
        {"H.264 MP4", {4, "QVM2x2PropertyAVCProfile", "CDSLibBECmAudioSettingsAACEncoder", 320, 240}, "out.mp4"},
    };
    for (const Source& source : sources)
        for (const Target& target : targets)
            for (bool twoPass : {false, true}) {
                SCOPED_TRACE(std::string(source.name) + " into " + target.name +
                             (twoPass ? ", two passes" : ", one pass"));
                const CString destination = folder / target.destination;
                // The same two names are used again for each source and pass count. Without the
                // deletion, the output of an earlier conversion could be taken for this one's.
                DeleteFileA(destination);
                // The target's row is shared by both pass counts, so the flag is set on a copy.
                JobChoice choice = target.choice;
                choice.twoPass = twoPass;
                CDSLibBEJobEntry job = MakeJob(choice, source.path, destination, kSeconds);
                if (source.dvd)
                    job.GetSource(0)->SetFileType(DSLibSourceKindDvdVideo);
                CDSLibBatchEncoder encoder;
                const RunResult result = RunJobs(encoder, {&job});
                // An error ends the whole test, not just this combination.
                ASSERT_TRUE(result.errors.empty()) << result.ErrorText();

                EXPECT_NEAR(0.0, FirstFrameTime(destination), 0.001);
                const std::vector<double> frames = FrameBrightness(destination);
                EXPECT_EQ(kFrames, static_cast<int>(frames.size()));
                // The checks below read the first frame, which an empty output does not have; the
                // count above has already reported it.
                if (frames.empty())
                    continue;
                // The source gains 3 luma steps with every frame, so an output that begins well
                // into the ramp starts too bright.
                EXPECT_LT(frames[0], 40.0) << "the first frame is the source's first";
                // Each frame must gain at least 0.5 on the one before. That is far less than the
                // source's step, which leaves room for coding loss, but a repeated frame gains
                // nothing and fails.
                for (size_t index = 1; index < frames.size(); ++index)
                    if (frames[index] < frames[index - 1] + 0.5) {
                        ADD_FAILURE() << "frame " << index << " (" << frames[index] << ") is no brighter than frame "
                                      << index - 1 << " (" << frames[index - 1] << ")";
                        // One report for each conversion is enough; the first break in the ramp
                        // shows where it went wrong.
                        break;
                    }
            }
}
