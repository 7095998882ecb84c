/*
 * Runs a CDSLibDvdAudioEncoder on a small CD image in a temporary folder and checks the files it
 * writes, the reports it sends and the codes it returns. The fixture makes three tracks of known
 * PCM, the tests queue jobs with AddJob, and RunToEnd runs them while ConverterRun collects
 * progress, errors and the end result. Its hooks onStart, onProgress and errorAnswer steer a run
 * and have to be set before the start. ExpectCdWave and ExpectNoOutput judge the output. The job
 * list outlives a run, so a test that reuses the converter for other jobs clears it first.
 */
#include "support/DShowTestGraph.h"
#include "support/TempFolder.h"

#include "AudioFileChecks.h"
#include "support/DiscImages.h"
#include "DvdAudioConverterRun.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using testsupport::TempFolder;

namespace {

// Rate, channels and bits of CD audio, which come to 44100 * 2 * 2 = 176400 bytes a second.
const PcmFormat kCdFormat{44100, 2, 16, 0};

// Gives each test its own disc image and converter. Gtest builds a new fixture for every test, so
// jobs and reports do not carry over from one to the next.
class DvdAudioConverter : public ::testing::Test
{
protected:
    DvdAudioConverter()
    {
        CreateDirectoryA(disc, nullptr);
        // Three tracks of sines at half of full scale: 2 s, 1 s and 1 s.
        tracks = {testsupport::CdSinePcm(150, 440), testsupport::CdSinePcm(75, 1000), testsupport::CdSinePcm(75, 660)};
        // The PCM stays in tracks because the tests compare the output with it. At 75 CD frames a
        // second, the 150 frames of track 0 are 2 s, or 352800 bytes.
        testsupport::WriteCdImageFromPcm(disc, tracks);
    }

    // A WAV file of CD audio holding exactly the PCM.
    void ExpectCdWave(LPCSTR path, const std::string& pcm)
    {
        // A failed assertion leaves only this helper, and the calling test goes on after it.
        ASSERT_TRUE(testsupport::FileExistsAt(path)) << path;
        // A finished output may not leave a .part file beside it.
        EXPECT_FALSE(testsupport::FileExistsAt(CString(path) + ".part"));
        std::map<std::string, std::string> probe = audiocheck::Probe(path);
        EXPECT_EQ("44100", probe["sample_rate"]);
        EXPECT_EQ("2", probe["channels"]);
        // For track 0 this is 352800 / 176400 = 2 s. The check below allows a difference of one
        // sample frame.
        const double seconds = static_cast<double>(pcm.size()) / kCdFormat.BytesPerSecond();
        EXPECT_NEAR(seconds, std::atof(probe["duration"].c_str()), 1.0 / 44100);
        // A sine at half of full scale peaks at -6.02 dB, and its RMS lies 3.01 dB lower, which
        // gives -9.03. Joined tracks have the same level, as their amplitudes are equal.
        EXPECT_NEAR(-9.03, audiocheck::RmsLevelDb(path), 0.2);
        // Length and level alone would accept a wrong track of the same length. The comparison
        // sits inside EXPECT_TRUE so that a mismatch does not print the whole PCM.
        EXPECT_TRUE(audiocheck::RiffChunk(testsupport::ReadFileBytes(path), "data") == pcm);
    }

    // A job of track 1 into the file, after a job that fails or is stopped.
    void AddNextJob(CDSLibDvdAudioEncoder& converter, LPCSTR name)
    {
        // The job holds track 1, so callers compare the file with tracks[1], or expect no output
        // where the run must not get this far.
        DSLibDvdAudioJob next = MakeAudioJob(folder / name, DSLIB_DVD_AUDIO_WAV);
        next.AddItem(MakeCdItem(disc, 1, 1.0));
        ASSERT_EQ(S_OK, converter.AddJob(next));
    }

    // Looks for both names, so partly written output fails the test whichever of them it was left
    // under.
    void ExpectNoOutput(LPCSTR path)
    {
        EXPECT_FALSE(testsupport::FileExistsAt(path)) << path;
        EXPECT_FALSE(testsupport::FileExistsAt(CString(path) + ".part")) << path;
    }

    // Members are built in this order and destroyed in reverse: disc needs folder, and run with
    // its converter is gone before the folder is.
    TempFolder folder;
    const CString disc = folder / "disc";
    std::vector<std::string> tracks;
    ConverterRun run;
};

}  // namespace

TEST_F(DvdAudioConverter, RefusesWhatItCannotDoWhileIdle)
{
    CDSLibDvdAudioEncoder& converter = run.converter;
    // Start with an empty list is an error, while Stop without a run gives S_FALSE, which still
    // counts as success.
    EXPECT_EQ(E_INVALIDARG, converter.Start());
    EXPECT_EQ(S_FALSE, converter.Stop());
    EXPECT_EQ(E_POINTER, converter.GetJobCount(nullptr));
    EXPECT_EQ(S_OK, converter.AddJob(MakeAudioJob(folder / "a.wav", DSLIB_DVD_AUDIO_WAV)));
    DSLibDvdAudioJob job;
    EXPECT_EQ(E_POINTER, converter.GetJob(0, nullptr));
    // With one job only index 0 is valid. 1 is the first index past the end, and the largest LONG
    // would expose a bound check that adds to the index and overflows.
    for (LONG index : {-1, 1, 0x7FFFFFFF})
        EXPECT_EQ(E_INVALIDARG, converter.GetJob(index, &job)) << index;
    EXPECT_EQ(S_OK, converter.GetJob(0, &job));
    EXPECT_EQ(std::string(folder / "a.wav"), job.destination);
    LONG state = 0;
    EXPECT_EQ(S_OK, converter.GetState(&state));
    EXPECT_EQ(DSLIB_JOB_IDLE, state);
    // A null pointer is accepted here, unlike in GetJobCount and GetJob.
    EXPECT_EQ(S_OK, converter.GetState(nullptr));
    EXPECT_EQ(500, converter.GetProgressPeriodMs());
    // The period is set in tenths of a second and read in milliseconds, so 3 becomes 300 and the
    // initial 500 equals a setting of 5.
    EXPECT_EQ(S_OK, converter.SetProgressPeriod(3));
    EXPECT_EQ(300, converter.GetProgressPeriodMs());
}

TEST_F(DvdAudioConverter, WritesCdTracksIntoWaveFiles)
{
    struct Case
    {
        LPCSTR name;
        std::vector<LONG> items;  // tracks; -1 the whole disc
        std::string pcm;
    };
    const Case cases[] = {
        {"one track", {1}, tracks[1]},
        {"two tracks in one file", {0, 2}, tracks[0] + tracks[2]},
        {"whole disc", {-1}, tracks[0] + tracks[1] + tracks[2]},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const CString output = folder / "out.wav";
        DSLibDvdAudioJob job = MakeAudioJob(output, DSLIB_DVD_AUDIO_WAV);
        // The 1.0 does not limit the audio: track 0 lasts 2 s and the whole disc 4 s, and both are
        // expected in full.
        for (LONG track : test.items)
            job.AddItem(MakeCdItem(disc, track, 1.0));
        // Jobs stay in the list after a run, so without this a later case would run the earlier
        // jobs too.
        run.converter.ClearJobs();
        ASSERT_EQ(S_OK, run.converter.AddJob(job));
        ASSERT_TRUE(run.RunToEnd());
        EXPECT_EQ(S_OK, run.endResult);
        EXPECT_TRUE(run.errors.empty());
        ExpectCdWave(output, test.pcm);
        // Removed so that the next case cannot pass on the file of this one.
        DeleteFileA(output);
    }
}

TEST_F(DvdAudioConverter, AnItemsToneSurvives)
{
    const CString output = folder / "tone.wav";
    DSLibDvdAudioJob job = MakeAudioJob(output, DSLIB_DVD_AUDIO_WAV);
    job.AddItem(MakeCdItem(disc, 1, 1.0));
    ASSERT_EQ(S_OK, run.converter.AddJob(job));
    ASSERT_TRUE(run.RunToEnd());
    // Measures the pitch of the written data without comparing it with the source. Track 1 is the
    // 1000 Hz sine; the other tracks, at 440 and 660 Hz, would land far outside the 2 Hz allowed.
    const std::string data = audiocheck::RiffChunk(testsupport::ReadFileBytes(output), "data");
    EXPECT_NEAR(1000.0, audiocheck::SineFrequency(data, kCdFormat), 2.0);
}

TEST_F(DvdAudioConverter, ReportsProgressOfItemsAndOfTheWholeRun)
{
    DSLibDvdAudioJob first = MakeAudioJob(folder / "first.wav", DSLIB_DVD_AUDIO_WAV);
    first.AddItem(MakeCdItem(disc, 0, 2.0));
    first.AddItem(MakeCdItem(disc, 1, 1.0));
    DSLibDvdAudioJob second = MakeAudioJob(folder / "second.wav", DSLIB_DVD_AUDIO_WAV);
    second.AddItem(MakeCdItem(disc, 2, 1.0));
    run.converter.SetProgressPeriod(1);
    run.converter.AddJob(first);
    run.converter.AddJob(second);
    ASSERT_TRUE(run.RunToEnd());
    ASSERT_EQ(S_OK, run.endResult);

    ASSERT_FALSE(run.progress.empty());
    // The overall value covers both jobs and may never fall during the run, whereas the item value
    // only has to rise within one item.
    LONG overall = 0;
    LONG lastItem = -1, lastJob = -1, itemProgress = 0;
    for (const DSLibDvdAudioProgress& report : run.progress) {
        SCOPED_TRACE(testing::Message() << "job " << report.jobIndex << " item " << report.itemIndex);
        EXPECT_EQ(2, report.jobCount);
        EXPECT_GE(report.overallProgress, overall);
        EXPECT_LE(report.overallProgress, 1000);
        overall = report.overallProgress;
        // A new item may begin low again. Both indexes are compared, because item 0 of one job can
        // follow item 0 of another.
        if (report.jobIndex != lastJob || report.itemIndex != lastItem)
            itemProgress = 0;
        EXPECT_GE(report.itemProgress, itemProgress);
        EXPECT_LE(report.itemProgress, 1000);
        itemProgress = report.itemProgress;
        lastJob = report.jobIndex;
        lastItem = report.itemIndex;
        const CString destination = folder / (report.jobIndex == 0 ? "first.wav" : "second.wav");
        EXPECT_STREQ(destination, report.jobName);
        EXPECT_STREQ(disc, report.itemName);
        EXPECT_EQ(128, report.bitrate);
        EXPECT_EQ(2, report.channels);
        EXPECT_EQ(44100, report.sampleRate);
        EXPECT_GT(report.jobOutputSize, 0);
    }
    // The run has to close with a report at the very end of the last item, when both values are
    // full.
    const DSLibDvdAudioProgress& last = run.progress.back();
    EXPECT_EQ(1, last.jobIndex);
    EXPECT_EQ(1000, last.itemProgress);
    EXPECT_EQ(1000, last.overallProgress);
    // The sizes of both jobs, each at least its audio.
    EXPECT_GE(last.jobOutputSize, static_cast<LONGLONG>(tracks[2].size()));
    // outputSizeSoFar includes the current job, so the difference is the size of the first file:
    // at least 3 s of audio, or 529200 bytes.
    EXPECT_GE(last.outputSizeSoFar - last.jobOutputSize, static_cast<LONGLONG>(tracks[0].size() + tracks[1].size()));

    // The jobs stay after the run, with what their writer reported.
    LONG count = 0;
    run.converter.GetJobCount(&count);
    ASSERT_EQ(2, count);
    DSLibDvdAudioJob kept;
    ASSERT_EQ(S_OK, run.converter.GetJob(1, &kept));
    EXPECT_EQ(last.jobOutputSize, kept.outputSize);
    EXPECT_EQ(S_OK, run.converter.ClearJobs());
    run.converter.GetJobCount(&count);
    EXPECT_EQ(0, count);
}

TEST_F(DvdAudioConverter, AJobWithoutItemsLeavesTheOverallProgressAtZero)
{
    // An empty job is no error and writes no file. It does hold the overall progress at 0 to the
    // end, so only the item progress shows that the second job is done.
    run.converter.AddJob(MakeAudioJob(folder / "empty.wav", DSLIB_DVD_AUDIO_WAV));
    DSLibDvdAudioJob job = MakeAudioJob(folder / "out.wav", DSLIB_DVD_AUDIO_WAV);
    job.AddItem(MakeCdItem(disc, 1, 1.0));
    run.converter.AddJob(job);
    ASSERT_TRUE(run.RunToEnd());
    EXPECT_EQ(S_OK, run.endResult);
    ASSERT_FALSE(run.progress.empty());
    for (const DSLibDvdAudioProgress& report : run.progress)
        EXPECT_EQ(0, report.overallProgress);
    EXPECT_EQ(1000, run.progress.back().itemProgress);
    ExpectNoOutput(folder / "empty.wav");
    ExpectCdWave(folder / "out.wav", tracks[1]);
}

TEST_F(DvdAudioConverter, ComputesProgressOfHugeSpansWithoutOverflow)
{
    // Spans whose thousandfold does not fit in 64 bits.
    DSLibDvdAudioJob job = MakeAudioJob(folder / "out.wav", DSLIB_DVD_AUDIO_WAV);
    DSLibDvdAudioItem item = MakeCdItem(disc, 1, 1.0);
    // Two such ends add up to 0x6000000000000000, which still fits in a signed 64-bit value; a
    // third would not. The real audio is only 1 s long, yet the progress has to finish at 1000.
    item.end = 0x3000000000000000LL;
    job.AddItem(item);
    job.AddItem(item);
    run.converter.AddJob(job);
    ASSERT_TRUE(run.RunToEnd());
    ASSERT_EQ(S_OK, run.endResult);
    LONG overall = 0;
    for (const DSLibDvdAudioProgress& report : run.progress) {
        EXPECT_GE(report.itemProgress, 0);
        EXPECT_LE(report.itemProgress, 1000);
        EXPECT_GE(report.overallProgress, overall);
        overall = report.overallProgress;
    }
    EXPECT_EQ(1000, run.progress.back().itemProgress);
    EXPECT_EQ(1000, run.progress.back().overallProgress);
}

TEST_F(DvdAudioConverter, CutsNamesToTheFieldsOfItsReports)
{
    // The 300 letters alone exceed MAX_PATH, which is 260, so the path is too long for a report
    // field and for opening the file.
    const std::string longName = std::string(folder.Path()) + "\\" + std::string(300, 'n') + ".wav";
    DSLibDvdAudioJob job = MakeAudioJob(longName.c_str(), DSLIB_DVD_AUDIO_WAV);
    // This job has no items, so its error comes from the destination. The second one has a usable
    // destination and fails on its item's source, which brings the long name into itemName.
    run.converter.AddJob(job);
    DSLibDvdAudioJob second = MakeAudioJob(folder / "out.wav", DSLIB_DVD_AUDIO_WAV);
    second.AddItem(MakeCdItem(longName.c_str(), 0, 1.0));
    run.converter.AddJob(second);
    ASSERT_TRUE(run.RunToEnd());
    ASSERT_EQ(2u, run.errors.size());
    // A field keeps 259 characters and the terminating zero.
    EXPECT_EQ(longName.substr(0, MAX_PATH - 1), run.errors[0].jobName);
    EXPECT_EQ(longName.substr(0, MAX_PATH - 1), run.errors[1].itemName);
    EXPECT_STREQ(kDvdAudioOpenFailed, run.errors[1].message);
    EXPECT_LT(std::strlen(run.errors[1].errorText), sizeof(run.errors[1].errorText));
}

TEST_F(DvdAudioConverter, ReportsFailedItemsAndJobsAndLeavesNoFileOfThem)
{
    struct Case
    {
        LPCSTR name;
        std::function<void(DSLibDvdAudioJob&)> failing;
        // 0 accepts any failure code; another value has to match exactly.
        HRESULT error;
        LPCSTR message;
        // -1 when the output fails and no item is to blame.
        LONG itemIndex;
        LONG isDvd;
        // Compared only in rows that name an item, so the 0 in the output rows has no effect.
        LONG title;
    };
    const CString dvd = testsupport::BuildMediaPath("containers\\DVD");
    const CString missing = folder / "no disc here";
    const Case cases[] = {
        {"missing source", [&](DSLibDvdAudioJob& job) { job.AddItem(MakeCdItem(missing, 0, 1.0)); }, 0,
         kDvdAudioOpenFailed, 0, 0, -1},
        {"DVD title -1",
         [&](DSLibDvdAudioJob& job) {
             // A good item follows, yet one error is expected, because the first failure ends the
             // job.
             job.AddItem(MakeDvdItem(dvd, -1, -1, 1.0));
             job.AddItem(MakeCdItem(disc, 1, 1.0));
         },
         E_FAIL, kDvdAudioOpenFailed, 0, 1, -1},
        {"negative track",
         [&](DSLibDvdAudioJob& job) {
             DSLibDvdAudioItem item = MakeCdItem(disc, 0, 1.0);
             // MakeCdItem takes -1 as the whole disc, so the invalid track number is set here as
             // -2.
             item.indexes = {-2};
             job.AddItem(item);
         },
         E_INVALIDARG, kDvdAudioOpenFailed, 0, 0, -1},
        {"track past the disc", [&](DSLibDvdAudioJob& job) { job.AddItem(MakeCdItem(disc, 3, 1.0)); }, E_INVALIDARG,
         kDvdAudioOpenFailed, 0, 0, -1},
        {"refused item",
         [&](DSLibDvdAudioJob& job) {
             DSLibDvdAudioItem item = MakeCdItem(disc, 0, 1.0);
             item.refused = 1;
             job.AddItem(item);
         },
         E_FAIL, kDvdAudioOpenFailed, 0, 0, -1},
        {"second item fails after a whole first one",
         [&](DSLibDvdAudioJob& job) {
             // This item can be read in full, so the job fails with audio already converted, and
             // its file must still be gone afterwards.
             job.AddItem(MakeCdItem(disc, 0, 2.0));
             job.AddItem(MakeCdItem(missing, 0, 1.0));
         },
         0, kDvdAudioOpenFailed, 1, 0, -1},
        {"unknown output format", [&](DSLibDvdAudioJob& job) { job.outputFormat = GUID_NULL; }, E_INVALIDARG,
         kDvdAudioOutputFailed, -1, 0, 0},
        {"destination that cannot be written",
         [&](DSLibDvdAudioJob& job) { DSLibAssignStringChecked(job.destination, folder / "nowhere\\out.wav"); }, 0,
         kDvdAudioOutputFailed, -1, 0, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // A new run for each case, so errors and jobs of the previous one are not counted.
        ConverterRun failing;
        const CString bad = folder / "bad.wav";
        DSLibDvdAudioJob job = MakeAudioJob(bad, DSLIB_DVD_AUDIO_WAV);
        test.failing(job);
        // AddJob accepts a job that is bound to fail; the error comes out when the run reaches it.
        ASSERT_EQ(S_OK, failing.converter.AddJob(job));
        // The next job runs.
        AddNextJob(failing.converter, "good.wav");
        ASSERT_TRUE(failing.RunToEnd());

        ASSERT_EQ(1u, failing.errors.size());
        const DSLibDvdAudioError& error = failing.errors[0];
        EXPECT_TRUE(FAILED(error.error));
        if (test.error) {
            EXPECT_EQ(test.error, error.error);
        }
        EXPECT_STREQ(test.message, error.message);
        EXPECT_NE('\0', error.errorText[0]);
        // Taken from the job and not from bad, since one case replaces the destination.
        EXPECT_STREQ(std::string(job.destination).c_str(), error.jobName);
        EXPECT_EQ(0, error.jobIndex);
        EXPECT_EQ(test.itemIndex, error.itemIndex);
        EXPECT_EQ(test.isDvd, error.itemIsDvd);
        if (test.itemIndex >= 0) {
            EXPECT_STREQ(job.items[test.itemIndex].sourcePath.c_str(), error.itemName);
            EXPECT_EQ(test.title, error.itemTitle);
            EXPECT_EQ(job.items[test.itemIndex].refused, error.itemRefused);
        }
        // The run ends with the failure.
        EXPECT_EQ(error.error, failing.endResult);
        ExpectNoOutput(bad);
        ExpectCdWave(folder / "good.wav", tracks[1]);
        DeleteFileA(folder / "good.wav");
    }
}

TEST_F(DvdAudioConverter, AnErrorReportRefusedCancelsTheRun)
{
    // The answer to an error report decides about the rest of the run: a failure code ends it
    // before the next job, while the default answer in the test above lets it go on.
    run.errorAnswer = E_ABORT;
    DSLibDvdAudioJob failing = MakeAudioJob(folder / "bad.wav", DSLIB_DVD_AUDIO_WAV);
    failing.AddItem(MakeCdItem(folder / "no disc here", 0, 1.0));
    run.converter.AddJob(failing);
    AddNextJob(run.converter, "next.wav");
    ASSERT_TRUE(run.RunToEnd());
    EXPECT_EQ(1u, run.errors.size());
    EXPECT_TRUE(FAILED(run.endResult));
    ExpectNoOutput(folder / "bad.wav");
    ExpectNoOutput(folder / "next.wav");
}

TEST_F(DvdAudioConverter, WithoutAnErrorCallbackAFailedJobIsSkipped)
{
    // With no callback to ask, the run goes on as if the error had been accepted, and the code
    // still becomes the end result. Track 7 is past the three on the disc, hence E_INVALIDARG.
    run.converter.SetErrorCallback(nullptr, 0);
    DSLibDvdAudioJob failing = MakeAudioJob(folder / "bad.wav", DSLIB_DVD_AUDIO_WAV);
    failing.AddItem(MakeCdItem(disc, 7, 1.0));
    run.converter.AddJob(failing);
    AddNextJob(run.converter, "next.wav");
    ASSERT_TRUE(run.RunToEnd());
    EXPECT_EQ(E_INVALIDARG, run.endResult);
    ExpectNoOutput(folder / "bad.wav");
    ExpectCdWave(folder / "next.wav", tracks[1]);
}

TEST_F(DvdAudioConverter, AStopInTheMiddleOfAJobLeavesNoFile)
{
    // Stopped from the first report of the first item: the item may have
    // run whole, the job not.
    run.onProgress = [&](const DSLibDvdAudioProgress&) { EXPECT_EQ(S_OK, run.converter.Stop()); };
    DSLibDvdAudioJob job = MakeAudioJob(folder / "half.wav", DSLIB_DVD_AUDIO_WAV);
    job.AddItem(MakeCdItem(disc, 0, 2.0));
    job.AddItem(MakeCdItem(disc, 1, 1.0));
    run.converter.AddJob(job);
    AddNextJob(run.converter, "next.wav");
    ASSERT_TRUE(run.RunToEnd());
    // S_FALSE tells a stopped run from a completed one, which ends with S_OK, and from a failed
    // one.
    EXPECT_EQ(S_FALSE, run.endResult);
    // Stop works from inside the callback: no second report follows, and the next job leaves no
    // file either.
    EXPECT_EQ(1u, run.progress.size());
    ExpectNoOutput(folder / "half.wav");
    ExpectNoOutput(folder / "next.wav");
    EXPECT_EQ(S_FALSE, run.converter.Stop());
    LONG state = 0;
    run.converter.GetState(&state);
    EXPECT_EQ(DSLIB_JOB_ENDED, state);
}

TEST_F(DvdAudioConverter, RefusesChangesAndASecondStartWhileRunning)
{
    // S_OK is not what the checks below expect, so the test also fails if the callback is never
    // called.
    HRESULT start = S_OK, add = S_OK, clear = S_OK;
    LONG state = 0;
    // The calls are made from the start callback, when the converter already counts as running.
    // Returning S_OK lets the run continue.
    run.onStart = [&] {
        start = run.converter.Start();
        add = run.converter.AddJob(DSLibDvdAudioJob());
        clear = run.converter.ClearJobs();
        run.converter.GetState(&state);
        return S_OK;
    };
    DSLibDvdAudioJob job = MakeAudioJob(folder / "out.wav", DSLIB_DVD_AUDIO_WAV);
    job.AddItem(MakeCdItem(disc, 1, 1.0));
    run.converter.AddJob(job);
    ASSERT_TRUE(run.RunToEnd());
    EXPECT_EQ(E_ACCESSDENIED, start);
    EXPECT_EQ(E_ACCESSDENIED, add);
    EXPECT_EQ(E_ACCESSDENIED, clear);
    EXPECT_EQ(DSLIB_JOB_RUNNING, state);
    LONG count = 0;
    run.converter.GetJobCount(&count);
    // Neither refused call touched the list, or the count would be 2 or 0.
    EXPECT_EQ(1, count);
    ExpectCdWave(folder / "out.wav", tracks[1]);
}

TEST_F(DvdAudioConverter, ARefusedStartSkipsTheRunAndItsEnd)
{
    run.onStart = [] { return E_FAIL; };
    DSLibDvdAudioJob job = MakeAudioJob(folder / "out.wav", DSLIB_DVD_AUDIO_WAV);
    job.AddItem(MakeCdItem(disc, 1, 1.0));
    run.converter.AddJob(job);
    // Start itself succeeds; the refusal comes from the callback.
    ASSERT_EQ(S_OK, run.converter.Start());
    // The converter ends and can start again.
    LONG state = DSLIB_JOB_RUNNING;
    // No end report will come to wait for, so the state is polled, for about 6000 * 10 ms = 60 s
    // at most.
    for (int wait = 0; wait < 6000 && state != DSLIB_JOB_ENDED; ++wait) {
        Sleep(10);
        run.converter.GetState(&state);
    }
    EXPECT_EQ(DSLIB_JOB_ENDED, state);
    EXPECT_EQ(0, run.ends);
    ExpectNoOutput(folder / "out.wav");
    run.onStart = nullptr;
    // The refused start used up no job, so the same list runs now without being filled again.
    ASSERT_TRUE(run.RunToEnd());
    EXPECT_EQ(S_OK, run.endResult);
    ExpectCdWave(folder / "out.wav", tracks[1]);
}

TEST_F(DvdAudioConverter, AWaveJobWritesNoTags)
{
    DSLibDvdAudioJob job = MakeAudioJob(folder / "out.wav", DSLIB_DVD_AUDIO_WAV);
    // A tag on a WAV job is not an error. It leaves the PCM unchanged, and the probe finds no
    // title.
    job.tags.SetComment("title", "Overture");
    job.AddItem(MakeCdItem(disc, 1, 1.0));
    run.converter.AddJob(job);
    ASSERT_TRUE(run.RunToEnd());
    ExpectCdWave(folder / "out.wav", tracks[1]);
    EXPECT_EQ(0u, audiocheck::Probe(folder / "out.wav").count("TAG:title"));
}
