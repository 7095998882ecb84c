// The page in a frame of its own with the registered editor stand-in: real
// files opened, cut and saved through the page's commands.
#include "EditTestApp.h"

#include <AudioToolsResource.h>
#include <EditForm.h>

#include "support/Canvas.h"
#include "support/MediaProbe.h"
#include "support/TempFolder.h"
#include "support/ThreadPump.h"
#include "support/WaveFile.h"

#include <gtest/gtest.h>

namespace {

// Serves both as the sample rate and as the number of samples in one second.
constexpr LONG kRate = 44100;

// Each test works on a real three-second tone in a temporary folder, with dialogs and message
// boxes answered from queues so that nothing waits for a user.
class EditPageTest : public testing::Test
{
protected:
    EditPageTest()
    {
        theApp.messages.clear();
        theApp.answers.clear();
        testsupport::WriteFileBytes(tone, testsupport::MakeWaveFile(2, kRate, 3 * kRate));
    }
    ~EditPageTest() override
    {
        // The window is destroyed here, while the dialogs and the other members still exist; the
        // page, as its child window, goes with it. A test that never made the page has no window
        // to destroy.
        if (frame.GetSafeHwnd())
            frame.DestroyWindow();
    }

    CEditForm& MakePage()
    {
        // EXPECT is used because the ASSERT macros return without a value and don't compile in a
        // function that returns one.
        EXPECT_TRUE(frame.CreateEx(0, AfxRegisterWndClass(0), "Frame", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr,
                                   nullptr));
        page = new CEditForm;
        EXPECT_TRUE(
            page->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 600), &frame, AFX_IDW_PANE_FIRST));
        // Called by hand, as this plain CWnd frame does not send the initial update that an MFC
        // document frame would.
        page->OnInitialUpdate();
        page->SetFileDialogs(dialogs);
        testsupport::PumpPending();
        return *page;
    }

    // The next file dialog chooses the path, then the command runs.
    void Command(UINT id, const CString& path = CString())
    {
        if (!path.IsEmpty())
            dialogs.paths.push_back(path);
        // SendMessage returns after the command has been handled; the pump then deals with
        // messages the command has posted.
        page->SendMessage(WM_COMMAND, id);
        testsupport::PumpPending();
    }

    // The second second of the open document cut out.
    void CutSecondSecond()
    {
        Microsoft::WRL::ComPtr<IAudioEditor2Position> position;
        ASSERT_HRESULT_SUCCEEDED(page->m_pEditor->get_Position(&position));
        // Start and length are both one second: samples 44100 to 88199 go, and 88200 of the 132300
        // remain.
        ASSERT_HRESULT_SUCCEEDED(position->SetSelection(kRate, kRate));
        Command(ID_AUDIOEDIT_CUT);
    }

    // Reads the length from the saved file itself, so the check does not depend on what the editor
    // reports.
    static double Seconds(const CString& path)
    {
        return testsupport::ProbeNumber(testsupport::ProbeFile(path), "format.duration");
    }
    static std::string Tail(const CString& path)
    {
        // An ID3v1 tag is the last 128 bytes of an MP3. A shorter file gives an empty string,
        // which can't equal a tag.
        const std::string bytes = testsupport::ReadFileBytes(path);
        return bytes.size() < 128 ? std::string() : bytes.substr(bytes.size() - 128);
    }

    testsupport::TempFolder folder;
    const CString tone = folder / "tone.wav";
    QueuedFileDialogs dialogs;
    CWnd frame;
    CEditForm* page = nullptr;
};

TEST_F(EditPageTest, OpenCutAndSaveAsWaveAndMp3)
{
    MakePage();
    ASSERT_TRUE(page->m_pEditor);
    Command(ID_AUDIOEDIT_OPEN, tone);
    ASSERT_TRUE(page->Document().IsOpen()) << theApp.Messages();
    CString format;
    page->GetDlgItemText(IDC_EDIT_FORMAT, format);
    EXPECT_NE(-1, format.Find("3.00 sec; 132300 Samples")) << format;

    CutSecondSecond();
    EXPECT_TRUE(page->Document().IsModified());
    Command(ID_AUDIOEDIT_SAVE_AS, folder / "cut.wav");
    EXPECT_FALSE(page->Document().IsModified());
    Command(ID_AUDIOEDIT_SAVE, folder / "cut.mp3");

    EXPECT_TRUE(theApp.messages.empty()) << theApp.Messages();
    EXPECT_NEAR(2.0, Seconds(folder / "cut.wav"), 0.01);
    // MP3 stores whole frames of 1152 samples, about 0.026 seconds each at this rate, and encoders
    // add padding, so the tolerance is wider than for the wave file.
    EXPECT_NEAR(2.0, Seconds(folder / "cut.mp3"), 0.1);
    page->GetDlgItemText(IDC_EDIT_FORMAT, format);
    EXPECT_NE(-1, format.Find("2.00 sec; 88200 Samples")) << format;
    CString name;
    page->GetDlgItemText(IDC_EDIT_NAME, name);
    EXPECT_NE(-1, name.Find("cut.mp3")) << name;
    EXPECT_EQ(100, page->SendDlgItemMessage(IDC_EDIT_PROGRESS, PBM_GETPOS));

    // Gives the page time to paint before its picture is taken. The picture is kept for viewing
    // and not compared.
    testsupport::PumpFor(300);
    testsupport::Canvas shot(800, 600);
    CWindowDC dc(&frame);
    ::BitBlt(shot.Dc(), 0, 0, 800, 600, dc.m_hDC, 0, 0, SRCCOPY);
    shot.SavePng(testsupport::ArtefactFolder() + "audio-editor-page.png");
}

TEST_F(EditPageTest, TheOpenedMp3sBlockGoesOnlyToMp3sSavedFromItsDocument)
{
    MakePage();
    Command(ID_AUDIOEDIT_OPEN, tone);
    Command(ID_AUDIOEDIT_SAVE, folder / "tagged.mp3");
    std::string block = "TAG" + std::string("Title of the test");
    // The 20 characters are filled up with zeros to the fixed size of the tag. The last byte is
    // then set to a value other than zero, so a tag cut short or padded anew would not compare
    // equal.
    block.resize(128, '\0');
    block[127] = 12;
    ASSERT_TRUE(
        testsupport::WriteFileBytes(folder / "tagged.mp3", testsupport::ReadFileBytes(folder / "tagged.mp3") + block));

    Command(ID_AUDIOEDIT_OPEN, folder / "tagged.mp3");
    // With a second gone, again.mp3 can't be a plain copy of the opened file, so the block has to
    // be carried over. The cut also supplies the sound pasted further down.
    CutSecondSecond();
    Command(ID_AUDIOEDIT_SAVE, folder / "again.mp3");
    Command(ID_AUDIOEDIT_SAVE, folder / "again.wav");
    EXPECT_EQ(block, Tail(folder / "again.mp3"));
    EXPECT_NE(block, Tail(folder / "again.wav"));
    EXPECT_NEAR(2.0, Seconds(folder / "again.wav"), 0.1);

    // A new document made of the cut second has no block of its own.
    Command(ID_AUDIOEDIT_NEW);
    // The document was saved before New, so no question comes up and no answer is queued.
    Command(ID_AUDIOEDIT_PASTE);
    Command(ID_AUDIOEDIT_SAVE, folder / "new.mp3");
    EXPECT_TRUE(theApp.messages.empty()) << theApp.Messages();
    EXPECT_NEAR(1.0, Seconds(folder / "new.mp3"), 0.1);
    EXPECT_NE("TAG", Tail(folder / "new.mp3").substr(0, 3));
}

TEST_F(EditPageTest, FailedSaveKeepsTheChangesAndStopsNew)
{
    MakePage();
    Command(ID_AUDIOEDIT_OPEN, tone);
    CutSecondSecond();
    // Held open without sharing: a read-only file would not do, as Wine
    // lets root write it.
    const CString locked = folder / "locked.wav";
    ASSERT_TRUE(testsupport::WriteFileBytes(locked, "old"));
    // A share mode of 0 makes other attempts to open the file fail while this handle is open.
    const HANDLE hold = CreateFileA(locked, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, hold);

    Command(ID_AUDIOEDIT_SAVE, locked);
    EXPECT_EQ(std::vector<UINT>{IDS_AUDIO_FILE_NOT_ACCESSIBLE}, theApp.messages);
    EXPECT_TRUE(page->Document().IsModified());

    theApp.messages.clear();
    theApp.answers = {IDYES};
    // The path goes to the save that follows the Yes. That save fails as well, so New must not go
    // ahead and the tone stays open under its own path.
    Command(ID_AUDIOEDIT_NEW, locked);
    EXPECT_EQ((std::vector<UINT>{IDS_EDIT_SAVE_CHANGES, IDS_AUDIO_FILE_NOT_ACCESSIBLE}), theApp.messages);
    EXPECT_TRUE(page->Document().IsModified());
    EXPECT_STREQ(tone, page->Document().Path());
    // Closed before the file is read back, as the lock would keep out the test's own reading too.
    // The old content shows that the failed saves did not touch the file.
    CloseHandle(hold);
    EXPECT_EQ("old", testsupport::ReadFileBytes(locked));
}

}  // namespace
