// The editor's files without a header (G.72x, VOX, RAW) saved and opened
// again, checked against the native decoders too, and the sound it opens from
// AVI files and CD tracks.
#include "AudioFileChecks.h"
#include "EditorDocument.h"
#include "PcmConversion.h"

#include "support/DiscImages.h"
#include "support/NativeTool.h"
#include "support/TempFolder.h"
#include "support/WideText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <ostream>

namespace {

using testsupport::TempFolder;

using testsupport::Wide;

// Two seconds of a 440 Hz sine at half scale, 44.1 kHz stereo, the right
// channel a little softer.
PcmClip Sine()
{
    PcmClip clip;
    for (int frame = 0; frame < 2 * 44100; ++frame) {
        const double value = 16384 * std::sin(2 * 3.14159265358979 * 440 * frame / 44100);
        clip.samples.push_back(static_cast<int16_t>(std::lround(value)));
        clip.samples.push_back(static_cast<int16_t>(std::lround(value * 0.8)));
    }
    return clip;
}

// How close decoded sound is to the reference: signal to error in dB over
// the frames both have.
double SnrDb(const std::vector<int16_t>& reference, const std::vector<int16_t>& decoded)
{
    double signal = 0, error = 0;
    for (size_t i = 0; i < std::min(reference.size(), decoded.size()); ++i) {
        signal += static_cast<double>(reference[i]) * reference[i];
        error += (static_cast<double>(reference[i]) - decoded[i]) * (static_cast<double>(reference[i]) - decoded[i]);
    }
    return error == 0 ? INFINITY : 10 * std::log10(signal / error);
}

std::vector<int16_t> SamplesOf(const std::string& pcm)
{
    std::vector<int16_t> samples(pcm.size() / 2);
    std::memcpy(samples.data(), pcm.data(), samples.size() * 2);
    return samples;
}

double FrequencyOf(const PcmClip& clip)
{
    PcmFormat format;
    format.sampleRate = clip.sampleRate;
    format.channels = clip.channels;
    format.bitsPerSample = 16;
    return audiocheck::SineFrequency(
        std::string(reinterpret_cast<const char*>(clip.samples.data()), clip.samples.size() * 2), format);
}

struct HeaderlessCase
{
    const char* name;
    long type;
    // SetPcmFormat's rate and channels before, 0 for none.
    long pcmRate;
    long pcmChannels;
    DWORD sampleRate;
    WORD channels;
    // The file's bytes for each second of sound.
    long bytesPerSecond;
    // Saved and opened again against the document converted into the format.
    double minSnrDb;
    // A native decoder of the file into 16-bit PCM: "%in" and "%out" stand for
    // their paths. Empty: no native check.
    const char* nativeDecoder;
    // The native decoding against the editor's.
    double minNativeSnrDb;
};

void PrintTo(const HeaderlessCase& test, std::ostream* out)
{
    *out << test.name;
}

class EditorHeaderlessFiles : public ::testing::TestWithParam<HeaderlessCase>
{
protected:
    TempFolder m_folder;
    CEditorDocument m_document{{}};
};

std::string Replaced(std::string text, const std::string& what, const std::string& with)
{
    const size_t at = text.find(what);
    return at == std::string::npos ? text : text.replace(at, what.size(), with);
}

TEST_P(EditorHeaderlessFiles, SaveAndOpenKeepTheSoundInTheKindsFormat)
{
    const HeaderlessCase& test = GetParam();
    m_document.Session().Load(Sine());
    if (test.pcmRate) {
        ASSERT_EQ(m_document.SetPcmFormat(test.pcmRate, test.pcmChannels, 16), S_OK);
    }
    const CString path = m_folder / test.name;
    ASSERT_EQ(m_document.Save(Wide(path), false, test.type), S_OK);
    EXPECT_EQ(m_document.LastError(), CEditorDocument::None);
    EXPECT_NEAR(static_cast<double>(testsupport::ReadFileBytes(path).size()), 2.0 * test.bytesPerSecond, 2);

    PcmClip expected;
    ASSERT_EQ(ConvertClip(Sine(), test.sampleRate, test.channels, expected), S_OK);
    ASSERT_EQ(m_document.Open(Wide(path), test.type), S_OK);
    const PcmClip& opened = m_document.Session().Clip();
    EXPECT_EQ(opened.sampleRate, test.sampleRate);
    EXPECT_EQ(opened.channels, test.channels);
    EXPECT_NEAR(static_cast<double>(opened.Frames()), static_cast<double>(expected.Frames()), 1);
    EXPECT_GE(SnrDb(expected.samples, opened.samples), test.minSnrDb);
    EXPECT_NEAR(FrequencyOf(opened), 440, 2);

    if (*test.nativeDecoder) {
        const CString native = m_folder / "native.s16";
        std::string command = Replaced(test.nativeDecoder, "%in", testsupport::NativePathArgument(path));
        command = Replaced(command, "%out", testsupport::NativePathArgument(native));
        std::string output;
        ASSERT_EQ(testsupport::RunNativeTool(command, output), 0) << output;
        const std::vector<int16_t> decoded = SamplesOf(testsupport::ReadFileBytes(native));
        EXPECT_NEAR(static_cast<double>(decoded.size()), static_cast<double>(opened.samples.size()), 1);
        EXPECT_GE(SnrDb(opened.samples, decoded), test.minNativeSnrDb);
    }
}

// G.72x decoded by the native FFmpeg, VOX and RAW by sox.
INSTANTIATE_TEST_SUITE_P(
    Kinds, EditorHeaderlessFiles,
    ::testing::Values(HeaderlessCase{"out.g721", CEditorDocument::Default, 0, 0, 8000, 1, 4000, 28,
                                     "ffmpeg -v error -f g726le -code_size 4 -i %in -f s16le -y %out", 60},
                      HeaderlessCase{"out.g723", CEditorDocument::Default, 0, 0, 8000, 1, 3000, 26,
                                     "ffmpeg -v error -f g726le -code_size 3 -i %in -f s16le -y %out", 60},
                      HeaderlessCase{"out.g726", CEditorDocument::Default, 0, 0, 8000, 1, 4000, 28,
                                     "ffmpeg -v error -f g726le -code_size 4 -i %in -f s16le -y %out", 60},
                      HeaderlessCase{"speech.bin", CEditorDocument::G723, 0, 0, 8000, 1, 3000, 26,
                                     "ffmpeg -v error -f g726le -code_size 3 -i %in -f s16le -y %out", 60},
                      HeaderlessCase{"out.vox", CEditorDocument::Default, 0, 0, 8000, 1, 4000, 25,
                                     "sox -t vox -r 8000 -c 1 %in -t s16 %out", 40},
                      HeaderlessCase{"voice.dat", CEditorDocument::Vox, 0, 0, 8000, 1, 4000, 25, "", 0},
                      HeaderlessCase{"out.raw", CEditorDocument::Default, 0, 0, 44100, 2, 176400, INFINITY,
                                     "sox -t s16 -r 44100 -c 2 %in -t s16 %out", INFINITY},
                      HeaderlessCase{"out.pcm", CEditorDocument::Default, 22050, 1, 22050, 1, 44100, INFINITY, "", 0},
                      HeaderlessCase{"samples.bin", CEditorDocument::Raw, 0, 0, 44100, 2, 176400, INFINITY, "", 0}),
    [](const auto& info) {
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), '.', '_');
        return name;
    });

struct OpenedCase
{
    const char* name;
    long type;
    // Makes the file in the folder and gives its path.
    std::function<CString(const TempFolder& folder)> make;
    DWORD sampleRate;
    WORD channels;
    size_t frames;
    double frequency;
};

void PrintTo(const OpenedCase& test, std::ostream* out)
{
    *out << test.name;
}

class EditorOpenedSound : public ::testing::TestWithParam<OpenedCase>
{
protected:
    TempFolder m_folder;
    CEditorDocument m_document{{}};
};

TEST_P(EditorOpenedSound, OpensTheSoundOfTheFile)
{
    const OpenedCase& test = GetParam();
    const CString path = test.make(m_folder);
    ASSERT_EQ(m_document.Open(Wide(path), test.type), S_OK);
    const PcmClip& opened = m_document.Session().Clip();
    EXPECT_EQ(opened.sampleRate, test.sampleRate);
    EXPECT_EQ(opened.channels, test.channels);
    EXPECT_NEAR(static_cast<double>(opened.Frames()), static_cast<double>(test.frames), 0.02 * test.frames);
    EXPECT_NEAR(FrequencyOf(opened), test.frequency, 2);
}

// An AVI with a picture and two sounds; the first is the one opened.
CString MakeAvi(const TempFolder& folder)
{
    const CString path = folder / "film.avi";
    std::string output;
    const int code = testsupport::RunNativeTool(
        "ffmpeg -v error -f lavfi -i testsrc=size=64x48:rate=10:duration=1 "
        "-f lavfi -i sine=frequency=440:sample_rate=22050:duration=1 "
        "-f lavfi -i sine=frequency=1000:sample_rate=44100:duration=1 "
        "-map 0 -map 1 -map 2 -c:v mjpeg -c:a pcm_s16le -ac:a:0 1 -ac:a:1 2 -y " +
            testsupport::NativePathArgument(path),
        output);
    EXPECT_EQ(code, 0) << output;
    return path;
}

// A disc folder image of two one-second tracks; the second one's file.
CString MakeCdTrack(const TempFolder& folder)
{
    testsupport::WriteCdImageFromPcm(folder.Path(),
                                     {testsupport::CdSinePcm(75, 440), testsupport::CdSinePcm(75, 1000)});
    return folder / "Track02.cda";
}

INSTANTIATE_TEST_SUITE_P(Sources, EditorOpenedSound,
                         ::testing::Values(OpenedCase{"avi", CEditorDocument::Avi, MakeAvi, 22050, 1, 22050, 440},
                                           OpenedCase{"cd", CEditorDocument::Default, MakeCdTrack, 44100, 2, 44100,
                                                      1000}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
