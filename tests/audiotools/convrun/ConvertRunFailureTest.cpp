// What the run does when a format is refused, an encoder is missing, a copy
// fails or a source gives less than it declares.
#include "ConvertRunFixture.h"

#include "FakeAudioFile.h"

#include <algorithm>

using testsupport::FileExistsAt;

TEST_F(ConvertRunTest, CommandsThatEndBeforeTheRunConvertNothing)
{
    struct Case
    {
        const char* name;
        int format;
        bool lame;
        bool acm;
        bool refuse;
        UINT message;
    };
    // AAC is turned down even with both encoders present, and MP3 when neither is; both give 2460.
    // A format that the file object refuses gives 2461, whether the ACM codec or the object itself
    // would write it.
    const Case cases[] = {
        {"aac", AUDIO_CONVERT_AAC, true, true, false, 2460},
        {"mp3 without encoders", AUDIO_CONVERT_MP3, false, false, false, 2460},
        {"mp3 refused by the acm codec", AUDIO_CONVERT_MP3, false, true, true, 2461},
        {"ogg refused", AUDIO_CONVERT_OGG, true, false, true, 2461},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // theApp is shared by the whole process, so every case sets both flags and inherits
        // nothing from the one before.
        theApp.lameEncoder = c.lame;
        theApp.acmMp3Codec = c.acm;
        FakeAudioFile fake(destination.Get());
        fake.refuseFormats = c.refuse;
        std::vector<AudioConvertEntry> entries{EntryOf(MakeWave("tone.wav", 2, 44100, 1.0))};
        const AudioConvertRequest request = RequestFor(c.format);
        RecordingRunView runView;
        CAudioConvertRun(runView, source.Get(), &fake, transform.Get()).OnConvert(request, entries);

        ASSERT_EQ(1u, runView.messages.size());
        EXPECT_EQ(c.message, runView.messages[0].id);
        EXPECT_EQ(static_cast<UINT>(MB_OK | MB_ICONERROR), runView.messages[0].type);
        // The refusal has to come before a format is set on the destination object.
        EXPECT_EQ(0, fake.setFormatCalls);
        // An empty list means that SetRunning was not called even once, so the view has no running
        // state to undo. The destination folder must not have been created either.
        EXPECT_TRUE(runView.running.empty());
        EXPECT_TRUE(runView.rowImages.empty());
        EXPECT_TRUE(runView.percents.empty());
        EXPECT_FALSE(theApp.convertBusy.IsBusy());
        EXPECT_FALSE(testsupport::FolderExistsAt(request.destinationFolder));
    }
}

TEST_F(ConvertRunTest, AMissingEncoderFailsEveryEntryAndIsReportedOnce)
{
    FakeAudioFile fake(destination.Get());
    // SetUp leaves the LAME flag on, so the command passes the check made before the run, and the
    // missing encoder shows up only when an output file is created.
    fake.createError = NCTERR_ACMDRIVER;
    std::vector<AudioConvertEntry> entries{EntryOf(MakeWave("one.wav", 2, 44100, 1.0)),
                                           EntryOf(MakeWave("two.wav", 2, 44100, 1.0))};
    AudioConvertRequest request = RequestFor(AUDIO_CONVERT_MP3);
    // Deleting is asked for, so the sources that still exist below show that a failed entry keeps
    // its file.
    request.deleteSource = true;
    CAudioConvertRun(view, source.Get(), &fake, transform.Get()).OnConvert(request, entries);

    EXPECT_EQ((std::map<int, int>{{0, 2}, {1, 2}}), view.rowImages);
    // Two entries fail for the same reason, yet one message is shown. It has the text number of
    // the check before the run, but the exclamation icon, not the error icon.
    ASSERT_EQ(1u, view.messages.size());
    EXPECT_EQ(2460u, view.messages[0].id);
    EXPECT_EQ(static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION), view.messages[0].type);
    EXPECT_TRUE(FileExistsAt(entries[0].path));
    EXPECT_TRUE(FileExistsAt(entries[1].path));
}

TEST_F(ConvertRunTest, AComErrorWhileCopyingFailsThatEntryWithItsTextAndTheRunGoesOn)
{
    FakeAudioFile fake(destination.Get());
    // The fake counts writes across files. one.wav, three seconds long, fails at its second block;
    // the count is past 2 when two.wav is written, so that copy succeeds.
    fake.failingWrite = 2;
    fake.writeFailure = STG_E_MEDIUMFULL;
    fake.writeText = L"The disk is full.";
    std::vector<AudioConvertEntry> entries{EntryOf(MakeWave("one.wav", 2, 44100, 3.0)),
                                           EntryOf(MakeWave("two.wav", 2, 44100, 1.0))};
    AudioConvertRequest request = RequestFor(AUDIO_CONVERT_WAV);
    request.deleteSource = true;
    RecordingRunView runView;
    CAudioConvertRun(runView, source.Get(), &fake, transform.Get()).OnConvert(request, entries);

    EXPECT_EQ((std::map<int, int>{{0, 2}, {1, 1}}), runView.rowImages);
    EXPECT_TRUE(FileExistsAt(entries[0].path));
    // Of the two sources, the one that was converted is deleted and the one whose copy failed
    // stays.
    EXPECT_FALSE(FileExistsAt(entries[1].path));
    // The partial file stays.
    EXPECT_TRUE(FileExistsAt(request.destinationFolder + "\\one.wav"));
    auto error = std::find(runView.texts.begin(), runView.texts.end(), "The disk is full.");
    ASSERT_NE(runView.texts.end(), error);
    // SetProgress adds to percents and texts together, so the same index in both belongs to the
    // same call. The error text has to come with 100.
    EXPECT_EQ(100, runView.percents[static_cast<size_t>(error - runView.texts.begin())]);

    // Alone, the entry answers with the error.
    fake.failingWrite = fake.writes + 1;
    // The failing write was moved on to the very next one, so nothing but "0 %" may come before
    // the error text.
    RecordingRunView alone;
    CAudioConvertRun single(alone, source.Get(), &fake, transform.Get());
    EXPECT_EQ(STG_E_MEDIUMFULL, single.ConvertFile(entries[0], folder / "single.wav"));
    EXPECT_EQ((std::vector<std::string>{"0 %", "The disk is full."}), alone.texts);
}

TEST_F(ConvertRunTest, ASourceThatEndsBeforeItsLengthIsNotACompleteCopy)
{
    // The file declares three seconds. With 0 the source ends without giving any data, with 1 it
    // ends after a single read; neither may count as a finished copy.
    for (int reads : {0, 1}) {
        SCOPED_TRACE(reads);
        // Here the fake stands in for the source, while the destination is the real object.
        FakeAudioFile fake(source.Get());
        fake.readsBeforeEnd = reads;
        const CString path = MakeWave(reads == 0 ? "silent.wav" : "short.wav", 2, 44100, 3.0);
        std::vector<AudioConvertEntry> entries{EntryOf(path)};
        AudioConvertRequest request = RequestFor(AUDIO_CONVERT_WAV);
        request.deleteSource = true;
        RecordingRunView runView;
        CAudioConvertRun run(runView, &fake, destination.Get(), transform.Get());
        run.OnConvert(request, entries);

        EXPECT_EQ((std::map<int, int>{{0, 2}}), runView.rowImages);
        EXPECT_TRUE(FileExistsAt(path));
        // The last text must not claim completion, even though the source has no more to give.
        EXPECT_NE("100 %", runView.texts.back());

        // The same run object is used again after OnConvert, with a new output name, and
        // ConvertFile has to return the failure to its caller.
        const HRESULT hr = run.ConvertFile(entries[0], folder / "again.wav");
        EXPECT_TRUE(FAILED(hr)) << std::hex << hr;
    }
}
