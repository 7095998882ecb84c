/*
 * Hosts the conversion page in a plain frame and operates it through the messages that its
 * controls would send. MakePage has to run first, since the other helpers use the page it creates.
 * Start opens a modal dialog and does not return until that closes, so StartAndDrive sets a thread
 * timer whose callback finds the open windows and hands the progress dialog to the test. The
 * callbacks reach the test's function and its list of texts through g_state.
 */
#include "ConvertPageFixture.h"

#include "ConversionResource.h"

#include "support/DShowTestGraph.h"

bool ConvertPageTestApp::EditMetaInformation(CWnd*, CString& artist, CString& title, CString& comment)
{
    // The texts are recorded before the answer is chosen, so a refused request is seen too; it
    // leaves the page's strings as they were.
    metaShown.push_back(artist + "|" + title + "|" + comment);
    if (!metaOk)
        return false;
    artist = metaArtist;
    title = metaTitle;
    comment = metaComment;
    return true;
}

ConvertPageTest::~ConvertPageTest()
{
    // Destroying the frame takes the page's window with it while app and folder, members of this
    // fixture, still exist.
    if (frame.GetSafeHwnd())
        frame.DestroyWindow();
}

CAudioVideoConvertForm& ConvertPageTest::MakePage(int videoCodec)
{
    app.WriteProfileInt("Settings", "VideoCodec", videoCodec);
    EXPECT_TRUE(
        frame.CreateEx(0, AfxRegisterWndClass(0), "Frame", WS_POPUP | WS_VISIBLE, 0, 0, 900, 700, nullptr, nullptr));
    page = new CAudioVideoConvertForm;
    EXPECT_TRUE(
        page->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 900, 700), &frame, AFX_IDW_PANE_FIRST));
    // No document template or frame class is at work here to make these two calls, so they are
    // made by hand.
    page->OnInitialUpdate();
    page->OnActivateView(TRUE, page, nullptr);
    Pump();
    return *page;
}

CString ConvertPageTest::Media(LPCSTR name)
{
    return testsupport::BuildMediaPath(CString("containers\\") + name);
}

// The notification goes straight to the page and the list's own state doesn't change, so rows that
// must be selected need SelectRows first.
void ConvertPageTest::SendListNotify(UINT code, int row, int column, CPoint point)
{
    NMITEMACTIVATE notify = {};
    notify.hdr.hwndFrom = page->GetList().GetSafeHwnd();
    notify.hdr.idFrom = IDC_CONVERT_LIST;
    notify.hdr.code = code;
    notify.iItem = row;
    notify.iSubItem = column;
    notify.ptAction = point;
    page->SendMessage(WM_NOTIFY, IDC_CONVERT_LIST, reinterpret_cast<LPARAM>(&notify));
}

void ConvertPageTest::SendListKey(WORD key)
{
    NMLVKEYDOWN notify = {};
    notify.hdr.hwndFrom = page->GetList().GetSafeHwnd();
    notify.hdr.idFrom = IDC_CONVERT_LIST;
    notify.hdr.code = LVN_KEYDOWN;
    notify.wVKey = key;
    page->SendMessage(WM_NOTIFY, IDC_CONVERT_LIST, reinterpret_cast<LPARAM>(&notify));
}

void ConvertPageTest::SelectRows(const std::vector<int>& rows)
{
    // Earlier selections are cleared first, so the given rows end up as the whole selection and an
    // empty vector selects nothing.
    CXListCtrl& list = page->GetList();
    for (int row = 0; row < list.GetItemCount(); ++row)
        list.SetItemState(row, 0, LVIS_SELECTED);
    for (int row : rows)
        list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
}

void ConvertPageTest::Command(UINT id)
{
    page->SendMessage(WM_COMMAND, id);
}

void ConvertPageTest::AddFiles(std::initializer_list<CString> paths)
{
    CStringArray files;
    for (const CString& path : paths)
        files.Add(path);
    page->AddFiles(files);
}

CConvertInfo* ConvertPageTest::Entry(size_t index)
{
    // FindIndex gives null for an index past the end, which becomes a null entry for the caller.
    POSITION pos = page->GetEntries().entries.FindIndex(static_cast<INT_PTR>(index));
    return pos != nullptr ? page->GetEntries().entries.GetAt(pos) : nullptr;
}

namespace {

struct DriveState
{
    const std::function<void(CDSGTaskProgressDlg&)>* drive = nullptr;
    std::vector<CString>* boxes = nullptr;
    bool dialogSeen = false;
};
// Global because a timer callback has no parameter for the caller's data. The pointers are set for
// the length of one StartAndDrive call.
DriveState g_state;

BOOL CALLBACK DriveWindow(HWND window, LPARAM)
{
    char name[16] = {};
    GetClassNameA(window, name, sizeof(name));
    // #32770 is the window class of system dialogs and message boxes. Returning TRUE goes on to
    // the next window.
    if (!IsWindowVisible(window) || strcmp(name, "#32770") != 0)
        return TRUE;
    // The permanent map knows only windows that have a C++ object of their own, so a system
    // message box gives null here and is handled below.
    if (auto* dialog = dynamic_cast<CDSGTaskProgressDlg*>(CWnd::FromHandlePermanent(window))) {
        g_state.dialogSeen = true;
        (*g_state.drive)(*dialog);
        return TRUE;
    }
    // A system message box: its text kept, Yes or OK pressed.
    for (int answer : {IDYES, IDOK}) {
        // Yes is looked for before OK, and the first button found is pressed.
        if (GetDlgItem(window, answer) != nullptr) {
            char text[1024] = {};
            GetDlgItemTextA(window, 0xFFFF, text, sizeof(text));
            g_state.boxes->push_back(text);
            // Posted and not sent, so the box closes only after this callback has returned.
            PostMessageA(window, WM_COMMAND, answer, 0);
            break;
        }
    }
    return TRUE;
}

VOID CALLBACK DriveDialogs(HWND, UINT, UINT_PTR, DWORD)
{
    EnumThreadWindows(GetCurrentThreadId(), DriveWindow, 0);
}

}  // namespace

bool ConvertPageTest::StartAndDrive(const std::function<void(CDSGTaskProgressDlg& dialog)>& drive)
{
    // Starts with dialogSeen false, so the result tells about this run alone.
    g_state = DriveState{&drive, &boxes, false};
    // A timer without a window is dispatched by whatever message loop the thread is running,
    // including that of a modal dialog. Its id is the returned value, which KillTimer needs.
    const UINT_PTR timer = SetTimer(nullptr, 0, 100, DriveDialogs);
    Command(IDC_CONVERT_START);
    KillTimer(nullptr, timer);
    // The function belongs to the caller, so its address is not kept beyond this call.
    g_state.drive = nullptr;
    return g_state.dialogSeen;
}
