// Paths typed into the page's edits key by key, through the message loop
// and the page's dialog keys as the application runs them, with pauses
// longer than the one after which a typed source is scanned.
#include "ExtractPageFixture.h"

#include "ConvertDVD/ExtractPageResource.h"
#include "ConvertDVD/ExtractScanResource.h"

namespace {

// Longer than the typing pause after which the page looks at a source path.
const DWORD kPauseMs = 2000;

// The thread's messages, the application's filters first as its loop runs them.
void RunMessages()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (!AfxGetApp()->PreTranslateMessage(&msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
}

void Pause()
{
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < kPauseMs) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        RunMessages();
    }
}

// A key pressed and released where the focus is; the loop makes its character.
void PressKey(WORD key, bool shift = false)
{
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_SHIFT] = shift ? 0x80 : 0;
    SetKeyboardState(keys);
    const LPARAM scan = static_cast<LPARAM>(MapVirtualKeyA(key, MAPVK_VK_TO_VSC)) << 16;
    PostMessageA(GetFocus(), WM_KEYDOWN, key, scan | 1);
    RunMessages();
    PostMessageA(GetFocus(), WM_KEYUP, key, scan | 0xC0000001);
    RunMessages();
    keys[VK_SHIFT] = 0;
    SetKeyboardState(keys);
}

void Type(const CString& text)
{
    for (int i = 0; i < text.GetLength(); ++i) {
        const SHORT key = VkKeyScanA(text[i]);
        PressKey(LOBYTE(key), (HIBYTE(key) & 1) != 0);
    }
}

CString TextOf(CWnd* edit)
{
    CString text;
    edit->GetWindowText(text);
    return text;
}

// The edit with the focus and its text selected, to be typed over.
CWnd* StartTyping(CWnd& page, UINT editId)
{
    CWnd* edit = page.GetDlgItem(static_cast<int>(editId));
    edit->SetFocus();
    edit->SendMessage(EM_SETSEL, 0, -1);
    return edit;
}

TEST_F(ExtractPageTest, ATypedSourceRaisesNoBoxUntilCommittedAndLosesNoKey)
{
    MakePage();
    ChooseSource(Media("DVD"));
    ASSERT_EQ(2, TitleCount());
    const CString path = Media("LongDVD");
    CWnd* edit = StartTyping(*page, IDC_EXTRACT_SOURCE);
    ASSERT_EQ(edit->m_hWnd, GetFocus());

    // A pause on a path that does not exist yet leaves the disc shown alone.
    const int name = path.ReverseFind('\\');
    Type(path.Left(name + 3));
    Pause();
    EXPECT_TRUE(app.messages.empty()) << Messages();
    EXPECT_EQ(2, TitleCount());

    // Enter right after the last key scans the whole path.
    Type(path.Mid(name + 3));
    PressKey(VK_RETURN);
    EXPECT_EQ(1, TitleCount());
    EXPECT_TRUE(app.messages.empty()) << Messages();
    EXPECT_STREQ(path, TextOf(edit));
    EXPECT_EQ(edit->m_hWnd, GetFocus());
}

TEST_F(ExtractPageTest, ACommittedSourceThatIsNoDiscIsShownOnce)
{
    MakePage();
    const CString emptyFolder = folder / "no disc";
    CreateDirectoryA(emptyFolder, nullptr);
    const struct
    {
        CString path;
        WORD commitKey;
    } cases[] = {
        {folder / "not there", VK_RETURN},
        {folder / "not there", VK_TAB},
        {emptyFolder, VK_RETURN},
        {emptyFolder, VK_TAB},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.path.GetString() << ", key " << c.commitKey);
        app.messages.clear();
        CWnd* edit = StartTyping(*page, IDC_EXTRACT_SOURCE);
        Type(c.path);
        Pause();
        EXPECT_TRUE(app.messages.empty()) << Messages();
        EXPECT_STREQ(c.path, TextOf(edit));

        PressKey(c.commitKey);
        ASSERT_EQ(1u, app.messages.size()) << Messages();
        EXPECT_EQ(static_cast<UINT>(IDS_EXTRACT_CANNOT_LOAD_DISC), app.messages[0]);
        EXPECT_STREQ(c.path, TextOf(edit));
    }
}

TEST_F(ExtractPageTest, ATypedDestinationIsCheckedOnceCommitted)
{
    MakePage();
    ChooseSource(Media("LongDVD"));
    ASSERT_EQ(1, TitleCount());
    CancellingDialogs dialogs;
    CKorSystemDialogsScope scope(dialogs);
    const CString other = folder / "Other Rips";

    // Emptied and typed anew: no box and no browser while typing.
    CWnd* edit = StartTyping(*page, IDC_EXTRACT_DESTINATION);
    PressKey(VK_BACK);
    Type(other);
    EXPECT_TRUE(app.messages.empty()) << Messages();
    EXPECT_TRUE(dialogs.folderRequests.empty());
    EXPECT_STREQ(other, TextOf(edit));
    // Enter takes the folder and extracts nothing.
    PressKey(VK_RETURN);
    EXPECT_FALSE(page->IsRunning());
    EXPECT_TRUE(app.messages.empty()) << Messages();
    EXPECT_STREQ(other, app.GetProfileString("Settings", "Dvd2DstPath", ""));

    // Emptied and left: refused once, the folder kept and the browser opened again.
    StartTyping(*page, IDC_EXTRACT_DESTINATION);
    PressKey(VK_BACK);
    EXPECT_TRUE(app.messages.empty()) << Messages();
    PressKey(VK_TAB);
    ASSERT_EQ(1u, app.messages.size()) << Messages();
    EXPECT_EQ(static_cast<UINT>(IDS_EXTRACT_UNWRITABLE_DESTINATION), app.messages[0]);
    EXPECT_EQ(1u, dialogs.folderRequests.size());
    EXPECT_STREQ(other, TextOf(edit));
    EXPECT_STREQ(other, app.GetProfileString("Settings", "Dvd2DstPath", ""));
}

}  // namespace
