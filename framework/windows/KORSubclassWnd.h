// Window-procedure hooks that several objects can put on the same window in
// any order: each window has a chain of hooks, the newest first, ending in
// the window's own procedure.
#pragma once

#include <afx.h>

class CKORSubclassWnd
{
public:
    CKORSubclassWnd() = default;
    // Unhooks when still hooked.
    virtual ~CKORSubclassWnd();
    CKORSubclassWnd(const CKORSubclassWnd&) = delete;
    CKORSubclassWnd& operator=(const CKORSubclassWnd&) = delete;

    // Hooks the window (a null window unhooks the current one); TRUE.
    BOOL SetWindow(HWND hWnd);
    HWND GetHookedWindow() const { return m_hWnd; }

    // Passes the message on to the next hook, or to the window's own procedure.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);

private:
    friend LRESULT CALLBACK KorSubclassProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    void Unhook();

    HWND m_hWnd = nullptr;
    WNDPROC m_pfnOriginal = nullptr;
    CKORSubclassWnd* m_pNext = nullptr;
};

// The window procedure of every hooked window.
LRESULT CALLBACK KorSubclassProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
