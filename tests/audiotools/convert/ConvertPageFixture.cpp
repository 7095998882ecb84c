/*
 * Puts the convert page into a real popup frame and offers helpers that fill its list, operate its
 * controls and read them back. A test calls MakePage itself before using the page, which leaves it
 * time to prepare the folder. Choices go by the value stored with a list row, not by its position
 * or text.
 */
#include "ConvertPageFixture.h"

#include "support/TempFolder.h"

#include <shlwapi.h>

// The members still exist while this body runs, so the application and folder are there when the
// page closes. A test that never made the page has no frame window to destroy.
ConvertPageTest::~ConvertPageTest()
{
    if (frame.GetSafeHwnd())
        frame.DestroyWindow();
}

CConvertForm& ConvertPageTest::MakePage()
{
    // Written before the page exists, so that the page starts with the temporary folder as its
    // destination.
    app.WriteProfileString("Settings", "ConvertDestinationFolder", folder.Path());
    // The fatal ASSERT macros need a function without a return value, so failures here are
    // recorded and the function carries on.
    EXPECT_TRUE(
        frame.CreateEx(0, AfxRegisterWndClass(0), "Frame", WS_POPUP | WS_VISIBLE, 0, 0, 800, 700, nullptr, nullptr));
    page = new CConvertForm;
    EXPECT_TRUE(
        page->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 700), &frame, AFX_IDW_PANE_FIRST));
    page->OnInitialUpdate();
    page->OnActivateView(TRUE, page, nullptr);
    Pump();
    EXPECT_TRUE(page->IsReady());
    return *page;
}

// Gives the value stored with the chosen row, or -1 when no row is chosen.
int ConvertPageTest::Selected(UINT id)
{
    CComboBox& list = List(id);
    const int row = list.GetCurSel();
    return row >= 0 ? static_cast<int>(list.GetItemData(row)) : -1;
}

int ConvertPageTest::Largest(UINT id)
{
    CComboBox& list = List(id);
    int largest = -1;
    for (int row = 0; row < list.GetCount(); ++row)
        largest = std::max(largest, static_cast<int>(list.GetItemData(row)));
    return largest;
}

// SetCurSel does not notify the parent, so the message is sent by hand. It goes out even if no row
// carries the value, and the selection then stays as it was.
void ConvertPageTest::Choose(CWnd& parent, UINT id, int value)
{
    auto* list = static_cast<CComboBox*>(parent.GetDlgItem(id));
    for (int row = 0; row < list->GetCount(); ++row)
        if (static_cast<int>(list->GetItemData(row)) == value)
            list->SetCurSel(row);
    parent.SendMessage(WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list->GetSafeHwnd()));
}

void ConvertPageTest::Click(CWnd& parent, UINT id)
{
    CWnd* button = parent.GetDlgItem(id);
    // BM_CLICK makes the button notify its parent, and SendMessage returns only after the handler
    // has finished, so results can be checked at once.
    button->SendMessage(BM_CLICK);
}

// The files are empty, which is enough for tests that look at names and order. The list is
// refreshed once, after the last file.
void ConvertPageTest::AddFiles(std::initializer_list<LPCSTR> names)
{
    for (LPCSTR name : names) {
        const CString path = folder / name;
        testsupport::WriteFileBytes(path, "");
        page->AddFile(path);
    }
    page->RefreshList();
}

std::string ConvertPageTest::Paths()
{
    std::string text;
    // Folder names are cut off because the temporary folder's path is not known to the expected
    // texts.
    for (const AudioConvertEntry& entry : page->Entries())
        text += std::string(PathFindFileNameA(entry.path)) + " ";
    return text;
}

void ConvertPageTest::SelectRows(std::initializer_list<int> rows)
{
    CXListCtrl& list = page->List();
    // Index -1 addresses all rows, so an earlier selection is cleared before the given rows are
    // set.
    list.SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    for (int row : rows)
        list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    // The first given row becomes the selection mark. An empty list has no first element to read,
    // so the mark is left alone.
    if (rows.size() > 0)
        list.SendMessage(LVM_SETSELECTIONMARK, 0, *rows.begin());
}
