// The web browser view without its window: its answers to the browser, its
// page set-up around the print and page set-up commands, its saved document.
#include "ControlsTestApp.h"
#include "KORExtendedHtmlView.h"
#include "KORFileTool.h"
#include "KorHtmlPageSetupFixture.h"
#include "TraceCapture.h"
#include "support/TempFolder.h"

#include <afxres.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Values = PageSetupKeys::Values;

// The two set-ups differ in every value, so a read of the registry shows whose set-up is in force
// at that moment.
const Values USER_SETUP = {{"header", "&w&bPage &p of &P"}, {"footer", "&u&b&d"}, {"margin_top", "0.750000"}};
const Values PROGRAM_SETUP = {{"header", "Bravik"}, {"footer", ""}, {"margin_top", "0.250000"}};

CString OwnKeyOfTheApplication()
{
    // The first piece is made a CString so that + joins text; two plain character pointers could
    // not be added.
    return CString("Software\\BravikTests\\") + theApp.m_pszProfileName + "\\WebBrowserControl";
}

// Any failure to open the key counts as absent, including a denied read.
bool KeyExists(HKEY root, LPCSTR path)
{
    HKEY hKey = nullptr;
    if (RegOpenKeyExA(root, path, 0, KEY_READ, &hKey) != ERROR_SUCCESS)
        return false;
    RegCloseKey(hKey);
    return true;
}

// A view whose page set-up lives under test keys and whose browser dialogs
// are replaced by what the test makes the user do in them.
class PageSetupView : public CKORExtendedHtmlView
{
public:
    // The base constructor has already run when the body replaces its page set-up object, so from
    // here on the commands work on the test keys.
    explicit PageSetupView(const PageSetupKeys& keys)
    {
        m_PageSetup = CKorHtmlPageSetup(HKEY_CURRENT_USER, keys.BrowserKey(), keys.OwnKey());
    }
    using CKORExtendedHtmlView::SaveDocumentHtml;

    // Sends the command through the message map as a menu would; the result is TRUE when a handler
    // took it.
    BOOL Command(UINT nID) { return OnCmdMsg(nID, CN_COMMAND, nullptr, nullptr); }

    std::vector<OLECMDID> commands;
    // Starts as a function that does nothing, because calling an empty std::function would throw.
    std::function<void()> inDialog = [] {};

protected:
    // Stands in for the browser: notes the command, then lets the test act while the dialog would
    // be open. An exception from inDialog passes through to the view's command handler.
    HRESULT RunBrowserCommand(OLECMDID cmdID) override
    {
        commands.push_back(cmdID);
        inDialog();
        return S_OK;
    }
};

class ExtendedHtmlView : public testing::Test
{
protected:
    void SetUp() override
    {
        keys.Write(keys.BrowserSetup(), USER_SETUP);
        keys.Write(keys.OwnSetup(), PROGRAM_SETUP);
    }

    // Must stay declared before view, which is built from it. Both are built before SetUp writes
    // the two set-ups.
    PageSetupKeys keys;
    PageSetupView view{keys};
};

TEST(ExtendedHtmlViewKeys, ThePageSetUpOfRestrictedAndOtherUsersLivesUnderTheCurrentUser)
{
    const BOOL saved = theApp.m_bRestrictedUser;
    for (BOOL restricted : {TRUE, FALSE}) {
        theApp.m_bRestrictedUser = restricted;
        // Both trees are cleared first, so that a key left by an earlier run or pass can neither
        // satisfy nor spoil the checks below.
        RegDeleteTreeA(HKEY_CURRENT_USER, OwnKeyOfTheApplication());
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, OwnKeyOfTheApplication());
        {
            // The flag has to be set before the view is built. The view is gone again before the
            // registry is checked, so the key must outlast it.
            CKORExtendedHtmlView view;
            EXPECT_EQ(OwnKeyOfTheApplication(), view.GetOwnKey());
        }
        EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, OwnKeyOfTheApplication() + "\\PageSetup")) << restricted;
        EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, OwnKeyOfTheApplication())) << restricted;
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, OwnKeyOfTheApplication());
    }
    // The application object is shared with the other tests, so the flag has to go back to its old
    // value.
    theApp.m_bRestrictedUser = saved;
}

TEST(ExtendedHtmlViewHost, AnswersTheBrowserAsAPartOfADialogWithTheProgramsOptionKey)
{
    CKORExtendedHtmlView view;
    // Zeroed on purpose: the size checked below can then have come only from the view.
    DOCHOSTUIINFO info = {};
    EXPECT_EQ(S_OK, view.OnGetHostInfo(&info));
    EXPECT_EQ(sizeof(DOCHOSTUIINFO), info.cbSize);
    EXPECT_EQ(0x23u, info.dwFlags);
    POINT point = {10, 10};
    // S_OK tells the browser that the host has dealt with the menu, so it shows none of its own.
    EXPECT_EQ(S_OK, view.OnShowContextMenu(0, &point, nullptr, nullptr));

    LPOLESTR key = nullptr;
    ASSERT_EQ(S_OK, view.OnGetOptionKeyPath(&key, 0));
    EXPECT_EQ(std::string(OwnKeyOfTheApplication()), std::string(CString(key)));
    // The path comes back in COM task memory that belongs to the caller.
    CoTaskMemFree(key);
    EXPECT_EQ(E_INVALIDARG, view.OnGetOptionKeyPath(nullptr, 0));
}

TEST(ExtendedHtmlViewHost, CtrlPIsKeptFromTheBrowserAndCtrlZIsPassedToIt)
{
    CKORExtendedHtmlView view;
    BYTE saved[256];
    GetKeyboardState(saved);
    BYTE state[256];
    memcpy(state, saved, sizeof(state));
    // The high bit of an entry marks the key as held down.
    state[VK_CONTROL] = 0x80;
    SetKeyboardState(state);
    MSG ctrlP = {nullptr, WM_KEYDOWN, 'P', 1, 0, {0, 0}};
    MSG ctrlZ = {nullptr, WM_KEYDOWN, 'Z', 1, 0, {0, 0}};
    const HRESULT onP = view.OnTranslateAccelerator(&ctrlP, nullptr, 0);
    const HRESULT onZ = view.OnTranslateAccelerator(&ctrlZ, nullptr, 0);
    state[VK_CONTROL] = 0;
    SetKeyboardState(state);
    const HRESULT plainP = view.OnTranslateAccelerator(&ctrlP, nullptr, 0);
    // The thread's real key state is restored before the expectations, so a failed one cannot
    // leave Ctrl pressed for later tests.
    SetKeyboardState(saved);

    // S_OK means the host used the key and the browser must not act on it; S_FALSE leaves it to
    // the browser. P is held back only with Ctrl, and a missing message counts as used.
    EXPECT_EQ(S_OK, onP);
    EXPECT_EQ(S_FALSE, onZ);
    EXPECT_EQ(S_FALSE, plainP);
    EXPECT_EQ(S_OK, view.OnTranslateAccelerator(nullptr, nullptr, 0));
}

TEST_F(ExtendedHtmlView, ThePageSetUpDialogWorksOnTheProgramsSetUpAndItsChangeStaysWithTheProgram)
{
    for (UINT nID : {ID_FILE_PAGE_SETUP, ID_FILE_PRINT_SETUP}) {
        Values inDialog;
        // The lambda writes to a local of this pass, so the command has to run before the pass
        // ends. It reads the browser's key first and then changes it, as a user would in the open
        // dialog.
        view.inDialog = [&] {
            inDialog = keys.Read(keys.BrowserSetup());
            keys.Write(keys.BrowserSetup(), {{"header", "Changed in the dialog"}});
        };
        view.commands.clear();
        EXPECT_TRUE(view.Command(nID));

        EXPECT_EQ(std::vector<OLECMDID>{OLECMDID_PAGESETUP}, view.commands) << nID;
        EXPECT_EQ(PROGRAM_SETUP, inDialog) << nID;
        // The edit made under the browser's key has moved to the program's key, while the
        // browser's key holds the user's values again.
        EXPECT_EQ("Changed in the dialog", keys.Read(keys.OwnSetup())["header"]) << nID;
        EXPECT_EQ(USER_SETUP, keys.Read(keys.BrowserSetup())) << nID;
        EXPECT_EQ(0u, keys.InEditMode()) << nID;
        // Undoes the edit, so the second command starts from the same program set-up.
        keys.Write(keys.OwnSetup(), PROGRAM_SETUP);
    }
}

TEST_F(ExtendedHtmlView, ADialogThatEndsWithAnExceptionStillGivesTheUserHisSetUpBack)
{
    // MFC throws a pointer to an exception object, so the handler below catches a pointer and has
    // to call Delete on it.
    view.inDialog = [] { AfxThrowUserException(); };
    try {
        view.Command(ID_FILE_PAGE_SETUP);
        // Reached only if the command returned normally, which would mean the exception was
        // swallowed on the way.
        ADD_FAILURE() << "the dialog's exception went missing";
    } catch (CException* e) {
        e->Delete();
    }
    EXPECT_EQ(USER_SETUP, keys.Read(keys.BrowserSetup()));
    EXPECT_EQ(0u, keys.InEditMode());
}

TEST_F(ExtendedHtmlView, PrintingTwiceWithoutADocumentPrintsNothingAndKeepsTheUsersHeaderAndFooter)
{
    TraceCapture trace;
    // The second round would show anything the first had left behind in the registry or the view.
    // The command still counts as handled although nothing is printed.
    for (int print = 0; print < 2; ++print) {
        EXPECT_TRUE(view.Command(ID_FILE_PRINT));
        const Values browser = keys.Read(keys.BrowserSetup());
        EXPECT_EQ(USER_SETUP.at("header"), browser.at("header")) << print;
        EXPECT_EQ(USER_SETUP.at("footer"), browser.at("footer")) << print;
        EXPECT_EQ(0u, keys.InEditMode());
    }
    EXPECT_TRUE(view.commands.empty());
    EXPECT_NE(std::string::npos, trace.Text().find("nothing printed")) << trace.Text();
    EXPECT_TRUE(view.GetSavedDocument().IsEmpty());
}

TEST_F(ExtendedHtmlView, TheSavedDocumentIsAFreshFileOfItsOwnInTheTemporaryFolderAndGoesWithTheView)
{
    // U+00E9 and U+266A become the UTF-8 bytes C3 A9 and E2 99 AA in the file. The byte comparison
    // below also rules out a byte order mark in front.
    BSTR html = SysAllocString(L"<html><body>Caf\u00E9 \u266A</body></html>");
    CString first;
    CString second;
    {
        // Lives in its own block because the end of the view is what must delete the last file.
        PageSetupView saving(keys);
        ASSERT_EQ(S_OK, saving.SaveDocumentHtml(html));
        first = saving.GetSavedDocument();
        EXPECT_EQ(0, CKORFileTool::GetFileNamePart(first, CKORFileTool::partDrive | CKORFileTool::partFolder)
                         .CompareNoCase(CKORFileTool::GetTempFolder()))
            << static_cast<LPCSTR>(first);
        EXPECT_EQ("<html><body>Caf\xC3\xA9 \xE2\x99\xAA</body></html>", testsupport::ReadFileBytes(first));

        // A second save takes a new name and removes the file of the first, so one view leaves at
        // most its latest file.
        ASSERT_EQ(S_OK, saving.SaveDocumentHtml(html));
        second = saving.GetSavedDocument();
        EXPECT_NE(first, second);
        EXPECT_FALSE(testsupport::FileExistsAt(first));
        EXPECT_TRUE(testsupport::FileExistsAt(second));
    }
    SysFreeString(html);
    EXPECT_FALSE(testsupport::FileExistsAt(second));
}

}  // namespace
