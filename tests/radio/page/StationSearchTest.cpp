/*
 * Checks the station search from its plain functions up to the dialog on a real window. Tables
 * cover the matching of text, the choice of the next row and the test of a window placement, and a
 * station list shows which stations get the results bit. The dialog tests put a list control on a
 * page, open the dialog through the list, find its window by title and drive it with messages,
 * while choices and placement pass through the test profile. The last tests watch the dialog
 * object, from before it closes, to see it deleted exactly once.
 */
#include "DlgSearchStation.h"
#include "IRadioForm.h"
#include "StationListCtrl.h"
#include "StationSearch.h"
#include "WindowPlacementProfile.h"

#include "RadioTestProfile.h"
#include "WatchedDelete.h"
#include "support/TempFolder.h"
#include "support/ThreadPump.h"

#include <StationList.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// Takes the flags in the order fields first, then the two ways of ignoring, so that a table row
// can hold a whole set of options.
StationSearchOptions Options(BOOL name, BOOL genre, BOOL bitrate, BOOL type, BOOL ignoreCase, BOOL ignoreWhitespace)
{
    StationSearchOptions options;
    options.byName = name;
    options.byGenre = genre;
    options.byBitrate = bitrate;
    options.byType = type;
    options.ignoreCase = ignoreCase;
    options.ignoreWhitespace = ignoreWhitespace;
    return options;
}

}  // namespace

TEST(StationSearch, MatchesTheTickedFieldsAsPrepared)
{
    const StationSearchFields station = {"Radio Paradise", "Eclectic Rock", "128", "mp3"};
    const StationSearchOptions all = Options(TRUE, TRUE, TRUE, TRUE, TRUE, TRUE);
    struct Case
    {
        const char* text;
        StationSearchOptions options;
        bool expected;
    };
    // With whitespace ignored, "radio para" and "radiopara" both fit "Radio Paradise"; without
    // that, neither the tab nor the missing space does. An empty text fits a station as long as
    // one field is ticked, and fits nothing when none is.
    const Case cases[] = {
        {"", all, true},
        {"paradise", all, true},
        {"paradise", Options(TRUE, TRUE, TRUE, TRUE, FALSE, TRUE), false},
        {"radiopara", all, true},
        {"radio para", Options(TRUE, TRUE, TRUE, TRUE, TRUE, TRUE), true},
        {"radio\tpara", Options(TRUE, TRUE, TRUE, TRUE, TRUE, FALSE), false},
        {"radiopara", Options(TRUE, TRUE, TRUE, TRUE, TRUE, FALSE), false},
        {"rock", Options(TRUE, FALSE, TRUE, TRUE, TRUE, TRUE), false},
        {"rock", Options(FALSE, TRUE, FALSE, FALSE, TRUE, TRUE), true},
        {"128", Options(FALSE, FALSE, TRUE, FALSE, TRUE, TRUE), true},
        {"MP3", Options(FALSE, FALSE, FALSE, TRUE, TRUE, TRUE), true},
        {"", Options(FALSE, FALSE, FALSE, FALSE, TRUE, TRUE), false},
    };
    // The text has to be prepared with the same options the match uses, since StationMatches gets
    // it in that form.
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, StationMatches(station, PrepareSearchText(c.text, c.options), c.options)) << c.text;
}

TEST(StationSearch, FindNextStartsAfterTheSelectionAndWrapsOnce)
{
    struct Case
    {
        int rows;
        int selected;
        std::vector<int> matching;
        // The row found, or -1 when no row matches.
        int expected;
    };
    const Case cases[] = {
        {5, 4, {0}, 0},                      // last row selected, the only match on row 0
        {5, -1, {0, 3}, 0},                  // no selection: from row 0
        {5, 1, {0, 3}, 3},  {5, 3, {3}, 3},  // the selected row itself, after the wrap
        {5, 9, {2}, 2},                      // a selection beyond the rows
        {5, 2, {}, -1},     {0, -1, {}, -1},
    };
    for (const Case& c : cases) {
        // Records which rows were asked about, so that a search without a match can be shown to
        // end after one round.
        std::vector<int> tested;
        // With 5 rows, row 1 selected and matches on 0 and 3, the search goes on from row 2 and
        // stops at 3. With row 3 selected as the only match, it has to come round to 3 again.
        const int row = FindNextMatchingRow(c.rows, c.selected, [&](int r) {
            tested.push_back(r);
            return std::find(c.matching.begin(), c.matching.end(), r) != c.matching.end();
        });
        EXPECT_EQ(c.expected, row) << c.rows << "/" << c.selected;
        // The count is fixed only when nothing matches: 5 calls for 5 rows, none for an empty
        // list. A match ends the search sooner.
        if (c.expected < 0) {
            EXPECT_EQ(static_cast<size_t>(c.rows), tested.size());
        }
    }
}

class StationSearchListTest : public RadioProfileTest
{
protected:
    StationSearchListTest() : m_list(m_folder / "Station.pls")
    {
        for (const char* title : {"Jazz Radio", "Rock Antenna", "Classic FM"}) {
            // The first letter of the title gives each station an address of its own.
            StationFields fields = StationFields::ForAddress(CString("http://127.0.0.1:9/") + title[0]);
            fields.m_strTitle = title;
            // Another favourites bit, which marking search results must not touch.
            fields.m_dwFavorites = 1;
            m_list.AddStation(fields, TRUE, FALSE);
        }
        // A mark left from an earlier search, which the next search has to clear when this station
        // does not match.
        m_list.GetAt(2)->m_dwFavorites |= kSearchResultsBit;
    }

    // Reads the results bit of each station in list order, and checks on the way that the other
    // favourites bit is still set.
    std::vector<bool> Marked()
    {
        std::vector<bool> marked;
        for (int i = 0; i < m_list.GetCount(); ++i) {
            marked.push_back((m_list.GetAt(i)->m_dwFavorites & kSearchResultsBit) != 0);
            EXPECT_EQ(1u, m_list.GetAt(i)->m_dwFavorites & 1);
        }
        return marked;
    }

    // Declared before the list, whose path is made from it, so that the folder exists first and
    // goes last.
    testsupport::TempFolder m_folder;
    CStationList m_list;
};

TEST_F(StationSearchListTest, ListAllMarksExactlyTheMatchingStations)
{
    const StationSearchOptions all = Options(TRUE, TRUE, TRUE, TRUE, TRUE, TRUE);
    EXPECT_EQ(1, MarkSearchResults(m_list, "ROCK", all));
    EXPECT_EQ((std::vector<bool>{false, true, false}), Marked());
    EXPECT_EQ(3, MarkSearchResults(m_list, "", all));
    EXPECT_EQ((std::vector<bool>{true, true, true}), Marked());
    // With no field ticked nothing matches, and the three marks set just before have to be taken
    // off again.
    EXPECT_EQ(0, MarkSearchResults(m_list, "", Options(FALSE, FALSE, FALSE, FALSE, TRUE, TRUE)));
    EXPECT_EQ((std::vector<bool>{false, false, false}), Marked());
}

TEST(StationSearchPlacement, OnlyAPlacementThatMeetsTheScreenIsApplied)
{
    const CRect screen(0, 0, 1280, 1024);
    struct Case
    {
        RECT normal;
        bool expected;
    };
    // Touching the screen is enough: the second window starts at 1200, 900 and shows only an 80 by
    // 124 corner of the 1280 by 1024 screen. The last one ends at -10, before the screen begins.
    const Case cases[] = {
        {{100, 100, 400, 300}, true},
        {{1200, 900, 1500, 1200}, true},
        {{1400, 100, 1800, 400}, false},  // a second monitor no longer attached
        {{-500, -400, -10, -10}, false},
    };
    for (const Case& c : cases) {
        WINDOWPLACEMENT placement = KorInitWindowPlacement();
        placement.rcNormalPosition = c.normal;
        EXPECT_EQ(c.expected, KorPlacementOnScreen(placement, screen)) << c.normal.left;
    }
}

TEST_F(RadioProfileTest, SearchPlacementIsSavedAndReadBack)
{
    WINDOWPLACEMENT saved = KorInitWindowPlacement();
    EXPECT_EQ(sizeof(WINDOWPLACEMENT), saved.length);
    EXPECT_EQ(0xBAADF00Du, saved.flags);
    saved.showCmd = SW_SHOWNORMAL;
    saved.flags = 0;
    // Negative numbers, which have to survive being stored in the profile. All four edges below
    // differ, so that a mix-up between them would show.
    saved.ptMaxPosition = {-1, -2};
    saved.rcNormalPosition = {10, 20, 310, 220};
    KorSaveWindowPlacement("PosDlgSearchStation", saved);
    EXPECT_EQ(310u, m_app.GetProfileInt("PosDlgSearchStation", "wp.right", 0));
    EXPECT_EQ(20u, m_app.GetProfileInt("PosDlgSearchStation", "wp.top", 0));

    // Starts with other flags than the saved placement, so the comparison can succeed only if
    // loading fills them in too.
    WINDOWPLACEMENT read = KorInitWindowPlacement();
    KorLoadWindowPlacement("PosDlgSearchStation", read);
    // The structure consists of 32-bit members without padding, so its bytes can be compared as a
    // whole.
    EXPECT_EQ(0, memcmp(&saved, &read, sizeof(saved)));
}

namespace {

// The page under the list: hears the search's favourites message.
class CSearchPage : public CWnd
{
public:
    CSearchPage()
    {
        CreateEx(0, AfxRegisterWndClass(0), "Page", WS_POPUP | WS_VISIBLE, 0, 0, 600, 300, nullptr, nullptr);
    }
    // Destroys the window while the object is still a CSearchPage. If a test has destroyed it
    // already, the call does nothing.
    ~CSearchPage() override { DestroyWindow(); }

    // The masks of the favourites messages posted so far.
    std::vector<WPARAM> FavoriteMessages()
    {
        MSG msg;
        // The message is posted, so it waits in the queue until it is fetched here; the filter
        // leaves other messages in place. Fetched masks are kept, so a second call returns the
        // earlier ones as well.
        while (PeekMessage(&msg, m_hWnd, WM_RADIO_SELECT_FAVORITE, WM_RADIO_SELECT_FAVORITE, PM_REMOVE))
            m_masks.push_back(msg.wParam);
        return m_masks;
    }

private:
    std::vector<WPARAM> m_masks;
};

class SearchDialogTest : public RadioProfileTest
{
protected:
    SearchDialogTest()
    {
        m_list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_OWNERDATA, CRect(0, 0, 580, 280),
                      &m_page, 1098);
        for (int column = 0; column < 6; ++column)
            m_list.InsertColumn(column, "", LVCFMT_LEFT, 80);
        // The list shows the last station first: Jazz Radio, Rock Antenna, Classic Rock.
        testsupport::WriteFileBytes(
            m_folder / "Station.pls",
            "[playlist]\nnumberofentries=3\n"
            "File1=http://127.0.0.1:9/c\nTitle1=Classic Rock\nGenre1=Classic\nBitrate1=64\nType1=aac\n"
            "File2=http://127.0.0.1:9/b\nTitle2=Rock Antenna\nGenre2=Rock\nBitrate2=192\nType2=mp3\n"
            "File3=http://127.0.0.1:9/a\nTitle3=Jazz Radio\nGenre3=Jazz\nBitrate3=128\nType3=mp3\nVersion=2\n");
        m_list.Load(m_folder / "Station.pls", 0);
    }
    ~SearchDialogTest() override
    {
        // The dialog is found by title alone, so one left open could be taken for the dialog of
        // the next test.
        if (CWnd* dialog = Dialog())
            dialog->SendMessage(WM_COMMAND, IDCANCEL);
    }

    // Looks the window up anew on each call, as the dialog does not outlive its closing. The
    // result is null when none is open.
    CWnd* Dialog() { return CWnd::FromHandle(::FindWindowA(nullptr, "Find a Station")); }
    // Types into the text field and presses the find button. The dialog must be open.
    void Search(LPCSTR text)
    {
        Dialog()->SetDlgItemText(1235, text);
        Dialog()->SendMessage(WM_COMMAND, IDOK);
    }

    // Goes after the list, which saves its stations into it.
    testsupport::TempFolder m_folder;
    // Stands before the list so that the list, a child window of the page, is destroyed first.
    CSearchPage m_page;
    CStationListCtrl m_list;
};

}  // namespace

TEST_F(SearchDialogTest, FindNextSelectsTheNextMatchAndWraps)
{
    m_list.OpenSearchDialog();
    ASSERT_NE(nullptr, ::FindWindowA(nullptr, "Find a Station"));
    // Nothing is selected yet, so the search starts at row 0, Jazz Radio, and finds Rock Antenna
    // on row 1.
    Search("rock");
    EXPECT_EQ(1, m_list.GetCurSel());
    CString label;
    Dialog()->GetDlgItemText(IDOK, label);
    EXPECT_EQ(CString("&Find Next"), label);
    m_list.FindNextInSearchDialog();
    EXPECT_EQ(2, m_list.GetCurSel());
    // Row 2 is the last, so the search wraps, passes row 0 and arrives at row 1 again.
    m_list.FindNextInSearchDialog();
    EXPECT_EQ(1, m_list.GetCurSel());
    // A search without a match leaves the selection where it was.
    Search("nothing like it");
    EXPECT_EQ(1, m_list.GetCurSel());
}

TEST_F(SearchDialogTest, CancelKeepsTheChoicesAndTheNextOpenIsANewDialog)
{
    m_list.OpenSearchDialog();
    Dialog()->CheckDlgButton(1231, BST_UNCHECKED);
    Search("Antenna");
    Dialog()->SendMessage(WM_COMMAND, IDCANCEL);
    EXPECT_EQ(nullptr, ::FindWindowA(nullptr, "Find a Station"));
    // The default 7 is neither 0 nor 1, so a setting that was never written fails the check as
    // well.
    EXPECT_EQ(0u, m_app.GetProfileInt("Settings", "StationSearchByGenre", 7));
    EXPECT_EQ(1u, m_app.GetProfileInt("Settings", "StationSearchByName", 7));
    EXPECT_EQ(CString("Antenna"), m_app.GetProfileString("Settings", "StationSearchLastSearch", ""));
    EXPECT_NE(7u, m_app.GetProfileInt("PosDlgSearchStation", "wp.right", 7));

    m_list.OpenSearchDialog();
    ASSERT_NE(nullptr, Dialog());
    CString text;
    Dialog()->GetDlgItemText(1235, text);
    EXPECT_EQ(CString("Antenna"), text);
    EXPECT_FALSE(Dialog()->IsDlgButtonChecked(1231));
}

TEST_F(SearchDialogTest, ASavedPlacementIsAppliedOnlyOnTheScreen)
{
    struct Case
    {
        RECT normal;
        bool applied;
    };
    // The first rectangle lies near the top left corner; the second starts at x = 5000, chosen to
    // lie beyond the screen.
    for (const Case& c : {Case{{40, 50, 640, 450}, true}, Case{{5000, 50, 5600, 450}, false}}) {
        WINDOWPLACEMENT saved = KorInitWindowPlacement();
        saved.showCmd = SW_SHOWNORMAL;
        saved.flags = 0;
        saved.rcNormalPosition = c.normal;
        // Must come before the dialog opens, because the placement is applied on opening. The
        // Cancel that ends a round stores the dialog's own placement, which the next round
        // replaces here.
        KorSaveWindowPlacement("PosDlgSearchStation", saved);
        m_list.OpenSearchDialog();
        ASSERT_NE(nullptr, Dialog());
        WINDOWPLACEMENT now = KorInitWindowPlacement();
        Dialog()->GetWindowPlacement(&now);
        EXPECT_EQ(c.applied, CRect(now.rcNormalPosition) == CRect(c.normal)) << c.normal.left;
        Dialog()->SendMessage(WM_COMMAND, IDCANCEL);
    }
}

TEST_F(SearchDialogTest, ListAllMarksTheStationsAndShowsTheResults)
{
    testsupport::TempFolder folder;
    testsupport::WriteFileBytes(folder / "Station.pls",
                                "[playlist]\nnumberofentries=2\nFile1=http://127.0.0.1:9/a\nTitle1=Rock One\n"
                                "File2=http://127.0.0.1:9/b\nTitle2=Jazz Two\nVersion=2\n");
    m_list.Load(folder / "Station.pls", 0);
    m_list.OpenSearchDialog();
    Dialog()->SetDlgItemText(1235, "rock");
    Dialog()->SendMessage(WM_COMMAND, 1278);
    // The dialog is only hidden. It can still be found by title, so the call works on a window
    // that exists.
    EXPECT_FALSE(Dialog()->IsWindowVisible());
    CStationList& list = *m_list.GetStationList();
    ASSERT_EQ(2, list.GetCount());
    // Indexes the station list itself, which keeps the order of the file: Rock One is 0 here,
    // though the control shows the last station first.
    EXPECT_EQ(kSearchResultsBit, list.GetAt(0)->m_dwFavorites & kSearchResultsBit);
    EXPECT_EQ(0u, list.GetAt(1)->m_dwFavorites & kSearchResultsBit);
    // One message is expected, no more, and its mask is the results bit.
    EXPECT_EQ(std::vector<WPARAM>{kSearchResultsBit}, m_page.FavoriteMessages());
}

namespace {

// A page and its list of its own, so that a test may let either go.
struct SearchPageAndList
{
    SearchPageAndList() : page(std::make_unique<CSearchPage>()), list(std::make_unique<CStationListCtrl>())
    {
        list->Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDATA, CRect(0, 0, 580, 280), page.get(), 1098);
    }

    // The page comes first so that by default the list goes before its parent. Tests that let one
    // go early rely on both being separate objects.
    std::unique_ptr<CSearchPage> page;
    std::unique_ptr<CStationListCtrl> list;
};

HWND SearchDialogWindow()
{
    return ::FindWindowA(nullptr, "Find a Station");
}

// Clicks the button itself, so that the dialog gets its command the way it does from a user.
void ClickButton(HWND dialog, int id)
{
    ::SendMessageA(::GetDlgItem(dialog, id), BM_CLICK, 0, 0);
}

// Refuses the search text's edit while a dialog is made, and tells which
// dialog that was.
class RefuseSearchEdit
{
public:
    // The hook covers this thread only and lasts as long as the object, so windows made after its
    // scope are not refused.
    RefuseSearchEdit() { s_hook = ::SetWindowsHookExA(WH_CBT, &Hook, nullptr, ::GetCurrentThreadId()); }
    ~RefuseSearchEdit() { ::UnhookWindowsHookEx(s_hook); }
    RefuseSearchEdit(const RefuseSearchEdit&) = delete;
    RefuseSearchEdit& operator=(const RefuseSearchEdit&) = delete;

    // Static because the hook procedure has no object to work on. It also stays readable after the
    // hook is gone, but by then it may point to a deleted dialog and is fit only for a null check.
    static CWnd* s_dialog;

private:
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam)
    {
        if (code == HCBT_CREATEWND) {
            const CREATESTRUCTA& cs = *reinterpret_cast<CBT_CREATEWNDA*>(lParam)->lpcs;
            // For a child window hMenu holds the control's ID, which is how the search text's edit
            // is recognised.
            if ((cs.style & WS_CHILD) && cs.hMenu == reinterpret_cast<HMENU>(CDlgSearchStation::IDC_TEXT)) {
                s_dialog = CWnd::FromHandlePermanent(cs.hwndParent);
                // The cast to void gives the address of the complete object, the one that its
                // deletion frees. The watch has to start here, since a dialog that fails to open
                // is gone before the test gets hold of it.
                testsupport::WatchDeletes(dynamic_cast<const void*>(s_dialog));
                // A nonzero answer to HCBT_CREATEWND makes the system refuse the window.
                return 1;
            }
        }
        return ::CallNextHookEx(s_hook, code, wParam, lParam);
    }

    static HHOOK s_hook;
};

CWnd* RefuseSearchEdit::s_dialog = nullptr;
HHOOK RefuseSearchEdit::s_hook = nullptr;

}  // namespace

TEST_F(RadioProfileTest, EveryWayOfClosingTheSearchDialogDeletesItOnce)
{
    struct Case
    {
        const char* way;
        std::function<void(SearchPageAndList&, HWND dialog)> close;
        // Tells whether the list still has its window afterwards and can be asked for another
        // dialog.
        bool listStays;
    };
    const Case cases[] = {
        {"Cancel", [](SearchPageAndList&, HWND dialog) { ClickButton(dialog, IDCANCEL); }, true},
        {"close box", [](SearchPageAndList&, HWND dialog) { ::SendMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0); },
         true},
        {"Find, then Cancel",
         [](SearchPageAndList&, HWND dialog) {
             ClickButton(dialog, IDOK);
             // Finding must neither close the dialog nor delete it; only the Cancel that follows
             // may.
             EXPECT_TRUE(::IsWindow(dialog));
             EXPECT_EQ(0, testsupport::WatchedDeletes());
             ClickButton(dialog, IDCANCEL);
         },
         true},
        {"List all results, then Cancel",
         [](SearchPageAndList&, HWND dialog) {
             ClickButton(dialog, CDlgSearchStation::IDC_LIST_ALL);
             // Listing all results hides the dialog, but its window and object have to remain
             // until Cancel.
             EXPECT_TRUE(::IsWindow(dialog));
             EXPECT_EQ(0, testsupport::WatchedDeletes());
             ClickButton(dialog, IDCANCEL);
         },
         true},
        {"the list's window closing", [](SearchPageAndList& s, HWND) { s.list->DestroyWindow(); }, false},
        {"the list going", [](SearchPageAndList& s, HWND) { s.list.reset(); }, false},
        {"the page going", [](SearchPageAndList& s, HWND) { s.page->DestroyWindow(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        SearchPageAndList s;
        s.list->OpenSearchDialog();
        const HWND dialog = SearchDialogWindow();
        ASSERT_NE(nullptr, dialog);
        // The watch must begin before the dialog is closed, while the handle still leads to the
        // object.
        testsupport::WatchDeletes(dynamic_cast<const void*>(CWnd::FromHandlePermanent(dialog)));
        c.close(s, dialog);
        // The close box's Cancel comes as a posted message.
        EXPECT_TRUE(testsupport::PumpUntil([dialog] { return !::IsWindow(dialog); }, 5000));
        // Read before the dialog is opened again, as a new one could land on the same address and
        // be counted too.
        EXPECT_EQ(1, testsupport::WatchedDeletes());
        if (c.listStays) {
            // Opening again shows that the list does not hold on to the deleted dialog.
            s.list->OpenSearchDialog();
            EXPECT_NE(nullptr, SearchDialogWindow());
            ClickButton(SearchDialogWindow(), IDCANCEL);
        }
        testsupport::WatchDeletes(nullptr);
    }
}

TEST_F(RadioProfileTest, ASearchDialogThatFailsToOpenIsDeletedOnceAndTheNextOpenWorks)
{
    SearchPageAndList s;
    {
        RefuseSearchEdit refuse;
        s.list->OpenSearchDialog();
    }
    // Makes sure the hook did refuse the edit; otherwise the checks below would prove nothing.
    ASSERT_NE(nullptr, RefuseSearchEdit::s_dialog);
    EXPECT_EQ(nullptr, SearchDialogWindow());
    EXPECT_EQ(1, testsupport::WatchedDeletes());
    testsupport::WatchDeletes(nullptr);

    // The hook has been removed by now, so this dialog gets all its controls.
    s.list->OpenSearchDialog();
    const HWND dialog = SearchDialogWindow();
    ASSERT_NE(nullptr, dialog);
    ClickButton(dialog, IDCANCEL);
    // Cancel takes effect during the click, so no messages have to be pumped here.
    EXPECT_FALSE(::IsWindow(dialog));
}
