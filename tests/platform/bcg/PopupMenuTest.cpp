// The popup menus of the context-menu manager: the items they take from a
// menu, the keys and mouse that choose them, what closes them, where they
// appear and where their commands go.
#include "BarOwner.h"
#include "BcgTestIds.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// ID_EXIT carries no image among the test tools, and the first test relies on that when it expects
// bImage false for Exit.
const UINT ID_MORE_ALPHA = 41001;
const UINT ID_MORE_BETA = 41002;
const UINT ID_EXIT = 41003;

// Play, a separator, Record (checked), Stop (disabled), More with Alpha and Beta, Exit.
HMENU TestMenu()
{
    HMENU hMore = CreatePopupMenu();
    AppendMenuA(hMore, MF_STRING, ID_MORE_ALPHA, "&Alpha");
    AppendMenuA(hMore, MF_STRING, ID_MORE_BETA, "&Beta");
    HMENU hMenu = CreatePopupMenu();
    AppendMenuA(hMenu, MF_STRING, ID_TEST_PLAY, "&Play\tCtrl+P");
    AppendMenuA(hMenu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(hMenu, MF_STRING | MF_CHECKED, ID_TEST_RECORD, "&Record");
    AppendMenuA(hMenu, MF_STRING | MF_GRAYED, ID_TEST_STOP, "&Stop");
    // The item takes hMore over: DestroyMenu on the outer menu destroys the sub-menu too, so there
    // is one handle to free. Since this id slot holds the sub-menu's handle, the item has no
    // command of its own and the tests expect id 0 for it.
    AppendMenuA(hMenu, MF_POPUP, reinterpret_cast<UINT_PTR>(hMore), "&More");
    AppendMenuA(hMenu, MF_STRING, ID_EXIT, "E&xit");
    return hMenu;
}

class PopupMenuTest : public testing::Test
{
protected:
    // Runs once before the first test. The image checks compare with the command images that this
    // collection supplies.
    static void SetUpTestSuite() { CBCGToolBar::AddToolBarForImageCollection(IDR_TEST_TOOLS); }
    // The flag is static and so shared by all menus of the process. The shadow test leaves it
    // TRUE, and without this reset the sizes measured in other tests would depend on the order of
    // the tests.
    void SetUp() override { CBCGPopupMenu::m_bForceShadow = FALSE; }
    // Some tests end with a menu open, and a failed ASSERT can leave one too. It is closed and the
    // posted messages are served while the owner and the manager still exist, as both go with the
    // fixture.
    void TearDown() override
    {
        if (CBCGPopupMenu* pMenu = CBCGPopupMenu::GetActiveMenu())
            pMenu->CloseMenu();
        ServePostedMessages();
    }
    // Each call builds a new TestMenu and passes TRUE for bAutoDestroy, so no test has to free the
    // handle. A null pOwner stands for the fixture's owner. Calling it with a menu still open is
    // allowed: the new menu replaces the old one.
    CBCGPopupMenu* Show(int x = 100, int y = 100, BOOL bRightAlign = FALSE, CWnd* pOwner = nullptr,
                        BOOL bOwnMessage = TRUE)
    {
        return manager.ShowPopupMenu(TestMenu(), x, y, pOwner != nullptr ? pOwner : &owner, bOwnMessage, bRightAlign,
                                     TRUE);
    }
    // The centre of an item in the coordinates of the window that holds the mouse.
    static CPoint ItemPoint(CBCGPopupMenu* pMenu, int iItem)
    {
        // The rectangle is in the bar's client coordinates, so the centre goes through the screen
        // to the client area of the active menu. That is the outermost menu even when pMenu is a
        // sub-menu, so a point on a sub-menu's item then usually lies outside the window it is
        // sent to. A menu must be open.
        CRect rect;
        pMenu->GetMenuBar()->GetItemRect(iItem, rect);
        CPoint point = rect.CenterPoint();
        pMenu->GetMenuBar()->ClientToScreen(&point);
        CBCGPopupMenu::GetActiveMenu()->ScreenToClient(&point);
        return point;
    }
    // Mouse messages go to the outermost menu, also for points over a sub-menu, which is why
    // ItemPoint converts to its coordinates. The active menu is used unchecked, so a menu must be
    // open.
    static void Mouse(UINT message, CPoint point) { SendMouse(*CBCGPopupMenu::GetActiveMenu(), message, point); }
    static void Key(UINT nChar)
    {
        // Keys also go to the outermost menu. Once a key has closed it, the rest of a sequence is
        // dropped instead of reaching a null pointer.
        if (CBCGPopupMenu* pMenu = CBCGPopupMenu::GetActiveMenu())
            pMenu->SendMessage(WM_KEYDOWN, nChar, 1);
    }
    // The highlighted item's text in the innermost menu with a highlight.
    static std::string Highlighted()
    {
        std::string text;
        // Walks from the outermost menu inwards and lets each highlight overwrite the last. With
        // More open on Alpha the text is first "&More", then "&Alpha", and "&Alpha" is returned.
        // Without any highlight the result is empty.
        for (CBCGPopupMenu* pMenu = CBCGPopupMenu::GetActiveMenu(); pMenu != nullptr;
             pMenu = pMenu->GetActiveSubMenu()) {
            CBCGPopupMenuBar* pBar = pMenu->GetMenuBar();
            if (pBar->GetHighlighted() >= 0)
                text = std::string(pBar->GetMenuItem(pBar->GetHighlighted())->m_strText);
        }
        return text;
    }

    // The manager is declared after the owner and so is destroyed before it.
    CBarOwner owner;
    CBCGContextMenuManager manager;
};

TEST_F(PopupMenuTest, ShowsTheItemsOfTheMenuWithTheirStatesAndImages)
{
    HMENU hMenu = TestMenu();
    CBCGPopupMenu* pMenu = manager.ShowPopupMenu(hMenu, 100, 100, &owner, TRUE, FALSE, FALSE);
    ASSERT_NE(nullptr, pMenu);
    EXPECT_EQ(pMenu, CBCGPopupMenu::GetActiveMenu());
    EXPECT_TRUE(pMenu->IsWindowVisible());
    // The caller keeps its menu without bAutoDestroy.
    EXPECT_TRUE(IsMenu(hMenu));
    DestroyMenu(hMenu);

    struct Item
    {
        const char* text;
        UINT nID;
        UINT nState;  // separator, disabled, checked
        bool bPopup;
        bool bImage;
    } expected[] = {
        {"&Play\tCtrl+P", ID_TEST_PLAY, 0, false, true},
        {"", 0, TBBS_SEPARATOR, false, false},
        {"&Record", ID_TEST_RECORD, TBBS_CHECKED, false, true},
        {"&Stop", ID_TEST_STOP, TBBS_DISABLED, false, true},
        {"&More", 0, 0, true, false},
        {"E&xit", ID_EXIT, 0, false, false},
    };
    CBCGPopupMenuBar* pBar = pMenu->GetMenuBar();
    ASSERT_EQ(6, pBar->GetCount());
    for (int i = 0; i < 6; ++i) {
        const CBCGToolbarMenuButton* pItem = pBar->GetMenuItem(i);
        EXPECT_EQ(std::string(expected[i].text), std::string(pItem->m_strText)) << i;
        EXPECT_EQ(expected[i].nID, pItem->m_nID) << i;
        // Only these three style bits are compared, so others may be set without failing the test.
        // Record, for example, must have the checked bit and neither of the other two.
        EXPECT_EQ(expected[i].nState, pItem->m_nStyle & (TBBS_SEPARATOR | TBBS_DISABLED | TBBS_CHECKED)) << i;
        // IsPopup gives a BOOL, and the comparison turns any nonzero value into true before it
        // meets the table's bool.
        EXPECT_EQ(expected[i].bPopup, pItem->IsPopup() != FALSE) << i;
        EXPECT_EQ(expected[i].bImage, pItem->GetImage() >= 0) << i;
        if (expected[i].bImage) {
            // The image must be the one the command manager holds for the id, not just any valid
            // index.
            EXPECT_EQ(CMD_MGR.GetCmdImage(pItem->m_nID), pItem->GetImage()) << i;
        }
    }
    // Item 4 is More, and its two commands are Alpha and Beta.
    EXPECT_EQ(2u, pBar->GetMenuItem(4)->GetCommands().size());

    // A second menu takes the place of the first.
    CBCGPopupMenu* pSecond = Show();
    EXPECT_EQ(pSecond, CBCGPopupMenu::GetActiveMenu());
    pSecond->CloseMenu();
    // Closing the second menu leaves none active, so the first one was ended and not merely
    // covered.
    EXPECT_EQ(nullptr, CBCGPopupMenu::GetActiveMenu());
}

TEST_F(PopupMenuTest, KeysMoveOverTheItemsThatCanBeChosenAndChooseThem)
{
    // Every row starts from a new menu without a highlight. Down then takes the first item and Up
    // the last, and the ends join: Up, Down goes from Exit to Play. Items that cannot be chosen
    // are passed over, so three Downs go from Play over the separator to Record and over Stop to
    // More. A letter chooses at once, or opens the sub-menu, whose letters count next: M, B sends
    // Beta.
    struct Case
    {
        std::vector<UINT> keys;
        std::string highlighted;  // while the menu stays open
        UINT nCommand;            // 0: none sent
        bool bOpen;
        // Read only while the menu stays open; Left and Escape must close the sub-menu alone and
        // leave its parent.
        bool bSubMenu;
    } cases[] = {
        {{VK_DOWN}, "&Play\tCtrl+P", 0, true, false},
        {{VK_DOWN, VK_DOWN}, "&Record", 0, true, false},
        {{VK_DOWN, VK_DOWN, VK_DOWN}, "&More", 0, true, false},
        {{VK_UP}, "E&xit", 0, true, false},
        {{VK_UP, VK_DOWN}, "&Play\tCtrl+P", 0, true, false},
        {{VK_UP, VK_UP}, "&More", 0, true, false},
        {{VK_UP, VK_UP, VK_RIGHT}, "&Alpha", 0, true, true},
        {{VK_UP, VK_UP, VK_RIGHT, VK_DOWN}, "&Beta", 0, true, true},
        {{VK_UP, VK_UP, VK_RIGHT, VK_LEFT}, "&More", 0, true, false},
        {{VK_UP, VK_UP, VK_RIGHT, VK_ESCAPE}, "&More", 0, true, false},
        {{VK_ESCAPE}, "", 0, false, false},
        {{VK_DOWN, VK_RETURN}, "", ID_TEST_PLAY, false, false},
        {{VK_UP, VK_UP, VK_RETURN, VK_RETURN}, "", ID_MORE_ALPHA, false, false},
        {{'R'}, "", ID_TEST_RECORD, false, false},
        {{'S'}, "", 0, true, false},  // Stop is disabled
        {{'M', 'B'}, "", ID_MORE_BETA, false, false},
    };
    for (const Case& c : cases) {
        // The owner collects commands across the rows, so an earlier row's command would be
        // counted again without this.
        owner.commands.clear();
        ASSERT_NE(nullptr, Show());
        for (UINT nKey : c.keys)
            Key(nKey);
        // Anything the keys have posted must be handled before the state of the menu and the
        // commands are read.
        ServePostedMessages();
        // Names the row in a failure by its key count and first key code: the row with three Downs
        // reads "keys 3 first 40".
        const std::string name = "keys " + std::to_string(c.keys.size()) + " first " + std::to_string(c.keys[0]);
        CBCGPopupMenu* pMenu = CBCGPopupMenu::GetActiveMenu();
        EXPECT_EQ(c.bOpen, pMenu != nullptr) << name;
        if (pMenu != nullptr) {
            EXPECT_EQ(c.highlighted, Highlighted()) << name;
            EXPECT_EQ(c.bSubMenu, pMenu->GetActiveSubMenu() != nullptr) << name;
            pMenu->CloseMenu();
        }
        // Comparing whole vectors also catches a command sent twice, or one sent when none is
        // expected.
        EXPECT_EQ(c.nCommand != 0 ? std::vector<UINT>{c.nCommand} : std::vector<UINT>{}, owner.commands) << name;
    }
}

TEST_F(PopupMenuTest, TheMouseHighlightsOpensSubMenusAndChooses)
{
    CBCGPopupMenu* pMenu = Show();
    ASSERT_NE(nullptr, pMenu);
    CBCGPopupMenuBar* pBar = pMenu->GetMenuBar();
    // The order matters: pointing at Stop right after Record must clear the highlight to -1 and
    // not leave it on Record. The separator gives -1 as well, and Play shows that the highlight
    // comes back afterwards.
    const struct
    {
        int iItem;
        int iHighlighted;
    } moves[] = {{2, 2}, {3, -1}, {1, -1}, {0, 0}};
    for (const auto& move : moves) {
        Mouse(WM_MOUSEMOVE, ItemPoint(pMenu, move.iItem));
        EXPECT_EQ(move.iHighlighted, pBar->GetHighlighted()) << move.iItem;
    }
    // Clicks on the separator and on a disabled item choose nothing.
    for (int iItem : {1, 3}) {
        Mouse(WM_LBUTTONDOWN, ItemPoint(pMenu, iItem));
        Mouse(WM_LBUTTONUP, ItemPoint(pMenu, iItem));
    }
    ServePostedMessages();
    EXPECT_EQ(pMenu, CBCGPopupMenu::GetActiveMenu());
    EXPECT_TRUE(owner.commands.empty());

    // Pointing at More opens its items beside it; a click there chooses.
    Mouse(WM_MOUSEMOVE, ItemPoint(pMenu, 4));
    // No messages are served in between, so the sub-menu has to open while the mouse move itself
    // is handled.
    CBCGPopupMenu* pSubMenu = pMenu->GetActiveSubMenu();
    ASSERT_NE(nullptr, pSubMenu);
    CRect parent, sub;
    pMenu->GetWindowRect(parent);
    pSubMenu->GetWindowRect(sub);
    // The sub-menu may overlap its parent's right edge by up to two pixels.
    EXPECT_GE(sub.left, parent.right - 2);
    ASSERT_EQ(2, pSubMenu->GetMenuBar()->GetCount());
    // The message goes to the outer menu with a point over the sub-menu, so this also checks that
    // the outer menu hands the mouse on.
    Mouse(WM_MOUSEMOVE, ItemPoint(pSubMenu, 1));
    EXPECT_EQ(1, pSubMenu->GetMenuBar()->GetHighlighted());
    // More stays highlighted in the parent while the mouse is over its sub-menu.
    EXPECT_EQ(4, pBar->GetHighlighted());
    Mouse(WM_LBUTTONDOWN, ItemPoint(pSubMenu, 1));
    Mouse(WM_LBUTTONUP, ItemPoint(pSubMenu, 1));
    ServePostedMessages();
    // A choice in the sub-menu closes the whole chain, not the sub-menu alone.
    EXPECT_EQ(nullptr, CBCGPopupMenu::GetActiveMenu());
    EXPECT_EQ(std::vector<UINT>{ID_MORE_BETA}, owner.commands);

    // Pointing at another item closes the sub-menu.
    pMenu = Show();
    Mouse(WM_MOUSEMOVE, ItemPoint(pMenu, 4));
    ASSERT_NE(nullptr, pMenu->GetActiveSubMenu());
    Mouse(WM_MOUSEMOVE, ItemPoint(pMenu, 5));
    // Only the sub-menu closes here. The outer menu stays open until TearDown.
    EXPECT_EQ(nullptr, pMenu->GetActiveSubMenu());
}

TEST_F(PopupMenuTest, AClickOutsideDeactivationOrALostMouseClosesTheMenuWithoutACommand)
{
    // A second window that can be named as the newly activated one and can take the mouse capture.
    CBarOwner other;
    // The failure output gives the index in this list: 0 and 1 are clicks outside, 2 is the
    // application losing activation, 3 another window becoming active, 4 another window taking the
    // capture. Each closer looks up the active menu when it runs, so it must be called with a menu
    // open.
    const std::vector<std::function<void()>> closers = {
        [] { Mouse(WM_LBUTTONDOWN, CPoint(-40, -40)); },
        [] { Mouse(WM_RBUTTONDOWN, CPoint(5000, 5000)); },
        [] { CBCGPopupMenu::GetActiveMenu()->SendMessage(WM_ACTIVATEAPP, FALSE, 0); },
        [&other] {
            CBCGPopupMenu::GetActiveMenu()->SendMessage(WM_ACTIVATE, WA_INACTIVE,
                                                        reinterpret_cast<LPARAM>(other.m_hWnd));
        },
        [&other] { other.SetCapture(); },
    };
    for (size_t i = 0; i < closers.size(); ++i) {
        ASSERT_NE(nullptr, Show());
        // Highlights Play first, so a closer that chose the highlighted item would show up as a
        // command.
        Key(VK_DOWN);
        closers[i]();
        ServePostedMessages();
        EXPECT_EQ(nullptr, CBCGPopupMenu::GetActiveMenu()) << i;
        EXPECT_TRUE(owner.commands.empty()) << i;
        ::ReleaseCapture();
    }
}

TEST_F(PopupMenuTest, CommandsGoToTheOwnerOrToItsTopLevelWindow)
{
    // A child window of the owner, which makes the fixture's owner the top-level window for the
    // second case.
    CBarOwner child(&owner);
    for (BOOL bOwnMessage : {TRUE, FALSE}) {
        owner.commands.clear();
        child.commands.clear();
        ASSERT_NE(nullptr, Show(100, 100, FALSE, &child, bOwnMessage));
        // X is the marked letter of "E&xit", so a single key chooses the item and closes the menu.
        Key('X');
        ServePostedMessages();
        // Both windows are checked each time: with bOwnMessage the child alone gets the command,
        // without it the top-level owner alone.
        EXPECT_EQ(bOwnMessage ? std::vector<UINT>{ID_EXIT} : std::vector<UINT>{}, child.commands);
        EXPECT_EQ(bOwnMessage ? std::vector<UINT>{} : std::vector<UINT>{ID_EXIT}, owner.commands);
    }
}

TEST_F(PopupMenuTest, TheMenuLiesAtThePointOrRightAlignedAndStaysOnTheWorkArea)
{
    MONITORINFO monitor = {};
    // GetMonitorInfo fails unless cbSize is set beforehand.
    monitor.cbSize = sizeof(monitor);
    GetMonitorInfoA(MonitorFromPoint(CPoint(100, 100), MONITOR_DEFAULTTOPRIMARY), &monitor);
    const CRect work = monitor.rcWork;
    ASSERT_NE(nullptr, Show());
    CRect size;
    CBCGPopupMenu::GetActiveMenu()->GetWindowRect(size);
    // The size depends on the fonts and the item texts, so it is measured from a first menu and
    // the expected rectangles are built from it.
    const int w = size.Width(), h = size.Height();

    // Across, a menu without room is shifted: with w = 150 and a work area ending at 1920, a menu
    // asked for at 1910 lies from 1770 to 1920. Right alignment puts the right edge at the point,
    // so 400 gives 250 to 400. Down, it flips instead, its bottom edge lying at the point.
    struct Case
    {
        CPoint point;
        BOOL bRightAlign;
        CRect expected;
    } cases[] = {
        {{100, 100}, FALSE, {100, 100, 100 + w, 100 + h}},
        {{400, 100}, TRUE, {400 - w, 100, 400, 100 + h}},
        {{work.right - 10, 100}, FALSE, {work.right - w, 100, work.right, 100 + h}},
        {{work.left + 10, 100}, TRUE, {work.left, 100, work.left + w, 100 + h}},
        // Without room below, the menu opens above the point.
        {{100, work.bottom - 5}, FALSE, {100, work.bottom - 5 - h, 100 + w, work.bottom - 5}},
    };
    for (const Case& c : cases) {
        ASSERT_NE(nullptr, Show(c.point.x, c.point.y, c.bRightAlign));
        CRect rect;
        CBCGPopupMenu::GetActiveMenu()->GetWindowRect(rect);
        EXPECT_EQ(c.expected, rect) << c.point.x << "," << c.point.y << " right " << c.bRightAlign;
    }

    // Near the right edge a sub-menu opens on the left of its menu.
    CBCGPopupMenu* pMenu = Show(work.right - 10, 100);
    Key('M');
    ASSERT_NE(nullptr, pMenu->GetActiveSubMenu());
    CRect parent, sub;
    pMenu->GetWindowRect(parent);
    pMenu->GetActiveSubMenu()->GetWindowRect(sub);
    // One pixel of overlap with the parent's left edge is allowed.
    EXPECT_LE(sub.right, parent.left + 1);
}

TEST_F(PopupMenuTest, AForcedShadowWidensTheWindowBelowAndOnTheRight)
{
    ASSERT_NE(nullptr, Show());
    CRect plain;
    CBCGPopupMenu::GetActiveMenu()->GetWindowRect(plain);
    // Set after the plain menu has been measured, so the two windows differ only by the shadow.
    // Both are shown at the same point.
    CBCGPopupMenu::m_bForceShadow = TRUE;
    CBCGPopupMenu* pMenu = Show();
    ASSERT_NE(nullptr, pMenu);
    CRect shadowed;
    pMenu->GetWindowRect(shadowed);
    EXPECT_EQ(plain.TopLeft(), shadowed.TopLeft());
    // The shadow's size is taken from the windows, not assumed; the test asks only that it is
    // positive and equal in both directions.
    const int nShadow = shadowed.Width() - plain.Width();
    EXPECT_GT(nShadow, 0);
    EXPECT_EQ(nShadow, shadowed.Height() - plain.Height());
    // The shadow's strips leave the outer corners free.
    HRGN hRegion = CreateRectRgn(0, 0, 0, 0);
    // GetWindowRgn copies into a region that must already exist, and gives ERROR for a window
    // without one. The copy is relative to the window's top left corner, so the points below use
    // widths and heights, not screen positions.
    ASSERT_NE(ERROR, GetWindowRgn(pMenu->m_hWnd, hRegion));
    // In a window of 104 by 84, for example, (103, 0) and (0, 83) must be outside the region,
    // while (103, 42) and (52, 83) on the strips must be inside.
    EXPECT_FALSE(PtInRegion(hRegion, shadowed.Width() - 1, 0));
    EXPECT_FALSE(PtInRegion(hRegion, 0, shadowed.Height() - 1));
    EXPECT_TRUE(PtInRegion(hRegion, shadowed.Width() - 1, shadowed.Height() / 2));
    EXPECT_TRUE(PtInRegion(hRegion, shadowed.Width() / 2, shadowed.Height() - 1));
    DeleteObject(hRegion);
    // Sub-menus drop one too.
    Key('M');
    CRect sub;
    pMenu->GetActiveSubMenu()->GetWindowRect(sub);
    HRGN hSubRegion = CreateRectRgn(0, 0, 0, 0);
    // Any result but ERROR means that the sub-menu's window has a region as well.
    EXPECT_NE(ERROR, GetWindowRgn(pMenu->GetActiveSubMenu()->m_hWnd, hSubRegion));
    DeleteObject(hSubRegion);
}

}  // namespace
