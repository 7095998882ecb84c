/*
 * Sets up the recording page over two virtual recorders and drives it through window messages,
 * much as a user would. SetUp describes the discs in files and scans for devices before a test
 * calls MakePage, which creates the frame and the page inside it. The other helpers work on that
 * page, so they need MakePage first. TearDown takes the window and the environment setting away
 * again, so that the next test starts afresh.
 */
#include "BurnPageFixture.h"

#include "CutlaneDevices.h"

#include <BCGToolBar.h>
#include <Cutlane.h>
#include <KorDriveList.h>

#include <shlwapi.h>

#include <vector>

namespace {

// The pixels of a rectangle of the frame's window, as the screen shows them.
std::vector<COLORREF> PixelsOf(CWnd& frame, const CRect& rect)
{
    // A window DC has its origin at the window's top left corner, borders included, so the
    // rectangle must be relative to the window and not to the screen.
    CWindowDC dc(&frame);
    std::vector<COLORREF> pixels;
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x)
            pixels.push_back(dc.GetPixel(x, y));
    return pixels;
}

}  // namespace

void BurnPageTest::SetUp()
{
    for (int index : {0, 1})
        CreateDirectoryA(RecorderFolder(index), nullptr);
    // The folders, this variable and both disc files have to be in place before the scan at the
    // end, which looks for the recorders.
    SetEnvironmentVariableA("BRAVIK_VIRTUAL_RECORDERS", RecorderFolder(0) + ";" + RecorderFolder(1));
    PutDisc(0, CutlaneLib::MEDIA_CD_R, "blank", 737280000);
    PutDisc(1, CutlaneLib::MEDIA_DVD_R, "blank", 4700000000ull);
    Cutlane::g_Devices.Scan();
}

void BurnPageTest::TearDown()
{
    // A test that never called MakePage has no window to destroy. Otherwise the page's window goes
    // with the frame, as its child.
    if (frame.GetSafeHwnd())
        frame.DestroyWindow();
    SetEnvironmentVariableA("BRAVIK_VIRTUAL_RECORDERS", nullptr);
}

CString BurnPageTest::RecorderFolder(int index) const
{
    CString name;
    name.Format("recorder%d", index);
    return folder / name;
}

void BurnPageTest::PutDisc(int index, int mediaType, const char* status, unsigned long long capacity)
{
    CString text;
    text.Format("[Disc]\r\nMediaType=%d\r\nStatus=%s\r\nErasable=0\r\nCapacity=%llu\r\n", mediaType, status, capacity);
    ASSERT_TRUE(testsupport::WriteFileBytes(RecorderFolder(index) + "\\disc.ini", std::string(text.GetString())));
}

CCDBurnForm& BurnPageTest::MakePage()
{
    EXPECT_TRUE(
        frame.CreateEx(0, AfxRegisterWndClass(0), "Frame", WS_POPUP | WS_VISIBLE, 0, 0, 800, 700, nullptr, nullptr));
    page = new CCDBurnForm;
    EXPECT_TRUE(
        page->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 700), &frame, AFX_IDW_PANE_FIRST));
    // The page is created directly, not by a document template, so the initial update and the
    // activation are called here by hand.
    page->OnInitialUpdate();
    page->OnActivateView(TRUE, page, nullptr);
    Pump();
    return *page;
}

void BurnPageTest::ChooseWriter(int row)
{
    CComboBox& combo = Combo(IDC_CD_BURN_DRIVE);
    combo.SetCurSel(row);
    // SetCurSel sends no notification to the parent, so the page would not learn of the new choice
    // without this message.
    page->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_CD_BURN_DRIVE, CBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(combo.GetSafeHwnd()));
}

int BurnPageTest::WriterRow(const BYTE address[4])
{
    CComboBox& combo = Combo(IDC_CD_BURN_DRIVE);
    // Each row carries its recorder's packed address as item data, so the search does not depend
    // on the displayed text or the order of rows.
    for (int row = 0; row < combo.GetCount(); ++row)
        if (static_cast<DWORD>(combo.GetItemData(row)) == KorPackDeviceAddress(address))
            return row;
    return -1;
}

void BurnPageTest::PressToolbarButton(UINT command)
{
    auto* bar = dynamic_cast<CBCGToolBar*>(page->GetDlgItem(IDC_CD_BURN_TOOLBAR));
    ASSERT_NE(nullptr, bar);
    const int index = bar->CommandToIndex(command);
    ASSERT_GE(index, 0);
    CRect rect;
    bar->GetItemRect(index, &rect);
    // The item's rectangle is in the bar's own client coordinates, which is what the mouse
    // messages expect.
    const LPARAM centre = MAKELPARAM(rect.CenterPoint().x, rect.CenterPoint().y);
    bar->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, centre);
    bar->SendMessage(WM_LBUTTONUP, 0, centre);
}

std::string BurnPageTest::SpeedLabels(CComboBox& combo)
{
    std::string text;
    for (int row = 0; row < combo.GetCount(); ++row) {
        CString label;
        combo.GetLBText(row, label);
        text += std::string(label) + " ";
    }
    return text;
}

std::string BurnPageTest::Names()
{
    std::string text;
    for (const BurnListEntry& entry : page->Compilation().Entries())
        text += std::string(PathFindFileNameA(entry.path)) + " ";
    return text;
}

void BurnPageTest::Add(std::initializer_list<CString> paths)
{
    CStringArray array;
    for (const CString& path : paths)
        array.Add(path);
    page->AddPaths(array);
}

void BurnPageTest::SelectRows(std::initializer_list<int> rows)
{
    CXListCtrl& list = page->List();
    // Row -1 means all rows, so an earlier selection is cleared first.
    list.SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    for (int row : rows)
        list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    // The focus ends on the last row given, while the selection mark goes to the first. An empty
    // list has no first element to read, hence the check.
    if (rows.size() > 0)
        list.SendMessage(LVM_SETSELECTIONMARK, 0, *rows.begin());
}

void BurnPageTest::ExpectDrawnAsAfresh(UINT id)
{
    // Lets pending paints finish, so that the first reading shows the page's settled state.
    Pump();
    CRect rect, origin;
    page->GetDlgItem(id)->GetWindowRect(&rect);
    frame.GetWindowRect(&origin);
    // Both rectangles are in screen coordinates; the shift makes this one relative to the frame's
    // window, as PixelsOf needs.
    rect.OffsetRect(-origin.TopLeft());
    const std::vector<COLORREF> shown = PixelsOf(frame, rect);
    // RDW_UPDATENOW paints before the call returns, so the second reading sees the fresh picture.
    page->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    EXPECT_TRUE(shown == PixelsOf(frame, rect)) << "control " << id;
}
