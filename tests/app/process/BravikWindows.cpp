/*
 * Bravik is observed from outside its process: window enumerations match captions, control ids and
 * style bits, while its registry profile, simulated keys and posted messages steer it. A search
 * passes its callback the address of a result through LPARAM; the callback returns TRUE to go on
 * and FALSE to stop at a match, so a result still null or empty means that nothing matched. No
 * window handle is kept between calls, so each call sees the windows as they are then. Opening a
 * task builds on these searches: it finds the main window and the pane, moves the focus with keys,
 * then polls the shown header.
 */
#include "BravikWindows.h"

#include "UserInput.h"
#include "support/ProgramProfile.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <vector>

namespace processtests {

const char kBravikProfileKey[] = "Software\\Pellworth Media\\Bravik";

namespace {

const int kHeaderId = 1010;
// The framework's message box: its text control and its first button.
const int kMessageBoxText = 50041;
const int kMessageBoxFirstButton = 50035;
// The task pane's window: its id and the control-bar bits of its style.
const int kTasksPaneId = 0xE000;
const LONG kTasksPaneBits = 0x1408;

// Text past 1023 characters is cut off; a window without text, or one already gone, gives an empty
// string.
std::string WindowText(HWND hWnd)
{
    char text[1024] = {};
    GetWindowTextA(hWnd, text, sizeof(text));
    return text;
}

BOOL CALLBACK FindMainWindowProc(HWND hWnd, LPARAM lParam)
{
    // The search at position 0 is a prefix test: "Bravik - A - B" matches, "Bravik Setup" does
    // not. The owning process is not compared.
    const std::string caption = WindowText(hWnd);
    // The radio page adds the playing title: "Bravik - Artist - Title".
    if (!IsWindowVisible(hWnd) || (caption != "Bravik" && caption.rfind("Bravik - ", 0) != 0))
        return TRUE;
    *reinterpret_cast<HWND*>(lParam) = hWnd;
    return FALSE;
}

BOOL CALLBACK FindShownHeader(HWND hWnd, LPARAM lParam)
{
    // Pages share the header's id. IsWindowVisible also looks at the parents, so the header of a
    // hidden page is passed over.
    if (GetDlgCtrlID(hWnd) == kHeaderId && IsWindowVisible(hWnd)) {
        *reinterpret_cast<std::string*>(lParam) = WindowText(hWnd);
        return FALSE;
    }
    return TRUE;
}

struct PageSearch
{
    // Borrowed from the caller, which is safe to read because the enumeration ends before the
    // caller returns.
    const std::string* header;
    HWND page;
};

BOOL CALLBACK FindPageByHeader(HWND hWnd, LPARAM lParam)
{
    auto* search = reinterpret_cast<PageSearch*>(lParam);
    if (GetDlgCtrlID(hWnd) != kHeaderId || !IsWindowVisible(hWnd) || *search->header != WindowText(hWnd))
        return TRUE;
    // The enumeration visits descendants at every depth; the page is the header's direct parent.
    search->page = GetParent(hWnd);
    return FALSE;
}

struct HeaderCount
{
    const std::string* header;
    int count;
};

BOOL CALLBACK CountHeaders(HWND hWnd, LPARAM lParam)
{
    auto* search = reinterpret_cast<HeaderCount*>(lParam);
    if (GetDlgCtrlID(hWnd) == kHeaderId && *search->header == WindowText(hWnd))
        ++search->count;
    // Never stops early, so a page created twice counts as 2.
    return TRUE;
}

struct TopLevelSearch
{
    // 0 accepts windows of any process.
    DWORD processId;
    const std::function<bool(HWND)>* matches;
    HWND found;
};

BOOL CALLBACK FindTopLevelProc(HWND hWnd, LPARAM lParam)
{
    auto* search = reinterpret_cast<TopLevelSearch*>(lParam);
    DWORD processId = 0;
    GetWindowThreadProcessId(hWnd, &processId);
    // The caller's test comes last, so it runs only for visible windows of the wanted process.
    if (!IsWindowVisible(hWnd) || (search->processId != 0 && processId != search->processId) ||
        !(*search->matches)(hWnd))
        return TRUE;
    search->found = hWnd;
    return FALSE;
}

BOOL CALLBACK FindMessageBoxProc(HWND hWnd, LPARAM lParam)
{
    // A box is known by its text control, not by its caption or class.
    if (!IsWindowVisible(hWnd) || GetDlgItem(hWnd, kMessageBoxText) == nullptr)
        return TRUE;
    *reinterpret_cast<HWND*>(lParam) = hWnd;
    return FALSE;
}

BOOL CALLBACK FindTasksPaneProc(HWND hWnd, LPARAM lParam)
{
    // All the bits must be set: a style holding 0x1400 but not 0x0008 is refused.
    if (GetDlgCtrlID(hWnd) != kTasksPaneId || (GetWindowLongA(hWnd, GWL_STYLE) & kTasksPaneBits) != kTasksPaneBits)
        return TRUE;
    *reinterpret_cast<HWND*>(lParam) = hWnd;
    return FALSE;
}

HWND TasksPane()
{
    HWND hPane = nullptr;
    if (HWND hMain = MainWindow())
        EnumChildWindows(hMain, FindTasksPaneProc, reinterpret_cast<LPARAM>(&hPane));
    return hPane;
}

// Tab goes round the page's controls and the pane. Each Tab is taken in
// before the next: Tabs queued ahead of a busy window carry the focus past the pane.
bool TabToPane(HWND hMain, HWND hPane)
{
    // Sends no key when the pane already has the focus; the limit of 80 ends the loop if the pane
    // is never reached.
    for (int presses = 0; presses < 80 && FocusOfThreadOf(hMain) != hPane; ++presses) {
        // Read before the key goes out, or a quick focus change would be missed and the wait would
        // run its full 2 s.
        const HWND hBefore = FocusOfThreadOf(hMain);
        PressKey(VK_TAB);
        WaitUntil([&] { return FocusOfThreadOf(hMain) != hBefore; }, 2000);
    }
    // The loop also ends when the presses run out, so the focus decides the result.
    return FocusOfThreadOf(hMain) == hPane;
}

}  // namespace

CString BravikPath()
{
    return testsupport::ProgramFolder() + "Bravik.exe";
}

void ResetBravikProfile()
{
    testsupport::ResetProgramProfile(kBravikProfileKey);
}

void SetBravikProfileString(LPCSTR section, LPCSTR entry, LPCSTR value)
{
    const std::string key = std::string(kBravikProfileKey) + "\\" + section;
    // The size counts the terminating null: "ab" is stored as 3 bytes.
    RegSetKeyValueA(HKEY_CURRENT_USER, key.c_str(), entry, REG_SZ, value, static_cast<DWORD>(strlen(value) + 1));
}

void SetBravikProfileNumber(LPCSTR section, LPCSTR entry, DWORD value)
{
    const std::string key = std::string(kBravikProfileKey) + "\\" + section;
    RegSetKeyValueA(HKEY_CURRENT_USER, key.c_str(), entry, REG_DWORD, &value, sizeof(value));
}

void RememberChooserFolder(UINT rememberNumber, LPCSTR folder)
{
    CString entry;
    // Four hexadecimal digits, padded with zeros: 163 gives "DLG_00A3_6D98".
    entry.Format("DLG_%4.4X_6D98", rememberNumber);
    SetBravikProfileString("MRU", entry, folder);
}

HWND MainWindow()
{
    HWND hWnd = nullptr;
    EnumWindows(FindMainWindowProc, reinterpret_cast<LPARAM>(&hWnd));
    return hWnd;
}

std::string ShownPage()
{
    std::string header;
    if (HWND hMain = MainWindow())
        EnumChildWindows(hMain, FindShownHeader, reinterpret_cast<LPARAM>(&header));
    return header;
}

HWND PageWithHeader(const std::string& header)
{
    PageSearch search = {&header, nullptr};
    if (HWND hMain = MainWindow())
        EnumChildWindows(hMain, FindPageByHeader, reinterpret_cast<LPARAM>(&search));
    return search.page;
}

bool StartedToAPage(ChildProcess& bravik)
{
    // A failed start returns at once instead of waiting out the minute.
    return bravik.Started() && WaitUntil([] { return !ShownPage().empty(); }, 60000);
}

void CloseRunningInstance(ChildProcess& running)
{
    // The second start has to end by itself before the first is expected to exit with code 0. The
    // checks are EXPECTs, so a failed one still lets the following ones run.
    ChildProcess closer(BravikPath(), "close");
    EXPECT_NE(static_cast<DWORD>(STILL_ACTIVE), closer.WaitForExit(60000));
    EXPECT_EQ(0u, running.WaitForExit(60000));
    EXPECT_TRUE(WaitUntil([] { return MainWindow() == nullptr; }, 10000));
}

bool OpenTaskFromPane(const std::string& header)
{
    // The tasks as the pane shows them, top to bottom, named as their pages' headers.
    static const char* const kTasks[] = {
        "Convert",   "Extract Audio CD/DVD", "Capture Audio", "Internet Radio Recorder", "General", "View", "Update",
        "Info About"};
    // Compares the text, not the pointers. An unknown name ends in false below, before any key is
    // sent.
    const auto task = std::find(std::begin(kTasks), std::end(kTasks), header);
    HWND hMain = MainWindow();
    HWND hPane = TasksPane();
    if (task == std::end(kTasks) || hMain == nullptr || hPane == nullptr || !BringToFront(hMain))
        return false;
    if (!TabToPane(hMain, hPane))
        return false;
    // Up to the first task, down to the one wanted: the pane has the focus, and keeps it.
    for (size_t i = 0; i < std::size(kTasks); ++i)
        PressKey(VK_UP);
    // From the top, the task's index is the number of presses: "Internet Radio Recorder" takes 3.
    // The table must therefore keep the pane's order.
    for (auto i = std::begin(kTasks); i != task; ++i)
        PressKey(VK_DOWN);
    PressKey(VK_RETURN);
    // A page made on first use can take a while on a busy machine.
    return WaitUntil([&] { return ShownPage() == header; }, 30000);
}

int CountPagesWithHeader(const std::string& header)
{
    HeaderCount search = {&header, 0};
    if (HWND hMain = MainWindow())
        EnumChildWindows(hMain, CountHeaders, reinterpret_cast<LPARAM>(&search));
    return search.count;
}

HWND FindShownTopLevel(DWORD processId, const std::function<bool(HWND)>& matches)
{
    TopLevelSearch search = {processId, &matches, nullptr};
    EnumWindows(FindTopLevelProc, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND FindTopLevelWindow(const std::string& caption, DWORD processId)
{
    return FindShownTopLevel(processId, [&](HWND hWnd) { return WindowText(hWnd) == caption; });
}

bool HasClass(HWND hWnd, const char* className)
{
    // A class name longer than 63 characters is cut off and cannot match.
    char name[64] = {};
    GetClassNameA(hWnd, name, sizeof(name));
    return _stricmp(name, className) == 0;
}

std::string DialogItemText(HWND hDialog, int id)
{
    // Stays empty when the dialog has no such item.
    char text[1024] = {};
    GetDlgItemTextA(hDialog, id, text, sizeof(text));
    return text;
}

HWND FindMessageBox()
{
    HWND hBox = nullptr;
    EnumWindows(FindMessageBoxProc, reinterpret_cast<LPARAM>(&hBox));
    return hBox;
}

std::string MessageBoxText(HWND hBox)
{
    return DialogItemText(hBox, kMessageBoxText);
}

std::string AnswerMessageBoxWithFirstButton()
{
    return AnswerMessageBoxWithButton(0);
}

std::string AnswerMessageBoxWithButton(int index)
{
    HWND hBox = FindMessageBox();
    // Lets callers poll: an empty string means that no box was there to answer.
    if (hBox == nullptr)
        return std::string();
    // Read before the answer, which destroys the box and its text control.
    const std::string text = MessageBoxText(hBox);
    // Buttons have consecutive ids: index 1 is 50036.
    const int button = kMessageBoxFirstButton + index;
    // Posted, not sent, so the call returns without waiting for the box's handler; no focus or
    // mouse position is needed.
    PostMessageA(hBox, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(hBox, button)));
    // Gone before the next box is looked for.
    WaitUntil([hBox] { return !IsWindow(hBox); }, 10000);
    return text;
}

}  // namespace processtests
