/*
 * Drives a real property list with window messages, so the tests go through the same handlers as a
 * user's mouse and keys. SetUp creates the page, then the list as its child, and then lets the
 * grid build three titles. Lookups walk from a title down to its rows by index, and the rectangle
 * of the row found gives the point to click. Notices from the list come back to the page, which
 * records them, has the grid answer them and keeps the answers. The in-place edit or combo box
 * exists only after a click, so the helpers look it up each time.
 */
#include "TitleGridFixture.h"

#include <ConvertDVD/DvdGridCheckBox.h>
#include <ConvertDVD/DvdGridResource.h>

LRESULT CGridPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DVDGRID_NOTIFY) {
        // Each notice adds one entry here and one to reactions, so tests can count both for a
        // single click.
        notices.emplace_back(wParam, reinterpret_cast<CBCGProp*>(lParam));
        reactions.push_back(grid->OnNotify(wParam, lParam, playerTitle));
        return 0;
    }
    // The page forwards its context-menu commands to the grid.
    if (message == WM_COMMAND && (LOWORD(wParam) == ID_DVDGRID_SELECT_ALL || LOWORD(wParam) == ID_DVDGRID_UNSELECT_ALL))
        return SendMessage(WM_DVDGRID_NOTIFY, LOWORD(wParam), 0);
    return CWnd::WindowProc(message, wParam, lParam);
}

std::vector<ConvertTitleInfo> ThreeTitles()
{
    std::vector<ConvertTitleInfo> titles(3);
    titles[0].audioNames = {"English (ac3 2)", "Deutsch (ac3 6)"};
    titles[0].audioIds = {0x80, 0x81};
    titles[0].start = 0;
    titles[0].end = Sec(100);
    titles[0].duration = Sec(100);
    titles[0].chapters = {{0, Sec(40), ""}, {Sec(40), Sec(100), ""}};

    titles[1].audioNames = {"English (lpcm 2)", "Francais (ac3 2)", "Commentary"};
    // The third name has no id on purpose: the language test expects it to be offered as
    // "Commentary (0x0)".
    titles[1].audioIds = {0xA0, 0x82};
    titles[1].start = Sec(100);
    titles[1].end = Sec(700);
    titles[1].duration = Sec(600);
    // Chapter times share the titles' zero point: Sec(165) is 65 seconds into this title, which
    // starts at Sec(100).
    titles[1].chapters = {{Sec(100), Sec(165), "Intro"}, {Sec(165), Sec(400), ""}, {Sec(400), Sec(700), ""}};

    titles[2].start = Sec(700);
    titles[2].end = Sec(730);
    titles[2].duration = Sec(30);
    titles[2].chapters = {{Sec(700), Sec(730), ""}};
    return titles;
}

void TitleGrid::SetUp()
{
    // WindowProc uses this pointer on every notice, so it is set before a window exists that could
    // send one.
    page.grid = &grid;
    ASSERT_TRUE(page.CreateEx(0, AfxRegisterWndClass(0), "Page", WS_POPUP, 0, 0, 600, 560, nullptr, nullptr));
    CBCGPropListCustom& list = grid.List();
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, CRect(10, 10, 590, 550), &page, 1396));
    list.EnableHeaderCtrl(FALSE);
    list.SetVSDotNetLook(FALSE);
    list.EnableDescriptionArea(FALSE);
    list.SetLeftColumnWidth(220);
    // No disc tags are given; "holiday" names the titles and their nameless chapters, and the last
    // 0 leaves the tag edits unlimited.
    longest = grid.Build(ThreeTitles(), nullptr, "holiday", 2, 0);
}

CCheckBoxGroupCustom* TitleGrid::Title(int index)
{
    return dynamic_cast<CCheckBoxGroupCustom*>(grid.List().GetProperty(index));
}

CBCGProp* TitleGrid::Row(int title, int row)
{
    return Title(title) != nullptr ? Title(title)->GetSubItem(row) : nullptr;
}

CBCGProp* TitleGrid::Description(int title)
{
    // Counted from the end, and the title is used without a null check, so it must exist.
    return Row(title, Title(title)->GetSubItemsCount() - 2);
}

CBCGProp* TitleGrid::Chapters(int title)
{
    return Row(title, Title(title)->GetSubItemsCount() - 1);
}

CBCGProp* TitleGrid::DescriptionRow(int title, int row)
{
    return Description(title)->GetSubItem(row);
}

CCheckBoxPropCustom* TitleGrid::Chapter(int title, int chapter)
{
    return dynamic_cast<CCheckBoxPropCustom*>(Chapters(title)->GetSubItem(chapter));
}

void TitleGrid::Click(CPoint point)
{
    grid.List().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(point.x, point.y));
    grid.List().SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(point.x, point.y));
}

void TitleGrid::ClickBox(CBCGProp* pItem)
{
    Click(DvdGridCheckBoxRect(pItem->GetNameRect()).CenterPoint());
}

void TitleGrid::Type(HWND hWnd, LPCSTR lpszText)
{
    // The BYTE cast keeps characters above 0x7F from being sign-extended in wParam.
    for (LPCSTR p = lpszText; *p != '\0'; ++p)
        ::SendMessageA(hWnd, WM_CHAR, static_cast<BYTE>(*p), 1);
}

void TitleGrid::Key(HWND hWnd, UINT nVirtKey)
{
    ::SendMessageA(hWnd, WM_KEYDOWN, nVirtKey, 1);
    ::SendMessageA(hWnd, WM_KEYUP, nVirtKey, 0xC0000001);
}

void TitleGrid::Choose(CBCGProp* pRow, LPCSTR lpszOption)
{
    Click(pRow->GetValueRect().CenterPoint());
    const HWND hCombo = InPlaceWindow("ComboBox");
    // A failed ASSERT leaves only this helper; the calling test runs on.
    ASSERT_NE(nullptr, hCombo) << pRow->GetName();
    const LRESULT index = ::SendMessageA(hCombo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                         reinterpret_cast<LPARAM>(lpszOption));
    ASSERT_NE(CB_ERR, index) << lpszOption;
    ::SendMessageA(hCombo, CB_SHOWDROPDOWN, FALSE, 0);
    ::SendMessageA(hCombo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    // CB_SETCURSEL sends the parent no selection notice, so Enter is what commits the choice.
    Key(hCombo, VK_RETURN);
    Pump();
}

namespace {

struct MenuPick
{
    int item = 0;
    CPoint at;
};
// A timer callback gets no pointer of the caller's, so the pick travels through this global.
MenuPick g_pick;

// Runs inside the menu's own loop: notes where the menu stands and picks the item.
void CALLBACK PickMenuItem(HWND, UINT, UINT_PTR idEvent, DWORD)
{
    const HWND hMenu = ::FindWindowA("#32768", nullptr);
    // The timer keeps running until the menu is visible, so an early tick just waits for the next.
    if (hMenu == nullptr || !::IsWindowVisible(hMenu))
        return;
    ::KillTimer(nullptr, idEvent);
    RECT rect = {};
    ::GetWindowRect(hMenu, &rect);
    g_pick.at = CPoint(rect.left, rect.top);
    // An open menu has nothing highlighted, so item 0 takes one Down and item 1 takes two.
    for (int i = 0; i <= g_pick.item; ++i)
        ::PostMessageA(hMenu, WM_KEYDOWN, VK_DOWN, 0);
    ::PostMessageA(hMenu, WM_KEYDOWN, VK_RETURN, 0);
}

}  // namespace

void TitleGrid::PickFromMenu(int title, int item, CPoint& menuAt, CPoint& clickedAt)
{
    // The point stays (-1, -1) if no menu ever shows, which a comparison with the click then
    // reveals.
    g_pick = MenuPick{item, CPoint(-1, -1)};
    const CRect name = Title(title)->GetNameRect();
    const CPoint point(name.left + name.Width() / 2, name.CenterPoint().y);
    clickedAt = point;
    grid.List().ClientToScreen(&clickedAt);
    // Set before the right click, because that call does not return while the menu is open.
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 20, PickMenuItem);
    grid.List().SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(point.x, point.y));
    ::KillTimer(nullptr, timer);
    Pump();
    menuAt = g_pick.at;
}

HWND TitleGrid::InPlaceWindow(LPCSTR lpszClass)
{
    HWND hWnd = ::FindWindowExA(grid.List().m_hWnd, nullptr, lpszClass, nullptr);
    // Tests the child's own style bit: IsWindowVisible would also ask for a visible parent, and
    // the page is never shown.
    return hWnd != nullptr && (::GetWindowLongA(hWnd, GWL_STYLE) & WS_VISIBLE) != 0 ? hWnd : nullptr;
}

void TitleGrid::Pump()
{
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}
