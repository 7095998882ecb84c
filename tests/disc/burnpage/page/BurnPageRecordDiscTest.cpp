// The main work of the page: a data disc and an audio CD recorded from
// files picked with the page's Add button in the program's file chooser,
// read back from the virtual recorder's disc by content.
#include "BurnPageRecordingFixture.h"

#include "support/CdAudioCheck.h"
#include "support/IsoImageCheck.h"
#include "support/NativeTool.h"
#include "support/TempFolder.h"
#include "support/WaveFile.h"

#include <iterator>

namespace {

constexpr size_t kAudioSector = 2352;

std::string RunFfmpeg(const std::string& arguments)
{
    std::string output;
    EXPECT_EQ(0, testsupport::RunNativeTool("ffmpeg -v error -nostdin -y " + arguments, output)) << output;
    return output;
}

// A file's sound as the native ffmpeg decodes it to CD audio, through the
// filter when one is given.
std::string CdAudioOf(const CString& path, const std::string& filter, const CString& folder)
{
    const CString reference = folder + "\\reference.raw";
    RunFfmpeg("-i " + testsupport::NativePathArgument(path) + " " + filter + " -ar 44100 -ac 2 -f s16le " +
              testsupport::NativePathArgument(reference));
    return testsupport::ReadFileBytes(reference);
}

}  // namespace

TEST_F(BurnPageRecording, AFolderAndAFilePickedInTheChooserBecomeADataDiscByteForByte)
{
    MakePage();
    const CString sources = folder / "sources";
    CreateDirectoryA(sources, nullptr);
    const CString compilation = testsupport::MakeCompilationFolder(sources);
    testsupport::WriteFileBytes(sources + "\\notes.txt", "top level\n");
    AddWithTheChooser(sources, {"compilation", "notes.txt"});
    EXPECT_EQ("compilation notes.txt ", Names());
    page->SetDlgItemText(IDC_CD_BURN_DISC_NAME, "Holiday");
    RecordAndClose();

    const CString extracted = folder / "extracted";
    ASSERT_NO_FATAL_FAILURE(testsupport::ExtractIsoImage(RecorderFolder(0) + "\\disc.iso", extracted));
    testsupport::ExpectSameTree(compilation, extracted + "\\compilation");
    EXPECT_EQ("top level\n", testsupport::ReadFileBytes(extracted + "\\notes.txt"));
    std::string volume;
    testsupport::RunNativeTool(
        "xorriso -indev " + testsupport::NativePathArgument(RecorderFolder(0) + "\\disc.iso") + " -pvd_info", volume);
    EXPECT_NE(std::string::npos, volume.find("Volume Id    : HOLIDAY")) << volume;
}

TEST_F(BurnPageRecording, SoundFilesPickedInTheChooserBecomeTheTracksOfAnAudioCd)
{
    MakePage();
    Click(IDC_CD_BURN_AUDIO);
    const CString songs = folder / "songs";
    CreateDirectoryA(songs, nullptr);
    const std::string sweep = "-f lavfi -i \"aevalsrc=0.5*sin(2*PI*(200+300*t)*t)|0.4*sin(2*PI*(900-200*t)*t)"
                              ":s=48000:d=1.5\" ";
    // CD audio as it is, an MP3, and a mono sound at a lower rate, which
    // the disc has at its level on both channels.
    const struct
    {
        const char* name;
        std::string reference;  // ffmpeg's filter to CD audio
    } tracks[] = {
        {"1 ramp.wav", ""},
        {"2 sweep.mp3", ""},
        {"3 mono.wav", "-af 'pan=stereo|c0=c0|c1=c0'"},
    };
    testsupport::WriteFileBytes(songs + "\\1 ramp.wav", testsupport::MakeWaveFile(2, 44100, 44100 * 2 + 17));
    RunFfmpeg(sweep + "-ar 44100 -c:a libmp3lame -b:a 192k " +
              testsupport::NativePathArgument(songs + "\\2 sweep.mp3"));
    RunFfmpeg(sweep + "-ar 22050 -ac 1 -c:a pcm_s16le " + testsupport::NativePathArgument(songs + "\\3 mono.wav"));
    testsupport::WriteFileBytes(songs + "\\cover.jpg", "not offered for an audio CD");
    AddWithTheChooser(songs, {"1 ramp.wav", "2 sweep.mp3", "3 mono.wav"});
    EXPECT_EQ("1 ramp.wav 2 sweep.mp3 3 mono.wav ", Names());
    RecordAndClose();

    const std::vector<testsupport::CueTrack> cue = testsupport::ParseCueSheet(
        testsupport::ReadFileBytes(RecorderFolder(0) + "\\disc.cue"));
    const std::string bin = testsupport::ReadFileBytes(RecorderFolder(0) + "\\disc.bin");
    ASSERT_EQ(std::size(tracks), cue.size());
    for (size_t i = 0; i < cue.size(); ++i) {
        SCOPED_TRACE(tracks[i].name);
        // Two seconds before every track but the first, as the application's pregap says.
        EXPECT_EQ(i == 0 ? 0u : 150u, cue[i].pregap);
        const size_t end = i + 1 < cue.size() ? cue[i + 1].start : bin.size() / kAudioSector;
        const std::string track = bin.substr(cue[i].start * kAudioSector, (end - cue[i].start) * kAudioSector);
        const std::string wanted = CdAudioOf(songs + "\\" + tracks[i].name, tracks[i].reference, folder.Path());
        ASSERT_GT(wanted.size(), 44100u * 4);
        const double sectors = static_cast<double>((wanted.size() + kAudioSector - 1) / kAudioSector);
        EXPECT_NEAR(sectors, static_cast<double>(track.size() / kAudioSector), i == 0 ? 0 : 1);
        if (i == 0) {
            EXPECT_EQ(0, track.compare(0, wanted.size(), wanted));
        } else {
            EXPECT_LT(testsupport::PcmDifferenceRatio(track, wanted), 0.05);
        }
    }
}
