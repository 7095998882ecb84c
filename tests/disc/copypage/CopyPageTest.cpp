/*
 * Runs the disc copy page against two virtual recorders whose discs are plain files: an ini with
 * the disc's status and an iso with its data. Each test puts discs in, makes the page, chooses
 * source and target drive and calls Start. The outcome is then judged by the target's files, the
 * image at imagePath, the busy flag and the message boxes that app recorded. Answers to those
 * boxes have to be queued before Start, because the boxes come up during that call.
 */
#include "CopyPageFixture.h"

#include "Cutlane.h"

#include "support/NativeTool.h"

using CutlaneLib::MEDIA_CD_R;
using CutlaneLib::MEDIA_CD_RW;

namespace {

// Reads Status from the disc's ini. A missing file or key gives an empty string, which equals
// neither "blank" nor "complete", so a check on a lost disc fails.
std::string DiscStatus(const CString& ini)
{
    char status[32] = {};
    GetPrivateProfileStringA("Disc", "Status", "", status, sizeof(status), ini);
    return status;
}

}  // namespace

TEST_F(CopyPageTest, StartCopiesTheSourceDiscThroughTheImageItMadeAndDeletesOnlyThat)
{
    PutDisc(0, MEDIA_CD_R, "complete", false, DataDiscImage());
    PutDisc(1, MEDIA_CD_R, "blank", false);
    MakePage();
    ChooseDrives(0, 1);
    // With two different drives, copying through an image stays the user's choice; the next test
    // shows the case where it is forced.
    EXPECT_TRUE(Enabled(IDC_CDCOPY_WITH_IMAGE));
    Start();

    // The target is blank and no image exists yet, so there is nothing to ask and no answer is
    // queued.
    EXPECT_TRUE(app.messages.empty()) << app.Messages();
    EXPECT_FALSE(app.busy);
    // A fatal check, because the listing below only makes sense once the written bytes are the
    // source's.
    ASSERT_EQ(DataDiscImage(), testsupport::ReadFileBytes(DiscFile(1, "disc.iso")));
    EXPECT_EQ("complete", DiscStatus(DiscFile(1, "disc.ini")));
    std::string listing;
    // An independent tool opens the written disc and lists its files with their sizes. Its error
    // output is joined to the listing, so a failed check shows the reason.
    EXPECT_EQ(0,
              testsupport::RunNativeTool("xorriso -indev " + testsupport::NativePathArgument(DiscFile(1, "disc.iso")) +
                                             " -find / -type f -exec lsdl 2>&1",
                                         listing));
    EXPECT_NE(std::string::npos, listing.find("300000")) << listing;
    EXPECT_NE(std::string::npos, listing.find("/readme.txt")) << listing;
    EXPECT_EQ(CString(imagePath), app.GetProfileString("CDCopy", "ImagePath"));
    // The image and its copy.xmf outlive the copy itself; they go when the page is destroyed, as
    // the last two checks show.
    EXPECT_TRUE(testsupport::FileExistsAt(imagePath));
    EXPECT_TRUE(testsupport::FileExistsAt(folder / "copy.xmf"));

    DestroyPage();
    EXPECT_FALSE(testsupport::FileExistsAt(imagePath));
    EXPECT_FALSE(testsupport::FileExistsAt(folder / "copy.xmf"));
}

TEST_F(CopyPageTest, OneDriveForBothEndsCopiesWithTheImageAndAsksForAnEmptyDisk)
{
    PutDisc(0, MEDIA_CD_R, "complete", false, DataDiscImage());
    MakePage();
    ChooseDrives(0, 0);
    // With one drive for both ends the source has to leave before the blank goes in, so the image
    // is forced: checked and locked. Its path stays editable.
    EXPECT_TRUE(Checked(IDC_CDCOPY_WITH_IMAGE));
    EXPECT_FALSE(Enabled(IDC_CDCOPY_WITH_IMAGE));
    EXPECT_TRUE(Enabled(IDC_CDCOPY_IMAGE_PATH));

    // The user takes the written disc out and puts a blank one in.
    app.onMessage = [this](const CString& text) {
        // Start does not return until the copy is over, so the discs must be swapped from inside
        // the message. Find returning 0 means that the text begins with this question.
        if (text.Find("Please insert an empty disk into this device:\n") == 0)
            PutDisc(0, MEDIA_CD_R, "blank", false);
    };
    Start();
    ASSERT_EQ(1u, app.messages.size()) << app.Messages();
    EXPECT_EQ(CString("Please insert an empty disk into this device:\nCUTLANE VIRTUAL RW 0"), app.messageTexts[0]);
    // The page keeps the disc busy while it waits for the user and lets go only at the end.
    EXPECT_TRUE(app.busyAtMessage[0]);
    EXPECT_FALSE(app.busy);
    EXPECT_EQ(DataDiscImage(), testsupport::ReadFileBytes(DiscFile(0, "disc.iso")));

    // Choosing a second drive again lifts the lock on the check box.
    ChooseDrives(0, 1);
    EXPECT_TRUE(Enabled(IDC_CDCOPY_WITH_IMAGE));
}

TEST_F(CopyPageTest, ASourceThatIsNotReadyIsReportedAndNothingIsRead)
{
    // An empty tray and a blank disc are both sources with nothing to read, and both must give the
    // same message.
    const struct
    {
        bool disc;  // an empty disc, or none
    } cases[] = {{false}, {true}};
    MakePage();
    for (const auto& c : cases) {
        // The application lives through both rounds; without clearing, the second round would
        // count two messages.
        app.messages.clear();
        app.messageTexts.clear();
        if (c.disc)
            PutDisc(0, MEDIA_CD_R, "blank", false);
        else
            RemoveDisc(0);
        PutDisc(1, MEDIA_CD_R, "blank", false);
        ChooseDrives(0, 1);
        Start();
        ASSERT_EQ(1u, app.messages.size()) << app.Messages();
        EXPECT_EQ(CString("CUTLANE VIRTUAL RW 0 - Error! Drive Is Not Ready!"), app.messageTexts[0]);
        EXPECT_FALSE(app.busy);
        // Neither an image nor a written disc may appear, so the refusal comes before any reading.
        EXPECT_FALSE(testsupport::FileExistsAt(imagePath));
        EXPECT_FALSE(testsupport::FileExistsAt(DiscFile(1, "disc.iso")));
    }
}

TEST_F(CopyPageTest, AWrittenDiscInTheRecorderAsksForAnEmptyOneAndCancelWritesNothing)
{
    PutDisc(0, MEDIA_CD_R, "complete", false, DataDiscImage());
    PutDisc(1, MEDIA_CD_R, "complete", false, "an older disc");
    MakePage();
    ChooseDrives(0, 1);
    app.answers = {IDCANCEL};
    Start();
    ASSERT_EQ(1u, app.messages.size()) << app.Messages();
    // Here a space follows the colon, where the question for a single drive has a line break; the
    // two texts are not interchangeable.
    EXPECT_EQ(CString("Please insert an empty disk into this device: CUTLANE VIRTUAL RW 1"), app.messageTexts[0]);
    EXPECT_EQ("an older disc", testsupport::ReadFileBytes(DiscFile(1, "disc.iso")));
    EXPECT_EQ("complete", DiscStatus(DiscFile(1, "disc.ini")));
    EXPECT_FALSE(app.busy);
}

TEST_F(CopyPageTest, ARewritableDiscIsErasedAfterTheQuestionAndThenWritten)
{
    PutDisc(0, MEDIA_CD_R, "complete", false, DataDiscImage());
    // Unlike the test above, the written disc is a CD-RW, so the page offers to erase it instead
    // of asking for another disc.
    PutDisc(1, MEDIA_CD_RW, "complete", true, "an older disc");
    MakePage();
    ChooseDrives(0, 1);
    app.answers = {IDOK};
    Start();
    ASSERT_EQ(1u, app.messages.size()) << app.Messages();
    EXPECT_EQ(CString("Erase RW Media"), app.messageTexts[0]);
    EXPECT_TRUE(app.busyAtMessage[0]);
    // The older content is gone completely: the disc holds the source's bytes and nothing else.
    EXPECT_EQ(DataDiscImage(), testsupport::ReadFileBytes(DiscFile(1, "disc.iso")));
    EXPECT_FALSE(app.busy);
}

TEST_F(CopyPageTest, WithoutTheEngineModuleStartReportsTheDriversAndCopiesNothing)
{
    PutDisc(0, MEDIA_CD_R, "complete", false, DataDiscImage());
    PutDisc(1, MEDIA_CD_R, "blank", false);
    testsupport::TempFolder empty;
    MakePage();
    // The page must exist before its engine folder can be changed, and the change has to come
    // before Start. The folder is passed with a closing backslash.
    page->SetEngineFolder(empty.Path() + "\\");
    ChooseDrives(0, 1);
    Start();
    ASSERT_EQ(1u, app.messages.size()) << app.Messages();
    EXPECT_EQ(23u, app.messages[0]);
    EXPECT_EQ(CString("Error while loading drivers!\nPlease reinstall the program."), app.messageTexts[0]);
    EXPECT_FALSE(testsupport::FileExistsAt(imagePath));
    EXPECT_FALSE(testsupport::FileExistsAt(DiscFile(1, "disc.iso")));
    EXPECT_FALSE(app.busy);
}

TEST_F(CopyPageTest, AnExistingImageIsReplacedOnlyAfterYesAndTheUsersImageIsNeverDeleted)
{
    PutDisc(0, MEDIA_CD_R, "complete", false, DataDiscImage());
    PutDisc(1, MEDIA_CD_R, "blank", false);
    // Both files are there before the page is, so they belong to the user and not to the page.
    ASSERT_TRUE(testsupport::WriteFileBytes(imagePath, "the user's image"));
    ASSERT_TRUE(testsupport::WriteFileBytes(folder / "copy.xmf", "its description"));
    MakePage();
    ChooseDrives(0, 1);
    app.answers = {IDNO};
    Start();
    ASSERT_EQ(1u, app.messages.size()) << app.Messages();
    // Only the beginning of the question is compared; the wording after it is left open.
    EXPECT_EQ(0, app.messageTexts[0].Find("The image file '" + imagePath + "' exists already.")) << app.Messages();
    EXPECT_EQ("the user's image", testsupport::ReadFileBytes(imagePath));
    EXPECT_FALSE(testsupport::FileExistsAt(DiscFile(1, "disc.iso")));
    EXPECT_FALSE(app.busy);
    // In the first test this call deletes the page's own image. After a No both files have to
    // survive it.
    DestroyPage();
    EXPECT_EQ("the user's image", testsupport::ReadFileBytes(imagePath));
    EXPECT_EQ("its description", testsupport::ReadFileBytes(folder / "copy.xmf"));

    MakePage();
    ChooseDrives(0, 1);
    app.answers = {IDYES};
    Start();
    // The list was not cleared, so 2 means one question from each Start. Recorder 1 is still blank
    // and adds none.
    EXPECT_EQ(2u, app.messages.size()) << app.Messages();
    EXPECT_EQ(DataDiscImage(), testsupport::ReadFileBytes(imagePath));
    EXPECT_EQ(DataDiscImage(), testsupport::ReadFileBytes(DiscFile(1, "disc.iso")));
}

TEST_F(CopyPageTest, ARecorderThatIsNotOneOfTheEnginesIsRefused)
{
    PutDisc(0, MEDIA_CD_R, "complete", false, DataDiscImage());
    PutDisc(1, MEDIA_CD_R, "blank", false);
    MakePage();
    ChooseDrives(0, 1);
    // The engine finds only recorder 0; the device list still shows both.
    char recorders[4096] = {};
    // The full list is kept so that it can be put back for the tests that follow in this process.
    GetEnvironmentVariableA("BRAVIK_VIRTUAL_RECORDERS", recorders, sizeof(recorders));
    SetEnvironmentVariableA("BRAVIK_VIRTUAL_RECORDERS", RecorderFolder(0));
    Start();
    // Restored before the checks, because a failing ASSERT leaves the test at once and would skip
    // it.
    SetEnvironmentVariableA("BRAVIK_VIRTUAL_RECORDERS", recorders);
    ASSERT_EQ(1u, app.messages.size()) << app.Messages();
    EXPECT_EQ(UINT(IDS_CDCOPY_NOT_ENGINE_RECORDER), app.messages[0]);
    EXPECT_FALSE(testsupport::FileExistsAt(imagePath));
    EXPECT_FALSE(app.busy);
}

TEST_F(CopyPageTest, AFailedReadOrWriteIsReportedAsAFailure)
{
    // The first case fails while reading, with room enough on the disc. The second reads well,
    // leaving an image, and fails while writing to a disc with a capacity of 2048.
    const struct
    {
        bool blockImage;  // the engine cannot write its part of the image
        LPCSTR capacity;  // of the blank disc in recorder 1
    } cases[] = {
        {true, "737280000"},
        {false, "2048"},  // the disc is far too small
    };
    PutDisc(0, MEDIA_CD_R, "complete", false, DataDiscImage());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.capacity);
        app.messages.clear();
        app.messageTexts.clear();
        if (c.blockImage) {
            // A directory that already has the name of the .part file keeps the engine from
            // creating that file.
            ASSERT_TRUE(CreateDirectoryA(imagePath + ".part", nullptr));
        } else {
            // Takes away the obstacle of the first case, so that the second gets as far as
            // writing.
            RemoveDirectoryA(imagePath + ".part");
        }
        PutDisc(1, MEDIA_CD_R, "blank", false);
        WritePrivateProfileStringA("Disc", "Capacity", c.capacity, DiscFile(1, "disc.ini"));
        MakePage();
        ChooseDrives(0, 1);
        Start();
        ASSERT_EQ(1u, app.messages.size()) << app.Messages();
        EXPECT_EQ(UINT(IDS_CDCOPY_FAILED), app.messages[0]);
        EXPECT_FALSE(testsupport::FileExistsAt(DiscFile(1, "disc.iso")));
        EXPECT_EQ("blank", DiscStatus(DiscFile(1, "disc.ini")));
        // A failed read leaves no image behind.
        EXPECT_EQ(!c.blockImage, testsupport::FileExistsAt(imagePath));
        EXPECT_FALSE(app.busy);
        DestroyPage();
    }
}

TEST_F(CopyPageTest, TheDiscNameIsTheSourceDrivesVolumeLabel)
{
    PutDisc(0, MEDIA_CD_R, "complete", false, DataDiscImage());
    MakePage();
    ChooseDrives(0, 1);
    // The page's own value and the text in its control are checked separately, since either could
    // be stale.
    EXPECT_EQ(CString("HOLIDAY"), page->GetDiscName());
    CString shown;
    page->GetDlgItemText(IDC_CDCOPY_DISC_NAME, shown);
    EXPECT_EQ(CString("HOLIDAY"), shown);
    SavePicture("disc_copy_page.png");

    // A drive without a letter has no name to show.
    ChooseDrives(1, 1);
    EXPECT_EQ(CString(), page->GetDiscName());
    // Update reads the name of the chosen drive again.
    page->SourceCombo().SetCurSel(0);
    // SetCurSel sends no selection message to the parent, so the page has not heard of the change
    // and still holds the empty name. The Update click makes it read the label.
    page->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_CDCOPY_UPDATE, BN_CLICKED));
    EXPECT_EQ(CString("HOLIDAY"), page->GetDiscName());
}

TEST_F(CopyPageTest, StartWaitsForNoOtherDiscOperation)
{
    PutDisc(0, MEDIA_CD_R, "complete", false, DataDiscImage());
    PutDisc(1, MEDIA_CD_R, "blank", false);
    MakePage();
    ChooseDrives(0, 1);
    app.busy = true;
    Start();
    EXPECT_TRUE(app.messages.empty()) << app.Messages();
    // The flag belongs to the other operation. Start has to return without a message and without
    // clearing it.
    EXPECT_TRUE(app.busy);
    EXPECT_FALSE(testsupport::FileExistsAt(imagePath));
    EXPECT_FALSE(testsupport::FileExistsAt(DiscFile(1, "disc.iso")));
}
