// The page's favourites: the toolbar combo, the view it selects, and the
// commands that put the selected stations into a favourite or take them out.
#include "RadioPageFixture.h"

#include <PlsFile.h>
#include <RadioResource.h>

namespace {

class RadioPageFavoritesTest : public RadioPageTest
{
protected:
    // Rows show C, B, A; favourites "Jazz" (bit 0) and "Talk" (bit 1).
    void SetUp() override
    {
        MakePage({Station("A", "http://127.0.0.1/a", 1), Station("B", "http://127.0.0.1/b", 2),
                  Station("C", "http://127.0.0.1/c", 0)});
        int count = 0;
        page->GetStationList()->GetPlsFile().AddFavorite("Jazz", &count);
        page->GetStationList()->GetPlsFile().AddFavorite("Talk", &count);
        page->FillFavoritesCombo(0);
    }

    std::vector<CString> Titles()
    {
        std::vector<CString> titles;
        for (int row = 0; row < page->m_ListCtrl.GetItemCount(); ++row)
            titles.push_back(page->m_ListCtrl.GetItemText(row, 1));
        return titles;
    }

    // Chooses the combo's item as a user does: the selection, then the command.
    void Choose(int item)
    {
        CComboBox* combo = page->GetFavoritesCombo();
        ASSERT_NE(nullptr, combo);
        combo->SetCurSel(item);
        page->SendMessage(WM_COMMAND, ID_RADIO_FAVORITES_COMBO);
    }

    void SelectOnly(LPCSTR title)
    {
        for (int row = 0; row < page->m_ListCtrl.GetItemCount(); ++row)
            page->m_ListCtrl.SetItemState(row, page->m_ListCtrl.GetItemText(row, 1) == title ? LVIS_SELECTED : 0,
                                          LVIS_SELECTED);
    }
};

TEST_F(RadioPageFavoritesTest, TheToolbarComboListsTheViewsAndChoosesWhatTheListShows)
{
    CComboBox* combo = page->GetFavoritesCombo();
    ASSERT_NE(nullptr, combo);
    ASSERT_EQ(4, combo->GetCount());
    const struct
    {
        int item;
        std::vector<CString> shown;
        DWORD stored;
    } cases[] = {
        {2, {"A"}, 1},            // Jazz
        {3, {"B"}, 2},            // Talk
        {1, {}, 0x80000000},      // search results before any search
        {0, {"C", "B", "A"}, 0},  // show all
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        Choose(c.item);
        EXPECT_EQ(c.shown, Titles());
        EXPECT_EQ(c.stored, static_cast<DWORD>(app.GetProfileInt("Settings", "Favorite", 7)));
    }
}

TEST_F(RadioPageFavoritesTest, CommandsPutTheSelectedStationsIntoAFavoriteAndTakeThemOut)
{
    StationEntry* c = page->m_ListCtrl.FindEntryByUrl("http://127.0.0.1/c");
    ASSERT_NE(nullptr, c);
    SelectOnly("C");
    page->SendMessage(WM_COMMAND, 101);  // "Talk"
    EXPECT_EQ(2u, c->m_dwFavorites);
    EXPECT_TRUE(page->GetStationList()->IsDirty());

    Choose(3);  // Talk shows B and C
    EXPECT_EQ((std::vector<CString>{"C", "B"}), Titles());
    SelectOnly("C");
    page->SendMessage(WM_COMMAND, ID_RADIO_REMOVE_FROM_FAVORITE);
    Pump();
    EXPECT_EQ(0u, c->m_dwFavorites);
    // The view is applied again: C has left it.
    EXPECT_EQ(std::vector<CString>{"B"}, Titles());
}

}  // namespace
