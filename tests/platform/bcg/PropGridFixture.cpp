/*
 * Builds the property list the tests share and drives it with window messages. SetUp creates the
 * owner, then the grid as its child, fills two top-level groups and lays out the rows, whose
 * rectangles the tests click on. Clicks and keys are sent directly, so they are handled before a
 * helper returns, while Pump serves what was posted. Changes reported by the grid arrive in the
 * owner's WindowProc, which records them in order.
 */
#include "PropGridFixture.h"

LRESULT CGridOwner::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == BCGM_PROPERTY_CHANGED) {
        // wParam is the id of the list and lParam the changed item, kept as a plain pointer.
        notices.emplace_back(wParam, reinterpret_cast<CBCGProp*>(lParam));
        return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

void PropGrid::SetUp()
{
    ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), "Owner", WS_POPUP, 0, 0, 500, 400, nullptr, nullptr));
    ASSERT_TRUE(grid.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, CRect(10, 10, 410, 310), &owner, kGridId));
    grid.EnableHeaderCtrl(FALSE);
    grid.SetVSDotNetLook(FALSE);
    grid.EnableDescriptionArea(FALSE);
    grid.SetLeftColumnWidth(220);

    title = new CTestCheckGroup("Title 1 (00:03:20)", 0);
    naming = new CBCGProp("File Name", COleVariant("Artist\\Album"), "How files are named", 0x10000);
    for (const char* option : {"Artist\\Album", "Album\\Artist", "Album"})
        naming->AddOption(option);
    naming->AllowEdit(FALSE);
    title->AddSubItem(naming);

    description = new CBCGProp("Output File Description", 3);
    description->Expand(FALSE);
    titleRow = new CBCGProp("Title", COleVariant("Disc"));
    titleRow->Enable(FALSE);
    description->AddSubItem(titleRow);
    artist = new CTestLimitedEdit("Artist", "", 5);
    description->AddSubItem(artist);
    // Each D in the mask takes one digit, and an underscore shows a place that is still empty.
    year = new CBCGProp("Year", COleVariant("1999"), nullptr, 0, "DDDD", "____");
    description->AddSubItem(year);
    title->AddSubItem(description);

    chapters = new CBCGProp("Chapters / Titles", 4);
    intro = new CTestCheckItem(" 01.  (00:01:00)", "Intro", 100);
    song = new CTestCheckItem(" 02.  (00:02:20)", "Song", 101);
    chapters->AddSubItem(intro);
    chapters->AddSubItem(song);
    title->AddSubItem(chapters);
    ASSERT_EQ(0, grid.AddProperty(title, FALSE, FALSE));

    second = new CBCGProp("Title 2 (00:00:30)", 1);
    count = new CBCGProp("Count", COleVariant(3L));
    second->AddSubItem(count);
    second->Expand(FALSE);
    ASSERT_EQ(1, grid.AddProperty(second, FALSE, FALSE));
    // The groups were added without a layout of their own, so the row rectangles are computed
    // here, once for all.
    grid.AdjustLayout();
}

HWND PropGrid::InPlaceWindow(LPCSTR lpszClass) const
{
    HWND hWnd = ::FindWindowExA(grid.m_hWnd, nullptr, lpszClass, nullptr);
    // Tests the window's own style bit, because IsWindowVisible would also require the hidden
    // owner to be shown.
    return hWnd != nullptr && (::GetWindowLongA(hWnd, GWL_STYLE) & WS_VISIBLE) != 0 ? hWnd : nullptr;
}

void PropGrid::Click(CPoint point)
{
    grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(point.x, point.y));
    grid.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(point.x, point.y));
}

void PropGrid::RightClick(CPoint point)
{
    grid.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(point.x, point.y));
    grid.SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(point.x, point.y));
}

void PropGrid::DoubleClick(CPoint point)
{
    // Windows reports a double click as down, up, double click, up, so a full click comes first.
    Click(point);
    grid.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(point.x, point.y));
    grid.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(point.x, point.y));
}

void PropGrid::Key(HWND hWnd, UINT nVirtKey)
{
    ::SendMessageA(hWnd, WM_KEYDOWN, nVirtKey, 1);
    ::SendMessageA(hWnd, WM_KEYUP, nVirtKey, 0xC0000001);
}

void PropGrid::Type(HWND hWnd, LPCSTR lpszText)
{
    // The cast keeps characters above 127 from being sign-extended in the message.
    for (LPCSTR p = lpszText; *p != '\0'; ++p)
        ::SendMessageA(hWnd, WM_CHAR, static_cast<BYTE>(*p), 1);
}

void PropGrid::Pump()
{
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}
