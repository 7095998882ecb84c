/*
 * Clicks a button in message boxes that open on the constructing thread. A 50 ms timer looks
 * through that thread's windows, and one global pointer leads the static callback back to the
 * object, so only one may live at a time. The thread must keep dispatching messages, or the timer
 * never fires.
 */
#include "MessageBoxAnswer.h"

#include "KorMessageBox.h"

namespace {

CMessageBoxAnswer* g_pAnswer = nullptr;

BOOL CALLBACK FindShownBox(HWND hWnd, LPARAM lParam)
{
    if (!::IsWindowVisible(hWnd) || ::GetDlgItem(hWnd, IDC_KOR_MB_TEXT) == nullptr)
        return TRUE;
    *reinterpret_cast<HWND*>(lParam) = hWnd;
    return FALSE;
}

}  // namespace

CMessageBoxAnswer::CMessageBoxAnswer(int nButton)
    : m_nButton(nButton), m_nTimer(::SetTimer(nullptr, 0, 50, &CMessageBoxAnswer::OnTimer))
{
    g_pAnswer = this;
}

CMessageBoxAnswer::~CMessageBoxAnswer()
{
    ::KillTimer(nullptr, m_nTimer);
    g_pAnswer = nullptr;
}

void CALLBACK CMessageBoxAnswer::OnTimer(HWND, UINT, UINT_PTR, DWORD)
{
    HWND hBox = nullptr;
    ::EnumThreadWindows(::GetCurrentThreadId(), &FindShownBox, reinterpret_cast<LPARAM>(&hBox));
    if (hBox == nullptr || g_pAnswer == nullptr)
        return;
    char text[512] = {};
    ::GetDlgItemTextA(hBox, IDC_KOR_MB_TEXT, text, sizeof(text));
    g_pAnswer->texts.push_back(text);
    // Index 1 gives IDC_KOR_MB_BUTTON1 + 1, so the button IDs must be consecutive.
    const int nID = IDC_KOR_MB_BUTTON1 + g_pAnswer->m_nButton;
    ::SendMessageA(hBox, WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(hBox, nID)));
}
