// The web browser control made from a placeholder in a real dialog, with the
// system's browser control (which shows nothing under Wine).
#include "KORHtmlCtrl.h"
#include "KorHtmlPageSetupFixture.h"
#include "TraceCapture.h"
#include "support/HttpTestServer.h"

#include <afxdlg.h>
#include <afxres.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

namespace {

const char FIRST_PAGE[] = "<html><body><a href=\"app:refresh\">Refresh</a></body></html>";

// A dialog template in memory: the placeholder static and an OK button.
class DialogTemplate
{
public:
    // The template is a run of WORDs in the order the system reads it: header, three words for
    // menu, class and title, then the items. The header is 9 words, so 12 words come before the
    // first item, which is already DWORD aligned. That item takes 13 words, so the second needs
    // one word of padding.
    DialogTemplate()
    {
        // The item count of 2 must match the AddItem calls below, because the system reads as many
        // items as the header announces. Positions and sizes are in dialog units, not pixels.
        DLGTEMPLATE dialog = {WS_POPUP | WS_CAPTION | DS_MODALFRAME, 0, 2, 0, 0, 240, 160};
        Add(&dialog, sizeof(dialog));
        AddWords({0, 0, 0});  // no menu, the dialog class, no title
        AddItem(SS_LEFT | WS_CHILD | WS_VISIBLE, 10, 12, 200, 110, CKORHtmlCtrl::IDC_PLACEHOLDER, 0x0082);
        AddItem(BS_DEFPUSHBUTTON | WS_CHILD | WS_VISIBLE | WS_TABSTOP, 180, 136, 50, 14, IDOK, 0x0080);
    }
    // The pointer leads into the vector, so it holds only while this object lives and gets no
    // further words.
    LPCDLGTEMPLATE Get() const { return reinterpret_cast<LPCDLGTEMPLATE>(m_words.data()); }

private:
    // Copies whole WORDs; the size must be even, since a last odd byte would be dropped by the
    // division.
    void Add(const void* data, size_t size)
    {
        const WORD* words = static_cast<const WORD*>(data);
        m_words.insert(m_words.end(), words, words + size / sizeof(WORD));
    }
    void AddWords(std::initializer_list<WORD> words) { m_words.insert(m_words.end(), words); }
    void AddItem(DWORD style, short x, short y, short cx, short cy, WORD id, WORD atom)
    {
        // An item must start on a DWORD boundary. After the first item the vector holds 25 words,
        // so one zero word is put in before the second.
        if (m_words.size() % 2 != 0)
            m_words.push_back(0);
        DLGITEMTEMPLATE item = {style, 0, x, y, cx, cy, id};
        Add(&item, sizeof(item));
        AddWords({0xFFFF, atom, 0, 0});  // the system class, no text, no creation data
    }

    std::vector<WORD> m_words;
};

class RecordingHtmlCtrl : public CKORHtmlCtrl
{
public:
    explicit RecordingHtmlCtrl(const PageSetupKeys& keys)
    {
        // Puts the page set-up on the fixture's own registry keys, so that printing and page
        // set-up in a test work on those.
        m_PageSetup = CKorHtmlPageSetup(HKEY_CURRENT_USER, keys.BrowserKey(), keys.OwnKey());
    }

    void OnBeforeNavigate2(LPCSTR lpszURL, DWORD nFlags, LPCSTR lpszTargetFrameName, CByteArray& baPostedData,
                           LPCSTR lpszHeaders, BOOL* pbCancel) override
    {
        // The base class decides first, so that *pbCancel holds its verdict when it is recorded.
        // Both vectors grow together: entry n of cancelled belongs to entry n of navigations.
        CKORHtmlCtrl::OnBeforeNavigate2(lpszURL, nFlags, lpszTargetFrameName, baPostedData, lpszHeaders, pbCancel);
        navigations.emplace_back(lpszURL);
        cancelled.push_back(*pbCancel != FALSE);
    }
    // Only records the command, without calling the base class, so a test sees what would have
    // been run.
    void OnAppCommand(LPCSTR lpszCommand) override { appCommands.emplace_back(lpszCommand); }
    // The comparison is exact and minds upper and lower case, so a test must ask for the URL as
    // the browser reported it.
    bool Navigated(const std::string& url) const
    {
        return std::find(navigations.begin(), navigations.end(), url) != navigations.end();
    }

    std::vector<std::string> navigations;
    std::vector<bool> cancelled;
    std::vector<std::string> appCommands;
};

// A dialog that makes its browser control in OnInitDialog, as the program's dialogs do.
class BrowserDialog : public CDialog
{
public:
    explicit BrowserDialog(const PageSetupKeys& keys) : html(keys) {}
    // The window has to go while html still exists: members are destroyed after this body, but
    // before the CDialog destructor runs. After an explicit DestroyWindow in a test the call does
    // nothing.
    ~BrowserDialog() override { DestroyWindow(); }

    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        // The rectangle must be read before CreateFromPlaceholder, which puts the browser where
        // the static was. It is kept in client coordinates for the later comparison.
        GetDlgItem(CKORHtmlCtrl::IDC_PLACEHOLDER)->GetWindowRect(&placeholder);
        ScreenToClient(&placeholder);
        // Time-out and first page are set before the creation, which already shows the page and
        // waits for it; the 1 is in seconds, as the trace text confirms.
        html.m_nWaitTimeout = 1;
        html.m_strInitialHtml = FIRST_PAGE;
        created = html.CreateFromPlaceholder(this);
        return TRUE;
    }

    RecordingHtmlCtrl html;
    CRect placeholder;
    BOOL created = FALSE;
};

// Lets the browser work (in rounds of the control's own wait) until done() holds.
bool WaitFor(RecordingHtmlCtrl& html, const std::function<bool()>& done)
{
    // The condition is tested before each round, so one that holds already costs no wait. If every
    // round runs to its time-out of 1 s, a failure takes about half a minute. The final call of
    // done() covers the last round.
    for (int round = 0; round < 30 && !done(); ++round)
        html.WaitForDocComplete();
    return done();
}

class HtmlCtrl : public testing::Test
{
protected:
    // The browser is an ActiveX control and needs OLE on this thread. The dialogs are locals of
    // the tests, so they are gone before TearDown closes OLE again.
    void SetUp() override { ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr))); }
    void TearDown() override { OleUninitialize(); }

    // Creates the dialog and says which case the system's browser control gave.
    bool CreateDialogWithBrowser(BrowserDialog& dialog)
    {
        // CreateIndirect runs OnInitDialog before it returns, so created is settled afterwards. A
        // missing dialog is a test failure, but a missing browser control only gives false, and
        // the caller chooses what to check then.
        if (!dialog.CreateIndirect(m_template.Get())) {
            ADD_FAILURE() << "no dialog";
            return false;
        }
        const char* outcome = !dialog.created ? "not created"
                              : dialog.html.GetReadyState() == READYSTATE_COMPLETE
                                  ? "created, document complete"
                                  : "created, wait ended by its time-out";
        RecordProperty("browser", outcome);
        std::cout << "[ browser  ] " << outcome << std::endl;
        return dialog.created != FALSE;
    }

    PageSetupKeys keys;
    TraceCapture trace;

private:
    DialogTemplate m_template;
};

TEST_F(HtmlCtrl, TakesThePlaceholdersPlaceAndShowsTheGeneratedPageWithoutHanging)
{
    BrowserDialog dialog(keys);
    if (!CreateDialogWithBrowser(dialog)) {
        // Even when no browser can be made, the placeholder does not stay behind in the dialog,
        // and the trace tells why there is no control.
        EXPECT_EQ(nullptr, ::GetDlgItem(dialog.m_hWnd, CKORHtmlCtrl::IDC_PLACEHOLDER));
        EXPECT_NE(std::string::npos, trace.Text().find("no web browser control")) << trace.Text();
        return;
    }
    // The browser answers to the placeholder's ID, so code that looks the item up by ID finds the
    // new window.
    EXPECT_EQ(dialog.html.m_hWnd, ::GetDlgItem(dialog.m_hWnd, CKORHtmlCtrl::IDC_PLACEHOLDER));
    CRect rect;
    dialog.html.GetWindowRect(&rect);
    dialog.ScreenToClient(&rect);
    EXPECT_EQ(dialog.placeholder, rect);
    // WS_POPUP is in the mask though not in the expected value, which proves that it is absent.
    EXPECT_EQ(static_cast<DWORD>(WS_CHILD | WS_VISIBLE), dialog.html.GetStyle() & (WS_CHILD | WS_VISIBLE | WS_POPUP));
    EXPECT_NE(nullptr, dialog.html.m_pBrowserApp);
    EXPECT_TRUE(dialog.html.m_bInitialNavigationDone);
    // The wait ended either with the document or with its trace.
    if (dialog.html.GetReadyState() != READYSTATE_COMPLETE) {
        EXPECT_NE(std::string::npos, trace.Text().find("WaitForDocComplete: TIMEOUT after 1 s")) << trace.Text();
    }

    // The control belongs to its dialog: its window goes with the dialog's, the object stays.
    dialog.DestroyWindow();
    EXPECT_EQ(nullptr, dialog.html.m_hWnd);
    EXPECT_EQ(nullptr, dialog.html.m_pBrowserApp);
    EXPECT_EQ(READYSTATE_UNINITIALIZED, dialog.html.GetReadyState());
}

TEST_F(HtmlCtrl, AQuitThatArrivesWhileWaitingIsLeftForTheMainLoop)
{
    BrowserDialog dialog(keys);
    if (!CreateDialogWithBrowser(dialog))
        return;
    // The quit is pending before the wait starts. If the wait swallowed it, the program's main
    // loop would never learn that it should end.
    PostQuitMessage(3);
    dialog.html.WaitForDocComplete();
    MSG msg;
    // Removing the message both proves that it is there and keeps it from reaching the tests that
    // follow. The exit code 3 must have survived too.
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(3u, msg.wParam);
}

TEST_F(HtmlCtrl, AnAppLinkOnTheGeneratedPageRunsItsCommandInsteadOfNavigating)
{
    BrowserDialog dialog(keys);
    if (!CreateDialogWithBrowser(dialog))
        return;
    RecordingHtmlCtrl& html = dialog.html;
    const CString page = html.GetLocationURL();
    ASSERT_EQ(0, page.Find("about:"));

    // The scheme is in capitals on purpose: the command must still arrive as "refresh", without
    // its prefix.
    html.Navigate2("APP:refresh");
    // A cancelled navigation never changes the location, so the test waits for the recorded
    // attempt. The ASSERT also ensures that back() has an element to return.
    ASSERT_TRUE(WaitFor(html, [&] { return html.Navigated("APP:refresh"); }));
    EXPECT_TRUE(html.cancelled.back());
    EXPECT_EQ(std::vector<std::string>{"refresh"}, html.appCommands);
    EXPECT_EQ(page, html.GetLocationURL());
}

TEST_F(HtmlCtrl, AnAppLinkOnARemotePageIsCancelledAndRunsNothing)
{
    testsupport::HttpTestServer server;
    server.SetRoute("/stations.html", 200, "<html><body><a href=\"app:delete\">Delete</a></body></html>",
                    {{"Content-Type", "text/html"}});
    BrowserDialog dialog(keys);
    if (!CreateDialogWithBrowser(dialog))
        return;
    RecordingHtmlCtrl& html = dialog.html;
    // The same kind of link is tried from a page that came over HTTP; the page it stands on
    // decides whether its command runs.
    const CString remote = server.Url("/stations.html");
    html.Navigate2(remote);
    // The remote page must be the current one before the link is tried, or the link would still
    // count as coming from the generated page.
    ASSERT_TRUE(WaitFor(html, [&] { return html.GetLocationURL() == remote; }));
    EXPECT_FALSE(html.cancelled.back());

    html.Navigate2("app:delete");
    ASSERT_TRUE(WaitFor(html, [&] { return html.Navigated("app:delete"); }));
    EXPECT_TRUE(html.cancelled.back());
    EXPECT_TRUE(html.appCommands.empty());
    EXPECT_EQ(remote, html.GetLocationURL());
    EXPECT_NE(std::string::npos, trace.Text().find("'app:delete' refused")) << trace.Text();
}

TEST_F(HtmlCtrl, PrintAndPageSetUpThatTheBrowserCannotDoAreTracedAndGiveTheUserHisSetUpBack)
{
    const PageSetupKeys::Values user = {{"header", "&w"}, {"footer", "&u"}};
    // The two set-ups differ in both values, so a program value left in the browser's key would
    // show in the comparison below.
    keys.Write(keys.BrowserSetup(), user);
    keys.Write(keys.OwnSetup(), {{"header", "Bravik"}, {"footer", ""}});
    BrowserDialog dialog(keys);
    if (!CreateDialogWithBrowser(dialog))
        return;
    // Under Wine there is no document to save, and the browser refuses its page set-up.
    for (UINT nID : {ID_FILE_PRINT, ID_FILE_PAGE_SETUP}) {
        // Remembers the length of the trace so that only text written by this command is searched,
        // not that of the previous round.
        const size_t before = trace.Text().size();
        // SendMessage returns after the handler has finished, so trace and registry can be checked
        // at once.
        dialog.html.SendMessage(WM_COMMAND, nID, 0);
        const std::string traced = trace.Text().substr(before);
        EXPECT_NE(std::string::npos, traced.find(nID == ID_FILE_PRINT ? "nothing printed" : ".\\KORExtendedHtmlView("))
            << traced;
        EXPECT_EQ(user, keys.Read(keys.BrowserSetup())) << nID;
        EXPECT_EQ(0u, keys.InEditMode()) << nID;
    }
}

}  // namespace
