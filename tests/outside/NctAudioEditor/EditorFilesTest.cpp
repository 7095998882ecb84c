// The editor's sound through real files: read, cut, written as WAV, MP3 and
// Ogg, and checked by the native ffprobe and sox as well as read back.
#include "AudioFileChecks.h"
#include "AudioFileWriter.h"
#include "EditSession.h"

#include "support/NativeTool.h"
#include "support/TempFolder.h"
#include "support/WideText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using testsupport::TempFolder;

using testsupport::Wide;

// Three seconds of a 440 Hz sine, 44.1 kHz stereo, made by sox.
CString MakeSine(const TempFolder& folder)
{
    const CString path = folder / "sine.wav";
    std::string output;
    const int code = testsupport::RunNativeTool(
        "sox -q -n -r 44100 -c 2 -b 16 " + testsupport::NativePathArgument(path) + " synth 3 sine 440 vol 0.5", output);
    EXPECT_EQ(code, 0) << output;
    return path;
}

// A key that ffprobe did not report gives NAN. EXPECT_NEAR fails on NAN, so a missing value can't
// pass for a number.
double Number(const std::map<std::string, std::string>& values, const char* key)
{
    const auto found = values.find(key);
    return found == values.end() ? NAN : std::strtod(found->second.c_str(), nullptr);
}

// Level in decibels below 16-bit full scale: the mean of the squares over 32768 squared. A steady
// 16384 gives 10 * log10(0.25), about -6.02. Silence gives minus infinity and an empty vector
// gives NAN.
double RmsDb(const std::vector<int16_t>& samples)
{
    // A double, because one square can reach 2^30 and two of those would already overflow an int.
    double sum = 0;
    for (int16_t sample : samples)
        sum += static_cast<double>(sample) * sample;
    return 10 * std::log10(sum / samples.size() / (32768.0 * 32768.0));
}

// Makes the same cut twice, once through the edit session and once by hand on the plain samples.
// The tests save the session's clip and measure the file against the hand-made copy. A fatal
// failure in SetUp keeps the test body from running.
class EditorFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const CString sine = MakeSine(m_folder);
        ASSERT_EQ(ReadAudioFile(Wide(sine), m_original, nullptr), S_OK);
        ASSERT_EQ(m_original.Frames(), 3u * 44100);
        m_session.Load(m_original);
        // Frames from 44100 up to but not including 88200, the middle second. A second holds 440
        // whole periods of the sine, so the two remaining parts meet without a jump in phase.
        m_session.Select({44100, 2 * 44100});
        ASSERT_TRUE(m_session.Cut());
        m_expected = m_original.samples;
        // The samples are interleaved, so frame numbers are doubled here: samples 88200 to 176399
        // go. Of 264600 samples 176400 stay, which is 88200 frames or two seconds.
        m_expected.erase(m_expected.begin() + 44100 * 2, m_expected.begin() + 2 * 44100 * 2);
        ASSERT_EQ(m_session.Clip().samples, m_expected);
    }

    TempFolder m_folder;
    PcmClip m_original;
    CEditSession m_session;
    // Interleaved stereo samples that the session has to hold after the cut.
    std::vector<int16_t> m_expected;
};

TEST_F(EditorFiles, ACutSecondSavedAsWaveKeepsTheRestExactly)
{
    const CString path = m_folder / "cut.wav";
    std::vector<int> progress;
    ASSERT_EQ(WriteAudioFile(Wide(path), m_session.Clip(), AudioFileKind::Wave,
                             [&](int percent) { progress.push_back(percent); }),
              S_OK);
    // Fatal when empty, since back() on the next line needs an element.
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), 100);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));

    const auto probe = audiocheck::Probe(path);
    EXPECT_EQ(probe.at("sample_rate"), "44100");
    EXPECT_EQ(probe.at("channels"), "2");
    EXPECT_NEAR(Number(probe, "duration"), 2.0, 0.001);
    // The sound is compared in the file's own bytes first, without the editor's reader, so a
    // mistake shared by writer and reader can't cancel itself out.
    const std::string data = audiocheck::RiffChunk(testsupport::ReadFileBytes(path), "data");
    // Two bytes a sample, 352800 in all. The size has to match before memcmp, which reads that
    // many bytes from both sides.
    ASSERT_EQ(data.size(), m_expected.size() * 2);
    EXPECT_EQ(std::memcmp(data.data(), m_expected.data(), data.size()), 0);

    PcmClip reopened;
    ASSERT_EQ(ReadAudioFile(Wide(path), reopened, nullptr), S_OK);
    EXPECT_EQ(reopened.samples, m_expected);
}

// One compressed format for the parameterized test: what to write, and what ffprobe and the reader
// should then report.
struct CodedCase
{
    AudioFileKind kind;
    // File name inside the test's folder, with the extension that belongs to the kind.
    const char* name;
    const char* codec;
    // How far the reopened length may be off (WMA keeps no exact length).
    double frameTolerance;
};

class EditorCodedFiles : public EditorFiles, public ::testing::WithParamInterface<CodedCase>
{
};

// Lossy coding changes the samples, so length, pitch and level are compared here instead of the
// samples themselves.
TEST_P(EditorCodedFiles, ACutSecondSavedCompressedReopensTwoSecondsOfTheSine)
{
    const CString path = m_folder / GetParam().name;
    ASSERT_EQ(WriteAudioFile(Wide(path), m_session.Clip(), GetParam().kind, nullptr), S_OK);

    const auto probe = audiocheck::Probe(path);
    EXPECT_EQ(probe.at("codec_name"), GetParam().codec);
    EXPECT_EQ(probe.at("sample_rate"), "44100");
    EXPECT_EQ(probe.at("channels"), "2");
    // ffprobe's duration gets 0.05 seconds of room, 2205 frames. The stricter length check is the
    // frame count after reopening.
    EXPECT_NEAR(Number(probe, "duration"), 2.0, 0.05);
    EXPECT_TRUE(audiocheck::DecodesCleanly(path));

    PcmClip reopened;
    ASSERT_EQ(ReadAudioFile(Wide(path), reopened, nullptr), S_OK);
    EXPECT_EQ(reopened.sampleRate, 44100u);
    EXPECT_EQ(reopened.channels, 2);
    // With a tolerance of 0 the MP3 and Ogg files must reopen with exactly 88200 frames, so
    // silence added by the encoder to fill its blocks may not show up in the clip.
    EXPECT_NEAR(static_cast<double>(reopened.Frames()), 2.0 * 44100, GetParam().frameTolerance);
    PcmFormat format;
    format.sampleRate = 44100;
    format.channels = 2;
    format.bitsPerSample = 16;
    // SineFrequency takes raw bytes, so the 16-bit samples are copied as they lie in memory, two
    // bytes each.
    const std::string pcm(reinterpret_cast<const char*>(reopened.samples.data()), reopened.samples.size() * 2);
    EXPECT_NEAR(audiocheck::SineFrequency(pcm, format), 440, 2);
    // Half a decibel is about 6 percent in amplitude, enough for coding loss but not for a lost or
    // doubled channel level.
    EXPECT_NEAR(RmsDb(reopened.samples), RmsDb(m_expected), 0.5);
}

INSTANTIATE_TEST_SUITE_P(Kinds, EditorCodedFiles,
                         ::testing::Values(CodedCase{AudioFileKind::Mp3, "cut.mp3", "mp3", 0},
                                           CodedCase{AudioFileKind::Ogg, "cut.ogg", "vorbis", 0},
                                           CodedCase{AudioFileKind::Wma, "cut.wma", "wmav2", 2048}));

// The extension decides, whatever its case, and .raw and .pcm share one kind. In C:\x.mp3\b the
// dot belongs to the folder, so that path counts as having no extension.
TEST(EditorFileKinds, ByExtensionInAnyCase)
{
    const struct
    {
        const wchar_t* path;
        bool known;
        AudioFileKind kind;
    } cases[] = {
        {L"C:\\a\\b.WAV", true, AudioFileKind::Wave}, {L"b.mp3", true, AudioFileKind::Mp3},
        {L"b.Ogg", true, AudioFileKind::Ogg},         {L"b.wma", true, AudioFileKind::Wma},
        {L"b.G721", true, AudioFileKind::G721},       {L"b.g723", true, AudioFileKind::G723},
        {L"b.g726", true, AudioFileKind::G726},       {L"b.VOX", true, AudioFileKind::Vox},
        {L"b.raw", true, AudioFileKind::Raw},         {L"b.pcm", true, AudioFileKind::Raw},
        {L"b.mp2", false, AudioFileKind::Wave},       {L"b.g729", false, AudioFileKind::Wave},
        {L"b.cda", false, AudioFileKind::Wave},       {L"C:\\x.mp3\\b", false, AudioFileKind::Wave},
        {L"noextension", false, AudioFileKind::Wave},
    };
    for (const auto& test : cases) {
        AudioFileKind kind = AudioFileKind::Wave;
        EXPECT_EQ(AudioFileKindOf(test.path, kind), test.known) << CStringA(test.path).GetString();
        // For unknown extensions the kind in the table is just a filler and is not compared.
        if (test.known) {
            EXPECT_EQ(kind, test.kind) << CStringA(test.path).GetString();
        }
    }
}

// An MP3 file of the machine's LAME, without tags or an Info frame, so that
// two of them joined are one stream of plain frames.
CString MakeMp3(const TempFolder& folder, LPCSTR name, const std::string& source)
{
    const CString path = folder / name;
    std::string output;
    // The source stands in quotes because filter expressions hold characters such as | and
    // parentheses that a command shell would take for itself.
    const int code = testsupport::RunNativeTool("ffmpeg -v error -nostdin -y -f lavfi -i \"" + source +
                                                    "\" -c:a libmp3lame -b:a 128k -write_xing 0 -id3v2_version 0 " +
                                                    testsupport::NativePathArgument(path),
                                                output);
    EXPECT_EQ(code, 0) << output;
    return path;
}

// A part's sound in another channel count: mono into both channels, stereo
// mixed to the mean of its two.
std::vector<int16_t> InChannels(const PcmClip& part, WORD channels)
{
    // Handles one and two channels. Past this line, a wanted count of 2 means the part is mono,
    // and another count means the part is stereo.
    if (part.channels == channels)
        return part.samples;
    std::vector<int16_t> samples;
    for (size_t frame = 0; frame < part.Frames(); ++frame) {
        if (channels == 2) {
            samples.insert(samples.end(), 2, part.samples[frame]);
        } else {
            // The sum is an int, so 30000 + 30000 does not overflow before it is halved. Odd sums
            // are cut toward zero, one reason why the comparison below allows a difference of 1.
            samples.push_back(static_cast<int16_t>((part.samples[2 * frame] + part.samples[2 * frame + 1]) / 2));
        }
    }
    return samples;
}

// Each part is read alone first, and those clips then serve as the expected sound of the joined
// files, in both orders.
TEST(EditorJoinedFiles, MonoAndStereoMp3FilesJoinedReadEachPartInTheFirstPartsChannels)
{
    TempFolder folder;
    PcmClip mono, stereo;
    ASSERT_EQ(ReadAudioFile(Wide(MakeMp3(folder, "mono.mp3", "sine=f=440:r=44100:d=1")), mono, nullptr), S_OK);
    // Left and right differ in pitch and level, and both differ from the mono part, so swapped
    // channels or mixed-up parts would show.
    ASSERT_EQ(ReadAudioFile(
                  Wide(MakeMp3(folder, "stereo.mp3", "aevalsrc=0.5*sin(2*PI*660*t)|0.25*sin(2*PI*330*t):s=44100:d=1")),
                  stereo, nullptr),
              S_OK);
    ASSERT_EQ(mono.channels, 1);
    ASSERT_EQ(stereo.channels, 2);
    const std::string monoBytes = testsupport::ReadFileBytes(folder / "mono.mp3");
    const std::string stereoBytes = testsupport::ReadFileBytes(folder / "stereo.mp3");

    const struct
    {
        const char* name;
        std::string bytes;
        // References to the clips read above, which outlive the table.
        const PcmClip& first;
        const PcmClip& second;
    } cases[] = {
        {"mono-stereo.mp3", monoBytes + stereoBytes, mono, stereo},
        {"stereo-mono.mp3", stereoBytes + monoBytes, stereo, mono},
    };
    // The second part's first frame overlaps the first part's last one.
    constexpr size_t kOverlapFrames = 1152;
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        ASSERT_TRUE(testsupport::WriteFileBytes(folder / test.name, test.bytes));
        PcmClip joined;
        ASSERT_EQ(ReadAudioFile(Wide(folder / test.name), joined, nullptr), S_OK);
        ASSERT_EQ(joined.channels, test.first.channels);
        // No frame may be lost or added at the joint. This also keeps the indexes in the loops
        // below inside the joined samples.
        ASSERT_EQ(joined.Frames(), test.first.Frames() + test.second.Frames());

        const std::vector<int16_t> first = InChannels(test.first, joined.channels);
        const std::vector<int16_t> second = InChannels(test.second, joined.channels);
        // Counting the differences gives one failure a file instead of one for each wrong sample.
        size_t differing = 0;
        for (size_t i = 0; i < first.size(); ++i)
            differing += std::abs(joined.samples[i] - first[i]) > 1;
        // Skips the overlap in samples, not frames: 1152 when the joined file is mono, 2304 when
        // it is stereo.
        for (size_t i = kOverlapFrames * joined.channels; i < second.size(); ++i)
            differing += std::abs(joined.samples[first.size() + i] - second[i]) > 1;
        EXPECT_EQ(differing, 0u);
    }
}

TEST(EditorFileErrors, MissingUnreadableAndUnwritableFiles)
{
    TempFolder folder;
    PcmClip clip;
    EXPECT_EQ(ReadAudioFile(Wide(folder / "missing.wav"), clip, nullptr), HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
    testsupport::WriteFileBytes(folder / "text.wav", "this is not sound at all, only words");
    // The name says WAV, but the content is what gets it refused, with another code than for a
    // missing file.
    EXPECT_EQ(ReadAudioFile(Wide(folder / "text.wav"), clip, nullptr), E_INVALIDARG);

    // The clip gets samples so that the missing folder, not an empty clip, stands in the way of
    // the write.
    clip.samples.assign(200, 1000);
    EXPECT_TRUE(FAILED(WriteAudioFile(Wide(folder / "no such folder\\out.wav"), clip, AudioFileKind::Wave, nullptr)));
}

}  // namespace
