// A combo box put in place of a toolbar button when the owner hears of the
// loaded toolbar: its window, its items and the commands its choices make.
#include "BarOwner.h"
#include "BcgTestIds.h"
#include "support/ComboDroppedReach.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A kind of combo button as the pages make them: it counts its combo
// windows and keeps the notifications it gets.
class CTestComboButton : public CBCGToolbarComboBoxButton
{
    // Dynamic creation builds objects through the default constructor, which must therefore stay
    // even though the tests make the prototype with an ID.
    DECLARE_DYNCREATE(CTestComboButton)
public:
    CTestComboButton() = default;
    explicit CTestComboButton(UINT uiID) : CBCGToolbarComboBoxButton(uiID, 0, CBS_DROPDOWNLIST, 120) {}

    CComboBox* CreateCombo(CWnd* pWndParent, const CRect& rect) override
    {
        ++s_nCombos;
        return CBCGToolbarComboBoxButton::CreateCombo(pWndParent, rect);
    }
    BOOL NotifyCommand(int iNotifyCode) override
    {
        s_notifications.push_back(iNotifyCode);
        return CBCGToolbarComboBoxButton::NotifyCommand(iNotifyCode);
    }

    void SetDropDownHeight(int iHeight) { m_iDropDownHeight = iHeight; }

    // The records are static because the button in the bar is another object than the prototype;
    // both write to the same place.
    static int s_nCombos;
    static std::vector<int> s_notifications;
};

IMPLEMENT_DYNCREATE(CTestComboButton, CBCGToolbarComboBoxButton)
int CTestComboButton::s_nCombos = 0;
std::vector<int> CTestComboButton::s_notifications;

// The combo is put in while LoadToolBar runs: the bar tells the owner of the loaded resource, and
// the handler, set before that, replaces the Stop button. pCombo then points to the button the bar
// holds.
class ComboButtonTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Static members outlive a test, so what the test before left in them must be cleared.
        CTestComboButton::s_nCombos = 0;
        CTestComboButton::s_notifications.clear();
        owner.onReset = [this](UINT uiResID) {
            if (uiResID != IDR_TEST_TOOLS)
                return;
            // The prototype lives only until the handler returns, so the bar needs a button of its
            // own that takes over the items, the selection and the dropped height.
            CTestComboButton prototype(ID_TEST_STOP);
            prototype.AddItem("first", 11);
            prototype.AddItem("second", 22);
            prototype.SelectItem(1, FALSE);
            prototype.SetDropDownHeight(240);
            replaced = bar.ReplaceButton(ID_TEST_STOP, prototype);
        };
        ASSERT_TRUE(bar.Create(&owner, 0x50402808, 77));
        ASSERT_TRUE(bar.LoadToolBar(IDR_TEST_TOOLS));
        pCombo = dynamic_cast<CTestComboButton*>(bar.GetButton(1));
        ASSERT_NE(nullptr, pCombo);
        ASSERT_NE(nullptr, pCombo->GetComboBox());
    }
    void Notify(int nCode)
    {
        // This is the form in which a combo box notifies its parent: the control ID in the low
        // word, the notification code in the high word and the combo's window in lParam.
        bar.SendMessage(WM_COMMAND, MAKEWPARAM(ID_TEST_STOP, nCode),
                        reinterpret_cast<LPARAM>(pCombo->GetComboBox()->m_hWnd));
        ServePostedMessages();
    }

    CBarOwner owner;
    CBCGToolBar bar;
    int replaced = 0;
    CTestComboButton* pCombo = nullptr;
};

TEST_F(ComboButtonTest, TheResetMessageLetsTheOwnerPutAComboInPlaceOfAButton)
{
    EXPECT_EQ(1, replaced);
    // One window was made in all: filling the prototype created none.
    EXPECT_EQ(1, CTestComboButton::s_nCombos);
    CComboBox* pWnd = pCombo->GetComboBox();
    EXPECT_EQ(bar.m_hWnd, ::GetParent(pWnd->m_hWnd));
    EXPECT_EQ(ID_TEST_STOP, pWnd->GetDlgCtrlID());
    // The prototype's items and selection are the window's.
    ASSERT_EQ(2, pWnd->GetCount());
    EXPECT_EQ(1, pWnd->GetCurSel());
    EXPECT_EQ(22u, pWnd->GetItemData(1));

    // The combo takes its width in the row and lies over its place.
    CRect place, next, window;
    bar.GetItemRect(1, place);
    bar.GetItemRect(2, next);
    EXPECT_EQ(120, place.Width());
    EXPECT_EQ(place.right, next.left);
    pWnd->GetWindowRect(window);
    bar.ScreenToClient(window);
    EXPECT_EQ(place.left, window.left);
    EXPECT_EQ(place.Width(), window.Width());

    // The page finds it among the buttons of its command.
    CObList found;
    ASSERT_EQ(1, CBCGToolBar::GetCommandButtons(ID_TEST_STOP, found));
    EXPECT_EQ(pCombo, found.GetHead());
}

TEST_F(ComboButtonTest, TheComboKeepsThePrototypesDroppedHeightWhenTheBarMovesIt)
{
    HWND hCombo = pCombo->GetComboBox()->m_hWnd;
    const auto hFont = reinterpret_cast<HFONT>(::SendMessageA(hCombo, WM_GETFONT, 0, 0));
    // The reference is a plain combo box with the same font and the prototype's height of 240, so
    // the test needs no fixed number of pixels that would depend on the font.
    const int reach = testsupport::PlainComboDroppedReach(bar.m_hWnd, hFont, 240);
    EXPECT_EQ(reach, testsupport::ComboDroppedReach(hCombo));
    // The layout places the combo window again. The height given to a combo box also sets its
    // dropped list, so placing it with the closed height alone would lose the 240.
    bar.AdjustLayout();
    EXPECT_EQ(reach, testsupport::ComboDroppedReach(hCombo));
}

TEST_F(ComboButtonTest, ItemsDataAndSelectionAreTheComboWindows)
{
    pCombo->RemoveAllItems();
    EXPECT_EQ(0, pCombo->GetCount());
    EXPECT_EQ(-1, pCombo->GetCurSel());
    EXPECT_EQ(0, pCombo->GetComboBox()->GetCount());

    EXPECT_EQ(0, pCombo->AddItem("show all", 0));
    EXPECT_EQ(1, pCombo->AddItem("show search results", 0x80000000));
    EXPECT_EQ(2, pCombo->AddItem("Rock", 1));
    EXPECT_EQ(3, pCombo->GetCount());
    EXPECT_EQ(3, pCombo->GetComboBox()->GetCount());

    EXPECT_TRUE(pCombo->SelectItem(2, FALSE));
    EXPECT_EQ(2, pCombo->GetCurSel());
    EXPECT_EQ(2, pCombo->GetComboBox()->GetCurSel());
    EXPECT_EQ(1u, pCombo->GetItemData());
    EXPECT_EQ(0x80000000u, pCombo->GetItemData(1));
    // The cast chooses the overload that looks for item data; a plain int is taken as an index.
    // Here 0x80000000 belongs to item 1.
    EXPECT_TRUE(pCombo->SelectItem(static_cast<DWORD_PTR>(0x80000000)));
    EXPECT_EQ(1, pCombo->GetCurSel());
    // Neither index 5 of three items nor the unknown data 7 is accepted, and a failed call leaves
    // the selection at 1.
    EXPECT_FALSE(pCombo->SelectItem(5, FALSE));
    EXPECT_FALSE(pCombo->SelectItem(static_cast<DWORD_PTR>(7)));
    EXPECT_EQ(1, pCombo->GetCurSel());
    ServePostedMessages();
    EXPECT_TRUE(owner.commands.empty());

    // A selection with notification makes the command as the user's would.
    EXPECT_TRUE(pCombo->SelectItem(0));
    ServePostedMessages();
    EXPECT_EQ(std::vector<UINT>{ID_TEST_STOP}, owner.commands);
}

TEST_F(ComboButtonTest, AChoiceInTheComboSendsTheCommandButOpeningAndClosingDoNot)
{
    CComboBox* pWnd = pCombo->GetComboBox();
    // The combo's own notifications reach the button: opened, then closed without a choice.
    pWnd->ShowDropDown(TRUE);
    pWnd->ShowDropDown(FALSE);
    ServePostedMessages();
    EXPECT_EQ((std::vector<int>{CBN_DROPDOWN, CBN_SELENDCANCEL, CBN_CLOSEUP}), CTestComboButton::s_notifications);
    EXPECT_TRUE(owner.commands.empty());

    // SetCurSel sends no notification by itself, so the CBN_SELENDOK that a user's choice would
    // bring is sent by hand. The prototype had item 1 selected, so index 0 and data 11 show that
    // the button reads the new choice.
    pWnd->SetCurSel(0);
    Notify(CBN_SELENDOK);
    EXPECT_EQ(std::vector<UINT>{ID_TEST_STOP}, owner.commands);
    EXPECT_EQ(0, pCombo->GetCurSel());
    EXPECT_EQ(11u, pCombo->GetItemData());
}

}  // namespace
