/*
 * Lets a test's action open the file chooser, reads the label, list and tree while it is shown,
 * and cancels it. A repeating thread timer searches the calling thread's windows; once it finds
 * the chooser it stops itself, waits for the list to fill and stores the reading through g_pShown.
 * The timer runs on the calling thread's message loop, so it also works while the action is held
 * up inside a modal dialog.
 */
#include "ShownFileChooser.h"

#include "support/ThreadPump.h"

#include <BCGCBProInc.h>
#include <KorBrowseForFilesDlg.h>
#include <KorProfileKey.h>

#include <algorithm>

namespace testsupport {

namespace {

// Where the timer callback stores its reading; null outside a ReadFileChooserOpenedBy call.
ShownFileChooser* g_pShown = nullptr;

BOOL CALLBACK TakeTheChooser(HWND hWnd, LPARAM lParam)
{
    // The chooser is recognised by one of its controls, not by its title. TRUE goes on to the next
    // window, and FALSE ends the enumeration at the first match.
    if (GetDlgItem(hWnd, IDC_KOR_BFF_CHOSEN_LIST) == nullptr || !IsWindowVisible(hWnd))
        return TRUE;
    *reinterpret_cast<HWND*>(lParam) = hWnd;
    return FALSE;
}

CString WindowText(HWND hWnd)
{
    char text[1024] = {};
    GetWindowTextA(hWnd, text, sizeof(text));
    return text;
}

std::vector<CString> SortedRowNames(HWND hList)
{
    std::vector<CString> names;
    for (int i = 0; i < ListView_GetItemCount(hList); ++i) {
        char text[MAX_PATH] = {};
        ListView_GetItemText(hList, i, 0, text, sizeof(text));
        names.emplace_back(text);
    }
    // Sorting frees the tests from the order in which the control shows its rows.
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<CString> SortedChildFolders(HWND hTree)
{
    std::vector<CString> names;
    const HTREEITEM hShown = TreeView_GetSelection(hTree);
    if (hShown == nullptr)
        return names;
    // A tree may add a node's children only when it is expanded, so this comes before they are
    // read.
    TreeView_Expand(hTree, hShown, TVE_EXPAND);
    for (HTREEITEM hChild = TreeView_GetChild(hTree, hShown); hChild != nullptr;
         hChild = TreeView_GetNextSibling(hTree, hChild)) {
        char text[MAX_PATH] = {};
        TVITEMA item = {};
        item.mask = TVIF_TEXT;
        item.hItem = hChild;
        item.pszText = text;
        item.cchTextMax = sizeof(text);
        TreeView_GetItem(hTree, &item);
        names.emplace_back(text);
    }
    std::sort(names.begin(), names.end());
    return names;
}

CString LabelTip(HWND hDlg, HWND hLabel)
{
    // Tooltips are top-level windows, so the search starts at the desktop and keeps those owned by
    // the dialog. There can be several, and the first with a text for this label is taken.
    for (HWND hTip = FindWindowExA(nullptr, nullptr, TOOLTIPS_CLASSA, nullptr); hTip != nullptr;
         hTip = FindWindowExA(nullptr, hTip, TOOLTIPS_CLASSA, nullptr)) {
        if (GetWindow(hTip, GW_OWNER) != hDlg)
            continue;
        // The ANSI message gives at most 80 characters.
        wchar_t text[INFOTIPSIZE] = {};
        TOOLINFOW info = {};
        info.cbSize = sizeof(info);
        info.hwnd = hDlg;
        info.uId = reinterpret_cast<UINT_PTR>(hLabel);
        // With this flag uId is read as the label's window handle instead of a plain number.
        info.uFlags = TTF_IDISHWND;
        info.lpszText = text;
        SendMessageW(hTip, TTM_GETTEXTW, INFOTIPSIZE, reinterpret_cast<LPARAM>(&info));
        if (text[0] != L'\0')
            return CString(text);
    }
    return CString();
}

}  // namespace

bool MakeChooserFolder(const CString& folder, const std::vector<CString>& names, UINT rememberNumber)
{
    for (const CString& name : names) {
        // CREATE_NEW fails on an existing file, so a duplicate in names makes the function return
        // false.
        HANDLE hFile = CreateFileA(folder + "\\" + name, GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
        if (hFile == INVALID_HANDLE_VALUE)
            return false;
        CloseHandle(hFile);
    }
    if (!CreateDirectoryA(folder + "\\album", nullptr))
        return false;
    const KorProfileKey key = KorDialogProfileKey(rememberNumber);
    // The folder goes into the application's profile, so an MFC application object must exist by
    // now.
    return AfxGetApp()->WriteProfileString(key.section, key.entry, folder) != FALSE;
}

ShownFileChooser ReadFileChooser(HWND hDlg)
{
    ShownFileChooser shown;
    shown.shown = true;
    const HWND hLabel = GetDlgItem(hDlg, IDC_KOR_BFF_LABEL);
    shown.label = WindowText(hLabel);
    RECT client = {};
    GetClientRect(hLabel, &client);
    shown.labelWidth = client.right - client.left;
    HDC hDC = GetDC(hLabel);
    // The text has to be measured in the label's own font, or its width could not be compared with
    // labelWidth.
    const HGDIOBJ hOld = SelectObject(hDC, reinterpret_cast<HGDIOBJ>(SendMessageA(hLabel, WM_GETFONT, 0, 0)));
    SIZE extent = {};
    GetTextExtentPoint32A(hDC, shown.label, shown.label.GetLength(), &extent);
    SelectObject(hDC, hOld);
    ReleaseDC(hLabel, hDC);
    shown.labelTextWidth = extent.cx;
    shown.labelTip = LabelTip(hDlg, hLabel);
    shown.listed = SortedRowNames(GetDlgItem(hDlg, IDC_KOR_BFF_SHELL_LIST));
    shown.subFolders = SortedChildFolders(GetDlgItem(hDlg, IDC_KOR_BFF_TREE));
    return shown;
}

namespace {

VOID CALLBACK ReadWhenShown(HWND, UINT, UINT_PTR id, DWORD)
{
    HWND hDlg = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), &TakeTheChooser, reinterpret_cast<LPARAM>(&hDlg));
    // While no chooser is visible the timer stays set, and the next tick looks again.
    if (hDlg == nullptr || g_pShown == nullptr)
        return;
    // The timer is stopped before the pumping below, which would otherwise dispatch it again and
    // start a second reading inside this one.
    KillTimer(nullptr, id);
    // The list fills after the dialog shows, late on a busy machine; the folders here are never empty.
    PumpUntil([&] { return ListView_GetItemCount(GetDlgItem(hDlg, IDC_KOR_BFF_SHELL_LIST)) > 0; }, 10000);
    // The wait above ends at the first row, so the remaining rows get a little more time to
    // arrive.
    PumpFor(300);
    *g_pShown = ReadFileChooser(hDlg);
    // The cancel is posted, so the dialog handles it after this callback has returned to the
    // message loop.
    PostMessageA(hDlg, WM_COMMAND, IDCANCEL, 0);
}

}  // namespace

ShownFileChooser ReadFileChooserOpenedBy(const std::function<void()>& action)
{
    // The chooser's lists need the shell manager that the program's application makes.
    CBCGWorkspace().InitShellManager();
    ShownFileChooser shown;
    g_pShown = &shown;
    const UINT_PTR timer = SetTimer(nullptr, 0, 100, &ReadWhenShown);
    action();
    // A toolbar button posts its command: the chooser opens from the queue.
    PumpUntil([&] { return shown.shown; }, 5000);
    // If no chooser appeared, the timer is still set here. It is stopped and the pointer cleared
    // before the local result goes, and shown.shown stays false to tell the caller.
    KillTimer(nullptr, timer);
    g_pShown = nullptr;
    return shown;
}

bool ClickToolBarButton(CWnd& parent, UINT command)
{
    for (CWnd* pChild = parent.GetWindow(GW_CHILD); pChild != nullptr; pChild = pChild->GetWindow(GW_HWNDNEXT)) {
        // A child without a permanent MFC object, or one that is no toolbar, gives null here and
        // is passed over by way of index -1.
        auto* pBar = dynamic_cast<CBCGToolBar*>(CWnd::FromHandlePermanent(pChild->GetSafeHwnd()));
        const int index = pBar != nullptr ? pBar->CommandToIndex(command) : -1;
        if (index < 0)
            continue;
        CRect rect;
        pBar->GetItemRect(index, &rect);
        // Mouse messages carry client coordinates, and the button's rectangle is taken from the
        // bar itself, so its centre needs no conversion.
        const LPARAM point = MAKELPARAM(rect.CenterPoint().x, rect.CenterPoint().y);
        pBar->SendMessage(WM_MOUSEMOVE, 0, point);
        pBar->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, point);
        pBar->SendMessage(WM_LBUTTONUP, 0, point);
        return true;
    }
    return false;
}

}  // namespace testsupport
