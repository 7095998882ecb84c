/*
 * Sets up the world in which the disc copy page is tested. Two recorder folders are made once for
 * the whole program and announced through an environment variable; tests change only the disc
 * files in them. For each test the discs are removed, the image path is set, and a frame with the
 * page is made on request. The helpers then act on the page through window messages, as its
 * controls would.
 */
#include "CopyPageFixture.h"

#include "Cutlane.h"

#include "support/Canvas.h"
#include "support/MappedDrive.h"
#include "support/NativeTool.h"
#include "support/ThreadPump.h"

#include <KorDriveList.h>

namespace {

// The recorders' folders live as long as the program: the device list scans
// them once. Recorder 0 shows as a CD-ROM drive letter with the label "HOLIDAY".
class RecorderFolders : public testing::Environment
{
public:
    void SetUp() override
    {
        folder = std::make_unique<testsupport::TempFolder>();
        CString list;
        for (int i = 0; i < 2; ++i) {
            CreateDirectoryA(Folder(i), nullptr);
            list += Folder(i) + ";";
        }
        // Must be set before anything reads the device list, which is scanned once and would not
        // notice a later change.
        SetEnvironmentVariableA("BRAVIK_VIRTUAL_RECORDERS", list);
        // The system reads the label when the drive is mapped.
        testsupport::WriteFileBytes(Folder(0) + "\\.windows-label", "HOLIDAY");
        drive = std::make_unique<testsupport::MappedDrive>(Folder(0));
        ASSERT_TRUE(drive->IsMapped());
    }
    void TearDown() override
    {
        // The mapped drive refers to the folder, so it goes first.
        drive.reset();
        folder.reset();
    }

    CString Folder(int index) const
    {
        CString name;
        name.Format("recorder%d", index);
        return *folder / name;
    }

    std::unique_ptr<testsupport::TempFolder> folder;
    std::unique_ptr<testsupport::MappedDrive> drive;
};

// Registered during static initialisation, before the tests run. The framework owns the object and
// deletes it, so this pointer only borrows it.
RecorderFolders* const recorders = static_cast<RecorderFolders*>(
    testing::AddGlobalTestEnvironment(new RecorderFolders));

}  // namespace

int CopyPageTestApp::DoMessageBox(LPCSTR lpszPrompt, UINT nType, UINT nIDPrompt)
{
    // Noted before the callback runs, because the callback may change the flag.
    busyAtMessage.push_back(busy);
    if (onMessage)
        onMessage(lpszPrompt);
    return PageTestApp::DoMessageBox(lpszPrompt, nType, nIDPrompt);
}

void CopyPageTest::SetUp()
{
    // The folders are shared by all tests, so a disc left by an earlier one must not be found by
    // the next.
    for (int i = 0; i < 2; ++i)
        RemoveDisc(i);
    imagePath = folder / "copy.xmd";
    // Written before MakePage, so the page finds the test's own path and no image lands outside
    // the temporary folder.
    app.WriteProfileString("CDCopy", "ImagePath", imagePath);
}

void CopyPageTest::TearDown()
{
    DestroyPage();
}

CCDCopyForm& CopyPageTest::MakePage()
{
    EXPECT_TRUE(
        frame.CreateEx(0, AfxRegisterWndClass(0), "Frame", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr, nullptr));
    page = new CCDCopyForm;
    EXPECT_TRUE(
        page->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 600), &frame, AFX_IDW_PANE_FIRST));
    // The view is created directly and not through a document template, so nothing else makes this
    // call.
    page->OnInitialUpdate();
    testsupport::PumpPending();
    return *page;
}

void CopyPageTest::DestroyPage()
{
    // A test may have destroyed the page already or never made one; the check lets TearDown call
    // this in either case.
    if (frame.GetSafeHwnd())
        frame.DestroyWindow();
    page = nullptr;
}

void CopyPageTest::ChooseDrives(int source, int destination)
{
    const struct
    {
        CComboBox& combo;
        UINT id;
        int recorder;
    } choices[] = {{page->SourceCombo(), IDC_CDCOPY_PLAYER, source},
                   {page->RecorderCombo(), IDC_CDCOPY_RECORDER, destination}};
    for (const auto& choice : choices) {
        // The same layout as in the device list: the recorder's number is the third byte. Items
        // are found by address, so their order does not matter.
        const BYTE address[4] = {1, 0, static_cast<BYTE>(choice.recorder), 0};
        bool found = false;
        for (int i = 0; i < choice.combo.GetCount(); ++i) {
            if (choice.combo.GetItemData(i) == KorPackDeviceAddress(address)) {
                choice.combo.SetCurSel(i);
                found = true;
            }
        }
        ASSERT_TRUE(found) << "recorder " << choice.recorder;
        // SetCurSel does not notify the parent, so the page hears of the choice only through this
        // message.
        page->SendMessage(WM_COMMAND, MAKEWPARAM(choice.id, CBN_SELCHANGE),
                          reinterpret_cast<LPARAM>(choice.combo.GetSafeHwnd()));
    }
}

void CopyPageTest::Start()
{
    page->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_CDCOPY_START, BN_CLICKED),
                      reinterpret_cast<LPARAM>(page->GetDlgItem(IDC_CDCOPY_START)->GetSafeHwnd()));
}

void CopyPageTest::SavePicture(LPCSTR name)
{
    // Pending messages and painting are finished first; otherwise the copy could show an old
    // state.
    testsupport::PumpPending();
    page->UpdateWindow();
    CRect client;
    page->GetClientRect(&client);
    CPoint origin(0, 0);
    page->ClientToScreen(&origin);
    testsupport::Canvas canvas(client.Width(), client.Height());
    // The pixels come from the screen itself, so the page must be visible, and a window lying over
    // it would be in the picture.
    HDC screen = ::GetDC(nullptr);
    BitBlt(canvas.Dc(), 0, 0, client.Width(), client.Height(), screen, origin.x, origin.y, SRCCOPY);
    ::ReleaseDC(nullptr, screen);
    EXPECT_TRUE(canvas.SavePng(testsupport::ArtefactFolder() + name));
}

CString CopyPageTest::RecorderFolder(int index) const
{
    return recorders->Folder(index);
}

void CopyPageTest::PutDisc(int index, int mediaType, LPCSTR status, bool erasable, const std::string& iso)
{
    // Without this, a disc put in with no image would keep the disc.iso of the one before.
    RemoveDisc(index);
    CString text;
    text.Format("[Disc]\r\nMediaType=%d\r\nStatus=%s\r\nErasable=%d\r\nCapacity=%llu\r\n", mediaType, status,
                erasable ? 1 : 0, kCdCapacity);
    ASSERT_TRUE(testsupport::WriteFileBytes(DiscFile(index, "disc.ini"), std::string(text.GetString())));
    if (!iso.empty()) {
        ASSERT_TRUE(testsupport::WriteFileBytes(DiscFile(index, "disc.iso"), iso));
    }
}

void CopyPageTest::RemoveDisc(int index)
{
    // A file that is not there just makes DeleteFileA fail, which is ignored.
    for (LPCSTR name : {"disc.ini", "disc.iso", "disc.bin", "disc.cue"})
        DeleteFileA(DiscFile(index, name));
}

const std::string& CopyPageTest::DataDiscImage()
{
    // The image is built on first use and kept, so the external tool runs at most once per
    // program.
    static const std::string image = [] {
        testsupport::TempFolder source;
        CreateDirectoryA(source / "tree", nullptr);
        testsupport::WriteFileBytes(source / "tree\\readme.txt", "A disc to copy.\r\n");
        std::string data(300000, '\0');
        // i * 7 alone repeats every 256 bytes; i / 1000 shifts the pattern along the file, so most
        // blocks differ and a misplaced one can be noticed. At i = 1000 the value is 7001 & 0xFF,
        // which is 89.
        for (size_t i = 0; i < data.size(); ++i)
            data[i] = static_cast<char>((i * 7 + i / 1000) & 0xFF);
        testsupport::WriteFileBytes(source / "tree\\data.bin", data);
        std::string output;
        const int code = testsupport::RunNativeTool("xorriso -as mkisofs -J -V COPYTEST -o " +
                                                        testsupport::NativePathArgument(source / "disc.iso") + " " +
                                                        testsupport::NativePathArgument(source / "tree"),
                                                    output);
        EXPECT_EQ(0, code) << output;
        // Read into memory here, because the temporary folder goes when the function returns.
        return testsupport::ReadFileBytes(source / "disc.iso");
    }();
    return image;
}
