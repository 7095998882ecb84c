/*
 * Builds the extraction page inside a visible frame and drives it as a user would, for the tests
 * of this folder. MakePage() writes the profile first, then creates, initialises and activates the
 * page, and the other helpers work through the page pointer it leaves behind. Input goes in as the
 * window messages that the controls and the grid would send, because changing a control from code
 * does not tell the page. The helpers that look up grid rows give null for a row of another type,
 * which the tests compare against.
 */
#include "ExtractPageFixture.h"

#include "ConvertDVD/DvdGridItems.h"
#include "ConvertDVD/ExtractPageResource.h"

#include "support/DShowTestGraph.h"

// Destroying the frame also destroys the page's window, its child. This runs before the members
// go, so the application and its profile are still there. A test that never made the frame skips
// it.
ExtractPageTest::~ExtractPageTest()
{
    if (frame.GetSafeHwnd())
        frame.DestroyWindow();
}

CConvertDvdForm2& ExtractPageTest::MakePage(unsigned short cddbPort)
{
    destination = folder / "Rips";
    CreateDirectoryA(destination, nullptr);
    app.WriteProfileString("Settings", "Dvd2DstPath", destination);
    app.WriteProfileString("Settings", "CddbServer", "127.0.0.1");
    // A port of 0, the default, is written as 9; a test with a server passes that server's port.
    app.WriteProfileInt("Settings", "CddbPort", cddbPort != 0 ? cddbPort : 9);
    EXPECT_TRUE(
        frame.CreateEx(0, AfxRegisterWndClass(0), "Frame", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr, nullptr));
    page = new CConvertDvdForm2;
    EXPECT_TRUE(
        page->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 600), &frame, AFX_IDW_PANE_FIRST));
    page->OnInitialUpdate();
    page->OnActivateView(TRUE, page, nullptr);
    Pump();
    return *page;
}

CString ExtractPageTest::Media(LPCSTR name)
{
    return testsupport::BuildMediaPath(CString("containers\\") + name);
}

namespace {

void EnterAndLeave(CWnd& page, UINT editId, const CString& path)
{
    CWnd* edit = page.GetDlgItem(static_cast<int>(editId));
    edit->SetWindowText(path);
    // SetWindowText() moves no focus, so the notification is sent by hand. SendMessage() returns
    // after the page has handled it, and the pump then delivers what was posted meanwhile.
    page.SendMessage(WM_COMMAND, MAKEWPARAM(editId, EN_KILLFOCUS), reinterpret_cast<LPARAM>(edit->m_hWnd));
    testsupport::PumpPending();
}

}  // namespace

void ExtractPageTest::ChooseSource(const CString& path)
{
    EnterAndLeave(*page, IDC_EXTRACT_SOURCE, path);
}

void ExtractPageTest::ChooseDestination(const CString& path)
{
    EnterAndLeave(*page, IDC_EXTRACT_DESTINATION, path);
}

int ExtractPageTest::TitleCount()
{
    return page->GetGrid().List().GetPropertyCount();
}

CCheckBoxGroupCustom* ExtractPageTest::Title(int index)
{
    return dynamic_cast<CCheckBoxGroupCustom*>(page->GetGrid().List().GetProperty(index));
}

CCheckBoxPropCustom* ExtractPageTest::Chapter(int title, int chapter)
{
    CCheckBoxGroupCustom* group = Title(title);
    CBCGProp* chapters = group != nullptr ? group->GetSubItem(4) : nullptr;
    return chapters != nullptr ? dynamic_cast<CCheckBoxPropCustom*>(chapters->GetSubItem(chapter)) : nullptr;
}

CString ExtractPageTest::RowValue(CBCGProp* row)
{
    return row != nullptr ? row->FormatProperty() : CString();
}

void ExtractPageTest::ClickChapter(int title, int chapter, bool checked)
{
    CCheckBoxPropCustom* item = Chapter(title, chapter);
    ASSERT_NE(nullptr, item);
    // The check is set before the message, so the page's handler finds the new state.
    item->SetChecked(checked);
    page->SendMessage(WM_DVDGRID_NOTIFY, DVDGRID_CHAPTER_CLICKED, reinterpret_cast<LPARAM>(item));
}

bool ExtractPageTest::ConvertAndWait(DWORD timeoutMs)
{
    page->Convert();
    // The run starts on another thread. Without this first wait the second could see the page
    // still idle and report a finished run.
    if (!WaitFor([this] { return page->IsRunning(); }, 10000))
        return false;
    return WaitFor([this] { return !page->IsRunning(); }, timeoutMs);
}
