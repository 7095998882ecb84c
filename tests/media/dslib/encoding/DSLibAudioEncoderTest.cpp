/*
 * Runs CDSLibAudioEncoder from a source file to a finished wave file and checks what the job
 * answers along the way. Completion arrives through a callback that stores the code and sets an
 * event in a Reports object; a test waits for that event, stops the job and destroys it before it
 * reads the reports and the output. Reports and the result record are declared ahead of the job,
 * so they are still there for whatever it reports last. The written files are judged from outside,
 * by probing them and by measuring the frequency and level of their tone.
 */
#include "support/DShowTestGraph.h"
#include "support/TempFolder.h"

#include "AudioFileChecks.h"
#include "DSLibAudioCodecInterfaces.h"
#include "DSLibAudioEncoder.h"
#include "DSLibMediaInfoInterfaces.h"

#include <atomic>
#include <cstdlib>
#include <iterator>
#include <string>

using testsupport::BuildMediaPath;
using testsupport::TempFolder;

namespace {

constexpr DWORD kLimitMs = 60000;

// Reads the text in the ANSI code page; the length -1 makes the call convert the terminating null
// as well.
std::wstring Wide(LPCSTR text)
{
    WCHAR buffer[MAX_PATH * 2] = {};
    MultiByteToWideChar(CP_ACP, 0, text, -1, buffer, std::size(buffer));
    return buffer;
}

struct Reports
{
    // Manual reset and unsignalled at first: a completion that comes before the test waits is not
    // lost.
    HANDLE completed = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    std::atomic<int> progressCount{0};
    // Stays -1 until the callback has stored a code, so a missing report cannot pass for
    // EC_COMPLETE.
    std::atomic<LONG> completionCode{-1};
    ~Reports() { CloseHandle(completed); }
};

// Copies the code while holding the record's lock and sets the event last, so a test that wakes up
// finds the code already stored.
void __stdcall OnCompletion(void* record, LONG_PTR user)
{
    auto* reports = reinterpret_cast<Reports*>(user);
    auto* result = static_cast<DSLibEncodeResult*>(record);
    {
        CAutoLock lock(result->lock);
        reports->completionCode = result->completionCode;
    }
    SetEvent(reports->completed);
}

void __stdcall OnProgress(void*, LONG_PTR user)
{
    ++reinterpret_cast<Reports*>(user)->progressCount;
}

// The codec selector of the job's writer, which lives as long as the writer.
IUnknown* WriterCodec(CDSLibAudioEncoder& job)
{
    void* codec = nullptr;
    EXPECT_EQ(S_OK, job.NonDelegatingQueryInterface(IID_IDSLibAudioCodecSelector, &codec));
    return static_cast<IUnknown*>(codec);
}

}  // namespace

TEST(AudioEncoder, OffersAFileSourceAndAWaveWriter)
{
    // Starts as a failure, so S_OK can only have been written by the constructor.
    HRESULT created = E_UNEXPECTED;
    CDSLibAudioEncoder job(&created, nullptr, nullptr);
    EXPECT_EQ(S_OK, created);
    LONG kind = 0;
    EXPECT_EQ(S_OK, job.GetSourceKind(&kind));
    EXPECT_EQ(0, kind);
    EXPECT_EQ(S_OK, job.GetFormatKind(&kind));
    EXPECT_EQ(6, kind);
    DSLibEncoderEntry entry;
    EXPECT_EQ(S_OK, job.GetSourceKindEntry(0, &entry));
    EXPECT_STREQ("File source", entry.name);
    // Entries are looked up by their position in the list, not by kind: the wave writer is of kind
    // 6 but stands at position 0, and position 1 is already past the end.
    EXPECT_EQ(S_OK, job.GetFormatKindEntry(0, &entry));
    EXPECT_STREQ("MS Wave file format", entry.name);
    EXPECT_EQ(E_FAIL, job.GetFormatKindEntry(1, &entry));
}

TEST(AudioEncoder, KeepsItsWriterForItsKindAndRefusesOthers)
{
    CDSLibAudioEncoder job(nullptr, nullptr, nullptr);
    // Taken only to compare identities: the same pointer later on means that the writer was not
    // replaced.
    IUnknown* codec = WriterCodec(job);
    EXPECT_EQ(S_OK, job.SetOutputFile(L"C:\\out\\song.mp3", 0));
    EXPECT_EQ(S_OK, job.CreateWriter(6));
    EXPECT_EQ(codec, WriterCodec(job));
    // A refused kind must leave the writer in place, along with the kind reported for it.
    EXPECT_EQ(E_FAIL, job.CreateWriter(5));
    EXPECT_EQ(codec, WriterCodec(job));
    LONG kind = 0;
    job.GetFormatKind(&kind);
    EXPECT_EQ(6, kind);
}

TEST(AudioEncoder, OpensNoFileAfterAFailedSourceCreation)
{
    CDSLibAudioEncoder job(nullptr, nullptr, nullptr);
    // The failed call also gives up the source the job was built with, which is why the next call
    // fails until CreateSource(0) has succeeded.
    EXPECT_EQ(E_FAIL, job.CreateSource(1));
    EXPECT_EQ(E_FAIL, job.SetSourceFile(Wide(BuildMediaPath("audio\\pcm.wav")).c_str(), 0));
    EXPECT_EQ(S_OK, job.CreateSource(0));
    EXPECT_EQ(S_OK, job.SetSourceFile(Wide(BuildMediaPath("audio\\pcm.wav")).c_str(), 0));
}

TEST(AudioEncoder, AnswersTheSourcesInterfacesAndThePreviewsSoundRenderer)
{
    CDSLibAudioEncoder job(nullptr, nullptr, nullptr);
    void* out = nullptr;
    EXPECT_EQ(E_POINTER, job.NonDelegatingQueryInterface(IID_IDSLibSourceMediaInfo, nullptr));
    EXPECT_EQ(S_OK, job.NonDelegatingQueryInterface(IID_IDSLibSourceMediaInfo, &out));
    // A successful query hands out a reference, which has to be released before the job on the
    // stack goes.
    static_cast<IUnknown*>(out)->Release();
    ASSERT_EQ(S_OK, job.NonDelegatingQueryInterface(IID_IDSLibBaseAudioRenderer, &out));
    ASSERT_NE(nullptr, out);
    static_cast<IUnknown*>(out)->Release();
    // Cleared so that the last check sees whether the refused query left a pointer behind.
    out = nullptr;
    EXPECT_EQ(E_NOTIMPL, job.NonDelegatingQueryInterface(IID_IMediaControl, &out));
    EXPECT_EQ(nullptr, out);
}

TEST(AudioEncoder, RunsAndStopsItsGraphThroughThePreviewsOperations)
{
    TempFolder folder;
    Reports reports;
    DSLibEncodeResult result;
    {
        // The inner scope destroys the job before the output file is probed.
        CDSLibAudioEncoder job(nullptr, nullptr, &result);
        ASSERT_EQ(S_OK, job.SetSourceFile(Wide(BuildMediaPath("audio\\pcm.wav")).c_str(), 0));
        ASSERT_EQ(S_OK, job.SetOutputFile(Wide(folder / "out.wav").c_str(), 0));
        job.SetCompletionCallback(&OnCompletion, reinterpret_cast<LONG_PTR>(&reports));
        EXPECT_EQ(E_NOTIMPL, job.PauseGraph());
        // No progress route: the run starts all the same.
        ASSERT_EQ(S_FALSE, job.RunGraph());
        ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(reports.completed, kLimitMs));
        // The run has already reported completion here, yet both ways of stopping still answer
        // S_OK.
        EXPECT_EQ(S_OK, job.StopGraph());
        EXPECT_EQ(S_OK, job.Stop());
    }
    EXPECT_EQ(EC_COMPLETE, reports.completionCode);
    EXPECT_EQ("pcm_s16le", audiocheck::Probe(folder / "out.wav")["codec_name"]);
}

TEST(AudioEncoder, WritesAudioFilesAsWaveFiles)
{
    struct Case
    {
        LPCSTR file;
        int sampleRate;
        int channels;
    };
    // Both tones last about 2 seconds, and the rate decides how far the duration may be off: 2304
    // samples are 0.288 s at 8000 Hz but only 0.052 s at 44100 Hz.
    const Case cases[] = {{"pcm.wav", 8000, 1}, {"layer3.mp3", 44100, 2}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.file);
        TempFolder folder;
        Reports reports;
        DSLibEncodeResult result;
        {
            CDSLibAudioEncoder job(nullptr, nullptr, &result);
            ASSERT_EQ(S_OK, job.SetSourceFile(Wide(BuildMediaPath(CString("audio\\") + test.file)).c_str(), 0));
            // The writer keeps the name with the extension ".wav".
            ASSERT_EQ(S_OK, job.SetOutputFile(Wide(folder / "out.mp3").c_str(), 0));
            job.SetCompletionCallback(&OnCompletion, reinterpret_cast<LONG_PTR>(&reports));
            job.SetProgressCallback(&OnProgress, reinterpret_cast<LONG_PTR>(&reports), 10);
            ASSERT_EQ(S_OK, job.Start());
            ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(reports.completed, kLimitMs));
            EXPECT_EQ(S_OK, job.Stop());
        }
        EXPECT_EQ(EC_COMPLETE, reports.completionCode);
        // How many reports come depends on how long the run takes, so just one is required.
        EXPECT_GE(reports.progressCount, 1);
        EXPECT_FALSE(testsupport::FileExistsAt(folder / "out.mp3"));
        const CString output = folder / "out.wav";
        ASSERT_TRUE(testsupport::FileExistsAt(output));
        // No file with the added extension ".part" may remain beside the finished output.
        EXPECT_FALSE(testsupport::FileExistsAt(output + ".part"));
        std::map<std::string, std::string> probe = audiocheck::Probe(output);
        EXPECT_EQ("pcm_s16le", probe["codec_name"]);
        EXPECT_EQ(std::to_string(test.sampleRate), probe["sample_rate"]);
        EXPECT_EQ(std::to_string(test.channels), probe["channels"]);
        // MP3 decoders add their delay and padding: within two frames of 1152.
        EXPECT_NEAR(2.0, std::atof(probe["duration"].c_str()), 2 * 1152.0 / test.sampleRate);
        const PcmFormat format{static_cast<DWORD>(test.sampleRate), static_cast<WORD>(test.channels), 16, 0};
        // The sines of the sources peak at -3 dB; an MP3 decoder's delay and
        // padding are its own, so the middle of the data is measured.
        const std::string data = audiocheck::RiffChunk(testsupport::ReadFileBytes(output), "data");
        // A tenth of a second in bytes: 1600 for 8000 Hz mono and 17640 for 44100 Hz stereo at 16
        // bits. Both are whole sample frames, so the cut below keeps the channels in step.
        const size_t tenth = format.BytesPerSecond() / 10;
        // Guards the unsigned subtraction in the next statement, which would wrap around for data
        // shorter than the two cuts.
        ASSERT_GT(data.size(), 2 * tenth);
        EXPECT_NEAR(440.0, audiocheck::SineFrequency(data.substr(tenth, data.size() - 2 * tenth), format), 2.0);
        // The RMS level of a sine lies about 3 dB below its peak, hence -6 for a peak of -3 dB.
        EXPECT_NEAR(-6.0, audiocheck::RmsLevelDb(output), 0.6);
    }
}
