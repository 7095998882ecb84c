// The favourites dialog over a station list: its rows, adding, deleting and
// renaming, and what OK makes of the favourites and their members.
#include "FavoriteRows.h"
#include "FavoritesDlg.h"

#include "support/TempFolder.h"

#include <PlsFile.h>
#include <RadioResource.h>
#include <StationList.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using testsupport::TempFolder;

namespace {

// Message boxes are recorded and answered at once.
class CRecordingApp : public CWinApp
{
public:
    // The CWinApp constructor makes this object the current application, so AfxMessageBox ends up
    // in DoMessageBox below.
    CRecordingApp() : CWinApp("Favorites Test") {}
    // No window is opened, so a message cannot hold up the test while it waits for a click.
    int DoMessageBox(LPCSTR lpszPrompt, UINT, UINT) override
    {
        messages.push_back(lpszPrompt);
        return IDOK;
    }
    std::vector<std::string> messages;
};

// In the mask, bit k stands for favourite k counted from 0, and bit 31 for the search results.
StationFields Station(LPCSTR url, DWORD favorites)
{
    StationFields fields = StationFields::ForAddress(url);
    fields.m_dwFavorites = favorites;
    return fields;
}

// The order matters as much as the names, because a favourite's position decides its bit in the
// stations' masks.
std::vector<CString> Favorites(CStationList& list)
{
    std::vector<CString> names;
    for (int k = 0; k < list.GetPlsFile().GetFavoriteCount(); ++k)
        names.push_back(list.GetPlsFile().GetFavorite(k));
    return names;
}

class FavoritesDlgTest : public testing::Test
{
protected:
    // The path is built from m_folder and the list from m_path, so these three members must stay
    // declared in this order.
    FavoritesDlgTest() : m_path(m_folder / "Station.pls"), m_list(std::make_unique<CStationList>(m_path)) {}
    ~FavoritesDlgTest() override
    {
        if (m_dialog != nullptr && m_dialog->GetSafeHwnd() != nullptr)
            m_dialog->DestroyWindow();
    }

    // Favourites A, B and C; a station in A and C, one in B, one in C with the search results.
    void AddABC()
    {
        for (const char* name : {"A", "B", "C"})
            m_list->GetPlsFile().AddFavorite(name, nullptr);
        // 0x5 is 1 + 4, bits 0 and 2, so A and C; 0x2 is bit 1, B; 0x80000004 is bit 2 with bit
        // 31, so C and the search results.
        m_ac = m_list->AddStation(Station("http://ac", 0x5), TRUE, FALSE);
        m_b = m_list->AddStation(Station("http://b", 0x2), TRUE, FALSE);
        m_c = m_list->AddStation(Station("http://c", 0x80000004), TRUE, FALSE);
    }
    // The dialog reads the favourites as it is created, so a test fills m_list before it calls
    // this. With TRUE the dialog starts by adding a row and editing it.
    void Open(BOOL bStartWithNewEntry = FALSE)
    {
        m_dialog = std::make_unique<CFavoritesDlg>(nullptr, m_list.get(), bStartWithNewEntry);
        ASSERT_TRUE(m_dialog->Create(IDD_RADIO_FAVORITES, nullptr));
        m_rows = static_cast<CXListCtrl*>(m_dialog->GetDlgItem(IDC_RADIO_FAVORITES_LIST));
        ASSERT_NE(nullptr, m_rows);
    }
    void Command(UINT nID) { m_dialog->SendMessage(WM_COMMAND, nID); }
    void Select(std::initializer_list<int> rows)
    {
        // The index -1 addresses all rows, so an earlier selection is cleared before the new one
        // is made.
        m_rows->SetItemState(-1, 0, LVIS_SELECTED);
        for (int row : rows)
            m_rows->SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    }
    std::vector<CString> Column(int column)
    {
        std::vector<CString> texts;
        for (int row = 0; row < m_rows->GetItemCount(); ++row)
            texts.push_back(m_rows->GetItemText(row, column));
        return texts;
    }

    // Declared first, so the application object exists before the list and the dialog and outlives
    // them both.
    CRecordingApp m_app;
    TempFolder m_folder;
    CString m_path;
    std::unique_ptr<CStationList> m_list;
    // These three point to entries of m_list and must not be used once the list has been reset.
    StationEntry* m_ac = nullptr;
    StationEntry* m_b = nullptr;
    StationEntry* m_c = nullptr;
    std::unique_ptr<CFavoritesDlg> m_dialog;
    CXListCtrl* m_rows = nullptr;
};

}  // namespace

TEST(FavoriteRows, ANewNameTakesTheFirstNumberNoRowHas)
{
    // Names are compared without regard to case and the lowest free number is taken. In the fifth
    // case the plain name and (1) are in use in other spellings and (3) is taken, so the gap at
    // (2) is filled. In the last case the plain name itself is free, although (1) exists.
    const struct
    {
        std::vector<CString> names;
        const char* expected;
    } cases[] = {
        {{}, "New Favorite"},
        {{"Jazz"}, "New Favorite"},
        {{"New Favorite"}, "New Favorite (1)"},
        {{"New Favorite", "New Favorite (1)"}, "New Favorite (2)"},
        {{"new favorite", "NEW FAVORITE (1)", "New Favorite (3)"}, "New Favorite (2)"},
        {{"New Favorite (1)"}, "New Favorite"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(c.expected, NewFavoriteName(c.names)) << c.expected;
}

TEST_F(FavoritesDlgTest, ShowsEachFavoriteAndWhetherAStationIsInIt)
{
    AddABC();
    m_list->GetPlsFile().AddFavorite("Empty", nullptr);
    Open();
    EXPECT_EQ((std::vector<CString>{"A", "B", "C", "Empty"}), Column(0));
    // "Empty" is favourite 3, and none of the three stations has bit 3 in its mask.
    EXPECT_EQ((std::vector<CString>{"Yes", "Yes", "Yes", "No"}), Column(1));
    char title[64] = {};
    // The heading is read with the raw list view message, which copies it into the buffer named
    // here; cchTextMax limits it to that buffer.
    LVCOLUMNA column = {};
    column.mask = LVCF_TEXT;
    column.pszText = title;
    column.cchTextMax = sizeof(title);
    ASSERT_TRUE(m_rows->SendMessage(LVM_GETCOLUMNA, 1, reinterpret_cast<LPARAM>(&column)));
    EXPECT_STREQ("is in use", title);
    // The toolbar took the placeholder's place.
    EXPECT_NE(nullptr, dynamic_cast<CBCGToolBar*>(m_dialog->GetDlgItem(IDC_RADIO_FAVORITES_TOOLBAR)));
}

TEST_F(FavoritesDlgTest, AddingNumbersTheNameAndEditsTheNewRow)
{
    for (const char* name : {"New Favorite", "New Favorite (1)"})
        m_list->GetPlsFile().AddFavorite(name, nullptr);
    Open();
    Command(ID_RADIO_ADD_ENTRY);
    ASSERT_EQ(3, m_rows->GetItemCount());
    EXPECT_EQ(CString("New Favorite (2)"), m_rows->GetItemText(2, 0));
    EXPECT_EQ(CString("No"), m_rows->GetItemText(2, 1));
    EXPECT_EQ(2, m_rows->GetCurSel());
    CEdit* pEdit = m_rows->GetEditControl();
    ASSERT_NE(nullptr, pEdit);

    // Enter in the edit names the row and leaves the dialog open.
    pEdit->SetWindowText("Jazz");
    // The key is given to PreTranslateMessage directly, since that is where the dialog can catch
    // Enter before it presses OK.
    MSG enter = {pEdit->m_hWnd, WM_KEYDOWN, VK_RETURN, 0};
    EXPECT_TRUE(m_dialog->PreTranslateMessage(&enter));
    EXPECT_EQ(CString("Jazz"), m_rows->GetItemText(2, 0));
    EXPECT_EQ(nullptr, m_rows->GetEditControl());
    // The key did not reach the dialog's OK.
    EXPECT_EQ((std::vector<CString>{"New Favorite", "New Favorite (1)"}), Favorites(*m_list));
    Command(IDOK);
    EXPECT_EQ((std::vector<CString>{"New Favorite", "New Favorite (1)", "Jazz"}), Favorites(*m_list));
    // After OK, m_nAddedIndex is the position of the added favourite in the stored list: two names
    // were there, so the new one is 2.
    EXPECT_EQ(2, m_dialog->m_nAddedIndex);
}

TEST_F(FavoritesDlgTest, StartingWithANewEntryAddsAndEditsIt)
{
    AddABC();
    Open(TRUE);
    ASSERT_EQ(4, m_rows->GetItemCount());
    EXPECT_EQ(CString("New Favorite"), m_rows->GetItemText(3, 0));
    EXPECT_NE(nullptr, m_rows->GetEditControl());
    // Escape ends the edit without changing the row, so OK finds the generated name in it.
    m_rows->GetEditControl()->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    Command(IDOK);
    EXPECT_EQ(3, m_dialog->m_nAddedIndex);
    EXPECT_EQ((std::vector<CString>{"A", "B", "C", "New Favorite"}), Favorites(*m_list));
}

TEST_F(FavoritesDlgTest, DeletingAFavoriteInTheMiddleKeepsTheOthersMembers)
{
    AddABC();
    Open();
    Select({1});
    Command(ID_RADIO_DELETE_ENTRIES);
    EXPECT_EQ((std::vector<CString>{"A", "C"}), Column(0));
    Command(IDOK);
    // -1 means that OK stored no newly added favourite.
    EXPECT_EQ(-1, m_dialog->m_nAddedIndex);
    EXPECT_EQ((std::vector<CString>{"A", "C"}), Favorites(*m_list));
    // C moved to position 1 and took its stations along; B's station is in none.
    EXPECT_EQ(0x3u, m_ac->m_dwFavorites);
    EXPECT_EQ(0x0u, m_b->m_dwFavorites);
    EXPECT_EQ(0x80000002u, m_c->m_dwFavorites);

    // Saved to "Station.pls" and read back.
    ASSERT_EQ(S_OK, m_list->Save());
    // The first list is released before the file is read, so what follows can come only from the
    // saved file.
    m_list.reset();
    CStationList again(m_path);
    EXPECT_EQ((std::vector<CString>{"A", "C"}), Favorites(again));
    EXPECT_EQ(0x3u, again.FindByUrl("http://ac")->m_dwFavorites);
    EXPECT_EQ(0x80000002u, again.FindByUrl("http://c")->m_dwFavorites);
}

TEST_F(FavoritesDlgTest, DeletingThreeAdjacentSelectedRowsDeletesAllThree)
{
    AddABC();
    m_list->GetPlsFile().AddFavorite("D", nullptr);
    Open();
    // Deleting from the top without allowing for the shift would take A and then C, and leave B
    // behind.
    Select({0, 1, 2});
    Command(ID_RADIO_DELETE_ENTRIES);
    EXPECT_EQ((std::vector<CString>{"D"}), Column(0));
}

TEST_F(FavoritesDlgTest, RenamingKeepsTheMembersAndASecondRowOfANameGoes)
{
    AddABC();
    Open();
    m_rows->SetItemText(0, 0, "Rock");
    // "b" equals "B" when case is ignored, and the earlier row keeps the name.
    m_rows->SetItemText(2, 0, "b");
    Command(IDOK);
    EXPECT_EQ((std::vector<CString>{"Rock", "B"}), Favorites(*m_list));
    // The stations of the dropped row are not merged into B: 0x5 loses C's bit and becomes 0x1,
    // and 0x80000004 keeps only the search results.
    EXPECT_EQ(0x1u, m_ac->m_dwFavorites);
    EXPECT_EQ(0x2u, m_b->m_dwFavorites);
    EXPECT_EQ(0x80000000u, m_c->m_dwFavorites);
}

TEST_F(FavoritesDlgTest, AnEmptyNameRemovesItsFavoriteAndTheFileReadsBackTheSame)
{
    AddABC();
    Open();
    m_rows->SetItemText(0, 0, "");
    Command(ID_RADIO_ADD_ENTRY);
    m_rows->GetEditControl()->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    // The added row is emptied too, so OK drops it and there is no added index to report.
    m_rows->SetItemText(3, 0, "");
    Command(IDOK);
    EXPECT_EQ(-1, m_dialog->m_nAddedIndex);
    EXPECT_EQ((std::vector<CString>{"B", "C"}), Favorites(*m_list));
    // With A gone, B is bit 0 and C is bit 1, so the station that was in A and C goes from 0x5 to
    // 0x2.
    EXPECT_EQ(0x2u, m_ac->m_dwFavorites);
    ASSERT_EQ(S_OK, m_list->Save());
    m_list.reset();
    CStationList again(m_path);
    EXPECT_EQ((std::vector<CString>{"B", "C"}), Favorites(again));
    EXPECT_EQ(0x1u, again.FindByUrl("http://b")->m_dwFavorites);
}

TEST_F(FavoritesDlgTest, ADoubleClickEditsTheOnlySelectedRow)
{
    AddABC();
    Open();
    // The row index in the notification stays 0 in each double click. The edit that opens on "C"
    // therefore follows the selection, not the index sent along.
    NMITEMACTIVATE click = {};
    click.hdr.hwndFrom = m_rows->m_hWnd;
    click.hdr.idFrom = IDC_RADIO_FAVORITES_LIST;
    click.hdr.code = NM_DBLCLK;
    const auto doubleClick = [&] {
        m_dialog->SendMessage(WM_NOTIFY, IDC_RADIO_FAVORITES_LIST, reinterpret_cast<LPARAM>(&click));
    };
    // With two rows selected it is not clear which one is meant, so no edit opens.
    Select({0, 2});
    doubleClick();
    EXPECT_EQ(nullptr, m_rows->GetEditControl());
    Select({2});
    doubleClick();
    CEdit* pEdit = m_rows->GetEditControl();
    ASSERT_NE(nullptr, pEdit);
    CString text;
    pEdit->GetWindowText(text);
    EXPECT_EQ(CString("C"), text);
    pEdit->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
}

TEST_F(FavoritesDlgTest, CancelLeavesTheFavoritesAlone)
{
    AddABC();
    // Adding the stations may have marked the list as changed. The flag is cleared so that the
    // last check reports only what the dialog did.
    m_list->SetDirty(FALSE);
    Open();
    Select({0});
    Command(ID_RADIO_DELETE_ENTRIES);
    Command(ID_RADIO_ADD_ENTRY);
    Command(IDCANCEL);
    EXPECT_EQ((std::vector<CString>{"A", "B", "C"}), Favorites(*m_list));
    EXPECT_EQ(0x5u, m_ac->m_dwFavorites);
    EXPECT_FALSE(m_list->IsDirty());
}

TEST_F(FavoritesDlgTest, NoFavoriteBeyondTheThirtyFirstIsCreated)
{
    // Fills all but one of the places: 30 favourites, so the first add still succeeds and the
    // second is refused.
    for (int k = 0; k < kFavoriteBitCount - 1; ++k) {
        CString name;
        name.Format("F%d", k + 1);
        m_list->GetPlsFile().AddFavorite(name, nullptr);
    }
    Open();
    Command(ID_RADIO_ADD_ENTRY);
    m_rows->GetEditControl()->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_EQ(31, m_rows->GetItemCount());
    EXPECT_TRUE(m_app.messages.empty());
    Command(ID_RADIO_ADD_ENTRY);
    EXPECT_EQ(31, m_rows->GetItemCount());
    ASSERT_EQ(1u, m_app.messages.size());
    EXPECT_NE(std::string::npos, m_app.messages[0].find("at most 31 favorites"));
    Command(IDOK);
    // The last favourite with a bit has index 30; bit 31 stays with the search results.
    EXPECT_EQ(30, m_dialog->m_nAddedIndex);
    EXPECT_EQ(31, m_list->GetPlsFile().GetFavoriteCount());
}

TEST_F(FavoritesDlgTest, AFileWithMoreThanThirtyOneNamesKeepsThemWithoutBits)
{
    for (int k = 0; k < 33; ++k) {
        CString name;
        name.Format("F%d", k + 1);
        m_list->GetPlsFile().AddFavorite(name, nullptr);
    }
    // In favourite 1 and among the search results: favourite 32 does not share bit 31.
    StationEntry* station = m_list->AddStation(Station("http://s", 0x80000001), TRUE, FALSE);
    Open();
    ASSERT_EQ(33, m_rows->GetItemCount());
    EXPECT_EQ(CString("Yes"), m_rows->GetItemText(0, 1));
    // Row 31 would fall on bit 31, which this station has set for the search results. "No" shows
    // that the bit is not taken for a favourite.
    EXPECT_EQ(CString("No"), m_rows->GetItemText(31, 1));
    Select({1});
    Command(ID_RADIO_DELETE_ENTRIES);
    Command(IDOK);
    EXPECT_EQ(32, m_list->GetPlsFile().GetFavoriteCount());
    // Deleting F2 moves the later names down by one, so F33 goes from index 32 to 31 and is still
    // without a bit.
    EXPECT_STREQ("F33", m_list->GetPlsFile().GetFavorite(31));
    // F1 keeps bit 0 and the search results keep bit 31, so the mask is unchanged by the move.
    EXPECT_EQ(0x80000001u, station->m_dwFavorites);
}
