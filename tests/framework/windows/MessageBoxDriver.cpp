/*
 * Answers a blocking message box through a thread timer that the box's own modal loop dispatches.
 * ShowAndAnswer puts both callbacks in g_waiting, where the timer and the window search read them,
 * so one box is served at a time.
 */
#include "MessageBoxDriver.h"

#include "KorMessageBox.h"
#include "WindowTestApp.h"

namespace {

struct Waiting
{
    std::function<bool(HWND)> isBox;
    std::function<void(HWND)> answer;
};

Waiting g_waiting;

BOOL CALLBACK TakeTheBox(HWND hWnd, LPARAM lParam)
{
    if (IsWindowVisible(hWnd) && g_waiting.isBox(hWnd)) {
        *reinterpret_cast<HWND*>(lParam) = hWnd;
        return FALSE;
    }
    return TRUE;
}

void CALLBACK AnswerWhenShown(HWND, UINT, UINT_PTR id, DWORD)
{
    HWND hBox = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), &TakeTheBox, reinterpret_cast<LPARAM>(&hBox));
    if (hBox == nullptr)
        return;
    // Stopped first, or the pumping below could let another tick answer again.
    KillTimer(nullptr, id);
    // Let it paint before it is looked at.
    PumpMessagesFor(800);
    g_waiting.answer(hBox);
}

}  // namespace

int ShowAndAnswer(const std::function<int()>& show, const std::function<bool(HWND)>& isBox,
                  const std::function<void(HWND)>& answer)
{
    g_waiting = {isBox, answer};
    UINT_PTR timer = SetTimer(nullptr, 0, 100, &AnswerWhenShown);
    int result = show();
    KillTimer(nullptr, timer);
    return result;
}

bool IsKorMessageBox(HWND hWnd)
{
    return GetDlgItem(hWnd, IDC_KOR_MB_TEXT) != nullptr;
}

void Click(HWND hDialog, int nID)
{
    // Posted, so the answer callback returns before the box closes.
    PostMessageA(hDialog, WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(hDialog, nID)));
}
