// Sources whose pixels are not square (a 16:9 and a 4:3 DVD title, an MPEG
// and an H.264 MP4 file of 720 x 576 pictures at 16:9) converted into 4:3
// and 16:9 frames, also at another frame rate: a drawn square stays square,
// and the picture has bars where its shape differs from the frame's.
#include "support/DecodedPictures.h"
#include "support/NativeTool.h"
#include "support/TempFolder.h"

#include "BECmFormatSettings.h"
#include "DSLibSourceKind.h"
#include "EndToEndJobs.h"

#include <gtest/gtest.h>

using namespace betest;
using namespace testsupport;

namespace {

constexpr double kSeconds = 2.0;

// A grey picture of 720 x 576 with a white box that shows square at the
// display aspect: 180 x 256 stored pixels at 16:9, 240 x 256 at 4:3.
std::string BoxPicture(int boxWidth)
{
    return "-f lavfi -i color=c=0x606060:s=720x576:r=25:d=2,drawbox=x=" + std::to_string(360 - boxWidth / 2) +
           ":y=160:w=" + std::to_string(boxWidth) + ":h=256:color=white:t=fill";
}

struct Source
{
    const char* name;
    CString path;
    bool dvd;
    double aspect;  // the display width over height
};

struct Target
{
    const char* name;
    JobChoice choice;
    const char* destination;
    double frameRate = 0;  // 0: the source's
};

}  // namespace

TEST(PictureShape, AnamorphicSourcesKeepTheirShapeInEachFrame)
{
    testsupport::TempFolder folder;
    const std::string tone = " -f lavfi -i sine=frequency=440:duration=2";
    RunTool("ffmpeg -v error -nostdin -y " + BoxPicture(180) + tone +
            " -c:v mpeg2video -b:v 4M -g 15 -aspect 16:9 -c:a mp2 -ar 48000 -f dvd " +
            testsupport::NativePathArgument(folder / "wide.mpg"));
    RunTool("ffmpeg -v error -nostdin -y " + BoxPicture(180) + tone +
            " -c:v libx264 -pix_fmt yuv420p -aspect 16:9 -c:a aac " +
            testsupport::NativePathArgument(folder / "wide.mp4"));
    const Source sources[] = {
        {"16:9 DVD title", MakeDvd(folder.Path(), "WIDE", BoxPicture(180) + tone, "16:9"), true, 16.0 / 9},
        {"4:3 DVD title", MakeDvd(folder.Path(), "PAL", BoxPicture(240) + tone, "4:3"), true, 4.0 / 3},
        {"MPEG file at 64:45 pixels", folder / "wide.mpg", false, 16.0 / 9},
        {"H.264 MP4 file at 64:45 pixels", folder / "wide.mp4", false, 16.0 / 9},
    };
    const Target targets[] = {
        {"4:3 MPEG-4 AVI",
         {0, "CDSLibBECmVideoSettingQVM2", "CDSLibBECmAudioSettingsLameEncoder", 320, 240},
         "out43.avi"},
        {"16:9 MPEG-4 AVI",
         {0, "CDSLibBECmVideoSettingQVM2", "CDSLibBECmAudioSettingsLameEncoder", 320, 180},
         "out169.avi"},
        {"4:3 H.264 MP4", {4, "QVM2x2PropertyAVCProfile", "CDSLibBECmAudioSettingsAACEncoder", 320, 240}, "out43.mp4"},
        {"16:9 H.264 MP4",
         {4, "QVM2x2PropertyAVCProfile", "CDSLibBECmAudioSettingsAACEncoder", 320, 180},
         "out169.mp4"},
        {"4:3 MPEG-4 AVI at 15 frames a second",
         {0, "CDSLibBECmVideoSettingQVM2", "CDSLibBECmAudioSettingsLameEncoder", 320, 240},
         "out43rate.avi",
         15.0},
    };
    for (const Source& source : sources)
        for (const Target& target : targets) {
            SCOPED_TRACE(std::string(source.name) + " into " + target.name);
            const CString destination = folder / target.destination;
            DeleteFileA(destination);
            CDSLibBEJobEntry job = MakeJob(target.choice, source.path, destination, kSeconds);
            if (source.dvd)
                job.GetSource(0)->SetFileType(DSLibSourceKindDvdVideo);
            if (target.frameRate > 0) {
                auto* settings = static_cast<CDSLibBECmFileFormatSettings*>(job.GetFormatSettings());
                settings->bChangeFrameRate.value = true;
                settings->dFrameRate.value = target.frameRate;
            }
            CDSLibBatchEncoder encoder;
            const RunResult result = RunJobs(encoder, {&job});
            ASSERT_TRUE(result.errors.empty()) << result.ErrorText();

            const GreyPicture picture = DecodeFrame(destination, 10);
            ASSERT_EQ(target.choice.width, picture.width);
            ASSERT_EQ(target.choice.height, picture.height);
            // The picture is what is not black, the box what is white.
            const Extent shown = BrightExtent(picture, 40);
            const Extent box = BrightExtent(picture, 200);
            ASSERT_GT(box.height, 0);
            EXPECT_NEAR(1.0, static_cast<double>(box.width) / box.height, 0.03)
                << "box " << box.width << " x " << box.height;
            EXPECT_NEAR(source.aspect, static_cast<double>(shown.width) / shown.height, 0.03)
                << "picture " << shown.width << " x " << shown.height;
        }
}
