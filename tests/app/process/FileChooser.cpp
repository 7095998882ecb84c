/*
 * Finds the open chooser by enumerating top-level windows for a visible one with either caption,
 * then works it with real mouse and keyboard input. Rows of its shell list are found by name and
 * clicked into one selection, which OK takes as a whole. Callers look the window up first and pass
 * its handle on; picking succeeds only once that window is gone.
 */
#include "FileChooser.h"

#include "ChildProcess.h"
#include "RemoteListView.h"
#include "UserInput.h"

namespace processtests {

namespace {

const char kFilesCaption[] = "Select files by dragging them into the list at the bottom";
const char kFoldersCaption[] = "Select Files or Folders by dragging them into the bottom list";
const int kShellList = 50032;

BOOL CALLBACK FindChooserProc(HWND hWnd, LPARAM lParam)
{
    char text[256] = {};
    GetWindowTextA(hWnd, text, sizeof(text));
    if (!IsWindowVisible(hWnd) || (strcmp(text, kFilesCaption) != 0 && strcmp(text, kFoldersCaption) != 0))
        return TRUE;
    *reinterpret_cast<HWND*>(lParam) = hWnd;
    // FALSE ends the enumeration at the first match; without a match the caller's handle stays
    // null.
    return FALSE;
}

}  // namespace

HWND FindFileChooser()
{
    HWND hChooser = nullptr;
    EnumWindows(FindChooserProc, reinterpret_cast<LPARAM>(&hChooser));
    return hChooser;
}

std::vector<std::string> ChooserListedNames(HWND hChooser)
{
    return ListRowNames(GetDlgItem(hChooser, kShellList));
}

bool PickInFileChooser(HWND hChooser, const std::vector<std::string>& names)
{
    HWND hList = GetDlgItem(hChooser, kShellList);
    if (hList == nullptr || !BringToFront(hChooser))
        return false;
    for (size_t i = 0; i < names.size(); ++i) {
        int row = -1;
        // A list still filling is waited for: each name is looked up again for up to 10 s.
        if (!WaitUntil([&] { return (row = FindListRow(hList, names[i])) >= 0; }, 10000))
            return false;
        if (i == 0) {
            ClickListRow(hList, row);
        } else {
            // Ctrl is down for this one click, so the row joins the selection instead of replacing
            // it.
            INPUT control = {};
            control.type = INPUT_KEYBOARD;
            control.ki.wVk = VK_CONTROL;
            SendInput(1, &control, sizeof(control));
            ClickListRow(hList, row);
            control.ki.dwFlags = KEYEVENTF_KEYUP;
            SendInput(1, &control, sizeof(control));
        }
    }
    // A double-click would add them one by one; the selection and OK add them all.
    ClickWindow(GetDlgItem(hChooser, IDOK));
    return WaitUntil([hChooser] { return !IsWindow(hChooser); }, 10000);
}

}  // namespace processtests
