// Test helper of the shell's window tests.
#pragma once

#include <KorMessageBox.h>

#include <string>

// Answers the next message box (the framework's) of this thread with the
// answer (OK unless told) as soon as it has initialised; keeps its text.
class MessageBoxAnswerer
{
public:
    explicit MessageBoxAnswerer(UINT nAnswer = IDOK)
        : m_hHook(SetWindowsHookExA(WH_CALLWNDPROCRET, &AfterMessage, nullptr, GetCurrentThreadId())),
          m_nAnswer(nAnswer)
    {
        s_pCurrent = this;
    }
    ~MessageBoxAnswerer()
    {
        UnhookWindowsHookEx(m_hHook);
        s_pCurrent = nullptr;
    }
    MessageBoxAnswerer(const MessageBoxAnswerer&) = delete;
    MessageBoxAnswerer& operator=(const MessageBoxAnswerer&) = delete;
    const std::string& Text() const { return m_text; }

private:
    static LRESULT CALLBACK AfterMessage(int nCode, WPARAM wParam, LPARAM lParam)
    {
        const auto* pMessage = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
        if (nCode == HC_ACTION && pMessage->message == WM_INITDIALOG && s_pCurrent != nullptr &&
            s_pCurrent->m_text.empty() && GetDlgItem(pMessage->hwnd, IDC_KOR_MB_TEXT) != nullptr) {
            char text[512] = {};
            GetDlgItemTextA(pMessage->hwnd, IDC_KOR_MB_TEXT, text, sizeof(text));
            s_pCurrent->m_text = text;
            PostMessageA(pMessage->hwnd, WM_COMMAND, s_pCurrent->m_nAnswer, 0);
        }
        return CallNextHookEx(nullptr, nCode, wParam, lParam);
    }

    static inline MessageBoxAnswerer* s_pCurrent = nullptr;
    HHOOK m_hHook;
    UINT m_nAnswer;
    std::string m_text;
};
