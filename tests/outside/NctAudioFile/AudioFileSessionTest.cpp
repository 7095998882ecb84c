/*
 * Runs AudioFileSession through writing and reading real files, and through calls that it must
 * refuse. The format given to SetFormat describes the file, while the array format describes the
 * samples handed to Write, and the two may differ. A finished MP3 is measured from outside by a
 * probe; refusals are checked by the number in the thrown AudioFileError, which ErrorOf turns into
 * a plain value. Sessions are made inside each test, so no setting carries over from one test to
 * the next.
 */
#include "AudioFileChecks.h"
#include "AudioFileError.h"
#include "AudioFileSession.h"
#include "NctAudio.h"
#include "ToneSamples.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

using namespace nctfile;
using nctfiletest::Tone;
using nctfiletest::Wide;

namespace {

constexpr long kRate = 44100;

// Two seconds of a 1 kHz tone written in blocks of one second.
void WriteTone(AudioFileSession& session, const CString& path, long fileType)
{
    session.Create(Wide(path), fileType);
    // The tone follows the array format that the session reports once Create is done. It holds
    // 1000 whole cycles, so the same block can be written twice without a jump in the wave.
    const std::vector<int16_t> second = Tone(1.0, 1000, session.ArrayFrequency(), session.ArrayChannels());
    session.Write(second);
    session.Write(second);
    // The caller reads the file back as soon as this returns, so it has to be finished here.
    session.Close();
}

// Returns the number of the AudioFileError that the call throws, or kErrorNone if it returns
// normally. Other exception types pass through to the test.
long ErrorOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const AudioFileError& error) {
        return error.Number();
    }
    return kErrorNone;
}

}  // namespace

TEST(NctAudioFile, WritesArraysOfAnotherRateAndChannelCountAtTheFilesFormat)
{
    testsupport::TempFolder folder;
    AudioFileSession session;
    session.SetFormat({FileKind::Mp3, kRate, 2, 16, 128});
    const CString path = folder / "converted.mp3";
    session.Create(Wide(path), FORMAT_DEFAULT);
    // The array is 48000 Hz mono, 96000 samples for two seconds. Taken as 44100 Hz stereo without
    // conversion they would last only 96000 / 88200, about 1.09 seconds, and fail the duration
    // check.
    session.SetArrayFormat(48000, 1);
    session.Write(Tone(2.0, 1000, 48000, 1));
    session.Close();

    auto probe = audiocheck::Probe(path);
    EXPECT_EQ(probe["sample_rate"], "44100");
    EXPECT_EQ(probe["channels"], "2");
    // An encoded MP3 comes in whole frames of 1152 samples, about 26 ms at 44100 Hz, so the length
    // can't be exact. atof gives 0 for text without a number, which fails here too.
    EXPECT_NEAR(std::atof(probe["duration"].c_str()), 2.0, 0.05);
}

TEST(NctAudioFile, RefusesFormatsItDoesNotWriteWithoutLeavingAFile)
{
    testsupport::TempFolder folder;
    const CString path = folder / "refused.mp3";
    struct Case
    {
        const char* what;
        // May take several steps; the first one that throws ends the call, so a case holds whether
        // SetFormat or Create does the refusing.
        std::function<void(AudioFileSession&)> call;
    };
    const Case cases[] = {
        {"VOX file type", [&](AudioFileSession& s) { s.Create(Wide(path), FORMAT_VOX); }},
        {"MP3 bit rate 350",
         [&](AudioFileSession& s) {
             s.SetFormat({FileKind::Mp3, kRate, 2, 16, 350});
             s.Create(Wide(path), FORMAT_MP3);
         }},
        {"WMA while not enabled", [&](AudioFileSession& s) { s.Create(Wide(path), FORMAT_WMA); }},
        {"WMA profile 52", [&](AudioFileSession& s) { s.SetWmaProfile(52); }},
        {"Ogg Vorbis at 1000 kbit/s",
         [&](AudioFileSession& s) {
             s.SetFormat({FileKind::OggVorbis, kRate, 2, 16, 1000});
             s.Create(Wide(path), FORMAT_OGG);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AudioFileSession session;
        EXPECT_EQ(ErrorOf([&] { c.call(session); }), NCTERR_FORMATNOTSUPPORT);
        // The cases share one path, so a file left behind by one would fail the later ones as
        // well.
        EXPECT_EQ(GetFileAttributesA(path), INVALID_FILE_ATTRIBUTES);
    }
}

TEST(NctAudioFile, MpegThroughAnAcmDriverFailsWithTheDriverErrorWhenNoneEncodes)
{
    // Wine's own MP3 ACM driver only decodes.
    testsupport::TempFolder folder;
    AudioFileSession session;
    session.SetMp3Encoder(Mp3Encoder::Acm);
    session.SetFormat({FileKind::Mp3, kRate, 2, 16, 128});
    // Accepts answers without throwing, while Create throws for the same format. The first test
    // writes this very format with the encoder left at its default, so it is the ACM choice that
    // makes it fail.
    EXPECT_FALSE(session.Accepts({FileKind::Mp3, kRate, 2, 16, 128}));
    EXPECT_EQ(ErrorOf([&] { session.Create(Wide(folder / "acm.mp3"), FORMAT_DEFAULT); }), NCTERR_ACMDRIVER);
}

TEST(NctAudioFile, EmptyAndTruncatedFilesFailToReadInsteadOfEndingQuietly)
{
    testsupport::TempFolder folder;
    AudioFileSession writer;
    writer.SetFormat({FileKind::Wave, kRate, 2, 16});
    const CString whole = folder / "whole.wav";
    WriteTone(writer, whole, FORMAT_WAV);
    const std::string bytes = testsupport::ReadFileBytes(whole);

    const CString empty = folder / "empty.wav", headerOnly = folder / "cut-header.wav",
                  cutData = folder / "cut-data.wav";
    ASSERT_TRUE(testsupport::WriteFileBytes(empty, ""));
    // 20 bytes are the 12-byte RIFF header and the 8-byte header of one chunk, so a leading fmt
    // chunk would have none of its fields.
    ASSERT_TRUE(testsupport::WriteFileBytes(headerOnly, bytes.substr(0, 20)));
    // The header still promises two seconds, 352800 bytes of samples, but only about half of them
    // are there.
    ASSERT_TRUE(testsupport::WriteFileBytes(cutData, bytes.substr(0, bytes.size() / 2)));

    for (const CString& path : {empty, headerOnly}) {
        SCOPED_TRACE(static_cast<LPCSTR>(path));
        AudioFileSession reader;
        EXPECT_NE(ErrorOf([&] { reader.Open(Wide(path), FORMAT_DEFAULT, OPEN_READ); }), kErrorNone);
    }
    AudioFileSession reader;
    reader.Open(Wide(whole), FORMAT_DEFAULT, OPEN_READ);
    // Too few samples for a frame would read as the end of the file.
    EXPECT_EQ(ErrorOf([&] { reader.Read(1); }), kErrorInvalidArgument);
    // The reader still has the whole file open, so Open must also work without a Close before it.
    reader.Open(Wide(cutData), FORMAT_DEFAULT, OPEN_READ);
    const long error = ErrorOf([&] {
        // An empty block is the normal end of a file. If the cut data ended that way, the loop
        // would finish and error would be kErrorNone.
        while (!reader.Read(kRate * 2).empty()) {
        }
    });
    EXPECT_EQ(error, kErrorBadFile);
}

TEST(NctAudioFile, ReadingOrWritingWithoutAnOpenFileFails)
{
    AudioFileSession session;
    EXPECT_EQ(ErrorOf([&] { session.Read(100); }), kErrorNoFile);
    EXPECT_EQ(ErrorOf([&] { session.Write(Tone(0.1, 1000, kRate, 2)); }), kErrorNoFile);
}
