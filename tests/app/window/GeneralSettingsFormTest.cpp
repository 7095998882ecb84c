// The general settings page with the real application: the hidden disc
// section with the conversion section in its place, the bandwidth and pregap
// edits, Load Default and Undo, the music folder in the path-naming texts,
// the way back to the previous page, and the settings that reach the
// profile and the application when they are applied or the page is left.
#include <GeneralSettingsForm.h>
#include <MainFrame.h>
#include <RadioBandwidth.h>
#include <TasksPaneView.h>
#include <TonwharfApp.h>
#include <ViewTable.h>

#include "res/BravikResource.h"
#include "PageControls.h"
#include "ProfileSnapshot.h"
#include "TabOrder.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

CTasksPaneView& TaskPane()
{
    return *TonwharfGetApp()->m_pMainFrame->m_pTasksPaneView;
}

// The default -1 tells a missing entry from a stored 0.
int SettingsInt(LPCSTR lpszEntry)
{
    return static_cast<int>(AfxGetApp()->GetProfileInt("Settings", lpszEntry, -1));
}

// "(none)" tells a missing entry from one stored as an empty string.
std::string SettingsString(LPCSTR lpszEntry)
{
    return std::string(AfxGetApp()->GetProfileString("Settings", lpszEntry, "(none)"));
}

// Runs each test on the application's real settings page, freshly entered, and puts back
// afterwards what the page may have changed in the profile, the application and the radio's
// bandwidth limit.
class GeneralSettingsForm : public testing::Test
{
protected:
    void SetUp() override
    {
        // Taken before the page is entered, since leaving the page writes these entries. A test
        // that makes the page write a further entry has to add it to this list.
        m_profile = std::make_unique<ProfileSnapshot>(
            "Settings", std::initializer_list<LPCSTR>{"PathNaming", "Bandwidth", "BUP", "SkipErrorMessages",
                                                      "HidePreview", "AudioCDTrackPregap", "RipperPathNaming",
                                                      "MP3ClientName", "StretchBorders", "VideoCodec", "MusicFolder"});
        CTonwharfApp* pApp = TonwharfGetApp();
        m_nBandwidth = pApp->m_nBandwidth;
        m_bUseBUP = pApp->m_bUseBUP;
        m_nCDTrackPregap = pApp->m_nCDTrackPregap;
        m_nRadioLimit = RadioBandwidth().GetLimit();
        m_pPage = dynamic_cast<CGeneralSettingsForm*>(TaskPane().GetPage(VIEW_GENERAL_SETTINGS));
        ASSERT_NE(nullptr, m_pPage);
        // By way of the about page, so that the settings page is really entered and reads the
        // profile, even if it was the current page already.
        ASSERT_EQ(S_OK, pApp->SwitchToView(VIEW_ABOUT));
        ASSERT_EQ(S_OK, pApp->SwitchToView(VIEW_GENERAL_SETTINGS));
    }
    void TearDown() override
    {
        // Leaving the page writes its settings; then the profile is put back.
        CTonwharfApp* pApp = TonwharfGetApp();
        pApp->SwitchToView(VIEW_ABOUT);
        m_profile.reset();
        // Leaving the page also handed its values to the application and the radio limit, which
        // the profile snapshot does not cover. They are therefore restored after the switch and
        // not before it.
        pApp->m_nBandwidth = m_nBandwidth;
        pApp->m_bUseBUP = m_bUseBUP;
        pApp->m_nCDTrackPregap = m_nCDTrackPregap;
        RadioBandwidth().SetLimit(m_nRadioLimit);
    }

    CComboBox& Combo(int nID) { return PageCombo(*m_pPage, nID); }
    std::string Text(int nID)
    {
        CString text;
        m_pPage->GetDlgItemText(nID, text);
        return std::string(text);
    }
    std::string Chosen(int nID) { return ComboChoice(*m_pPage, nID); }
    // A single-line edit sends EN_CHANGE when its text is set, just as when a user types, so the
    // page reacts at once.
    void Type(int nID, LPCSTR lpszText) { m_pPage->SetDlgItemText(nID, lpszText); }
    void Choose(int nID, int nEntry) { ChooseComboEntry(*m_pPage, nID, nEntry); }
    void Choose(int nID, LPCSTR lpszEntry) { ChooseComboEntry(*m_pPage, nID, lpszEntry); }
    // CheckDlgButton changes the mark without notifying the page, so the press has to follow for
    // the page to notice the change.
    void Check(int nID, bool bChecked)
    {
        m_pPage->CheckDlgButton(nID, bChecked ? BST_CHECKED : BST_UNCHECKED);
        PressPageButton(*m_pPage, nID);
    }
    void Press(int nID) { PressPageButton(*m_pPage, nID); }
    bool CanApply() { return CanUndoAndApply(*m_pPage); }
    CRect ChildRect(int nID)
    {
        CRect rect;
        m_pPage->GetDlgItem(nID)->GetWindowRect(rect);
        m_pPage->ScreenToClient(rect);
        return rect;
    }
    // The control's own style bit, whether or not its parents are shown.
    bool Visible(int nID) { return (m_pPage->GetDlgItem(nID)->GetStyle() & WS_VISIBLE) != 0; }

    std::unique_ptr<ProfileSnapshot> m_profile;
    CGeneralSettingsForm* m_pPage = nullptr;
    int m_nBandwidth = 0;
    bool m_bUseBUP = false;
    int m_nCDTrackPregap = 0;
    LONG m_nRadioLimit = 0;
};

TEST_F(GeneralSettingsForm, TheConvertSectionTakesThePlaceOfTheHiddenDiscSection)
{
    // Hidden controls still exist and keep their rectangles, which serve below as the places the
    // conversion section must have moved to.
    for (int nID : {IDC_RECORD_SECTION, IDC_BUP, IDC_PREGAP_LABEL, IDC_PREGAP, IDC_PREVIOUS_PAGE})
        EXPECT_FALSE(Visible(nID)) << nID;
    for (int nID : {IDC_RADIO_SECTION, IDC_BANDWIDTH, IDC_BANDWIDTH_KBIT, IDC_MP3_CLIENT_NAME, IDC_EXTRACT_SECTION,
                    IDC_RIPPER_PATH_NAMING, IDC_HIDE_PREVIEW, IDC_CONVERT_SECTION, IDC_VIDEO_CODEC_LABEL,
                    IDC_VIDEO_CODEC, IDC_STRETCH_BORDERS, IDC_LOAD_DEFAULT, IDC_APPLY})
        EXPECT_TRUE(Visible(nID)) << nID;
    EXPECT_EQ(ChildRect(IDC_RECORD_SECTION), ChildRect(IDC_CONVERT_SECTION));
    EXPECT_EQ(ChildRect(IDC_PREGAP_LABEL), ChildRect(IDC_STRETCH_BORDERS));
    const CRect bup = ChildRect(IDC_BUP);
    const CRect codecLabel = ChildRect(IDC_VIDEO_CODEC_LABEL);
    // Only the vertical place is compared here: the label and the combo box share the row that the
    // hidden check box had.
    EXPECT_EQ(bup.top, codecLabel.top);
    EXPECT_EQ(bup.bottom, codecLabel.bottom);
    EXPECT_EQ(bup.top, ChildRect(IDC_VIDEO_CODEC).top);
    // The moved section stays above the extraction section.
    EXPECT_LT(ChildRect(IDC_STRETCH_BORDERS).bottom, ChildRect(IDC_EXTRACT_SECTION).top);
    EXPECT_EQ("MPEG-4", Chosen(IDC_VIDEO_CODEC));
    // Entry 0 is MPEG-4 and entry 1 is H.264, the numbers stored as VideoCodec.
    EXPECT_EQ(2, Combo(IDC_VIDEO_CODEC).GetCount());
}

TEST_F(GeneralSettingsForm, TabReadsThePageFromTopToBottom)
{
    // Undo and Apply wait for a change.
    const std::vector<int> expected = {
        IDC_BANDWIDTH,       IDC_BANDWIDTH_KBIT,     IDC_PATH_NAMING,         IDC_MP3_CLIENT_NAME, IDC_VIDEO_CODEC,
        IDC_STRETCH_BORDERS, IDC_RIPPER_PATH_NAMING, IDC_SKIP_ERROR_MESSAGES, IDC_HIDE_PREVIEW,    IDC_LOAD_DEFAULT};
    // The fixed list pins which controls Tab reaches, and the second check compares that order
    // with where the controls stand on the screen.
    EXPECT_EQ(expected, TabOrder(*m_pPage));
    ExpectReadingOrder(*m_pPage, TabOrder(*m_pPage));
}

TEST_F(GeneralSettingsForm, TabGoesFromThePageToTheTaskPaneAndBack)
{
    const HWND hTaskPane = TaskPane().GetTasksPane().m_hWnd;
    // The page and the task pane form one ring: Tab leaves the page's last control for the pane
    // and comes back in at the first, and Shift+Tab goes the other way round. The last row is an
    // ordinary step inside the page. Each row sets the focus itself, so the rows do not depend on
    // one another.
    const struct
    {
        int nFrom;  // 0: the task pane
        bool bShift;
        HWND hTo;
    } cases[] = {
        {IDC_LOAD_DEFAULT, false, hTaskPane},
        {0, false, m_pPage->GetDlgItem(IDC_BANDWIDTH)->m_hWnd},
        {IDC_BANDWIDTH, true, hTaskPane},
        {0, true, m_pPage->GetDlgItem(IDC_LOAD_DEFAULT)->m_hWnd},
        {IDC_BANDWIDTH, false, m_pPage->GetDlgItem(IDC_BANDWIDTH_KBIT)->m_hWnd},
    };
    for (const auto& c : cases) {
        ::SetFocus(c.nFrom == 0 ? hTaskPane : m_pPage->GetDlgItem(c.nFrom)->m_hWnd);
        PressKey(VK_TAB, c.bShift);
        EXPECT_EQ(c.hTo, ::GetFocus()) << c.nFrom << (c.bShift ? " with Shift" : "");
    }
}

TEST_F(GeneralSettingsForm, TheTaskPaneKeysStartAtThisPagesTaskAndOpenTheNext)
{
    CKORTasksPane& pane = TaskPane().GetTasksPane();
    // The highlighted task is the one of the page now shown; the keyboard has to start from it and
    // not from the top of the pane.
    const CBCGTask* pOwnTask = pane.GetTask(pane.GetHighlightedGroup(), pane.GetHighlightedTask());
    ASSERT_NE(nullptr, pOwnTask);
    ::SetFocus(pane.m_hWnd);
    // Gaining the focus alone must put the keyboard on the page's own task, before any arrow key
    // is pressed.
    EXPECT_EQ(pOwnTask, pane.GetFocusedTask());
    PressKey(VK_DOWN);
    PressKey(VK_RETURN);
    MSG msg;
    // The test runs no message loop, so a command posted by the Return key would stay in the
    // queue. Only WM_COMMAND is taken out; other posted messages are left waiting.
    while (::PeekMessageA(&msg, nullptr, WM_COMMAND, WM_COMMAND, PM_REMOVE))
        ::DispatchMessageA(&msg);
    EXPECT_EQ(VIEW_MANAGE_VIEWS, TaskPane().m_nCurrentView);
}

TEST_F(GeneralSettingsForm, EnterAndEscInAnEditLeaveThePageAsItIs)
{
    Type(IDC_MP3_CLIENT_NAME, "typed name");
    // In a dialog these keys become the OK and Cancel commands, whose default handling would close
    // it. The page must survive both, still current, visible and with the typed text unchanged.
    for (UINT nKey : {VK_RETURN, VK_ESCAPE}) {
        m_pPage->GetDlgItem(IDC_MP3_CLIENT_NAME)->SetFocus();
        PressKey(nKey);
        EXPECT_EQ(m_pPage, TaskPane().GetPage(TaskPane().m_nCurrentView)) << nKey;
        EXPECT_TRUE(::IsWindow(m_pPage->m_hWnd)) << nKey;
        EXPECT_TRUE(m_pPage->IsWindowVisible()) << nKey;
        EXPECT_EQ("typed name", Text(IDC_MP3_CLIENT_NAME)) << nKey;
    }
}

TEST_F(GeneralSettingsForm, AltWithAButtonsLetterPressesTheButton)
{
    const std::string before = Text(IDC_MP3_CLIENT_NAME);
    Type(IDC_MP3_CLIENT_NAME, "typed name");
    // Undo is enabled only once something has changed, so without the typed name its letter would
    // have nothing to press.
    ASSERT_TRUE(CanApply());
    m_pPage->GetDlgItem(IDC_MP3_CLIENT_NAME)->SetFocus();
    // The letter belongs to Undo, as the checks show: the old name is back and there is nothing
    // left to apply.
    PressMnemonic('u');
    EXPECT_EQ(before, Text(IDC_MP3_CLIENT_NAME));
    EXPECT_FALSE(CanApply());
}

TEST_F(GeneralSettingsForm, ABandwidthNumberSelectsItsEntryAndAnEntryWritesItsNumber)
{
    EXPECT_EQ(10, Combo(IDC_BANDWIDTH).GetCount());
    // These limits hold for typing by a user only. Text set by a message, as Type does it, is not
    // cut.
    EXPECT_EQ(7, static_cast<int>(m_pPage->SendDlgItemMessage(IDC_BANDWIDTH_KBIT, EM_GETLIMITTEXT)));
    EXPECT_EQ(40, static_cast<int>(m_pPage->SendDlgItemMessage(IDC_MP3_CLIENT_NAME, EM_GETLIMITTEXT)));
    // An entry is chosen only when the number matches it exactly: 1544 gives T1, while 1500 and a
    // text that is no number give "Custom". The final 56 shows that the choice also finds its way
    // back from "Custom". The typed text itself is never rewritten.
    const struct
    {
        const char* typed;
        const char* entry;
    } cases[] = {{"1544", "T1 (1.544 Mbit)"}, {"1500", "Custom"}, {"abc", "Custom"}, {"56", "Modem (56 Kbit)"}};
    for (const auto& c : cases) {
        Type(IDC_BANDWIDTH_KBIT, c.typed);
        EXPECT_EQ(c.entry, Chosen(IDC_BANDWIDTH)) << c.typed;
        EXPECT_EQ(c.typed, Text(IDC_BANDWIDTH_KBIT));
    }
    EXPECT_TRUE(CanApply());

    // The other direction: choosing an entry fills in its number, here 128.
    Choose(IDC_BANDWIDTH, "ISDN 2x (128 Kbit)");
    EXPECT_EQ("128", Text(IDC_BANDWIDTH_KBIT));
    // "Custom" keeps the number.
    Choose(IDC_BANDWIDTH, "Custom");
    EXPECT_EQ("128", Text(IDC_BANDWIDTH_KBIT));
    EXPECT_EQ("Custom", Chosen(IDC_BANDWIDTH));
    Press(IDC_APPLY);
    // "Custom" was chosen last, yet 128 is stored: the number in the edit counts, not the entry in
    // the list.
    EXPECT_EQ(128, TonwharfGetApp()->m_nBandwidth);
    EXPECT_EQ(128, SettingsInt("Bandwidth"));
}

TEST_F(GeneralSettingsForm, APregapOutsideItsRangeIsCorrectedInTheEdit)
{
    // The range is 0 to 99, with both sides tried: 150 and 100 become 99, -3 becomes 0, and 42
    // stays as typed.
    const struct
    {
        const char* typed;
        const char* shown;
    } cases[] = {{"150", "99"}, {"-3", "0"}, {"100", "99"}, {"42", "42"}};
    for (const auto& c : cases) {
        Type(IDC_PREGAP, c.typed);
        // Checked right after typing, without Apply: the correction happens as the text changes.
        EXPECT_EQ(c.shown, Text(IDC_PREGAP)) << c.typed;
        EXPECT_TRUE(CanApply());
    }
    // The edit still holds 42 from the last row, so a row added behind it changes what is expected
    // here.
    Press(IDC_APPLY);
    EXPECT_EQ(42, TonwharfGetApp()->m_nCDTrackPregap);
    EXPECT_FALSE(CanApply());
}

TEST_F(GeneralSettingsForm, LoadDefaultShowsTheDefaultsWithoutWritingAndUndoTakesThemBack)
{
    // The page has to be left before the profile is written, because leaving it stores its own
    // values and would overwrite these. Entering it again then loads them.
    ASSERT_EQ(S_OK, TonwharfGetApp()->SwitchToView(VIEW_ABOUT));
    CWinApp* pApp = AfxGetApp();
    pApp->WriteProfileString("Settings", "MP3ClientName", "Night Owl");
    pApp->WriteProfileInt("Settings", "Bandwidth", 64);
    // All four values differ from the defaults, so that Load Default has something visible to
    // change in each.
    pApp->WriteProfileInt("Settings", "VideoCodec", 1);
    pApp->WriteProfileInt("Settings", "BUP", 0);
    ASSERT_EQ(S_OK, TonwharfGetApp()->SwitchToView(VIEW_GENERAL_SETTINGS));
    EXPECT_EQ("Night Owl", Text(IDC_MP3_CLIENT_NAME));
    EXPECT_EQ("ISDN (64 Kbit)", Chosen(IDC_BANDWIDTH));
    // Filling the controls from the profile must not count as a change by the user.
    EXPECT_FALSE(CanApply());

    Press(IDC_LOAD_DEFAULT);
    EXPECT_EQ("Bravik", Text(IDC_MP3_CLIENT_NAME));
    EXPECT_EQ("1000", Text(IDC_BANDWIDTH_KBIT));
    EXPECT_EQ("DSL (1000 Kbit)", Chosen(IDC_BANDWIDTH));
    EXPECT_EQ("2", Text(IDC_PREGAP));
    EXPECT_EQ(1, Combo(IDC_PATH_NAMING).GetCurSel());
    EXPECT_EQ("MPEG-4", Chosen(IDC_VIDEO_CODEC));
    EXPECT_EQ(static_cast<UINT>(BST_CHECKED), m_pPage->IsDlgButtonChecked(IDC_BUP));
    EXPECT_TRUE(CanApply());
    // The defaults stand in the controls only; the profile still has the values written above
    // until they are applied.
    EXPECT_EQ("Night Owl", SettingsString("MP3ClientName"));
    EXPECT_EQ(64, SettingsInt("Bandwidth"));

    // Undo returns to the values loaded on entering the page, not to the defaults.
    Press(IDC_UNDO);
    EXPECT_EQ("Night Owl", Text(IDC_MP3_CLIENT_NAME));
    EXPECT_EQ("64", Text(IDC_BANDWIDTH_KBIT));
    EXPECT_EQ("H.264", Chosen(IDC_VIDEO_CODEC));
    EXPECT_EQ(static_cast<UINT>(BST_UNCHECKED), m_pPage->IsDlgButtonChecked(IDC_BUP));
    EXPECT_FALSE(CanApply());
}

TEST_F(GeneralSettingsForm, TheSettingsReachTheProfileAndTheApplicationWhenAppliedOrWhenThePageIsLeft)
{
    // The two rows differ in every value, so the second cannot pass on what the first one left
    // behind. The first is saved by leaving the page, the second by Apply.
    struct Case
    {
        bool bApply;
        const char* bandwidth;
        const char* pregap;
        const char* clientName;
        int nPathNaming, nRipperPathNaming, nVideoCodec;
        bool bBup, bSkipErrors, bHidePreview, bStretchBorders;
    } cases[] = {
        {false, "2000", "5", "Tester", 3, 2, 1, false, true, true, true},
        {true, "300", "0", "Applied", 0, 3, 0, true, false, true, false},
    };
    CTonwharfApp* pApp = TonwharfGetApp();
    for (const Case& c : cases) {
        // The first row leaves for another page, so the second has to come back here before it can
        // type.
        ASSERT_EQ(S_OK, pApp->SwitchToView(VIEW_GENERAL_SETTINGS));
        Type(IDC_BANDWIDTH_KBIT, c.bandwidth);
        Type(IDC_PREGAP, c.pregap);
        Type(IDC_MP3_CLIENT_NAME, c.clientName);
        Choose(IDC_PATH_NAMING, c.nPathNaming);
        Choose(IDC_RIPPER_PATH_NAMING, c.nRipperPathNaming);
        Choose(IDC_VIDEO_CODEC, c.nVideoCodec);
        Check(IDC_BUP, c.bBup);
        Check(IDC_SKIP_ERROR_MESSAGES, c.bSkipErrors);
        Check(IDC_HIDE_PREVIEW, c.bHidePreview);
        Check(IDC_STRETCH_BORDERS, c.bStretchBorders);
        EXPECT_TRUE(CanApply());
        if (c.bApply) {
            Press(IDC_APPLY);
            EXPECT_FALSE(CanApply());
        } else {
            // No Apply on this path: the switch alone has to store everything.
            ASSERT_EQ(S_OK, pApp->SwitchToView(VIEW_CONVERT));
        }
        const int nBandwidth = atoi(c.bandwidth);
        const int nPregap = atoi(c.pregap);
        EXPECT_EQ(nBandwidth, SettingsInt("Bandwidth")) << c.bApply;
        EXPECT_EQ(nPregap, SettingsInt("AudioCDTrackPregap"));
        EXPECT_EQ(c.clientName, SettingsString("MP3ClientName"));
        EXPECT_EQ(c.nPathNaming, SettingsInt("PathNaming"));
        EXPECT_EQ(c.nRipperPathNaming, SettingsInt("RipperPathNaming"));
        EXPECT_EQ(c.nVideoCodec, SettingsInt("VideoCodec"));
        EXPECT_EQ(c.bBup ? 1 : 0, SettingsInt("BUP"));
        EXPECT_EQ(c.bSkipErrors ? 1 : 0, SettingsInt("SkipErrorMessages"));
        EXPECT_EQ(c.bHidePreview ? 1 : 0, SettingsInt("HidePreview"));
        EXPECT_EQ(c.bStretchBorders ? 1 : 0, SettingsInt("StretchBorders"));
        // The bandwidth must arrive in three places, the profile, the application and the limit
        // the radio works with; storing it alone would not affect the running program.
        EXPECT_EQ(nBandwidth, pApp->m_nBandwidth);
        EXPECT_EQ(nBandwidth, RadioBandwidth().GetLimit());
        EXPECT_EQ(c.bBup, pApp->m_bUseBUP);
        EXPECT_EQ(nPregap, pApp->m_nCDTrackPregap);
    }
}

TEST_F(GeneralSettingsForm, ThePathNamingTextsShowTheMusicFolderShortened)
{
    testsupport::TempFolder temp;
    const CString nested = temp / "Radio";
    ASSERT_TRUE(CreateDirectoryA(nested, nullptr));
    const CString root = "C:\\BravikSettingsMusic";
    // A folder left by an earlier run is accepted, so that such a run does not make this one fail.
    ASSERT_TRUE(CreateDirectoryA(root, nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
    // The last part of the temporary path: for C:\Temp\abc the last backslash is at 7, so Mid(8)
    // gives "abc".
    const CString tempName = temp.Path().Mid(temp.Path().ReverseFind('\\') + 1);
    // A folder directly under the drive is shown whole, while a deeper one keeps its last two
    // parts: C:\Temp\abc\Radio becomes ...\abc\Radio.
    const struct
    {
        CString folder;
        std::string shown;
    } cases[] = {
        {root, "C:\\BravikSettingsMusic"},
        {nested, "...\\" + std::string(tempName) + "\\Radio"},
    };
    for (const auto& c : cases) {
        // Left before writing, as the page would otherwise store its old values over the new ones
        // when it is left.
        ASSERT_EQ(S_OK, TonwharfGetApp()->SwitchToView(VIEW_ABOUT));
        AfxGetApp()->WriteProfileString("Settings", "MusicFolder", c.folder);
        AfxGetApp()->WriteProfileInt("Settings", "PathNaming", 2);
        ASSERT_EQ(S_OK, TonwharfGetApp()->SwitchToView(VIEW_GENERAL_SETTINGS));
        // The texts are compared in the order of the stored number, so PathNaming 2 must select
        // the third, "Station\Artist - Track Title".
        EXPECT_EQ((std::vector<std::string>{c.shown + "\\Artist - Track Title", c.shown + "\\Artist\\Track Title",
                                            c.shown + "\\Station\\Artist - Track Title",
                                            c.shown + "\\Station\\Artist\\Track Title"}),
                  ComboTexts(*m_pPage, IDC_PATH_NAMING));
        EXPECT_EQ(2, Combo(IDC_PATH_NAMING).GetCurSel());
    }
    // Removes the folder only when it is empty, so files somebody has put there are kept.
    RemoveDirectoryA(root);
}

TEST_F(GeneralSettingsForm, GoToPreviousPageReturnsToThePageShownBefore)
{
    // SetUp came here from the about page. Visiting the conversion page in between makes sure that
    // the button follows the latest page.
    ASSERT_EQ(S_OK, TonwharfGetApp()->SwitchToView(VIEW_CONVERT));
    ASSERT_EQ(S_OK, TonwharfGetApp()->SwitchToView(VIEW_GENERAL_SETTINGS));
    // The button is hidden, as the first test shows, but its command still has to work.
    Press(IDC_PREVIOUS_PAGE);
    EXPECT_EQ(VIEW_CONVERT, TaskPane().m_nCurrentView);
}

}  // namespace
