// The toolbar window: its buttons from a TOOLBAR resource, their row, the
// clicks that send commands, the owner's command UI, tool tips and the
// search for a command's buttons over all bars.
#include "BarOwner.h"
#include "BcgTestIds.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The style with which the pages create their toolbars.
const DWORD kPageBarStyle = 0x50402808;

// Each test gets a new bar, a child of owner loaded from IDR_TEST_TOOLS. Its buttons have the
// indexes 0 Play, 1 Stop, 2 separator, 3 Record and 4 Delete, which the tests use directly.
class ToolBarTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(bar.Create(&owner, kPageBarStyle, 77));
        ASSERT_TRUE(bar.LoadToolBar(IDR_TEST_TOOLS));
        bar.SetWindowPos(nullptr, 0, 0, 300, 40, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    CPoint Centre(int iButton) const
    {
        CRect rect;
        bar.GetItemRect(iButton, rect);
        return rect.CenterPoint();
    }
    // The two points are separate so that a test can press one button and release over another.
    // Posted messages are served before the return, so a command sent that way has reached its
    // owner when the caller checks.
    void Click(CPoint down, CPoint up)
    {
        SendMouse(bar, WM_LBUTTONDOWN, down);
        SendMouse(bar, WM_LBUTTONUP, up);
        ServePostedMessages();
    }

    CBarOwner owner;
    CBCGToolBar bar;
};

TEST_F(ToolBarTest, LoadsTheButtonsAndSeparatorsOfItsResource)
{
    ASSERT_EQ(5, bar.GetCount());
    // A separator takes an index like a button and has the ID 0.
    const UINT ids[] = {ID_TEST_PLAY, ID_TEST_STOP, 0, ID_TEST_RECORD, ID_TEST_DELETE};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(ids[i], bar.GetItemID(i)) << i;
        EXPECT_EQ(i == 2, bar.GetButton(i)->IsSeparator() != FALSE) << i;
    }
    EXPECT_EQ(3, bar.CommandToIndex(ID_TEST_RECORD));
    EXPECT_EQ(77, bar.GetDlgCtrlID());
    // The bar style stays apart from the window's style.
    EXPECT_EQ(0x00402808u, bar.GetBarStyle());
    // kPageBarStyle holds both kinds of style: 0x50000000 is WS_CHILD with WS_VISIBLE and goes to
    // the window, while the remaining 0x00402808 is kept by the bar.
    EXPECT_EQ(static_cast<DWORD>(WS_CHILD | WS_VISIBLE), bar.GetStyle() & (WS_CHILD | WS_VISIBLE | WS_POPUP));
    EXPECT_EQ(0u, bar.GetStyle() & CBRS_ALL);
    // The owner heard of the loaded resource.
    EXPECT_EQ(std::vector<UINT>{IDR_TEST_TOOLS}, owner.resets);

    EXPECT_FALSE(bar.LoadToolBar(999));
}

TEST_F(ToolBarTest, TheButtonsLieInARowWhoseSizeTheFixedLayoutGives)
{
    const CSize size = bar.CalcFixedLayout(FALSE, TRUE);
    CRect previous, rect;
    bar.GetItemRect(0, previous);
    // Each button starts at the right edge of the one before, the separator included, so the row
    // has no gaps.
    for (int i = 1; i < bar.GetCount(); ++i) {
        bar.GetItemRect(i, rect);
        EXPECT_EQ(previous.right, rect.left) << i;
        EXPECT_EQ(previous.top, rect.top) << i;
        previous = rect;
    }
    CRect separator, button;
    bar.GetItemRect(2, separator);
    bar.GetItemRect(0, button);
    EXPECT_GT(button.Width(), 16);
    EXPECT_LT(separator.Width(), button.Width());
    // The comparisons are strict: the bar keeps room of its own after the last button, to the
    // right and below.
    EXPECT_GT(size.cx, previous.right);
    EXPECT_GT(size.cy, previous.bottom);

    // Without gripper and borders the bar needs less room on the left and below.
    bar.SetBarStyle((bar.GetBarStyle() & 0xFFBFF0FF) | CBRS_TOOLTIPS | CBRS_FLYBY);
    // The mask clears 0x00400000 and 0x00000800 from 0x00402808 and leaves 0x2008; CBRS_TOOLTIPS
    // (0x10) and CBRS_FLYBY (0x20) bring it to 0x2038.
    EXPECT_EQ(0x2038u, bar.GetBarStyle());
    const CSize plain = bar.CalcFixedLayout(FALSE, TRUE);
    bar.GetItemRect(0, rect);
    EXPECT_LT(rect.left, button.left);
    EXPECT_LT(plain.cx, size.cx);
    EXPECT_LT(plain.cy, size.cy);
}

TEST_F(ToolBarTest, AClickOnAnEnabledButtonSendsItsCommandToTheOwner)
{
    // The new bit is added to the style read back, so the button's other style bits stay.
    bar.SetButtonStyle(4, bar.GetButtonStyle(4) | TBBS_DISABLED);
    struct Case
    {
        int iDown;
        int iUp;
        std::vector<UINT> expected;
    } cases[] = {
        {0, 0, {ID_TEST_PLAY}},
        {3, 3, {ID_TEST_RECORD}},
        {0, 1, {}},  // released over another button
        {2, 2, {}},  // a separator
        {4, 4, {}},  // disabled
    };
    for (const Case& c : cases) {
        owner.commands.clear();
        Click(Centre(c.iDown), Centre(c.iUp));
        EXPECT_EQ(c.expected, owner.commands) << c.iDown << " to " << c.iUp;
    }

    // The owner set later, not the parent, gets the commands.
    CBarOwner other;
    bar.SetOwner(&other);
    owner.commands.clear();
    Click(Centre(1), Centre(1));
    EXPECT_EQ(std::vector<UINT>{ID_TEST_STOP}, other.commands);
    EXPECT_TRUE(owner.commands.empty());
}

TEST_F(ToolBarTest, TheOwnersCommandUiEnablesAndChecksTheButtons)
{
    // ID_TEST_DELETE is left out of handled, so button 4 has no handler and is expected to be
    // disabled by the first update.
    owner.handled = {ID_TEST_PLAY, ID_TEST_STOP, ID_TEST_RECORD};
    owner.disabled = {ID_TEST_STOP};
    owner.checked = {ID_TEST_RECORD};
    // As the message loop does when it is idle: commands without a handler are disabled.
    bar.SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    struct Expected
    {
        int iButton;
        bool bDisabled;
        bool bChecked;
    } expected[] = {{0, false, false}, {1, true, false}, {3, false, true}, {4, true, false}};
    for (const Expected& e : expected) {
        EXPECT_EQ(e.bDisabled, (bar.GetButtonStyle(e.iButton) & TBBS_DISABLED) != 0) << e.iButton;
        EXPECT_EQ(e.bChecked, (bar.GetButtonStyle(e.iButton) & TBBS_CHECKED) != 0) << e.iButton;
    }
    Click(Centre(1), Centre(1));
    EXPECT_TRUE(owner.commands.empty());

    owner.disabled.clear();
    owner.checked.clear();
    // FALSE asks the bar not to disable commands for lack of a handler. The same pass must also
    // undo earlier states: Stop is enabled again and Record loses its check.
    bar.SendMessage(WM_IDLEUPDATECMDUI, FALSE);
    EXPECT_EQ(0u, bar.GetButtonStyle(1) & TBBS_DISABLED);
    EXPECT_EQ(0u, bar.GetButtonStyle(3) & TBBS_CHECKED);
    Click(Centre(1), Centre(1));
    EXPECT_EQ(std::vector<UINT>{ID_TEST_STOP}, owner.commands);
}

TEST_F(ToolBarTest, ThePointedButtonIsHotUnlessItCannotBeClicked)
{
    bar.SetButtonStyle(1, bar.GetButtonStyle(1) | TBBS_DISABLED);
    CRect separator;
    bar.GetItemRect(2, separator);
    struct Case
    {
        CPoint point;
        int iHot;
    } cases[] = {{Centre(0), 0}, {Centre(3), 3}, {Centre(1), -1}, {separator.CenterPoint(), -1}, {CPoint(299, 39), -1}};
    // The cases run in this order on one bar, so moving from the hot button 3 to the disabled
    // button 1 also shows that the old highlight is cleared. The point (299, 39) is the last pixel
    // of the 300 by 40 bar, away from the buttons.
    for (const Case& c : cases) {
        SendMouse(bar, WM_MOUSEMOVE, c.point);
        EXPECT_EQ(c.iHot, bar.GetHighlighted()) << c.point.x;
    }
}

TEST_F(ToolBarTest, ToolTipsShowTheTextAfterTheNewline)
{
    bar.SetBarStyle(bar.GetBarStyle() | CBRS_TOOLTIPS);
    struct Case
    {
        int iButton;
        UINT nCode;
        std::string tip;
    } cases[] = {{0, TTN_NEEDTEXTA, "Play"},
                 {1, TTN_NEEDTEXTA, "Stop"},
                 {3, TTN_NEEDTEXTA, "Record"},
                 {0, TTN_NEEDTEXTW, "Play"}};
    for (const Case& c : cases) {
        TOOLINFOA tool = {};
        tool.cbSize = sizeof(tool);
        // The hit test returns the command ID and fills in the tool's rectangle and window, which
        // a tool tip needs to ask for the text.
        ASSERT_EQ(static_cast<INT_PTR>(bar.GetItemID(c.iButton)), bar.OnToolHitTest(Centre(c.iButton), &tool));
        CRect rect;
        bar.GetItemRect(c.iButton, rect);
        EXPECT_EQ(rect, CRect(tool.rect));
        EXPECT_EQ(bar.m_hWnd, tool.hwnd);

        // What the tool tip asks of the tool's window.
        TOOLTIPTEXTW text = {};
        text.hdr.hwndFrom = owner.m_hWnd;
        text.hdr.idFrom = tool.uId;
        text.hdr.code = c.nCode;
        bar.SendMessage(WM_NOTIFY, tool.uId, reinterpret_cast<LPARAM>(&text));
        std::string tip;
        // One wide structure serves both requests. The ANSI and the wide form both begin with the
        // header followed by the text pointer, so the cast finds lpszText at the same place.
        if (c.nCode == TTN_NEEDTEXTA)
            tip = reinterpret_cast<TOOLTIPTEXTA&>(text).lpszText;
        else
            for (LPCWSTR p = text.lpszText; *p != 0; ++p)
                tip += static_cast<char>(*p);
        EXPECT_EQ(c.tip, tip) << c.iButton;
    }
    CRect separator;
    bar.GetItemRect(2, separator);
    TOOLINFOA tool = {};
    EXPECT_EQ(-1, bar.OnToolHitTest(separator.CenterPoint(), &tool));
}

TEST(CBCGToolBar, GetCommandButtonsFindsTheButtonsOfACommandInEveryBar)
{
    CBarOwner owner;
    CBCGToolBar first, second;
    ASSERT_TRUE(first.Create(&owner) && first.LoadToolBar(IDR_TEST_TOOLS));
    ASSERT_TRUE(second.Create(&owner) && second.LoadToolBar(IDR_TEST_OTHER_TOOLS));
    CObList found;
    EXPECT_EQ(2, CBCGToolBar::GetCommandButtons(ID_TEST_RECORD, found));
    ASSERT_EQ(2, found.GetCount());
    // The buttons come in the order in which the bars were created: first's at the head, second's
    // at the tail.
    EXPECT_EQ(first.GetButton(3), found.GetHead());
    EXPECT_EQ(second.GetButton(0), found.GetTail());

    CObList none;
    EXPECT_EQ(0, CBCGToolBar::GetCommandButtons(40999, none));
    EXPECT_TRUE(none.IsEmpty());

    // Destroying the window takes the bar out of the search although the object second still
    // exists, so one match of the two remains.
    second.DestroyWindow();
    CObList left;
    EXPECT_EQ(1, CBCGToolBar::GetCommandButtons(ID_TEST_RECORD, left));
}

}  // namespace
