// The sound that the editor opens from AVI files and CD tracks.
#include "AudioFileChecks.h"
#include "EditorDocument.h"

#include "support/DiscImages.h"
#include "support/NativeTool.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <ostream>

namespace {

using testsupport::TempFolder;

std::wstring Wide(const CString& path)
{
    const int size = MultiByteToWideChar(CP_ACP, 0, path, -1, nullptr, 0);
    std::wstring wide(static_cast<size_t>(size), L'\0');
    MultiByteToWideChar(CP_ACP, 0, path, -1, wide.data(), size);
    wide.resize(wide.size() - 1);
    return wide;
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
    testsupport::WriteCdImageFromPcm(folder.Path(), {testsupport::CdSinePcm(75, 440), testsupport::CdSinePcm(75, 1000)});
    return folder / "Track02.cda";
}

INSTANTIATE_TEST_SUITE_P(Sources, EditorOpenedSound,
                         ::testing::Values(OpenedCase{"avi", CEditorDocument::Avi, MakeAvi, 22050, 1, 22050, 440},
                                           OpenedCase{"cd", CEditorDocument::Default, MakeCdTrack, 44100, 2, 44100,
                                                      1000}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
