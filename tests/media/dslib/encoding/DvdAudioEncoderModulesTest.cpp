// The DVD/CD audio converter end to end with the outside modules that
// deliver and encode for real: the DVD source's audio and its AC-3 decoder,
// the LAME MP3 and Ogg Vorbis encoders.
#include "support/DShowTestGraph.h"
#include "support/NativeTool.h"
#include "support/TempFolder.h"

#include "AudioFileChecks.h"
#include "support/DiscImages.h"
#include "DvdAudioConverterRun.h"

#include <cstdlib>
#include <string>

using testsupport::TempFolder;

namespace {

// The test DVD: title 0 of 2 s with chapters at 0 and 1 s (the second
// begins with the group of pictures that holds 1 s, at 0.96 s), title 1 of 1 s;
// AC-3 at 48 kHz, a 440 Hz sine on the first audio stream (id 0x80) and a
// 660 Hz one on the second (0x81).
constexpr double kAc3FrameSeconds = 1536.0 / 48000;
constexpr double kMp3FrameSeconds = 1152.0 / 44100;

double Duration(LPCSTR path)
{
    return std::atof(audiocheck::Probe(path)["duration"].c_str());
}

// A tag that ffprobe read, whatever the case of its key in the file.
std::string Tag(std::map<std::string, std::string>& probe, const std::string& key)
{
    for (const auto& [name, value] : probe)
        if (_stricmp(name.c_str(), ("TAG:" + key).c_str()) == 0)
            return value;
    return {};
}

// The file decoded by the native ffmpeg into a 16-bit WAV file.
bool Decode(LPCSTR path, const CString& scratch)
{
    std::string output;
    const std::string command = "ffmpeg -nostdin -v error -y -i " + testsupport::NativePathArgument(path) +
                                " -c:a pcm_s16le " + testsupport::NativePathArgument(scratch);
    return testsupport::RunNativeTool(command, output) == 0;
}

// The duration of what the native ffmpeg decodes: an MP3 file's encoder delay
// and padding, which ffprobe counts, are cut as the file's info frame says.
double DecodedDuration(LPCSTR path, const CString& scratch)
{
    return Decode(path, scratch) ? Duration(scratch) : 0;
}

// The frequency of the sine in a file, decoded by the native ffmpeg to 16-bit PCM.
double DecodedFrequency(LPCSTR path, const CString& scratch)
{
    if (!Decode(path, scratch))
        return 0;
    std::map<std::string, std::string> probe = audiocheck::Probe(scratch);
    const PcmFormat format{static_cast<DWORD>(std::atoi(probe["sample_rate"].c_str())),
                           static_cast<WORD>(std::atoi(probe["channels"].c_str())), 16, 0};
    return audiocheck::SineFrequency(audiocheck::RiffChunk(testsupport::ReadFileBytes(scratch), "data"), format);
}

class DvdAudioConverterModules : public ::testing::Test
{
protected:
    DvdAudioConverterModules()
    {
        CreateDirectoryA(disc, nullptr);
        testsupport::WriteCdImageFromPcm(disc, {testsupport::CdSinePcm(150, 440), testsupport::CdSinePcm(75, 1000)});
    }

    // Runs the one job; its file must come out without a report.
    void Convert(const DSLibDvdAudioJob& job)
    {
        ASSERT_EQ(S_OK, run.converter.AddJob(job));
        ASSERT_TRUE(run.RunToEnd());
        EXPECT_EQ(S_OK, run.endResult);
        for (const DSLibDvdAudioError& error : run.errors)
            ADD_FAILURE() << error.message << " " << std::hex << error.error;
        ASSERT_TRUE(testsupport::FileExistsAt(job.destination.c_str()));
        EXPECT_FALSE(testsupport::FileExistsAt((job.destination + ".part").c_str()));
    }

    // Track 1 (1 s of 1000 Hz) with a title and an artist; its tags and
    // tone must come out of the file.
    void ConvertTaggedTrack(LPCSTR output, REFGUID format, LPCSTR codec)
    {
        DSLibDvdAudioJob job = MakeAudioJob(output, format);
        job.tags.SetComment("title", "Second Track");
        job.tags.SetComment("artist", "The Sines");
        job.AddItem(MakeCdItem(disc, 1, 1.0));
        Convert(job);
        std::map<std::string, std::string> probe = audiocheck::Probe(output);
        EXPECT_EQ(codec, probe["codec_name"]);
        EXPECT_EQ("44100", probe["sample_rate"]);
        EXPECT_EQ("2", probe["channels"]);
        EXPECT_EQ("Second Track", Tag(probe, "title"));
        EXPECT_EQ("The Sines", Tag(probe, "artist"));
        EXPECT_NEAR(1000, DecodedFrequency(output, folder / "decoded.wav"), 3.0);
    }

    TempFolder folder;
    const CString disc = folder / "disc";
    const CString dvd = testsupport::BuildMediaPath("containers\\DVD");
    ConverterRun run;
};

}  // namespace

TEST_F(DvdAudioConverterModules, WritesDvdTitlesAndChaptersAsWave)
{
    struct Case
    {
        LPCSTR name;
        LONG title;
        LONG chapter;
        LONG audioIndex;
        LONG streamId;
        double seconds;
        double frequency;
    };
    const Case cases[] = {
        {"title", 0, -1, 0, 0, 2.0, 440},
        {"first chapter", 0, 0, 0, 0, 0.96, 440},
        {"chapter", 0, 1, 0, 0, 1.04, 440},
        {"second title", 1, -1, 0, 0, 1.0, 440},
        {"second audio by index", 1, -1, 1, 0, 1.0, 660},
        {"second audio by stream id", 1, -1, -1, 0x81, 1.0, 660},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        ConverterRun one;
        const CString output = folder / "dvd.wav";
        DSLibDvdAudioJob job = MakeAudioJob(output, DSLIB_DVD_AUDIO_WAV);
        job.sampleRate = 48000;
        DSLibDvdAudioItem item = MakeDvdItem(dvd, test.title, test.chapter, test.seconds);
        item.audioIndex = test.audioIndex;
        item.streamId = test.streamId;
        job.AddItem(item);
        ASSERT_EQ(S_OK, one.converter.AddJob(job));
        ASSERT_TRUE(one.RunToEnd());
        EXPECT_EQ(S_OK, one.endResult);
        EXPECT_TRUE(one.errors.empty());
        std::map<std::string, std::string> probe = audiocheck::Probe(output);
        EXPECT_EQ("48000", probe["sample_rate"]);
        EXPECT_EQ("2", probe["channels"]);
        // Within a frame: the packet that holds the stop is delivered whole.
        EXPECT_NEAR(test.seconds, Duration(output), kAc3FrameSeconds + 1e-9);
        EXPECT_NEAR(test.frequency, DecodedFrequency(output, folder / "decoded.wav"), 3.0);
        DeleteFileA(output);
    }
}

TEST_F(DvdAudioConverterModules, WritesADvdTitleAsMp3)
{
    const CString output = folder / "dvd.mp3";
    DSLibDvdAudioJob job = MakeAudioJob(output, DSLIB_DVD_AUDIO_MP3);
    job.sampleRate = 48000;
    job.AddItem(MakeDvdItem(dvd, 1, -1, 1.0));
    Convert(job);
    std::map<std::string, std::string> probe = audiocheck::Probe(output);
    EXPECT_EQ("mp3", probe["codec_name"]);
    EXPECT_EQ("48000", probe["sample_rate"]);
    EXPECT_NEAR(1.0, DecodedDuration(output, folder / "length.wav"), kAc3FrameSeconds);
    EXPECT_NEAR(440, DecodedFrequency(output, folder / "decoded.wav"), 3.0);
}

TEST_F(DvdAudioConverterModules, WritesACdTrackAsMp3WithTags)
{
    const CString output = folder / "track.mp3";
    ConvertTaggedTrack(output, DSLIB_DVD_AUDIO_MP3, "mp3");
    EXPECT_NEAR(1.0, DecodedDuration(output, folder / "length.wav"), kMp3FrameSeconds);
    EXPECT_NEAR(-9.0, audiocheck::RmsLevelDb(folder / "decoded.wav"), 1.0);
}

TEST_F(DvdAudioConverterModules, WritesTwoCdTracksIntoOneMp3)
{
    const CString output = folder / "both.mp3";
    DSLibDvdAudioJob job = MakeAudioJob(output, DSLIB_DVD_AUDIO_MP3);
    job.AddItem(MakeCdItem(disc, 0, 2.0));
    job.AddItem(MakeCdItem(disc, 1, 1.0));
    Convert(job);
    EXPECT_NEAR(3.0, DecodedDuration(output, folder / "length.wav"), kMp3FrameSeconds);
    EXPECT_TRUE(audiocheck::DecodesCleanly(output));
}

TEST_F(DvdAudioConverterModules, WritesACdTrackAsOggVorbisWithTags)
{
    const CString output = folder / "track.ogg";
    ConvertTaggedTrack(output, DSLIB_DVD_AUDIO_OGG_VORBIS, "vorbis");
    EXPECT_NEAR(1.0, Duration(output), 0.01);
}
