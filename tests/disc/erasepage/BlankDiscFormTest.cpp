// The erase page over one virtual recorder of the disc-recording library:
// without a recorder nothing can start; a quick erase blanks a written disc
// in the progress dialog and ejects it; a full erase asks first; nothing
// starts while another disc process runs; Eject ejects the recorder's disc.
#include "BlankDiscForm.h"
#include "BlankDiscFormResource.h"
#include "DiscPageTestApp.h"

#include "support/Canvas.h"
#include "support/TempFolder.h"
#include "support/ThreadPump.h"

#include <Cutlane.h>
#include <KorAppHelpers.h>
#include <KorCurrentDialogScope.h>
#include <KorDriveList.h>

#include <gtest/gtest.h>

#include <optional>

namespace {

// The recorder's folder, named to the library before the device list's first scan.
class VirtualRecorder : public testing::Environment
{
public:
    // Runs once, before the first test. All tests in this program therefore share one folder and
    // one disc.ini.
    void SetUp() override
    {
        folder = std::make_unique<testsupport::TempFolder>();
        Recorder() = folder->Path();
        SetEnvironmentVariableA("BRAVIK_VIRTUAL_RECORDERS", Recorder());
    }
    void TearDown() override
    {
        // The variable goes before the folder does, so it never names a deleted folder.
        SetEnvironmentVariableA("BRAVIK_VIRTUAL_RECORDERS", nullptr);
        folder.reset();
    }

    // A static inside the function exists from its first use, so the static helpers of the tests
    // can reach the path without the environment object. It is empty until SetUp has run.
    static CString& Recorder()
    {
        static CString path;
        return path;
    }

private:
    std::unique_ptr<testsupport::TempFolder> folder;
};

// Registered while globals are initialised, before the tests run. googletest takes ownership of
// the object and deletes it.
testing::Environment* const recorder = testing::AddGlobalTestEnvironment(new VirtualRecorder);

// A device list without devices. Put in place through KorScopedDriveList, it hides the virtual
// recorder, which is still there.
class NoDrives : public IKorDriveList
{
public:
    void GetDevices(Cutlane::DeviceInfoList& devices, int) override { devices.clear(); }
    CString GetDriveOfDevice(const BYTE*) override { return CString(); }
};

class ErasePage : public testing::Test
{
protected:
    void SetUp() override
    {
        // The page is created as a child of this frame, so the frame has to be there first.
        ASSERT_TRUE(frame.CreateEx(0, AfxRegisterWndClass(0), "Frame", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr,
                                   nullptr));
    }
    void TearDown() override
    {
        // Destroying the frame destroys the page with it. The page is a view, and an MFC view
        // deletes itself with its window, so nothing here deletes it.
        if (frame.GetSafeHwnd() != nullptr)
            frame.DestroyWindow();
    }

    // A written CD-RW in the recorder.
    static void PutWrittenDisc()
    {
        // The text has no [Tray] section, so putting the disc in also sets the ejection count back
        // to 0. Without that, the count of one test would carry over into the next.
        ASSERT_TRUE(testsupport::WriteFileBytes(
            DiscIni(), "[Disc]\r\nMediaType=3\r\nStatus=complete\r\nErasable=1\r\nCapacity=737280000\r\n"));
    }
    static CString DiscIni() { return VirtualRecorder::Recorder() + "\\disc.ini"; }
    static CString DiscStatus()
    {
        char text[64] = "";
        GetPrivateProfileStringA("Disc", "Status", "", text, sizeof(text), DiscIni());
        return text;
    }
    // The count is read from the disc's ini; a missing key means that nothing was ejected yet.
    static int Ejections() { return static_cast<int>(GetPrivateProfileIntA("Tray", "Ejections", 0, DiscIni())); }

    // Does by hand what a frame window does for its view: create it, give it its first update,
    // activate it, then let the posted messages arrive. The page belongs to its window and not to
    // the caller.
    CBlankDiscForm& MakePage()
    {
        page = new CBlankDiscForm;
        EXPECT_TRUE(
            page->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 600), &frame, AFX_IDW_PANE_FIRST));
        page->OnInitialUpdate();
        page->OnActivateView(TRUE, page, nullptr);
        testsupport::PumpPending();
        return *page;
    }
    // SendMessage returns after the page has handled the click. An erase started this way is still
    // going on and needs its messages pumped.
    void Click(UINT id) { page->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED)); }
    bool Enabled(UINT id) { return page->GetDlgItem(id)->IsWindowEnabled() != FALSE; }
    CString Text(UINT id)
    {
        CString text;
        page->GetDlgItem(id)->GetWindowText(text);
        return text;
    }
    // Checks the method's radio button, as a click does.
    void ChooseMethod(UINT id) { page->CheckRadioButton(IDC_BLANK_QUICK, IDC_BLANK_FULL, id); }
    // Waits for the erase to end, then closes its dialog as the user does;
    // with a name, a picture of the page and the dialog goes to the artefacts first.
    // While it is open the dialog is the application's current dialog.
    void FinishErase(int endState, LPCSTR picture = nullptr)
    {
        // Taken once and used up to the closing command. After that the dialog is deleted, so only
        // the page is asked about it.
        CKORTaskProgressDialog* dialog = page->GetProgressDialog();
        ASSERT_NE(nullptr, dialog);
        EXPECT_EQ(dialog, app.currentDialogs.Current());
        // Pumping instead of sleeping lets the worker's reports reach the dialog; 30 seconds is
        // the limit.
        ASSERT_TRUE(testsupport::PumpUntil([&] { return dialog->GetEndState() == endState; }, 30000)) << app.Messages();
        if (picture != nullptr) {
            // Gives both windows time to finish painting before they are copied.
            testsupport::PumpFor(300);
            for (CWnd* window : {static_cast<CWnd*>(page), static_cast<CWnd*>(dialog)}) {
                CRect rect;
                window->GetWindowRect(&rect);
                testsupport::Canvas shot(rect.Width(), rect.Height());
                // A window DC includes title bar and border, which fits the size that
                // GetWindowRect gave.
                CWindowDC dc(window);
                ::BitBlt(shot.Dc(), 0, 0, rect.Width(), rect.Height(), dc.m_hDC, 0, 0, SRCCOPY);
                shot.SavePng(testsupport::ArtefactFolder() + picture + (window == page ? "-page.png" : "-dialog.png"));
            }
        }
        // The erase has ended, so this command closes the dialog and raises no cancel question.
        dialog->SendMessage(WM_COMMAND, IDCANCEL);
        ASSERT_TRUE(testsupport::PumpUntil([&] { return page->GetProgressDialog() == nullptr; }));
        EXPECT_EQ(nullptr, app.currentDialogs.Current());
    }
    void ExpectIdle()
    {
        EXPECT_FALSE(app.busy);
        for (UINT id : {IDC_BLANK_EJECT, IDC_BLANK_ERASE, IDC_BLANK_RECORDER, IDC_BLANK_QUICK, IDC_BLANK_FULL,
                        IDC_BLANK_EJECT_AFTER})
            EXPECT_TRUE(Enabled(id)) << id;
    }

    DiscPageTestApp app;
    CWnd frame;
    CBlankDiscForm* page = nullptr;
};

TEST_F(ErasePage, WithoutARecorderEraseIsDisabledAndEjectDoesNothing)
{
    PutWrittenDisc();
    NoDrives none;
    // The scope must stand before the page is made, because the page fills its recorder list then.
    // The list is declared before the scope and so outlives it.
    KorScopedDriveList scope(none);
    MakePage();
    EXPECT_EQ(0, static_cast<CComboBox*>(page->GetDlgItem(IDC_BLANK_RECORDER))->GetCount());
    EXPECT_FALSE(Enabled(IDC_BLANK_ERASE));
    Click(IDC_BLANK_EJECT);
    // The disc in the hidden recorder is the witness that no eject reached it.
    EXPECT_EQ(0, Ejections());
    EXPECT_TRUE(app.messages.empty()) << app.Messages();
    EXPECT_FALSE(app.busy);
}

TEST_F(ErasePage, AQuickEraseBlanksTheWrittenDiscInTheProgressDialogAndEjectsIt)
{
    PutWrittenDisc();
    MakePage();
    EXPECT_TRUE(Enabled(IDC_BLANK_ERASE));
    EXPECT_FALSE(page->GetDlgItem(IDC_BLANK_STATUS)->IsWindowVisible());
    // Returns with the erase under way, so the checks that follow see the page in its locked
    // state.
    Click(IDC_BLANK_ERASE);
    CKORTaskProgressDialog* dialog = page->GetProgressDialog();
    ASSERT_NE(nullptr, dialog);
    EXPECT_TRUE(app.busy);
    EXPECT_FALSE(Enabled(IDC_BLANK_ERASE));
    EXPECT_FALSE(Enabled(IDC_BLANK_RECORDER));
    EXPECT_STREQ("Erasing", Text(IDC_BLANK_STATUS));
    CString title;
    dialog->GetWindowText(title);
    EXPECT_STREQ("Quick Erase", title);
    EXPECT_FALSE(dialog->GetDlgItem(50015)->IsWindowVisible());  // no current-task bar

    FinishErase(DISC_PROGRESS_COMPLETED, "erase");
    EXPECT_STREQ("blank", DiscStatus());
    // The test leaves the eject option as the page set it, so one ejection also shows that it is
    // on by default.
    EXPECT_EQ(1, Ejections());
    EXPECT_STREQ("Erasing Completed", Text(IDC_BLANK_STATUS));
    ExpectIdle();
    EXPECT_TRUE(app.messages.empty()) << app.Messages();
}

// Another dialog named current while the erase's dialog is open, the two
// ended in either order: the one that lasts is current, and once both have
// ended none is (the erase's dialog is deleted by then).
TEST_F(ErasePage, TheEraseDialogAndADialogOpenedMeanwhileEndInEitherOrder)
{
    // With true, the erase closes first and the frame stays current until its scope ends. With
    // false, the scope ends first and the erase's dialog is current again. Both end with none.
    for (const bool eraseEndsFirst : {true, false}) {
        PutWrittenDisc();
        MakePage();
        Click(IDC_BLANK_ERASE);
        CKORTaskProgressDialog* erase = page->GetProgressDialog();
        ASSERT_NE(nullptr, erase);
        // The optional lets the scope end at a chosen moment, by reset, instead of at the closing
        // brace.
        std::optional<CKorCurrentDialogScope> other(std::in_place, &frame);
        EXPECT_EQ(&frame, app.currentDialogs.Current()) << eraseEndsFirst;
        // FinishErase does not fit here: it expects the erase's dialog to be current before
        // closing and none after.
        ASSERT_TRUE(testsupport::PumpUntil([&] { return erase->GetEndState() == DISC_PROGRESS_COMPLETED; }, 30000))
            << app.Messages();
        if (!eraseEndsFirst) {
            other.reset();
            EXPECT_EQ(erase, app.currentDialogs.Current());
        }
        erase->SendMessage(WM_COMMAND, IDCANCEL);
        ASSERT_TRUE(testsupport::PumpUntil([&] { return page->GetProgressDialog() == nullptr; }));
        if (eraseEndsFirst) {
            EXPECT_EQ(&frame, app.currentDialogs.Current());
            other.reset();
        }
        EXPECT_EQ(nullptr, app.currentDialogs.Current()) << eraseEndsFirst;
        // Each round makes a new page in the same frame, so the old one has to go first.
        page->DestroyWindow();
    }
}

TEST_F(ErasePage, AFullEraseIsConfirmedFirst)
{
    PutWrittenDisc();
    MakePage();
    ChooseMethod(IDC_BLANK_FULL);
    page->CheckDlgButton(IDC_BLANK_EJECT_AFTER, BST_UNCHECKED);
    // The question comes from the task through the progress dialog. The dialog is therefore open
    // after the click, with its title set, and the refusal ends it as cancelled.
    app.answers = {IDCANCEL};
    Click(IDC_BLANK_ERASE);
    CString title;
    page->GetProgressDialog()->GetWindowText(title);
    EXPECT_STREQ("Full Erase", title);
    FinishErase(DISC_PROGRESS_CANCELLED);
    ASSERT_EQ(1u, app.messageTexts.size()) << app.Messages();
    EXPECT_STREQ(LoadModuleString(30020), app.messageTexts[0]);
    // The refused erase has left the disc as it was.
    EXPECT_STREQ("complete", DiscStatus());
    EXPECT_EQ(0, Ejections());
    ExpectIdle();
}

TEST_F(ErasePage, NothingStartsWhileAnotherDiscProcessRuns)
{
    PutWrittenDisc();
    MakePage();
    app.busy = true;
    for (UINT id : {IDC_BLANK_ERASE, IDC_BLANK_EJECT})
        Click(id);
    // One refusal for each click, with no dialog opened and no ejection.
    EXPECT_EQ((std::vector<UINT>{IDS_BLANK_FINISH_FIRST, IDS_BLANK_FINISH_FIRST}), app.messages) << app.Messages();
    EXPECT_STREQ("Please finish the current process first!", app.messageTexts[0]);
    EXPECT_EQ(nullptr, page->GetProgressDialog());
    EXPECT_EQ(0, Ejections());
    EXPECT_STREQ("complete", DiscStatus());
    // The page must not clear a flag that another process has set.
    EXPECT_TRUE(app.busy);
}

TEST_F(ErasePage, EjectEjectsTheRecordersDisc)
{
    PutWrittenDisc();
    MakePage();
    // Ejecting needs no progress dialog and is done when the click returns, so nothing is pumped
    // before the checks.
    Click(IDC_BLANK_EJECT);
    EXPECT_EQ(1, Ejections());
    EXPECT_STREQ("complete", DiscStatus());
    EXPECT_TRUE(app.messages.empty()) << app.Messages();
}

}  // namespace
