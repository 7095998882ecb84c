// Audio CD tracks from sound files other than CD audio WAV: each source is
// made with the machine's ffmpeg, recorded onto a blank CD, and its track in
// disc.bin is compared with ffmpeg's own decode of the source to CD audio.
#include "LibraryFixture.h"

#include "support/CdAudioCheck.h"
#include "support/NativeTool.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace CutlaneLib;

namespace {

constexpr size_t kSector = 2352;
constexpr size_t kFrameBytes = 4;

// A rising sweep on the left and a falling one on the right, at 48 kHz; the
// sources are encoded from it (mono sources mix the two).
const std::string kSweep = "-f lavfi -i \"aevalsrc=0.5*sin(2*PI*(200+300*t)*t)|0.4*sin(2*PI*(900-200*t)*t)"
                           ":s=48000:d=1.5\"";
const std::string kPicture = "-f lavfi -i testsrc=size=160x120:rate=25:d=1.5";

int RunFfmpeg(const std::string& arguments, std::string& output)
{
    return testsupport::RunNativeTool("ffmpeg -v error -nostdin -y " + arguments, output);
}

}  // namespace

class DecodedTracks : public LibraryFixture
{
};

TEST_F(DecodedTracks, ATrackIsTheSoundOfAnyFileThePageOffers)
{
    const struct
    {
        const char* name;
        std::string make;       // ffmpeg's arguments from the sweep (and a picture) to the file
        const char* reference;  // ffmpeg's filter to CD audio, besides the rate and channels
    } sources[] = {
        {"low.wav", kSweep + " -ar 22050 -ac 1 -c:a pcm_u8", "-af 'pan=stereo|c0=c0|c1=c0'"},
        {"studio.wav", kSweep + " -c:a pcm_s24le", ""},
        {"float.wav", kSweep + " -ar 44100 -c:a pcm_f32le", ""},
        {"song.mp3", kSweep + " -ar 44100 -c:a libmp3lame -b:a 192k", ""},
        {"song.wma", kSweep + " -ar 44100 -c:a wmav2 -b:a 128k", ""},
        {"clip.wmv", kSweep + " " + kPicture + " -ar 44100 -c:a wmav2 -b:a 128k -c:v wmv2", ""},
        {"clip.asf", kSweep + " " + kPicture + " -ar 32000 -c:a wmav1 -b:a 96k -c:v wmv1", ""},
    };
    for (const auto& s : sources) {
        SCOPED_TRACE(s.name);
        const CString path = m_folder / s.name;
        const CString referencePath = m_folder / "reference.raw";
        std::string output;
        ASSERT_EQ(0, RunFfmpeg(s.make + " " + testsupport::NativePathArgument(path), output)) << output;
        ASSERT_EQ(0, RunFfmpeg("-i " + testsupport::NativePathArgument(path) + " -vn " + s.reference +
                                   " -ar 44100 -ac 2 -f s16le " + testsupport::NativePathArgument(referencePath),
                               output))
            << output;
        const std::string reference = testsupport::ReadFileBytes(referencePath);
        ASSERT_GT(reference.size(), 44100u * kFrameBytes);

        uint32_t size = 0;
        ASSERT_EQ(EN_SUCCESS, TrackSizeOf(path, size)) << m_errorText;
        ASSERT_EQ(EN_SUCCESS, RecordAudioCd(path)) << m_errorText;
        const std::string bin = testsupport::ReadFileBytes(RecorderFolder(0) + "\\disc.bin");
        EXPECT_EQ((size + kSector - 1) / kSector * kSector, bin.size());
        const long long sectors = static_cast<long long>(bin.size() / kSector);
        EXPECT_NEAR(static_cast<double>((reference.size() + kSector - 1) / kSector), static_cast<double>(sectors), 1);
        EXPECT_LT(testsupport::PcmDifferenceRatio(bin.substr(0, size), reference), 0.05);
    }
}

TEST_F(DecodedTracks, AFileWithoutSoundIsRefused)
{
    const CString path = m_folder / "silent.wmv";
    std::string output;
    ASSERT_EQ(0, RunFfmpeg(kPicture + " -c:v wmv2 " + testsupport::NativePathArgument(path), output)) << output;
    uint32_t size = 1;
    EXPECT_EQ(EN_INVALID_INPUT_PARAMETER, TrackSizeOf(path, size));
    EXPECT_EQ(0u, size);
    EXPECT_EQ(EN_INVALID_INPUT_PARAMETER, RecordAudioCd(path));
    EXPECT_FALSE(testsupport::FileExistsAt(RecorderFolder(0) + "\\disc.bin"));
}
