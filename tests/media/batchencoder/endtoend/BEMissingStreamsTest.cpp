// Jobs whose source or profile lacks a stream that the container has room
// for: the file holds the streams there are, or the job fails in words.
#include "support/MediaProbe.h"
#include "support/TempFolder.h"

#include "EndToEndJobs.h"

#include "BEProfilesManager.h"

#include <gtest/gtest.h>

using namespace betest;

namespace {

// The length of every source made in this file, including the clip that has a picture.
constexpr double kSoundSeconds = 2.0;
constexpr double kToleranceSeconds = 0.1;

// One row of the sound-only test. The choice still names a video encoder, so it is the source that
// lacks the stream and not the profile.
struct SoundOnlySource
{
    const char* name;
    const char* source;
    const char* codecOptions;  // the picture left out
    JobChoice choice;
    // The extension may be wrong for the container: a WMV job named m4a.avi is written as m4a.wmv.
    // The test must therefore look for the output under the second name.
    const char* destination;  // as the job names it
    const char* written;      // as the writer writes it
    const char* audioCodec;
};

}  // namespace

TEST(MissingStreams, ASourceWithoutPictureGivesAFileOfItsSound)
{
    const char* const kQvm2 = "CDSLibBECmVideoSettingQVM2";
    const char* const kWmv = "CDSLibBECmVideoSettingWMV";
    const char* const kLame = "CDSLibBECmAudioSettingsLameEncoder";
    const char* const kWma = "CDSLibBECmAudioSettingsWMAEncoder";
    const char* const kAdpcm = "CDSLibBECmAudioSettingsIMAADPCMEncoder";
    const char* const kMp3 = "-vn -c:a libmp3lame -b:a 128k";
    const char* const kWav = "-vn -c:a pcm_s16le";
    const char* const kM4a = "-vn -c:a aac -b:a 128k";
    const SoundOnlySource cases[] = {
        {"MP3 into AVI", "tone.mp3", kMp3, {0, kQvm2, kLame}, "mp3.avi", "mp3.avi", "mp3"},
        {"WAV into AVI", "tone.wav", kWav, {0, kQvm2, kLame}, "wav.avi", "wav.avi", "mp3"},
        {"M4A into WMV", "tone.m4a", kM4a, {1, kWmv, kWma}, "m4a.avi", "m4a.wmv", "wmav2"},
        {"MP3 into WMV", "tone.mp3", kMp3, {1, kWmv, kWma}, "wm.avi", "wm.wmv", "wmav2"},
        {"WAV into ASF", "tone.wav", kWav, {9, kQvm2, kAdpcm}, "asf.avi", "asf.asf", "adpcm_ima_wav"},
    };
    testsupport::TempFolder folder;
    for (const SoundOnlySource& row : cases) {
        SCOPED_TRACE(row.name);
        // Rows that share a source name also share its options, so making the file again gives the
        // same input.
        const CString source = testsupport::MakeClip(folder.Path(), row.source, kSoundSeconds, row.codecOptions);
        CDSLibBatchEncoder encoder;
        CDSLibBEJobEntry job = MakeJob(row.choice, source, folder / row.destination, kSoundSeconds);
        const RunResult result = RunJobs(encoder, {&job});
        EXPECT_EQ(S_OK, result.finished);
        EXPECT_TRUE(result.errors.empty()) << result.ErrorText();

        const auto probe = testsupport::ProbeFile(folder / row.written);
        // The video encoder of the profile must not leave an empty video stream in the file.
        EXPECT_EQ("", testsupport::ValueOf(probe, "video.codec_name"));
        EXPECT_EQ(row.audioCodec, testsupport::ValueOf(probe, "audio.codec_name"));
        // Measured by decoding the sound, so a header with the right length over missing sound
        // would not pass.
        EXPECT_NEAR(kSoundSeconds, testsupport::DecodedSeconds(folder / row.written), kToleranceSeconds);
    }
}

TEST(MissingStreams, AProfileWithoutSoundWritesThePictureAlone)
{
    // The built-in 3GPP "QCIF" profile has no audio encoder; the conversion
    // page still gives its jobs the sound stream of every source.
    HRESULT hr = E_FAIL;
    // A constructor cannot return a result, so it reports success through hr, which starts as a
    // failure and must be set by the constructor.
    CDSLibBEProfilesManager threeGpp(&hr, 2, 1);
    ASSERT_EQ(S_OK, hr);
    // The cast gives null if the first item is missing or of another class. The name is checked
    // next, so a changed order of the built-in profiles fails there and not in the conversion.
    auto* qcif = dynamic_cast<CDSLibBEProfile*>(threeGpp.m_vProfiles.GetItem(0));
    ASSERT_NE(nullptr, qcif);
    ASSERT_EQ("QCIF", qcif->sName);

    testsupport::TempFolder folder;
    const CString clip = testsupport::MakeClip(folder.Path(), "clip.avi", kSoundSeconds, kRawClipOptions);
    CDSLibBEJobEntry job;
    job.SetFileName(folder / "qcif.avi");
    // The settings belong to a profile inside the manager. The manager is declared before the job
    // and is therefore destroyed after it.
    job.SetFormatSettings(&qcif->m_CmFile);
    AddSourceAndStreams(job, clip, kSoundSeconds, true, true);

    CDSLibBatchEncoder encoder;
    const RunResult result = RunJobs(encoder, {&job});
    EXPECT_EQ(S_OK, result.finished);
    EXPECT_TRUE(result.errors.empty()) << result.ErrorText();
    // The job was named qcif.avi; the file is expected under the extension of the profile's
    // container.
    const auto probe = testsupport::ProbeFile(folder / "qcif.3gp");
    EXPECT_EQ("mpeg4", testsupport::ValueOf(probe, "video.codec_name"));
    EXPECT_EQ("128", testsupport::ValueOf(probe, "video.width"));
    EXPECT_EQ("96", testsupport::ValueOf(probe, "video.height"));
    // The job has a sound stream but the profile has no encoder for it, so the stream is left out
    // and the job still succeeds without an error.
    EXPECT_EQ("", testsupport::ValueOf(probe, "audio.codec_name"));
    EXPECT_NEAR(kSoundSeconds, testsupport::ProbeNumber(probe, "format.duration"), kToleranceSeconds);
}
