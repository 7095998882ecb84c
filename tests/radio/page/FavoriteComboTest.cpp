// The favourites combo on a toolbar: how it replaces button 32826 and what
// its window sends for a choice, Enter, Escape and the other notifications.
#include "FavoriteComboButton.h"

#include "support/ComboDroppedReach.h"
#include "support/TempFolder.h"

#include <BCGToolBar.h>
#include <PlsFile.h>
#include <RadioResource.h>
#include <StationList.h>

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

const UINT kPageToolBar = 1099;

// A window that keeps the commands it receives.
class CCommandWnd : public CWnd
{
public:
    explicit CCommandWnd(DWORD dwStyle, CWnd* pParent = nullptr)
    {
        CreateEx(0, AfxRegisterWndClass(0), "", dwStyle, 0, 0, 400, 100, pParent ? pParent->m_hWnd : nullptr, nullptr);
    }
    ~CCommandWnd() override { DestroyWindow(); }
    // Keeps the command ID and the sender's handle but drops the notification code in the high
    // word. TRUE marks the command as handled.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        commands.push_back({LOWORD(wParam), lParam});
        return TRUE;
    }

    struct Command
    {
        UINT nID;
        LPARAM lParam;
        bool operator==(const Command& other) const { return nID == other.nID && lParam == other.lParam; }
    };
    std::vector<Command> commands;
};

// Empties the thread's queue, for all its windows, so that commands that were posted rather than
// sent have arrived before a test compares them.
void PumpPosted()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

class FavoriteComboTest : public testing::Test
{
protected:
    void SetUp() override
    {
        CBCGToolBar::AddToolBarForImageCollection(kPageToolBar);
        // The parent and the owner are two different windows, so a test can tell which of them a
        // command reaches.
        ASSERT_TRUE(m_bar.Create(&m_top, WS_CHILD | WS_VISIBLE | CBRS_TOP, kPageToolBar));
        m_bar.SetOwner(&m_page);
        ASSERT_TRUE(m_bar.LoadToolBar(kPageToolBar));
        ASSERT_EQ(1, m_bar.ReplaceButton(ID_RADIO_FAVORITES_COMBO, CFavoriteComboButton()));
        // The object passed to ReplaceButton is a temporary, so the button in use has to be
        // fetched from the bar. It is expected to be the last one there.
        m_button = dynamic_cast<CFavoriteComboButton*>(m_bar.GetButton(m_bar.GetCount() - 1));
        ASSERT_NE(nullptr, m_button);
        ASSERT_NE(nullptr, m_button->GetComboBox());
        m_button->AddItem("show all", 0);
        m_button->AddItem("Jazz", 1);
        // The queue is emptied before the records are cleared. In the other order, a command
        // posted during set-up would turn up in a test's first comparison.
        PumpPosted();
        m_top.commands.clear();
        m_page.commands.clear();
    }
    void Notify(int code)
    {
        // The same message a combo sends to its parent: the ID in the low word, the notification
        // code in the high word and the combo's handle as lParam.
        m_bar.SendMessage(WM_COMMAND, MAKEWPARAM(ID_RADIO_FAVORITES_COMBO, code),
                          reinterpret_cast<LPARAM>(m_button->GetComboBox()->m_hWnd));
        PumpPosted();
    }
    LPARAM Combo() const { return reinterpret_cast<LPARAM>(m_button->GetComboBox()->m_hWnd); }
    // The combo's items: text and data.
    std::vector<std::pair<CString, DWORD>> Items() const
    {
        std::vector<std::pair<CString, DWORD>> items;
        CComboBox* pCombo = m_button->GetComboBox();
        for (int i = 0; i < pCombo->GetCount(); ++i) {
            CString text;
            pCombo->GetLBText(i, text);
            items.emplace_back(text, static_cast<DWORD>(pCombo->GetItemData(i)));
        }
        return items;
    }

    // The top-level window holds the bar; the page owns it.
    CCommandWnd m_top{WS_POPUP | WS_VISIBLE};
    // Both windows are declared before m_bar, so the bar is destroyed while its parent and owner
    // still exist.
    CCommandWnd m_page{WS_POPUP};
    CBCGToolBar m_bar;
    // Belongs to the bar; the fixture must not delete it.
    CFavoriteComboButton* m_button = nullptr;
};

}  // namespace

TEST_F(FavoriteComboTest, TakesThePlaceOfTheSelectButtonWithTheOrganizeImage)
{
    EXPECT_EQ(CMD_MGR.GetCmdImage(ID_RADIO_ORGANIZE_FAVORITES), m_button->GetImage());
    EXPECT_EQ(ID_RADIO_FAVORITES_COMBO, m_button->m_nID);
    CComboBox* pCombo = m_button->GetComboBox();
    EXPECT_NE(nullptr, dynamic_cast<CFavoriteComboBox*>(pCombo));
    // CBS_DROPDOWNLIST is 3, so both low style bits must be set; CBS_SIMPLE (1) or CBS_DROPDOWN
    // (2) alone would fail.
    EXPECT_EQ(static_cast<DWORD>(CBS_DROPDOWNLIST), pCombo->GetStyle() & 0x3);
    // The dropped list reaches as far as that of a plain combo 200 high, also after a move.
    const auto hFont = reinterpret_cast<HFONT>(pCombo->SendMessage(WM_GETFONT));
    // The expected reach is measured on a plain combo with the same font, because the height of
    // the closed part depends on the font and a fixed number would not hold everywhere.
    const int reach = testsupport::PlainComboDroppedReach(m_bar.m_hWnd, hFont, 200);
    EXPECT_EQ(reach, testsupport::ComboDroppedReach(pCombo->m_hWnd));
    m_bar.AdjustLayout();
    EXPECT_EQ(reach, testsupport::ComboDroppedReach(pCombo->m_hWnd));
}

TEST_F(FavoriteComboTest, AChoiceSendsTheCommandToTheTopLevelWindowOnly)
{
    m_button->GetComboBox()->SetCurSel(1);
    Notify(CBN_SELCHANGE);
    // The whole list is compared, so a command sent twice fails as well as a missing one.
    EXPECT_EQ((std::vector<CCommandWnd::Command>{{ID_RADIO_FAVORITES_COMBO, Combo()}}), m_top.commands);
    // The choice has already sent its command. This notification and the two in the loop below
    // must add none, which the count of 1 at the end checks for all three.
    Notify(CBN_SELENDOK);
    EXPECT_EQ(1, m_button->GetCurSel());
    EXPECT_EQ(1u, m_button->GetItemData());
    for (int code : {CBN_DROPDOWN, CBN_CLOSEUP})
        Notify(code);
    EXPECT_EQ(1u, m_top.commands.size());
    EXPECT_TRUE(m_page.commands.empty());
}

TEST_F(FavoriteComboTest, EnterSendsTheCommandAndEscapeGivesTheFocusBack)
{
    CComboBox* pCombo = m_button->GetComboBox();
    MSG enter = {pCombo->m_hWnd, WM_KEYDOWN, VK_RETURN, 0};
    EXPECT_TRUE(pCombo->PreTranslateMessage(&enter));
    PumpPosted();
    EXPECT_EQ((std::vector<CCommandWnd::Command>{{ID_RADIO_FAVORITES_COMBO, Combo()}}), m_top.commands);

    // The top-level window is made active before the combo takes the focus, so that there is a
    // known place for Escape to give it back to.
    m_top.SetActiveWindow();
    pCombo->SetFocus();
    MSG escape = {pCombo->m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0};
    EXPECT_TRUE(pCombo->PreTranslateMessage(&escape));
    EXPECT_EQ(m_top.m_hWnd, ::GetFocus());
    // A key the combo does not treat specially returns FALSE and goes on to normal dispatch, so
    // the arrows still move through the list.
    MSG other = {pCombo->m_hWnd, WM_KEYDOWN, VK_DOWN, 0};
    EXPECT_FALSE(pCombo->PreTranslateMessage(&other));
}

TEST_F(FavoriteComboTest, ListsShowAllSearchResultsAndEachFavoriteWithABit)
{
    // Without a station list only the two fixed items are there. The item data is a mask: 0 for
    // all stations, and bit 31 (0x80000000) for the search results.
    m_button->FillFavorites(nullptr, FALSE);
    EXPECT_EQ((std::vector<std::pair<CString, DWORD>>{{"show all", 0}, {"show search results", 0x80000000}}), Items());

    testsupport::TempFolder folder;
    CStationList list(folder / "Station.pls");
    // Two fixed items and the 31 favourites that have a bit make 33 items. Favourite k, counted
    // from 0, is item k + 2 with the mask 1 << k: F1 is item 2 with 0x1, and F31 is item 32 with 1
    // << 30 = 0x40000000.
    for (int k = 0; k < 33; ++k) {
        CString name;
        name.Format("F%d", k + 1);
        list.GetPlsFile().AddFavorite(name, nullptr);
    }
    m_button->FillFavorites(&list, FALSE);
    const auto items = Items();
    // Favourites 32 and 33 have no bit: the search results keep bit 31 alone.
    ASSERT_EQ(33u, items.size());
    EXPECT_EQ(std::make_pair(CString("F1"), 0x1ul), items[2]);
    EXPECT_EQ(std::make_pair(CString("F31"), 0x40000000ul), items[32]);
    EXPECT_EQ(0, m_button->GetCurSel());
}

TEST_F(FavoriteComboTest, RefillingKeepsTheItemOfTheCurrentName)
{
    testsupport::TempFolder folder;
    CStationList list(folder / "Station.pls");
    for (const char* name : {"A", "B", "C"})
        list.GetPlsFile().AddFavorite(name, nullptr);
    m_button->FillFavorites(&list, FALSE);
    // 0x4 is bit 2, the third favourite, which is item 4 behind the two fixed ones.
    m_button->SelectFavorite(0x4);
    EXPECT_EQ(4, m_button->GetCurSel());

    // B goes: C moves up to bit 1 and stays chosen.
    list.ReplaceFavorites({"A", "C"}, {0, 2});
    // The second list passed to ReplaceFavorites gives the old position of each name. C is now
    // favourite 1, so it is item 3 with the mask 0x2; keeping the old index or the old mask would
    // lose it.
    m_button->FillFavorites(&list, TRUE);
    EXPECT_EQ(3, m_button->GetCurSel());
    EXPECT_EQ(0x2u, m_button->GetItemData());
    // A name that went leaves "show all"; so does a mask without an item.
    list.ReplaceFavorites({"A"}, {0});
    m_button->FillFavorites(&list, TRUE);
    EXPECT_EQ(0, m_button->GetCurSel());
    m_button->SelectFavorite(0x80000000);
    EXPECT_EQ(1, m_button->GetCurSel());
    // 0x10 is bit 4, a fifth favourite, but only A is left. The selection falls back to the first
    // item instead of staying on the search results.
    m_button->SelectFavorite(0x10);
    EXPECT_EQ(0, m_button->GetCurSel());
}

TEST_F(FavoriteComboTest, ToolbarArchivesCreateItByName)
{
    // The lookup by name finds only classes registered for dynamic creation, which is how an
    // archive restores a button from the class name stored in it.
    const CRuntimeClass* runtimeClass = CRuntimeClass::FromName("CFavoriteComboButton");
    ASSERT_EQ(RUNTIME_CLASS(CFavoriteComboButton), runtimeClass);
    EXPECT_EQ(1u, runtimeClass->m_wSchema);
    std::unique_ptr<CObject> created(CRuntimeClass::CreateObject("CFavoriteComboButton"));
    ASSERT_NE(nullptr, created);
    EXPECT_TRUE(created->IsKindOf(RUNTIME_CLASS(CBCGToolbarComboBoxButton)));
}
