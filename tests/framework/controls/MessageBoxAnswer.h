// Answers the program's message boxes shown while it lives: a thread timer
// finds each box once it is up, notes its text and clicks a button.
#pragma once

#include <afxwin.h>

#include <vector>

class CMessageBoxAnswer
{
public:
    // nButton: the index of the button to click, 0 the first (Yes, OK).
    explicit CMessageBoxAnswer(int nButton);
    ~CMessageBoxAnswer();
    CMessageBoxAnswer(const CMessageBoxAnswer&) = delete;
    CMessageBoxAnswer& operator=(const CMessageBoxAnswer&) = delete;

    // The texts of the boxes answered, in order.
    std::vector<CString> texts;

private:
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD);

    int m_nButton;
    UINT_PTR m_nTimer;
};
