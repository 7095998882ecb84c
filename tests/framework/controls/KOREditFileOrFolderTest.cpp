// The file-or-folder edit on a page: its "..." button beside it, the path's
// exchange and validation, and browsing through the button with the
// system's dialogs stood in for.
#include "FakeSystemDialogs.h"
#include "KOREditFileOrFolder.h"
#include "MessageBoxAnswer.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

const int IDC_PATH = 1001;
// The id that the edit gives to its button; the page finds the button by it.
const int IDC_BROWSE = 28085;

// A page with one path edit that exchanges its path like the program's
// pages do and notes the picker's two messages.
class CPickerPage : public CWnd
{
public:
    explicit CPickerPage(BOOL bFolder, DWORD dwFolderFlags = 0) : edit(bFolder, dwFolderFlags)
    {
        // The edit control is made with the plain Windows call, so no CWnd is attached to it yet.
        // The first data exchange does that, as on a page built from a dialog template.
        CreateEx(0, AfxRegisterWndClass(0), "Page", WS_POPUP | WS_VISIBLE, 0, 0, 400, 200, nullptr, nullptr);
        ::CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, 10, 20, 200, 21, m_hWnd,
                          reinterpret_cast<HMENU>(IDC_PATH), AfxGetInstanceHandle(), nullptr);
    }
    // Runs before the members are destroyed, so the edit object still exists when its window goes.
    ~CPickerPage() override { DestroyWindow(); }

    void DoDataExchange(CDataExchange* pDX) override
    {
        // The exchange has to come before the validation, which works on the edit it has attached.
        // Both are called when loading as well, where the validation must let everything pass.
        DDX_KorEditFileOrFolder(pDX, IDC_PATH, edit, path, flags);
        DDV_KorEditFileOrFolder(pDX, edit);
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Registered message numbers are known only at run time, so they cannot be case labels.
        // Their wParam carries the address of the edit object, by which a page with several edits
        // could tell them apart.
        if (message == CKOREditFileOrFolder::s_uiRegMsgId_OnClick ||
            message == CKOREditFileOrFolder::s_uiRegMsgId_Clicked) {
            EXPECT_EQ(reinterpret_cast<WPARAM>(&edit), wParam);
            const bool bOnClick = message == CKOREditFileOrFolder::s_uiRegMsgId_OnClick;
            events.push_back(bOnClick ? "OnClick" : "Clicked");
            // Called from within the message, so a test can look at the state before the browser
            // opens and change the edit.
            if (bOnClick && onClick)
                onClick();
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }

    CWnd* Button() const { return GetDlgItem(IDC_BROWSE); }
    CRect RectOf(const CWnd* pWnd) const
    {
        CRect rect;
        pWnd->GetWindowRect(&rect);
        ScreenToClient(&rect);
        return rect;
    }
    CString Text() const
    {
        CString text;
        edit.GetWindowText(text);
        return text;
    }
    // Clicks the "..." button as the mouse does and serves what was posted.
    void ClickBrowse()
    {
        CWnd* pButton = Button();
        // A press and a release inside the button make the click. Anything posted by it is served
        // by the loop below, which ends on an empty queue.
        pButton->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        pButton->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            ::DispatchMessageA(&msg);
    }

    CKOREditFileOrFolder edit;
    CString path;
    DWORD flags = 0;
    std::vector<CString> events;
    std::function<void()> onClick;
};

TEST(KOREditFileOrFolder, TheFirstExchangeNarrowsTheEditAndPutsASquareButtonAtItsFormerRightEnd)
{
    CPickerPage page(TRUE);
    page.path = "D:\\Music";
    // Loading attaches the edit object to the control, narrows it and creates the button.
    ASSERT_TRUE(page.UpdateData(FALSE));
    CWnd* pButton = page.Button();
    ASSERT_NE(nullptr, pButton);
    // The permanent map yields only real C++ objects, not temporary wrappers, so this shows that
    // the window belongs to the edit's own button member.
    EXPECT_EQ(&page.edit.GetBrowseButton(), CWnd::FromHandlePermanent(pButton->m_hWnd));
    // The control was 200 wide, from 10 to 210. A square button as high as the edit takes the last
    // 21 pixels, 189 to 210, and one pixel stays free between them: 189 - 1 = 188.
    EXPECT_EQ(CRect(10, 20, 188, 41), page.RectOf(&page.edit));
    EXPECT_EQ(CRect(189, 20, 210, 41), page.RectOf(pButton));
    CString caption;
    pButton->GetWindowText(caption);
    EXPECT_EQ(CString("..."), caption);
    // Sibling order is also the tab order, so Tab goes from the edit straight to its button.
    EXPECT_EQ(pButton->m_hWnd, ::GetWindow(page.edit.m_hWnd, GW_HWNDNEXT));
    EXPECT_TRUE(pButton->GetStyle() & WS_TABSTOP);
    EXPECT_TRUE(page.edit.GetExStyle() & WS_EX_TRANSPARENT);
    // A second exchange attaches nothing more.
    ASSERT_TRUE(page.UpdateData(FALSE));
    // Attaching again would take another 22 pixels and leave the right edge at 166.
    EXPECT_EQ(CRect(10, 20, 188, 41), page.RectOf(&page.edit));
}

TEST(KOREditFileOrFolder, AButtonAttachedWithoutItsSkinGetsItWhenAsked)
{
    for (bool bLoadAtAttach : {true, false}) {
        CPickerPage page(TRUE);
        page.edit.AttachControl(::GetDlgItem(page.m_hWnd, IDC_PATH), bLoadAtAttach);
        // A reference, so the check after LoadButtonSkin sees the same state updated without
        // fetching it again.
        const KorSkinState& normal = page.edit.GetBrowseButton().GetState(0);
        EXPECT_EQ(bLoadAtAttach, normal.pPicture != nullptr);
        // In the first round the skin is already loaded, and asking again must leave a picture in
        // place.
        page.edit.LoadButtonSkin();
        EXPECT_NE(nullptr, normal.pPicture);
    }
}

// The text of the tooltip tool that stands for the window.
struct ToolSearch
{
    HWND hWnd;
    // Stays empty if no tooltip has a tool for the window.
    CString text;
};

BOOL CALLBACK FindToolOf(HWND hWnd, LPARAM lParam)
{
    // EnumThreadWindows passes this pointer through unchanged; the result goes back to the caller
    // in the same structure.
    auto* pSearch = reinterpret_cast<ToolSearch*>(lParam);
    char className[64] = {};
    ::GetClassNameA(hWnd, className, sizeof(className));
    // The thread has other windows too. TRUE moves on to the next one.
    if (lstrcmpiA(className, TOOLTIPS_CLASSA) != 0)
        return TRUE;
    // The tooltip copies the tool's text into this buffer, so lpszText must point to it before the
    // enumeration.
    char text[80] = {};
    TOOLINFOA tool = {};
    tool.cbSize = sizeof(tool);
    tool.lpszText = text;
    // The message returns zero for an index past the last tool, which ends the loop.
    for (UINT i = 0; ::SendMessageA(hWnd, TTM_ENUMTOOLSA, i, reinterpret_cast<LPARAM>(&tool)); ++i) {
        // uId is a window handle only when TTF_IDISHWND is set; otherwise it is a plain number and
        // must not be compared with one.
        if ((tool.uFlags & TTF_IDISHWND) && reinterpret_cast<HWND>(tool.uId) == pSearch->hWnd) {
            pSearch->text = text;
            return FALSE;
        }
    }
    return TRUE;
}

TEST(KOREditFileOrFolder, TheButtonsTooltipOffersTheSearchDialog)
{
    CPickerPage page(TRUE);
    ASSERT_TRUE(page.UpdateData(FALSE));
    CWnd* pButton = page.Button();
    // No message loop runs here to offer the mouse move to the button, so it is handed over
    // directly, before the tooltips are searched.
    MSG msg = {pButton->m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5)};
    page.edit.GetBrowseButton().PreTranslateMessage(&msg);
    ToolSearch search = {pButton->m_hWnd, ""};
    ::EnumThreadWindows(::GetCurrentThreadId(), &FindToolOf, reinterpret_cast<LPARAM>(&search));
    EXPECT_EQ(CString("Open Search Dialog..."), search.text);
}

TEST(KOREditFileOrFolder, TheButtonFollowsTheEditWhenItIsDisabledHiddenOrMovedAndStartsLikeIt)
{
    CPickerPage page(FALSE);
    ASSERT_TRUE(page.UpdateData(FALSE));
    CWnd* pButton = page.Button();
    page.edit.EnableWindow(FALSE);
    EXPECT_FALSE(pButton->IsWindowEnabled());
    page.edit.EnableWindow(TRUE);
    EXPECT_TRUE(pButton->IsWindowEnabled());
    page.edit.ShowWindow(SW_HIDE);
    // The style bit is the button's own state, while IsWindowVisible would also depend on its
    // parents.
    EXPECT_FALSE(pButton->GetStyle() & WS_VISIBLE);
    page.edit.ShowWindow(SW_SHOW);
    EXPECT_TRUE(pButton->GetStyle() & WS_VISIBLE);
    // The edit keeps its full 150 pixels, ending at 180, and the button follows with the same gap
    // at 181. A move does not narrow the edit again.
    page.edit.MoveWindow(30, 50, 150, 21);
    EXPECT_EQ(CRect(181, 50, 202, 71), page.RectOf(pButton));

    // An edit hidden and disabled before its first exchange gets its button so too.
    CPickerPage hidden(FALSE);
    // Works on the bare handle: no edit object is attached yet that could pass the two changes on
    // to a button.
    HWND hEdit = hidden.GetDlgItem(IDC_PATH)->m_hWnd;
    ::ShowWindow(hEdit, SW_HIDE);
    ::EnableWindow(hEdit, FALSE);
    ASSERT_TRUE(hidden.UpdateData(FALSE));
    EXPECT_FALSE(hidden.Button()->GetStyle() & WS_VISIBLE);
    EXPECT_FALSE(hidden.Button()->IsWindowEnabled());
}

TEST(KOREditFileOrFolder, AMissingControlFailsTheExchange)
{
    CPickerPage page(FALSE);
    CKOREditFileOrFolder other;
    CString path;
    // Built by hand for loading, because the page's own exchange knows only the id that exists.
    CDataExchange dx(&page, FALSE);
    bool bThrown = false;
    try {
        // The page has no control 4242. The lookup throws before anything is attached, so the edit
        // object stays without a window.
        DDX_KorEditFileOrFolder(&dx, 4242, other, path);
    } catch (CNotSupportedException* e) {
        // MFC throws its exceptions by pointer, and the catcher has to delete them.
        e->Delete();
        bThrown = true;
    }
    EXPECT_TRUE(bThrown);
    EXPECT_EQ(nullptr, other.m_hWnd);
}

TEST(KOREditFileOrFolder, FolderPathsAreExchangedWithoutTheirTrailingBackslashFilePathsUnchanged)
{
    // A drive root keeps its backslash, since C: alone would mean the current folder of that
    // drive. Other folders lose it, and a file path is left as it is.
    const struct
    {
        BOOL bFolder;
        LPCSTR value;
        LPCSTR shown;
    } loads[] = {
        {TRUE, "C:\\", "C:\\"},
        {TRUE, "D:\\Music\\", "D:\\Music"},
        {TRUE, "D:\\Music", "D:\\Music"},
        {FALSE, "D:\\Music\\", "D:\\Music\\"},
    };
    for (const auto& c : loads) {
        CPickerPage page(c.bFolder);
        page.path = c.value;
        ASSERT_TRUE(page.UpdateData(FALSE));
        EXPECT_EQ(CString(c.shown), page.Text()) << c.value;
        // Typed back with the backslash, it is saved like it was shown.
        page.edit.SetWindowText(c.value);
        ASSERT_TRUE(page.UpdateData(TRUE));
        EXPECT_EQ(CString(c.shown), page.path) << c.value;
    }
}

TEST(KOREditFileOrFolder, ValidationShowsItsMessageAndFailsWithTheFocusOnTheEdit)
{
    testsupport::TempFolder temp;
    const CString file = temp / "song.mp3";
    ASSERT_TRUE(testsupport::WriteFileBytes(file, "ID3"));
    // Only named, not created, so it fails the checks for an existing file or folder.
    const CString missing = temp / "missing.mp3";
    // A path is checked only as far as its flags ask. A folder does not count as an existing file,
    // a trailing backslash does not spoil an existing folder, and a missing folder passes without
    // its flag.
    const struct
    {
        BOOL bFolder;
        DWORD flags;
        CString text;
        // 0 accepts the overwrite question and 1 declines it, which turns the same file from
        // passing to failing.
        int nButton;  // the answer given to a box
        BOOL bPasses;
        CString message;  // the box shown, empty for none
    } cases[] = {
        {FALSE, 0, "anything at all", 0, TRUE, ""},
        {TRUE, 0, missing, 0, TRUE, ""},
        {FALSE, KOR_FILE_MUST_EXIST, file, 0, TRUE, ""},
        {FALSE, KOR_FILE_MUST_EXIST, temp.Path(), 0, FALSE, "Please select a valid filename!"},
        {FALSE, KOR_FILE_MUST_EXIST, missing, 0, FALSE, "Please select a valid filename!"},
        {FALSE, KOR_FILE_OVERWRITE_PROMPT, file, 0, TRUE, file + "\nThis file already exists.\nReplace existing file?"},
        {FALSE, KOR_FILE_OVERWRITE_PROMPT, file, 1, FALSE,
         file + "\nThis file already exists.\nReplace existing file?"},
        {TRUE, KOR_FOLDER_MUST_EXIST, temp.Path() + "\\", 0, TRUE, ""},
        {TRUE, KOR_FOLDER_MUST_EXIST, missing, 0, FALSE, "Please select a valid folder!"},
    };
    for (const auto& c : cases) {
        CPickerPage page(c.bFolder, c.flags);
        // The exchange passes the page's flags to the edit, so they are set here in addition to
        // those given to the constructor.
        page.flags = c.flags;
        ASSERT_TRUE(page.UpdateData(FALSE));
        page.edit.SetWindowText(c.text);
        ::SetFocus(page.Button()->m_hWnd);
        // Has to be in place before the saving exchange, whose message box it answers and records.
        CMessageBoxAnswer answer(c.nButton);
        EXPECT_EQ(c.bPasses, page.UpdateData(TRUE)) << static_cast<LPCSTR>(c.text);
        ASSERT_EQ(c.message.IsEmpty() ? 0u : 1u, answer.texts.size()) << static_cast<LPCSTR>(c.text);
        if (!c.message.IsEmpty()) {
            EXPECT_EQ(c.message, answer.texts[0]);
        }
        if (!c.bPasses) {
            // The focus was put on the button beforehand, so finding it on the edit shows that the
            // failed validation moved it.
            EXPECT_EQ(page.edit.m_hWnd, ::GetFocus());
        }
    }
}

TEST(KOREditFileOrFolder, TheButtonTellsTheParentAsksTheFolderBrowserAndTellsTheParentAgain)
{
    CFakeSystemDialogs dialogs;
    dialogs.answer = "D:\\Chosen";
    CPickerPage page(TRUE);
    ASSERT_TRUE(page.UpdateData(FALSE));
    // Used as the start because the text is empty; with a path in the edit, the browser starts at
    // that path.
    page.edit.m_strDefaultFolder = "C:\\Start";
    // The parent prepares the edit when it is told, before the browser opens.
    page.onClick = [&] {
        // No request may exist yet. The title set next still reaches the browser, so the request
        // is put together only after the parent has been told.
        EXPECT_TRUE(dialogs.folderRequests.empty());
        page.edit.m_strTitle = "Where to?";
    };
    page.ClickBrowse();
    EXPECT_EQ((std::vector<CString>{"OnClick", "Clicked"}), page.events);
    ASSERT_EQ(1u, dialogs.folderRequests.size());
    const KorFolderRequest& request = dialogs.folderRequests[0];
    EXPECT_EQ(CString("Where to?"), request.strTitle);
    // The page gives no flags, so the edit's default ones apply; flags given by the page replace
    // them, as the next test shows.
    EXPECT_EQ(0x241u, request.nFlags);
    EXPECT_EQ(CString("C:\\Start"), request.strStart);
    // The folder browser is owned by the edit, the file dialog by the page.
    EXPECT_EQ(page.edit.m_hWnd, request.hOwner);
    EXPECT_EQ(CString("D:\\Chosen"), page.Text());
}

TEST(KOREditFileOrFolder, TheFolderBrowserStartsAtTheTextWithTheEditsFlagsAndACancelKeepsTheText)
{
    CFakeSystemDialogs dialogs;
    CPickerPage page(TRUE);
    page.flags = 0x51;
    page.path = "D:\\Music";
    ASSERT_TRUE(page.UpdateData(FALSE));
    page.ClickBrowse();
    ASSERT_EQ(1u, dialogs.folderRequests.size());
    EXPECT_EQ(CString("Please select a folder"), dialogs.folderRequests[0].strTitle);
    EXPECT_EQ(0x51u, dialogs.folderRequests[0].nFlags);
    EXPECT_EQ(CString("D:\\Music"), dialogs.folderRequests[0].strStart);
    EXPECT_EQ(CString("D:\\Music"), page.Text());
}

TEST(KOREditFileOrFolder, TheFileDialogIsAskedForTheProposedNameWithTheFlagsTitleAndFilter)
{
    const CString allFiles = "All Files (*.*)|*.*||";
    const struct
    {
        LPCSTR text;
        // Appended to the proposed name only if that has no extension: song becomes song.mp3,
        // while song.wav stays. The request carries the extension itself in both cases.
        LPCSTR defaultExt;
        DWORD flags;
        UINT nTitleID;
        LPCSTR givenFilter;  // null: none given
        LPCSTR fileName;
        // Hiding the read-only box is common to the cases. The overwrite and must-exist flags each
        // add their OFN counterpart, whereas the old style has none and arrives as bOldStyle.
        DWORD dialogFlags;
        bool bOldStyle;
        CString title;
        CString filter;
    } cases[] = {
        {"C:\\out\\song", ".mp3", 0, 0, nullptr, "C:\\out\\song.mp3", OFN_HIDEREADONLY, false, "Please select a file",
         allFiles},
        {"C:\\out\\song", "", 0, 0, nullptr, "C:\\out\\song", OFN_HIDEREADONLY, false, "Please select a file",
         allFiles},
        {"C:\\out\\song.wav", ".mp3", KOR_FILE_OVERWRITE_PROMPT, 0, "Audio|*.wav||", "C:\\out\\song.wav",
         OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, false, "Please select a file", "Audio|*.wav||"},
        {"C:\\in.wav", "", KOR_FILE_MUST_EXIST | KOR_FILE_OLD_STYLE_DIALOG, 0, nullptr, "C:\\in.wav",
         OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, true, "Please select a file", allFiles},
        // A title from the string table brings the filter from there too.
        {"C:\\in.wav", "", 0, 30216, "Audio|*.wav||", "C:\\in.wav", OFN_HIDEREADONLY, false, "Please select a folder",
         allFiles},
    };
    for (const auto& c : cases) {
        CFakeSystemDialogs dialogs;
        dialogs.answer = "C:\\chosen.mp3";
        CPickerPage page(FALSE);
        page.flags = c.flags;
        page.path = c.text;
        ASSERT_TRUE(page.UpdateData(FALSE));
        // These settings are made after the exchange and still count, because the request is built
        // at the click.
        page.edit.m_strDefaultExt = c.defaultExt;
        page.edit.m_nTitleID = c.nTitleID;
        // Set in each case, yet a filter given through SetFilter wins over it as long as no title
        // id is set.
        page.edit.m_nFilterID = 30218;
        if (c.givenFilter != nullptr)
            page.edit.SetFilter(c.givenFilter);
        page.ClickBrowse();
        ASSERT_EQ(1u, dialogs.fileRequests.size()) << c.text;
        const KorFileRequest& request = dialogs.fileRequests[0];
        // An open dialog is asked for even when the overwrite prompt is wanted.
        EXPECT_TRUE(request.bOpen);
        EXPECT_EQ(CString(c.fileName), request.strFileName);
        EXPECT_EQ(CString(c.defaultExt), request.strDefaultExt);
        EXPECT_EQ(c.dialogFlags, request.dwFlags) << c.text;
        EXPECT_EQ(c.bOldStyle, request.bOldStyle) << c.text;
        EXPECT_EQ(c.title, request.strTitle) << c.text;
        EXPECT_EQ(c.filter, request.strFilter) << c.text;
        EXPECT_EQ(page.m_hWnd, request.hOwner);
        EXPECT_EQ(CString("C:\\chosen.mp3"), page.Text());
    }
}

TEST(KOREditFileOrFolder, ACancelledFileDialogLeavesTheText)
{
    CFakeSystemDialogs dialogs;
    CPickerPage page(FALSE);
    page.path = "C:\\out\\song.mp3";
    ASSERT_TRUE(page.UpdateData(FALSE));
    page.ClickBrowse();
    EXPECT_EQ(1u, dialogs.fileRequests.size());
    EXPECT_EQ(CString("C:\\out\\song.mp3"), page.Text());
    // The second message follows a cancel too, so a parent cannot take it as proof of a new path.
    EXPECT_EQ((std::vector<CString>{"OnClick", "Clicked"}), page.events);
}

}  // namespace
