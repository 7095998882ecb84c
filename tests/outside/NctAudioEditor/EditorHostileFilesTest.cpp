// Files whose headers promise sound that their bytes cannot hold, opened and
// saved as the control does: refused with the format error, the open
// document kept and the file left as it was; real files of long silence
// still open. Sound of such a rate is not converted either.
#include "EditorDocument.h"
#include "PcmConversion.h"

#include "support/NativeTool.h"
#include "support/TempFolder.h"
#include "support/WaveFile.h"
#include "support/WideText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

namespace {

using testsupport::TempFolder;

using testsupport::Wide;

template <typename T>
void Append(std::string& bytes, T value)
{
    bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// A WAV file tagged as WMA version 2 whose packets are one byte each; every
// packet of zeros decodes to a whole frame of 2048 samples.
std::string ZeroWmaInWave(uint32_t dataBytes)
{
    std::string format;
    Append<uint16_t>(format, 0x0161);
    Append<uint16_t>(format, 2);
    Append<uint32_t>(format, 44100);
    Append<uint32_t>(format, 16000);
    Append<uint16_t>(format, 1);  // block align: the packet size
    Append<uint16_t>(format, 16);
    Append<uint16_t>(format, 6);
    Append<uint32_t>(format, 0);
    Append<uint16_t>(format, 1);
    std::string file = "RIFF";
    Append<uint32_t>(file, static_cast<uint32_t>(4 + 8 + format.size() + 8 + dataBytes));
    file += "WAVEfmt ";
    Append<uint32_t>(file, static_cast<uint32_t>(format.size()));
    file += format + "data";
    Append<uint32_t>(file, dataBytes);
    return file + std::string(dataBytes, '\0');
}

// Silence of 44.1 kHz stereo encoded by the machine's ffmpeg.
bool MakeSilence(const CString& path, int seconds, const std::string& codec)
{
    std::string output;
    const int code = testsupport::RunNativeTool(
        "ffmpeg -v error -nostdin -y -f lavfi -i anullsrc=r=44100:cl=stereo -t " + std::to_string(seconds) + " " +
            codec + " " + testsupport::NativePathArgument(path),
        output);
    EXPECT_EQ(code, 0) << output;
    return code == 0;
}

class EditorHostileFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The document open before: one second of 8 kHz stereo.
        ASSERT_TRUE(testsupport::WriteFileBytes(m_folder / "before.wav", testsupport::MakeWaveFile(2, 8000, 8000)));
        ASSERT_EQ(m_document.Open(Wide(m_folder / "before.wav"), CEditorDocument::Default), S_OK);
    }

    TempFolder m_folder;
    int m_ends = 0;
    CEditorDocument m_document{{nullptr, [this] { ++m_ends; }}};
};

TEST_F(EditorHostileFiles, SoundTheFileCannotHoldIsRefusedAndRealSilenceOpens)
{
    const struct
    {
        const char* name;
        std::function<bool(const CString& path)> make;
        HRESULT result;
        // The frames opened, for the files that open.
        size_t frames;
    } cases[] = {
        {"one-hertz.wav",
         [](const CString& path) { return testsupport::WriteFileBytes(path, testsupport::MakeWaveFile(1, 1, 16000)); },
         E_INVALIDARG, 0},
        {"zero-wma.wav", [](const CString& path) { return testsupport::WriteFileBytes(path, ZeroWmaInWave(33000)); },
         E_INVALIDARG, 0},
        {"hour-of-silence.flac",
         [](const CString& path) { return MakeSilence(path, 3600, "-c:a flac -frame_size 65535"); }, E_INVALIDARG, 0},
        {"silence.flac", [](const CString& path) { return MakeSilence(path, 60, "-c:a flac"); }, S_OK, 60 * 44100},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const CString path = m_folder / test.name;
        ASSERT_TRUE(test.make(path));
        const std::string bytes = testsupport::ReadFileBytes(path);

        EXPECT_EQ(m_document.Open(Wide(path), CEditorDocument::Default), test.result);
        EXPECT_EQ(testsupport::ReadFileBytes(path), bytes);
        if (SUCCEEDED(test.result)) {
            EXPECT_EQ(m_document.LastError(), CEditorDocument::None);
            EXPECT_EQ(m_document.Session().Frames(), test.frames);
            ASSERT_EQ(m_document.Open(Wide(m_folder / "before.wav"), CEditorDocument::Default), S_OK);
        } else {
            EXPECT_EQ(m_document.LastError(), CEditorDocument::FormatNotSupported);
            EXPECT_EQ(m_document.Session().Frames(), 8000u);
            EXPECT_EQ(m_document.Session().Clip().sampleRate, 8000u);
        }
    }
}

TEST_F(EditorHostileFiles, AWaveSaveLargerThanAWaveFileHoldsIsRefusedBeforeConverting)
{
    // 12 million frames at 1 kHz would be 2.3 billion stereo frames at 192 kHz.
    ASSERT_TRUE(testsupport::WriteFileBytes(m_folder / "long.wav", testsupport::MakeWaveFile(1, 1000, 12000000)));
    ASSERT_EQ(m_document.Open(Wide(m_folder / "long.wav"), CEditorDocument::Default), S_OK);
    ASSERT_EQ(m_document.SetPcmFormat(192000, 2, 16), S_OK);

    EXPECT_EQ(m_document.Save(Wide(m_folder / "out.wav"), false, CEditorDocument::Wav), E_INVALIDARG);
    EXPECT_EQ(m_document.LastError(), CEditorDocument::FormatNotSupported);
    EXPECT_FALSE(testsupport::FileExistsAt(m_folder / "out.wav"));
    EXPECT_FALSE(testsupport::FileExistsAt(m_folder / "out.wav.part"));
    EXPECT_EQ(m_ends, 0);
    EXPECT_EQ(m_document.Session().Frames(), 12000000u);
}

TEST(EditorClipConversion, RatesUnderTheLowestAreRefused)
{
    const struct
    {
        DWORD from;
        DWORD to;
        HRESULT result;
    } cases[] = {
        {1, 8000, E_INVALIDARG},
        {8000, 999, E_INVALIDARG},
        {1000, 8000, S_OK},
    };
    for (const auto& test : cases) {
        PcmClip source;
        source.sampleRate = test.from;
        source.channels = 1;
        source.samples.assign(1000, 100);
        PcmClip converted;
        EXPECT_EQ(ConvertClip(source, test.to, 1, converted), test.result) << test.from << " to " << test.to;
    }
}

}  // namespace
