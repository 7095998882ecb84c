#include "BurnPageFixture.h"

#include "CutlaneDevices.h"

#include <Cutlane.h>

#include <shlwapi.h>

void BurnPageTest::SetUp()
{
    for (int index : {0, 1})
        CreateDirectoryA(RecorderFolder(index), nullptr);
    SetEnvironmentVariableA("BRAVIK_VIRTUAL_RECORDERS", RecorderFolder(0) + ";" + RecorderFolder(1));
    PutDisc(0, CutlaneLib::MEDIA_CD_R, "blank", 737280000);
    PutDisc(1, CutlaneLib::MEDIA_DVD_R, "blank", 4700000000ull);
    Cutlane::g_Devices.Scan();
}

void BurnPageTest::TearDown()
{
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
    page->OnInitialUpdate();
    page->OnActivateView(TRUE, page, nullptr);
    Pump();
    return *page;
}

void BurnPageTest::ChooseWriter(int row)
{
    CComboBox& combo = Combo(IDC_CD_BURN_DRIVE);
    combo.SetCurSel(row);
    page->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_CD_BURN_DRIVE, CBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(combo.GetSafeHwnd()));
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
    list.SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    for (int row : rows)
        list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    if (rows.size() > 0)
        list.SendMessage(LVM_SETSELECTIONMARK, 0, *rows.begin());
}
