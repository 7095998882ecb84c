// Test helper of the shell's window tests: the controls of a page in the
// order Tab reaches them, and whether that order reads the page from top to
// bottom and, within a row, from left to right; keys pressed as the user does.
#pragma once

#include <afxwin.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

// The page's controls from its first tab stop until Tab comes round.
inline std::vector<HWND> TabWindows(CWnd& page)
{
    std::vector<HWND> windows;
    const HWND hFirst = ::GetNextDlgTabItem(page.m_hWnd, nullptr, FALSE);
    for (HWND h = hFirst; h != nullptr && windows.size() < 100;) {
        windows.push_back(h);
        h = ::GetNextDlgTabItem(page.m_hWnd, h, FALSE);
        if (h == hFirst)
            break;
    }
    return windows;
}

// Their ids.
inline std::vector<int> TabOrder(CWnd& page)
{
    std::vector<int> ids;
    for (HWND h : TabWindows(page))
        ids.push_back(::GetDlgCtrlID(h));
    return ids;
}

// Controls whose tops differ by less than a row's slack share a row.
inline void ExpectReadingOrder(const std::vector<HWND>& windows)
{
    const int nRowSlack = 6;
    for (size_t i = 1; i < windows.size(); ++i) {
        RECT before = {};
        RECT after = {};
        ::GetWindowRect(windows[i - 1], &before);
        ::GetWindowRect(windows[i], &after);
        const bool bSameRow = std::abs(after.top - before.top) < nRowSlack;
        EXPECT_TRUE(bSameRow ? after.left > before.left : after.top > before.top)
            << ::GetDlgCtrlID(windows[i - 1]) << " at " << before.left << "," << before.top << " comes before "
            << ::GetDlgCtrlID(windows[i]) << " at " << after.left << "," << after.top;
    }
}

inline void ExpectReadingOrder(CWnd& page, const std::vector<int>& ids)
{
    std::vector<HWND> windows;
    for (int nID : ids)
        windows.push_back(::GetDlgItem(page.m_hWnd, nID));
    ExpectReadingOrder(windows);
}

// A key pressed where the focus is, through the application's filters as its
// message loop passes it; bShift holds Shift down meanwhile.
inline void PressKey(UINT nKey, bool bShift = false)
{
    BYTE keys[256] = {};
    ::GetKeyboardState(keys);
    const BYTE saved = keys[VK_SHIFT];
    keys[VK_SHIFT] = bShift ? 0x80 : 0;
    ::SetKeyboardState(keys);
    MSG msg = {::GetFocus(), WM_KEYDOWN, nKey, 1, 0, {}};
    if (!AfxGetApp()->PreTranslateMessage(&msg)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    keys[VK_SHIFT] = saved;
    ::SetKeyboardState(keys);
}

// Alt with a letter pressed where the focus is: the key, then the character
// it makes, through the application's filters as its message loop passes them.
inline void PressMnemonic(char chLetter)
{
    BYTE keys[256] = {};
    ::GetKeyboardState(keys);
    const BYTE saved = keys[VK_MENU];
    keys[VK_MENU] = 0x80;
    ::SetKeyboardState(keys);
    const LPARAM lAltDown = 0x20000001;
    MSG msg = {::GetFocus(), WM_SYSKEYDOWN, static_cast<WPARAM>(chLetter - 'a' + 'A'), lAltDown, 0, {}};
    if (!AfxGetApp()->PreTranslateMessage(&msg)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    while (::PeekMessageA(&msg, nullptr, WM_CHAR, WM_SYSDEADCHAR, PM_REMOVE)) {
        if (!AfxGetApp()->PreTranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }
    keys[VK_MENU] = saved;
    ::SetKeyboardState(keys);
}
