// The sound stream header of an AVI file with MP3 sound: players take the
// stream's length from it, so it must give the sound's true duration, and a
// full decode must find clean timestamps.
#include "support/MediaProbe.h"
#include "support/NativeTool.h"
#include "support/TempFolder.h"

#include "EndToEndJobs.h"

#include "BECmAudioEncoderSettings.h"
#include "BECmAudioSettings.h"
#include "BEDestStream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

using namespace betest;

namespace {

constexpr double kSourceSeconds = 10.0;
// LAME's own delay and the decoder's, before the first sample of the source.
constexpr double kEncoderDelaySamples = 576 + 529;

uint32_t Le32(const std::string& bytes, size_t at)
{
    uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

uint16_t Le16(const std::string& bytes, size_t at)
{
    uint16_t value = 0;
    std::memcpy(&value, bytes.data() + at, 2);
    return value;
}

struct SoundHeader
{
    bool found = false;
    uint32_t scale = 0;
    uint32_t rate = 0;
    uint32_t length = 0;
    uint32_t sampleSize = 0;
    uint16_t blockAlign = 0;
};

// The "auds" stream header and its format, from the chunks between begin and
// end (lists entered).
void FindSoundHeader(const std::string& file, size_t begin, size_t end, SoundHeader& header)
{
    size_t at = begin;
    while (!header.found && at + 8 <= end) {
        const std::string id = file.substr(at, 4);
        const size_t size = Le32(file, at + 4);
        const size_t data = at + 8;
        if (data + size > end)
            return;
        if (id == "LIST" && size >= 4) {
            FindSoundHeader(file, data + 4, data + size, header);
        } else if (id == "strh" && size >= 48 && file.compare(data, 4, "auds") == 0) {
            header.scale = Le32(file, data + 20);
            header.rate = Le32(file, data + 24);
            header.length = Le32(file, data + 32);
            header.sampleSize = Le32(file, data + 44);
            // Its format follows.
            const size_t next = data + size + (size & 1);
            if (next + 8 + 14 <= end && file.compare(next, 4, "strf") == 0)
                header.blockAlign = Le16(file, next + 8 + 12);
            header.found = true;
        }
        at = data + size + (size & 1);
    }
}

SoundHeader ReadSoundHeader(LPCSTR path)
{
    const std::string file = testsupport::ReadFileBytes(path);
    SoundHeader header;
    if (file.size() >= 12 && file.compare(0, 4, "RIFF") == 0 && file.compare(8, 4, "AVI ") == 0)
        FindSoundHeader(file, 12, file.size(), header);
    return header;
}

struct Mp3Sound
{
    const char* name;
    long sampleRate;
    uint32_t frameSamples;  // MPEG-1 1152, MPEG-2 576
};

}  // namespace

TEST(AviSoundHeader, Mp3SoundLastsAsLongAsItsSourceByItsHeader)
{
    const Mp3Sound sounds[] = {
        {"MPEG-1 at 44.1 kHz", 44100, 1152},
        {"MPEG-2 at 22.05 kHz", 22050, 576},
    };
    testsupport::TempFolder folder;
    const CString clip = testsupport::MakeClip(folder.Path(), "ten.avi", kSourceSeconds, kRawClipOptions);
    for (const Mp3Sound& sound : sounds) {
        SCOPED_TRACE(sound.name);
        const CString destination = folder / (std::to_string(sound.sampleRate) + ".avi").c_str();
        CDSLibBEJobEntry job = MakeJob({0, "CDSLibBECmVideoSettingQVM2", "CDSLibBECmAudioSettingsLameEncoder"}, clip,
                                       destination, kSourceSeconds);
        auto* audio = dynamic_cast<CDSLibBECmAudioSettings*>(job.GetAudioStream(0)->ocStreamSettings.GetHeldObject());
        ASSERT_NE(nullptr, audio);
        auto* lame = dynamic_cast<CDSLibBECmAudioSettingsLameEncoder*>(audio->GetItem(audio->GetChoice()));
        ASSERT_NE(nullptr, lame);
        lame->vSampletrate.SetValues(sound.sampleRate, {sound.sampleRate, CDSCDSLibBECmLongVector::kNoValue});
        CDSLibBatchEncoder encoder;
        const RunResult result = RunJobs(encoder, {&job});
        EXPECT_EQ(S_OK, result.finished);
        EXPECT_TRUE(result.errors.empty()) << result.ErrorText();

        const SoundHeader header = ReadSoundHeader(destination);
        ASSERT_TRUE(header.found);
        ASSERT_GT(header.rate, 0u);
        // One chunk a frame: each counts the frame's samples at the sample rate.
        EXPECT_EQ(0u, header.sampleSize);
        EXPECT_EQ(sound.frameSamples, header.blockAlign);
        const double frameSeconds = static_cast<double>(sound.frameSamples) / sound.sampleRate;
        const double headerSeconds = static_cast<double>(header.length) * header.scale / header.rate;
        // Longer by the encoder's delay and the padding of its last frame at most.
        EXPECT_NEAR(kSourceSeconds, headerSeconds, kEncoderDelaySamples / sound.sampleRate + frameSeconds)
            << header.length << " x " << header.scale << " / " << header.rate;
        EXPECT_NEAR(headerSeconds, testsupport::DecodedSeconds(destination), frameSeconds);
        // A full decode of the sound finds nothing to complain of.
        std::string messages;
        EXPECT_EQ(0,
                  testsupport::RunNativeTool("ffmpeg -v warning -nostdin -i " +
                                                 testsupport::NativePathArgument(destination) + " -map 0:a:0 -f null -",
                                             messages));
        EXPECT_EQ("", messages.substr(0, 400));
    }
}
