// The radio page in a frame: its set-up, commands, display helpers and deletes.
#include "RadioPageFixture.h"

#include "RadioPageText.h"

#include <RadioResource.h>

#include <shlobj.h>

#include <cstring>
#include <functional>
#include <string>

namespace {

TEST_F(RadioPageTest, OpensTheStationFileAndSelectsTheRememberedStation)
{
    // The address must be in the profile before MakePage, which initialises the page and so makes
    // the selection.
    app.WriteProfileString("Settings", "SelectedURL", "http://127.0.0.1:8002/b");
    CIRadioForm& form = MakePage({Station("A", "http://127.0.0.1:8001/a"), Station("B", "http://127.0.0.1:8002/b")});
    EXPECT_EQ(&form, g_pRadioForm);
    ASSERT_EQ(2, form.m_ListCtrl.GetItemCount());
    ASSERT_NE(nullptr, form.m_ListCtrl.GetEntry());
    EXPECT_STREQ("B", form.m_ListCtrl.GetEntry()->m_strTitle);
    EXPECT_NE(nullptr, form.GetDlgItem(1099));
    // The rows are made once, not again when the favourites view chooses its entry.
    EXPECT_EQ(1u, form.m_ListCtrl.GetFillCount());
}

TEST_F(RadioPageTest, APlaylistFileDroppedOnTheListIsImported)
{
    CIRadioForm& form = MakePage({Station("A", "http://127.0.0.1:8001/a")});
    EXPECT_NE(0, ::GetWindowLongA(form.m_ListCtrl.GetSafeHwnd(), GWL_EXSTYLE) & WS_EX_ACCEPTFILES)
        << "the shell drops files only on windows that accept them";
    testsupport::TempFolder folder;
    const CString path = folder / "drop.pls";
    ASSERT_TRUE(testsupport::WriteFileBytes(
        path, "[playlist]\r\nNumberOfEntries=1\r\nFile1=http://127.0.0.1:8009/dropped\r\nTitle1=Dropped\r\n"));
    // The files as the shell hands them over: DROPFILES, then the paths.
    const std::string paths = std::string(static_cast<LPCSTR>(path)) + '\0' + '\0';
    // GHND memory is zero-filled, so fWide stays FALSE and the paths are read as ANSI text. The
    // size covers the header, the path, its closing zero and the second zero that ends the list.
    HGLOBAL drop = ::GlobalAlloc(GHND, sizeof(DROPFILES) + paths.size());
    ASSERT_NE(nullptr, drop);
    auto* files = static_cast<DROPFILES*>(::GlobalLock(drop));
    // The offset counts from the start of the structure, so the paths begin right behind it.
    files->pFiles = sizeof(DROPFILES);
    std::memcpy(reinterpret_cast<char*>(files) + sizeof(DROPFILES), paths.data(), paths.size());
    ::GlobalUnlock(drop);
    form.m_ListCtrl.SendMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(drop));
    ASSERT_EQ(2, form.m_ListCtrl.GetItemCount());
    // The new station may be in either row; the test does not fix the order.
    EXPECT_TRUE(form.m_ListCtrl.GetEntry(0)->m_strTitle == "Dropped" ||
                form.m_ListCtrl.GetEntry(1)->m_strTitle == "Dropped");
}

}  // namespace

namespace {

// The constructor makes the page, so each test starts with the same five rows and only selects,
// deletes and compares. Titles are read from the rows, which shows the order as well as what is
// left.
class RadioPageDeleteTest : public RadioPageTest
{
protected:
    RadioPageDeleteTest()
    {
        // Rows 0 to 4 show S5 to S1.
        MakePage({Station("S1", "http://127.0.0.1/1"), Station("S2", "http://127.0.0.1/2"),
                  Station("S3", "http://127.0.0.1/3"), Station("S4", "http://127.0.0.1/4"),
                  Station("S5", "http://127.0.0.1/5")});
    }

    std::vector<CString> Names()
    {
        std::vector<CString> names;
        for (int row = 0; row < page->m_ListCtrl.GetItemCount(); ++row)
            names.push_back(page->m_ListCtrl.GetItemText(row, 1));
        return names;
    }

    void SelectRows(int first, int last)
    {
        // Row -1 addresses all rows at once, so a selection made at set-up does not join the
        // range.
        page->m_ListCtrl.SetItemState(-1, 0, LVIS_SELECTED);
        for (int row = first; row <= last; ++row)
            page->m_ListCtrl.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    }
};

TEST_F(RadioPageDeleteTest, ThreeAdjacentRowsGoTogether)
{
    // Rows 1 to 3 are S4, S3 and S2. Rows move up as others go, so a walk that ignored this would
    // skip some of them.
    SelectRows(1, 3);
    page->SendMessage(WM_COMMAND, 32809);
    EXPECT_EQ((std::vector<CString>{"S5", "S1"}), Names());
    EXPECT_EQ(2, page->GetStationList()->GetCount());
}

TEST_F(RadioPageDeleteTest, ThePlayingStationEndsTheWalk)
{
    // Row 2 is S3, the middle one of the three selected rows.
    StationInfo& playing = QuietStation(2, true, false);
    SelectRows(1, 3);
    page->SendMessage(WM_COMMAND, 32809);
    // S4 goes, the walk ends at the playing S3, and S2 stays although it was selected.
    EXPECT_EQ((std::vector<CString>{"S5", "S3", "S2", "S1"}), Names());
    EXPECT_EQ(&playing, page->GetPlayingStation());
}

TEST_F(RadioPageDeleteTest, ARecordingStationIsKeptAndTheRowsBelowStillGo)
{
    QuietStation(2, false, true);
    SelectRows(1, 3);
    page->SendMessage(WM_COMMAND, 32809);
    // Unlike a playing station, a recording one is only passed over: S4 and S2 go, S3 stays.
    EXPECT_EQ((std::vector<CString>{"S5", "S3", "S1"}), Names());
    // With S4 gone, S3 has moved from row 2 to row 1. The recording is stopped here because the
    // fixture's destructor does not stop it.
    page->m_ListCtrl.GetEntry(1)->GetInfo()->StopRecording();
}

TEST_F(RadioPageDeleteTest, AStationWithoutDriverLosesItsStateAndGoes)
{
    StationInfo* idle = page->m_ListCtrl.GetInfo(0, TRUE);
    // Posted, not sent: the message waits in the queue with a pointer to the station's info. The
    // delete must take it out, or it would be handled after the station is gone.
    page->PostMessage(WM_RADIO_RECONNECT_PLAYING, 0, reinterpret_cast<LPARAM>(idle));
    // The history holds plain pointers to entries, so a deleted station has to leave it too.
    page->m_History.push_back(&idle->GetEntry());
    SelectRows(0, 0);
    page->SendMessage(WM_COMMAND, 32809);
    EXPECT_EQ((std::vector<CString>{"S4", "S3", "S2", "S1"}), Names());
    EXPECT_TRUE(page->m_History.empty());
    EXPECT_TRUE(QueuedRadioMessages().empty());
}

TEST_F(RadioPageTest, TheNowPlayingLinesTheTipAndTheCaption)
{
    CIRadioForm& form = MakePage();
    // The host's state is set by hand; with 2 the tip below begins with "Now recording: ".
    app.radioState = 2;
    form.SetNowPlaying("Station", "Radio - Unknown - Unknown");
    CString text;
    form.m_StationLabel.GetWindowText(text);
    EXPECT_STREQ("Station", text);
    form.m_TitleLabel.GetWindowText(text);
    EXPECT_STREQ("Unknown", text);
    EXPECT_STREQ("Now recording: Radio - Unknown - Unknown", app.tip);
    // Empty names leave the station label as it was, while the tip falls back to the application's
    // title.
    form.SetNowPlaying("", "");
    form.m_StationLabel.GetWindowText(text);
    EXPECT_STREQ("Station", text);
    EXPECT_STREQ("Bravik", app.tip);

    form.SetRecordingState(TRUE);
    EXPECT_EQ(1, form.m_bTitleRecording);
    EXPECT_TRUE(app.recordingIcon);
    EXPECT_EQ(2, app.radioState);
    form.SetRecordingState(FALSE);
    EXPECT_FALSE(app.recordingIcon);
    // The test itself never sets 1; the page passes it to the host when recording ends.
    EXPECT_EQ(1, app.radioState);
}

TEST_F(RadioPageTest, CommandStatesFollowTheSelectionAndThePlayHistory)
{
    CIRadioForm& form = MakePage({Station("A", "http://127.0.0.1/a"), Station("B", "http://127.0.0.1/b")});
    struct Probe : CCmdUI
    {
        void Enable(BOOL bOn) override
        {
            // The probe has no menu or control behind it, so it keeps the answer instead of
            // handing it to the base class. The flag tells DoUpdate that a handler has decided.
            enabled = bOn;
            m_bEnableChanged = TRUE;
        }
        BOOL enabled = -1;
    };
    // Each question gets a fresh probe, so no answer carries over from the command before.
    auto state = [&](UINT id) {
        Probe probe;
        probe.m_nID = id;
        probe.DoUpdate(&form, FALSE);
        return probe.enabled;
    };
    form.m_ListCtrl.SetItemState(-1, 0, LVIS_SELECTED);
    EXPECT_FALSE(state(32803));
    EXPECT_FALSE(state(32809));
    EXPECT_FALSE(state(32804));
    EXPECT_FALSE(state(32806));
    // Now both rows are selected. Command 32803 needs exactly one row and stays off for none and
    // for two, while 32809 accepts several.
    form.m_ListCtrl.SetItemState(-1, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_FALSE(state(32803));
    EXPECT_TRUE(state(32809));
    EXPECT_TRUE(state(32833));
    // Clearing row 1 leaves row 0 as the only selection.
    form.m_ListCtrl.SetItemState(1, 0, LVIS_SELECTED);
    EXPECT_TRUE(state(32803));
    EXPECT_TRUE(state(32810));

    // The history: previous unless the playing station is its first entry.
    StationInfo& first = QuietStation(0, true, false);
    // The playing station is the last entry here: there is one before it and none after it. The
    // reversed history below turns both answers round.
    form.m_History = {form.m_ListCtrl.GetEntry(1), &first.GetEntry()};
    EXPECT_TRUE(state(32804));
    EXPECT_TRUE(state(32824));
    EXPECT_FALSE(state(32825));
    form.m_History = {&first.GetEntry(), form.m_ListCtrl.GetEntry(1)};
    EXPECT_FALSE(state(32824));
    EXPECT_TRUE(state(32825));
}

TEST_F(RadioPageTest, WithoutTheApplicationThePageKeepsToItself)
{
    // An application that is not a host, with the test's profile.
    struct PlainApp : CWinApp
    {
        explicit PlainApp(LPCSTR company) : CWinApp("Bravik Radio Page Test") { SetRegistryKey(company); }
    };
    // Constructing a second CWinApp makes it the one that AfxGetApp returns, so the page finds no
    // host. It shares the registry key, so the page still uses the test's profile.
    PlainApp plain(app.m_strCompany);
    ASSERT_EQ(nullptr, RadioGetPageHost());
    CIRadioForm& form = MakePage({Station("A", "http://127.0.0.1/a")});
    form.SetNowPlaying("Station", "Title");
    // The recording state is kept in the page itself and must change even though no host can be
    // told.
    form.SetRecordingState(TRUE);
    EXPECT_EQ(1, form.m_bTitleRecording);
    form.StopPlayback();
    EXPECT_EQ(0, form.m_bTitleRecording);
    // The frame goes while the plain application still exists; the fixture's destructor would run
    // only after that local is gone.
    frame.DestroyWindow();
}

}  // namespace

namespace {

TEST_F(RadioPageTest, AWiderAndTallerPageGrowsTheListAndKeepsTheButtonsAtTheEdges)
{
    CIRadioForm& form = MakePage();
    auto rectOf = [&](UINT id) {
        CRect rect;
        form.GetDlgItem(id)->GetWindowRect(&rect);
        // Positions are compared in the page's own coordinates, independent of where the frame
        // stands on the screen.
        form.ScreenToClient(&rect);
        return rect;
    };
    // The first resize only sets the starting point. The second adds 1050 - 950 = 100 across and
    // 790 - 730 = 60 down, and the checks look for these differences.
    form.SetWindowPos(nullptr, 0, 0, 950, 730, SWP_NOMOVE | SWP_NOZORDER);
    const CRect list = rectOf(1098);
    const CRect change = rectOf(1155);
    const CRect mute = rectOf(1096);
    form.SetWindowPos(nullptr, 0, 0, 1050, 790, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(list.Width() + 100, rectOf(1098).Width());
    EXPECT_EQ(list.Height() + 60, rectOf(1098).Height());
    // This button follows the right and the bottom edge; the next one follows only the right edge
    // and keeps its height on the page.
    EXPECT_EQ(change.TopLeft() + CPoint(100, 60), rectOf(1155).TopLeft());
    EXPECT_EQ(mute.TopLeft() + CPoint(100, 0), rectOf(1096).TopLeft());
}

}  // namespace

namespace {

TEST_F(RadioPageTest, IdleUpdatesSetTheToolbarFromTheCommandStates)
{
    CIRadioForm& form = MakePage({Station("A", "http://127.0.0.1/a")});
    form.m_ListCtrl.SetItemState(-1, 0, LVIS_SELECTED);
    // The framework sends this message when it is idle. The test runs no idle loop, so it sends
    // the message itself.
    form.SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    CBCGToolBar& bar = form.m_ToolBar;
    // CommandToIndex gives -1 for a command without a button, which must not be used as an index
    // below.
    ASSERT_GE(bar.CommandToIndex(32803), 0);
    EXPECT_NE(0u, bar.GetButtonStyle(bar.CommandToIndex(32803)) & TBBS_DISABLED);
    EXPECT_NE(0u, bar.GetButtonStyle(bar.CommandToIndex(32804)) & TBBS_DISABLED);
    // One button that stays enabled without a selection shows that the update does not simply
    // disable the whole bar.
    EXPECT_EQ(0u, bar.GetButtonStyle(bar.CommandToIndex(32812)) & TBBS_DISABLED);
    form.m_ListCtrl.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    // Selecting a row does not touch the buttons; they change with the next update.
    form.SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    EXPECT_EQ(0u, bar.GetButtonStyle(bar.CommandToIndex(32803)) & TBBS_DISABLED);
}

}  // namespace

namespace {

TEST_F(RadioPageTest, TheFavoritesComboRepaintsWithThePage)
{
    const struct
    {
        const char* name;
        std::function<void(CIRadioForm&)> change;
    } cases[] = {
        {"a station deleted",
         [](CIRadioForm& form) {
             form.m_ListCtrl.SelectEntry(form.m_ListCtrl.GetEntry(0));
             form.SendMessage(WM_COMMAND, ID_RADIO_DELETE);
         }},
        {"a resize", [](CIRadioForm& form) { form.SetWindowPos(nullptr, 0, 0, 850, 680, SWP_NOMOVE | SWP_NOZORDER); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CIRadioForm& form = MakePage({Station("A", "http://127.0.0.1/a"), Station("B", "http://127.0.0.1/b")});
        // A hidden window collects no area to paint, so the frame is shown, without being
        // activated. The pumping then lets the first painting finish.
        frame.ShowWindow(SW_SHOWNA);
        testsupport::PumpFor(200);
        CComboBox* combo = form.GetFavoritesCombo();
        ASSERT_NE(nullptr, combo);
        // Nothing may be waiting to be painted yet, or the check after the change would pass by
        // itself.
        ASSERT_FALSE(::GetUpdateRect(combo->m_hWnd, nullptr, FALSE));
        // The page paints over its children's children: the combo must paint again after it.
        c.change(form);
        // No messages are pumped between the change and this check, because painting the combo
        // would clear the area that is looked for.
        EXPECT_TRUE(::GetUpdateRect(combo->m_hWnd, nullptr, FALSE));
        // Each case builds its own page, so the frame, the pointer and the files are reset before
        // the next MakePage.
        frame.DestroyWindow();
        page = nullptr;
        RemoveRadioDataFiles();
    }
}

}  // namespace
