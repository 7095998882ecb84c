#include "ExtractPageFixture.h"

#include "ConvertDVD/DvdGridItems.h"
#include "ConvertDVD/ExtractPageResource.h"

#include "support/DShowTestGraph.h"

#include <shlwapi.h>

ExtractPageTestApp::ExtractPageTestApp() : CWinApp("Bravik Extract Page Test")
{
    m_strCompany.Format("BravikExtractPageTest-%lu-%lu", GetCurrentProcessId(), GetTickCount());
    SetRegistryKey(m_strCompany);
}

ExtractPageTestApp::~ExtractPageTestApp()
{
    SHDeleteKeyA(HKEY_CURRENT_USER, "Software\\" + m_strCompany);
}

int ExtractPageTestApp::DoMessageBox(LPCSTR lpszPrompt, UINT, UINT nIDPrompt)
{
    messages.push_back(nIDPrompt);
    messageTexts.push_back(lpszPrompt);
    if (answers.empty())
        return IDOK;
    const int answer = answers.front();
    answers.pop_front();
    return answer;
}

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
    app.WriteProfileInt("Settings", "CddbPort", cddbPort != 0 ? cddbPort : 9);
    EXPECT_TRUE(frame.CreateEx(0, AfxRegisterWndClass(0), "Frame", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr,
                               nullptr));
    page = new CConvertDvdForm2;
    EXPECT_TRUE(page->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 600), &frame,
                             AFX_IDW_PANE_FIRST));
    page->OnInitialUpdate();
    page->OnActivateView(TRUE, page, nullptr);
    Pump();
    return *page;
}

CString ExtractPageTest::Media(LPCSTR name)
{
    return testsupport::BuildMediaPath(CString("containers\\") + name);
}

void ExtractPageTest::Pump()
{
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

bool ExtractPageTest::WaitFor(const std::function<bool()>& condition, DWORD timeoutMs)
{
    const DWORD start = GetTickCount();
    while (!condition()) {
        if (GetTickCount() - start > timeoutMs)
            return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        Pump();
    }
    return true;
}

void ExtractPageTest::ChooseSource(const CString& path)
{
    page->GetDlgItem(IDC_EXTRACT_SOURCE)->SetWindowText(path);
    Pump();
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
    item->SetChecked(checked);
    page->SendMessage(WM_DVDGRID_NOTIFY, DVDGRID_CHAPTER_CLICKED, reinterpret_cast<LPARAM>(item));
}

bool ExtractPageTest::ConvertAndWait(DWORD timeoutMs)
{
    page->Convert();
    if (!WaitFor([this] { return page->IsRunning(); }, 10000))
        return false;
    return WaitFor([this] { return !page->IsRunning(); }, timeoutMs);
}

std::string ExtractPageTest::Messages() const
{
    std::string text;
    for (size_t i = 0; i < app.messages.size(); ++i)
        text += std::to_string(app.messages[i]) + ": " + app.messageTexts[i].GetString() + "\n";
    return text;
}
