/*
 * Finds a dialog that another thread or process shows, reads its message text and can press a
 * button on it. WaitForDialog goes through the top-level windows every 20 ms until MatchWindow
 * accepts one or the time is up, and AnswerMessageBox adds the button press to it. A Search
 * carries the conditions into the callback and the window out of it. The press is posted, so the
 * caller may get the text back while the box is still open.
 */
#include "MessageBoxWatch.h"

namespace setuptest {

namespace {

struct Search
{
    const char* caption;
    DWORD processId;
    HWND found;
};

BOOL CALLBACK MatchWindow(HWND window, LPARAM parameter)
{
    auto* search = reinterpret_cast<Search*>(parameter);
    char className[32] = {};
    char caption[256] = {};
    GetClassNameA(window, className, sizeof className);
    GetWindowTextA(window, caption, sizeof caption);
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    // setup's progress window carries the same caption; nobody answers it.
    const bool progressWindow = FindWindowExA(window, nullptr, "msctls_progress32", nullptr) != nullptr;
    // "#32770" is the window class of the system's dialogs. Caption and class must match whole,
    // and process id 0 accepts any process.
    if (IsWindowVisible(window) && strcmp(className, "#32770") == 0 && strcmp(caption, search->caption) == 0 &&
        !progressWindow && (search->processId == 0 || search->processId == processId)) {
        search->found = window;
        // FALSE ends the enumeration, so the first match is kept.
        return FALSE;
    }
    return TRUE;
}

}  // namespace

SeenBox WaitForDialog(const char* caption, DWORD waitMs, DWORD processId)
{
    SeenBox seen;
    // The elapsed time is an unsigned difference, which stays right when the tick count wraps to
    // 0. The loop looks at least once, even with a wait of 0.
    DWORD start = GetTickCount();
    do {
        Search search{caption, processId, nullptr};
        EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&search));
        if (search.found) {
            seen.found = true;
            seen.window = search.found;
            char text[2048] = {};
            // A dialog without a control of this id, which a message box uses for its text, is
            // still found but leaves text empty.
            GetDlgItemTextA(search.found, 0xFFFF, text, sizeof text);
            seen.text = text;
            return seen;
        }
        Sleep(20);
    } while (GetTickCount() - start < waitMs);
    return seen;
}

SeenBox AnswerMessageBox(const char* caption, int button, DWORD waitMs, DWORD processId)
{
    SeenBox seen = WaitForDialog(caption, waitMs, processId);
    if (seen.found)
        PostMessageA(seen.window, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
    return seen;
}

}  // namespace setuptest
