// Visual styles bound at run time: whether they are in force, themed parts
// drawn for the framework's controls, a child's background painted from its
// parent, the common-controls version, and themed tab bodies filled with the
// background of the resizeable window they sit on.
#pragma once

#include "KorGdiPlus.h"

#include <uxtheme.h>

class CUxTheme
{
public:
    // Opens the theme of the window for the class list ("BUTTON").
    CUxTheme(HWND hWnd, LPCSTR lpszClassList, HDC hDC);
    virtual ~CUxTheme();
    CUxTheme(const CUxTheme&) = delete;
    CUxTheme& operator=(const CUxTheme&) = delete;

    // E_FAIL when the library or the function is missing or the theme cannot be opened.
    HRESULT Open(HDC hDC, HWND hWnd, LPCWSTR pszClassList);
    HRESULT Close();
    // Draws the part in the kept device context.
    HRESULT DrawBackground(int iPartId, int iStateId, const RECT& rect);

private:
    HTHEME m_hTheme = nullptr;
    HDC m_hDC = nullptr;
};

// The library's answers; FALSE when it or the function is missing.
BOOL KorUxIsThemeActive();
BOOL KorUxIsAppThemed();
HRESULT KorUxDrawThemeParentBackground(HWND hWnd, HDC hDC);

// Themes are active and the application is themed with common controls 6
// or later; computed once.
BOOL KorIsThemeActive();
// "FontSmoothingType" of the user's desktop settings is 2; computed once.
BOOL KorIsClearTypeEnabled();
// DllGetVersion of comctl32.dll (4.0 without it).
HRESULT KorGetComctlVersion(DWORD* pMajor, DWORD* pMinor);
// The error itself when 0 or negative, else 0x80070000 | (error & 0xFFFF).
HRESULT KorHResultFromLastError();

// Paints the parent's background into the context at the window's place:
// through the theme when active, else by sending the parent WM_ERASEBKGND.
HRESULT KorDrawParentBackground(CWnd* pWnd, CDC* pDC);
HRESULT KorDrawParentBackgroundHdc(HWND hWnd, HDC hDC);
HRESULT KorDrawParentBackgroundGdip(Gdiplus::Graphics& graphics, HWND hWnd);

// The part and state of the theme class "BUTTON" that a DrawFrameControl
// flag set of DFC_BUTTON stands for; false when it has none.
bool KorMapFrameControlToThemePart(UINT nFlags, int& part, int& state);
// DrawFrameControl of a button, themed when themes are active.
BOOL KorDrawThemedFrameControl(UINT nFlags, HWND hWnd, HDC hDC, RECT* pRect);

// With themes active, tab controls of the process fill their body with the
// background of the resizeable window they are placed on. Called once at start-up.
void KorPatchTabControlClass();
// Fills the body of the tab control with the background of its resizeable
// parent (its parent-background brush, else the visual manager's plain
// background); false when the parent is no resizeable window.
bool KorFillTabBody(HWND hTab, HDC hDC);
