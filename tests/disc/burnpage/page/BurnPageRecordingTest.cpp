// A refused or failed recording reads as such in the progress dialog's log
// and on the page; a cancel reads as cancelled.
#include "BurnPageRecordingFixture.h"

#include "support/IsoImageCheck.h"
#include "support/TempFolder.h"
#include "support/WaveFile.h"

#include <Cutlane.h>

class BurnPageRefusal : public BurnPageRecording
{
protected:
    // The disc is refused by the recorder: the log says why and that the
    // recording failed, the page says so too, and the disc stays blank.
    void ExpectRefusedByTheRecorder(const std::string& reason)
    {
        CKORTaskProgressDialog* dialog = Record();
        ASSERT_NE(nullptr, dialog);
        const std::vector<std::string> log = LogLines(*dialog);
        EXPECT_TRUE(AnyLineHas(log, "3:BurnerGrabber ")) << testing::PrintToString(log);
        EXPECT_TRUE(AnyLineHas(log, reason)) << testing::PrintToString(log);
        EXPECT_EQ("2:Record CD/DVD Failed!", log.back());
        EXPECT_FALSE(AnyLineHas(log, "completed")) << testing::PrintToString(log);
        // A stop message after the end tells the same.
        page->SendMessage(Cutlane::s_uiRegMsgStopWriting);
        EXPECT_STREQ("Record CD/DVD Failed!", Status());
        EXPECT_STREQ("Record CD/DVD Failed!", CloseDialog(*dialog));
        ExpectDrawnAsAfresh(IDC_CD_BURN_STATUS);
        SaveShot(frame, "disc-burn-page-failed.png");
        for (LPCSTR name : {"\\disc.iso", "\\disc.bin", "\\disc.cue"})
            EXPECT_FALSE(testsupport::FileExistsAt(RecorderFolder(0) + name)) << name;
    }
};

TEST_F(BurnPageRefusal, DataThatFitsThePageButNotTheDiscFailsAndSaysWhy)
{
    // The files fit the disc; with its file system the image does not.
    PutDisc(0, CutlaneLib::MEDIA_CD_R, "blank", 2048 * 492);
    MakePage();
    testsupport::WriteFileBytes(folder / "almost.bin", testsupport::PatternBytes(1000000, 3));
    Add({folder / "almost.bin"});
    ExpectRefusedByTheRecorder("The disc has no room for the image");
}

TEST_F(BurnPageRefusal, SoundThatFitsThePageButNotTheDiscWithItsPausesFailsAndSaysWhy)
{
    // Two tracks of five seconds take 750 sectors, with the pause between them 900.
    PutDisc(0, CutlaneLib::MEDIA_CD_R, "blank", 2048 * 800);
    MakePage();
    Click(IDC_CD_BURN_AUDIO);
    for (LPCSTR name : {"one.wav", "two.wav"}) {
        testsupport::WriteFileBytes(folder / name, testsupport::MakeWaveFile(2, 44100, 5 * 44100));
        Add({folder / name});
    }
    ExpectRefusedByTheRecorder("The disc has no room for the tracks");
}

TEST_F(BurnPageRecording, AStopMessageDoesNotEndARunningRecordingAndACancelReadsAsCancelled)
{
    MakePage();
    testsupport::WriteFileBytes(folder / "file.txt", "x");
    Add({folder / "file.txt"});
    DeleteFileA(RecorderFolder(0) + "\\disc.ini");  // no disc: the task asks for one
    CString statusWhileAsked;
    app.onMessage = [&](LPCSTR) {
        page->SendMessage(Cutlane::s_uiRegMsgStopWriting);
        statusWhileAsked = Status();
        EXPECT_TRUE(page->IsBusy());
        EXPECT_FALSE(Enabled(IDC_CD_BURN_START));
    };
    app.answers = {IDCANCEL};
    CKORTaskProgressDialog* dialog = Record();
    ASSERT_NE(nullptr, dialog);
    app.onMessage = nullptr;
    ASSERT_FALSE(app.messageTexts.empty());
    EXPECT_STREQ("Please insert an empty disk into this device: CUTLANE VIRTUAL RW 0 1.00", app.messageTexts.back());
    EXPECT_STREQ("Starting", statusWhileAsked);
    EXPECT_EQ("2:Record CD/DVD Cancelled!", LogLines(*dialog).back());
    EXPECT_STREQ("Record CD/DVD Cancelled!", CloseDialog(*dialog));
}
