// Conversions of whole lists with the registered NCT objects: the files
// written, their names, the rows and the progress the run reports.
#include "ConvertRunFixture.h"

#include "support/TempFolder.h"

#include <mmreg.h>
#include <msacm.h>

#include <cmath>
#include <cstring>
#include <optional>

using testsupport::FileExistsAt;
using testsupport::ReadFileBytes;

namespace {

// The MP3 ACM codec beside the test added to this process, as the program adds it at start.
class ProcessAcmCodec
{
public:
    // A failure leaves m_id null and is not reported here, so a test has to check Added before it
    // relies on the codec. With ACM_DRIVERADDF_FUNCTION the driver is given as the address of its
    // procedure, hence the cast to LPARAM.
    ProcessAcmCodec()
    {
        m_module = ::LoadLibraryA(testsupport::ProgramFolder() + "l3Codecp.acm");
        const auto proc = reinterpret_cast<LPARAM>(::GetProcAddress(m_module, "DriverProc"));
        if (proc != 0)
            ::acmDriverAddA(&m_id, m_module, proc, 0, ACM_DRIVERADDF_FUNCTION);
    }
    // The driver is removed before its library is freed, because ACM would otherwise hold a
    // procedure in unloaded code.
    ~ProcessAcmCodec()
    {
        if (m_id != nullptr)
            ::acmDriverRemove(m_id, 0);
        if (m_module != nullptr)
            ::FreeLibrary(m_module);
    }
    // A copy would remove the same driver and free the same library a second time.
    ProcessAcmCodec(const ProcessAcmCodec&) = delete;
    ProcessAcmCodec& operator=(const ProcessAcmCodec&) = delete;
    bool Added() const { return m_id != nullptr; }

private:
    HMODULE m_module = nullptr;
    HACMDRIVERID m_id = nullptr;
};

// A missing key gives an empty string, so the comparison fails with a readable difference and the
// test goes on.
std::string Value(const std::map<std::string, std::string>& values, const char* key)
{
    const auto found = values.find(key);
    return found != values.end() ? found->second : std::string();
}

// The "data" chunk of a RIFF WAVE file's bytes.
std::string DataChunk(const std::string& file)
{
    // Chunks start after the 12 bytes of the RIFF header. Each has 8 bytes of id and size, then
    // its data, padded to an even length: a chunk of 5 bytes moves the position on by 8 + 5 + 1 =
    // 14.
    for (size_t at = 12; at + 8 <= file.size();) {
        unsigned long size = 0;
        std::memcpy(&size, file.data() + at + 4, 4);
        if (file.compare(at, 4, "data") == 0)
            return file.substr(at + 8, size);
        at += 8 + size + (size & 1);
    }
    return {};
}

}  // namespace

TEST_F(ConvertRunTest, ConvertsEveryEntryAndDeletesOnlySourcesWhoseOutputReadsBack)
{
    struct Case
    {
        const char* name;
        int format;
        bool mp3Sources;
        const char* codec;
    };
    const Case cases[] = {
        {"wav-to-mp3", AUDIO_CONVERT_MP3, false, "mp3"},      {"wav-to-ogg", AUDIO_CONVERT_OGG, false, "vorbis"},
        {"mp3-to-wav", AUDIO_CONVERT_WAV, true, "pcm_s16le"}, {"wav-to-mp2", AUDIO_CONVERT_MP2, false, "mp2"},
        {"wav-to-wma", AUDIO_CONVERT_WMA, false, "wmav2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CString in = CString(c.name) + "\\";
        // Two different lengths show that each output was made from its own source and not twice
        // from the same one.
        const double seconds[] = {2.0, 1.0};
        std::vector<AudioConvertEntry> entries;
        if (c.mp3Sources) {
            entries.push_back(EntryOf(MakeMp3(in + "first.mp3", seconds[0], false)));
            entries.push_back(EntryOf(MakeMp3(in + "second.mp3", seconds[1], false)));
        } else {
            entries.push_back(EntryOf(MakeWave(in + "first.wav", 2, 44100, seconds[0])));
            // The second source is mono at 22050, yet its output has to be 44100 stereo like the
            // first, so the run has to convert rate and channels as well as the format.
            entries.push_back(EntryOf(MakeWave(in + "second.wav", 1, 22050, seconds[1])));
        }
        AudioConvertRequest request = RequestFor(c.format);
        request.deleteSource = true;
        // 44.1 kHz stereo at 128 kbit/s.
        request.wmaProfile = 24;
        // Neither "out" nor "new" exists yet, so the run has to create more than one level of
        // folders.
        request.destinationFolder = folder / (CString(c.name) + "\\out\\new");
        RecordingRunView runView;
        CAudioConvertRun run(runView, source.Get(), destination.Get(), transform.Get());

        run.OnConvert(request, entries);

        // Row image 1 stands for a converted entry; the failure tests expect 2 for a failed one.
        EXPECT_EQ((std::map<int, int>{{0, 1}, {1, 1}}), runView.rowImages);
        EXPECT_EQ((std::vector<int>{0, 1}), runView.currentRows);
        // One true and one false: the running state is set once for the whole list, not for each
        // entry.
        EXPECT_EQ((std::vector<bool>{true, false}), runView.running);
        EXPECT_FALSE(theApp.convertBusy.IsBusy());
        EXPECT_FALSE(run.IsRunning());
        EXPECT_TRUE(runView.messages.empty());
        ASSERT_FALSE(runView.texts.empty());
        EXPECT_EQ("100 %", runView.texts.back());
        const char* names[] = {"first", "second"};
        for (int i = 0; i < 2; ++i) {
            const CString output = request.destinationFolder + "\\" + names[i] + AudioConvertExtension(c.format);
            const auto probe = ProbeAudio(output);
            EXPECT_EQ(c.codec, Value(probe, "codec_name")) << output.GetString();
            EXPECT_EQ("44100", Value(probe, "sample_rate"));
            EXPECT_EQ("2", Value(probe, "channels"));
            // Encoders work in whole frames and may add padding. An MP3 frame of 1152 samples
            // lasts about 0.026 seconds at 44100, so 0.08 allows for roughly three.
            EXPECT_NEAR(seconds[i], ProbeSeconds(output), 0.08) << output.GetString();
            // Both outputs are good, so both sources have to be gone.
            EXPECT_FALSE(FileExistsAt(entries[i].path));
        }
    }
}

TEST_F(ConvertRunTest, Mp3ThroughTheAcmCodecIsCappedAt128ForOneChannel)
{
    ProcessAcmCodec codec;
    ASSERT_TRUE(codec.Added());
    // The LAME flag is still on from SetUp, so this also checks that the ACM codec is taken when
    // both are present.
    theApp.acmMp3Codec = true;
    struct Case
    {
        int channels;
        int bitrate;
        const char* written;
    };
    // With one channel a request for 192 is written as 128000. With two channels 192 and 320 are
    // written as asked, so the cap depends on the channels and not on the codec alone.
    const Case cases[] = {{1, 192, "128000"}, {2, 192, "192000"}, {2, 320, "320000"}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channels * 1000 + c.bitrate);
        std::vector<AudioConvertEntry> entries{EntryOf(MakeWave("tone.wav", 2, 44100, 1.0))};
        AudioConvertRequest request = RequestFor(AUDIO_CONVERT_MP3);
        request.channels = c.channels;
        request.bitrate = c.bitrate;
        // Each case gets its own folder; in a shared one the second output would be named
        // tone(1).mp3 and the probe would read the first again.
        request.destinationFolder = folder / ("acm" + std::to_string(++n)).c_str();
        RecordingRunView runView;
        CAudioConvertRun(runView, source.Get(), destination.Get(), transform.Get()).OnConvert(request, entries);

        EXPECT_EQ((std::map<int, int>{{0, 1}}), runView.rowImages);
        const auto probe = ProbeAudio(request.destinationFolder + "\\tone.mp3");
        EXPECT_EQ(c.written, Value(probe, "bit_rate"));
        EXPECT_EQ(std::to_string(c.channels), Value(probe, "channels"));
    }
    // Starts from the other value, so reading ACM_DRIVER_IN shows that the call filled it in.
    // SetUp had put LAME on this object, so it was the run that changed it.
    Mp3EncoderTypeConstants type = MP3ENCODER_LAME;
    EXPECT_EQ(S_OK, destination->get_Mp3EncoderType(&type));
    EXPECT_EQ(MP3ENCODER_ACM_DRIVER_IN, type);
}

TEST_F(ConvertRunTest, SourcesOfTheSameNameGetFreeNamesInOneFolder)
{
    // The names are the same but the lengths differ, which shows below that the first source kept
    // the plain name and the second got the number.
    std::vector<AudioConvertEntry> entries{EntryOf(MakeWave("a\\tone.wav", 2, 44100, 1.0)),
                                           EntryOf(MakeWave("b\\tone.wav", 2, 44100, 2.0))};
    const AudioConvertRequest request = RequestFor(AUDIO_CONVERT_WAV);
    CAudioConvertRun(view, source.Get(), destination.Get(), transform.Get()).OnConvert(request, entries);

    EXPECT_EQ((std::map<int, int>{{0, 1}, {1, 1}}), view.rowImages);
    EXPECT_NEAR(1.0, ProbeSeconds(request.destinationFolder + "\\tone.wav"), 0.01);
    EXPECT_NEAR(2.0, ProbeSeconds(request.destinationFolder + "\\tone(1).wav"), 0.01);
}

TEST_F(ConvertRunTest, SavingBesideTheSourceNeverOverwritesIt)
{
    struct Case
    {
        const char* name;
        int format;
        const char* expected;
    };
    // The output format equals that of the source, so the plain output name would be the source
    // file itself.
    const Case cases[] = {{"song.mp3", AUDIO_CONVERT_MP3, "song(1).mp3"},
                          {"take.wav", AUDIO_CONVERT_WAV, "take(1).wav"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CString path = c.format == AUDIO_CONVERT_MP3 ? MakeMp3(c.name, 1.5, false)
                                                           : MakeWave(c.name, 2, 44100, 1.5);
        // The bytes are taken before the run, because a length or date alone would not reveal a
        // source that was rewritten.
        const std::string before = ReadFileBytes(path);
        std::vector<AudioConvertEntry> entries{EntryOf(path)};
        AudioConvertRequest request = RequestFor(c.format);
        request.saveToSource = true;
        RecordingRunView runView;
        CAudioConvertRun(runView, source.Get(), destination.Get(), transform.Get()).OnConvert(request, entries);

        EXPECT_EQ((std::map<int, int>{{0, 1}}), runView.rowImages);
        EXPECT_EQ(before, ReadFileBytes(path));
        EXPECT_NEAR(1.5, ProbeSeconds(folder / c.expected), 0.08);
        // Saving beside the source leaves the requested destination folder unused, and it must not
        // be created.
        EXPECT_FALSE(testsupport::FolderExistsAt(request.destinationFolder));
    }
}

TEST_F(ConvertRunTest, TheId3v1BlockOfAnMp3SourceFollowsOnlyIntoMp3)
{
    const AudioConvertEntry entry = EntryOf(MakeMp3("tagged.mp3", 1.0, true));
    // If the block were not recognised here, its absence from the OGG output would prove nothing.
    ASSERT_TRUE(entry.HasId3v1());
    const int formats[] = {AUDIO_CONVERT_MP3, AUDIO_CONVERT_OGG};
    for (int format : formats) {
        SCOPED_TRACE(format);
        std::vector<AudioConvertEntry> entries{entry};
        const AudioConvertRequest request = RequestFor(format);
        RecordingRunView runView;
        CAudioConvertRun(runView, source.Get(), destination.Get(), transform.Get()).OnConvert(request, entries);

        const CString output = request.destinationFolder + "\\tagged" + AudioConvertExtension(format);
        const std::string bytes = ReadFileBytes(output);
        // The tail is cut off by subtracting its length, which would wrap round for a shorter
        // file.
        ASSERT_GT(bytes.size(), entry.tail.size());
        const std::string tail = bytes.substr(bytes.size() - entry.tail.size());
        const bool appended = std::memcmp(tail.data(), entry.tail.data(), entry.tail.size()) == 0;
        // The last 128 bytes have to equal the source's block in the MP3 output and differ from it
        // in the OGG output.
        EXPECT_EQ(format == AUDIO_CONVERT_MP3, appended);
        EXPECT_NEAR(1.0, ProbeSeconds(output), 0.08);
    }
}

TEST_F(ConvertRunTest, AnEmptySourceEndsAtOneHundredPercentButIsNoReasonToDeleteIt)
{
    for (bool deleteSource : {false, true}) {
        SCOPED_TRACE(deleteSource);
        const CString path = MakeWave(deleteSource ? "empty-delete.wav" : "empty.wav", 2, 44100, 0.0);
        std::vector<AudioConvertEntry> entries{EntryOf(path)};
        AudioConvertRequest request = RequestFor(AUDIO_CONVERT_WAV);
        request.deleteSource = deleteSource;
        RecordingRunView runView;
        CAudioConvertRun(runView, source.Get(), destination.Get(), transform.Get()).OnConvert(request, entries);

        EXPECT_EQ((std::vector<int>{0, 100}), runView.percents);
        // There are no blocks to report, so the progress goes straight from the start to the end.
        EXPECT_EQ((std::vector<std::string>{"0 %", "100 %"}), runView.texts);
        // The same empty copy counts as converted (1) when the source stays, but as failed (2)
        // when the source was to be deleted. In both cases the source is still there afterwards.
        EXPECT_EQ(deleteSource ? 2 : 1, runView.rowImages[0]);
        EXPECT_TRUE(FileExistsAt(path));
    }
}

TEST_F(ConvertRunTest, StopDuringTheSecondOfThreeEndsTheRunAndAsksAboutThePartialFile)
{
    for (int answer : {IDYES, IDNO}) {
        SCOPED_TRACE(answer);
        const CString in = answer == IDYES ? "yes\\" : "no\\";
        std::vector<AudioConvertEntry> entries;
        for (LPCSTR name : {"one.wav", "two.wav", "three.wav"})
            entries.push_back(EntryOf(MakeWave(in + name, 2, 44100, 3.0)));
        AudioConvertRequest request = RequestFor(AUDIO_CONVERT_WAV);
        request.deleteSource = true;
        request.destinationFolder = folder / (in + "out");
        RecordingRunView runView;
        // Queued in advance, so that ShowMessage has the answer ready when the stopped run asks
        // about the partial file.
        runView.answers.push_back(answer);
        CAudioConvertRun run(runView, source.Get(), destination.Get(), transform.Get());
        int pumpsInSecond = 0;
        // Calling OnConvert on a run that is under way acts as Stop. It happens at the first pump
        // of the second entry, and the counter keeps it to a single call, since another one could
        // be taken as a new command.
        runView.onPump = [&] {
            if (runView.currentRows.back() == 1 && ++pumpsInSecond == 1)
                run.OnConvert(request, entries);
        };

        run.OnConvert(request, entries);

        // The first entry is converted, the stopped one is marked as failed and the third keeps
        // image 0, having not been started.
        EXPECT_EQ((std::map<int, int>{{0, 1}, {1, 2}, {2, 0}}), runView.rowImages);
        EXPECT_EQ((std::vector<int>{0, 1}), runView.currentRows);
        // No further pump for the second entry: the run ends without copying another block.
        EXPECT_EQ(1, pumpsInSecond);
        ASSERT_EQ(1u, runView.messages.size());
        EXPECT_EQ(2000u, runView.messages[0].id);
        EXPECT_EQ(static_cast<UINT>(MB_YESNO | MB_ICONQUESTION), runView.messages[0].type);
        EXPECT_EQ((std::vector<bool>{true, false}), runView.running);
        EXPECT_FALSE(theApp.convertBusy.IsBusy());
        EXPECT_TRUE(FileExistsAt(request.destinationFolder + "\\one.wav"));
        // IDYES deletes the partial file and IDNO keeps it.
        EXPECT_EQ(answer == IDNO, FileExistsAt(request.destinationFolder + "\\two.wav"));
        // The copy stopped after the block during which Stop was pressed.
        if (answer == IDNO) {
            // One block holds one second, so one of the three seconds was written.
            EXPECT_NEAR(1.0, ProbeSeconds(request.destinationFolder + "\\two.wav"), 0.01);
        }
        EXPECT_FALSE(FileExistsAt(request.destinationFolder + "\\three.wav"));
        // Deleting was asked for, yet only the source whose copy was finished is gone.
        EXPECT_FALSE(FileExistsAt(entries[0].path));
        EXPECT_TRUE(FileExistsAt(entries[1].path));
        EXPECT_TRUE(FileExistsAt(entries[2].path));
    }
}

// Another page's run that holds its claim when this run starts and ends
// during it or after it: this run converts all the same, the application
// stays claimed while either run lasts and is free once both have ended.
TEST_F(ConvertRunTest, AnotherPagesRunNeitherStopsThisOneNorLosesItsClaim)
{
    for (const bool otherEndsFirst : {true, false}) {
        SCOPED_TRACE(otherEndsFirst);
        std::vector<AudioConvertEntry> entries{
            EntryOf(MakeWave(otherEndsFirst ? "ends-first.wav" : "ends-last.wav", 2, 44100, 2.0))};
        const AudioConvertRequest request = RequestFor(AUDIO_CONVERT_WAV);
        RecordingRunView runView;
        CAudioConvertRun run(runView, source.Get(), destination.Get(), transform.Get());
        // Held in an optional so that the claim can be given up in the middle of the run, not just
        // at the end of the scope.
        std::optional<CKorBusyClaim> other(std::in_place, &theApp.convertBusy);
        std::vector<bool> busyAtPumps;
        // The first pump releases the other claim when it is to end first; later resets find the
        // optional empty and do nothing. The state is recorded after the release, so from then on
        // it shows this run's own claim.
        runView.onPump = [&] {
            if (otherEndsFirst)
                other.reset();
            busyAtPumps.push_back(theApp.convertBusy.IsBusy());
        };

        run.OnConvert(request, entries);

        EXPECT_EQ((std::map<int, int>{{0, 1}}), runView.rowImages);
        ASSERT_FALSE(busyAtPumps.empty());
        // Comparing with a vector of the same length filled with true requires the application to
        // be claimed at every pump.
        EXPECT_EQ(std::vector<bool>(busyAtPumps.size(), true), busyAtPumps);
        // After this run the other claim decides: already released, the application is free; still
        // held, it stays busy until the reset below.
        EXPECT_EQ(!otherEndsFirst, theApp.convertBusy.IsBusy());
        other.reset();
        EXPECT_FALSE(theApp.convertBusy.IsBusy());
    }
}

TEST_F(ConvertRunTest, ReverbChangesTheSoundAndWithoutItWavCopiesEverySample)
{
    // 2.5 seconds make two full blocks and a half one: 1 / 2.5 is 40 percent and 2 / 2.5 is 80
    // percent.
    const CString path = MakeWave("ramp.wav", 2, 44100, 2.5);
    // Compares the samples alone, because the headers of the two files may differ without any
    // change in the sound.
    const std::string original = DataChunk(ReadFileBytes(path));
    // An empty chunk on both sides would compare as equal and hide a copy without sound.
    ASSERT_FALSE(original.empty());
    for (bool reverb : {false, true}) {
        SCOPED_TRACE(reverb);
        std::vector<AudioConvertEntry> entries{EntryOf(path)};
        AudioConvertRequest request = RequestFor(AUDIO_CONVERT_WAV);
        request.reverb = reverb;
        request.destinationFolder = folder / (reverb ? "reverb" : "plain");
        RecordingRunView runView;
        CAudioConvertRun(runView, source.Get(), destination.Get(), transform.Get()).OnConvert(request, entries);

        const std::string copied = DataChunk(ReadFileBytes(request.destinationFolder + "\\ramp.wav"));
        // The length has to be the same with reverb too: the effect changes samples but adds no
        // tail after the end.
        EXPECT_EQ(original.size(), copied.size());
        EXPECT_EQ(!reverb, original == copied);
        // A block a second: 40, 80, 100 and the end.
        EXPECT_EQ((std::vector<int>{0, 40, 80, 100, 100}), runView.percents);
    }
}
