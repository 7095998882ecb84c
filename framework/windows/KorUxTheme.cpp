/*
 * Looks up the visual-styles functions at run time, so the program also runs where they are
 * absent, and draws parent backgrounds and button frames with them or with plain GDI. CUxTheme
 * holds one open theme handle and the DC it draws to. KorIsThemeActive chooses between the two
 * ways and keeps its first answer for the life of the process. KorPatchTabControlClass replaces
 * the window procedure of the tab control class, so that tab bodies get the background of the
 * resizeable window around them.
 */
#include "KorUxTheme.h"

#include "KORResizeableWnd.h"
#include "KORVisualManager.h"
#include "KorRegistry.h"

#include <commctrl.h>
#include <shlwapi.h>
#include <vsstyle.h>

#include <string>

namespace {

// The visual-styles library, loaded once by the first caller of any thread
// and kept for the process.
HMODULE UxThemeModule()
{
    static HMODULE s_hModule = ::LoadLibraryA("uxtheme.dll");
    return s_hModule;
}

template <typename Function>
Function* UxFunction(const char* name)
{
    HMODULE hModule = UxThemeModule();
    return hModule != nullptr ? reinterpret_cast<Function*>(::GetProcAddress(hModule, name)) : nullptr;
}

// Declares pfn in the enclosing function, so it can stand once per scope. The static makes the
// lookup happen once for each use, and a failed lookup is remembered too, so callers must test pfn
// for null. The decltype takes the signature from the SDK header, which lets the compiler check
// the arguments.
#define KOR_UX_FUNCTION(name) static auto* const pfn = UxFunction<decltype(::name)>(#name)

}  // namespace

CUxTheme::CUxTheme(HWND hWnd, LPCSTR lpszClassList, HDC hDC)
{
    // One character more than the text, because a length of -1 converts the terminator as well:
    // "BUTTON" needs 7. A failed Open is not reported here; DrawBackground then returns E_FAIL.
    std::wstring classList(lstrlenA(lpszClassList) + 1, L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, lpszClassList, -1, &classList[0], static_cast<int>(classList.size()));
    Open(hDC, hWnd, classList.c_str());
}

CUxTheme::~CUxTheme()
{
    Close();
}

HRESULT CUxTheme::Open(HDC hDC, HWND hWnd, LPCWSTR pszClassList)
{
    // An object can be opened again: the earlier theme handle is closed first. A null hDC keeps
    // the DC of the earlier call.
    Close();
    KOR_UX_FUNCTION(OpenThemeData);
    if (pfn == nullptr)
        return E_FAIL;
    m_hTheme = pfn(hWnd, pszClassList);
    if (m_hTheme == nullptr)
        return E_FAIL;
    if (hDC != nullptr)
        m_hDC = hDC;
    return S_OK;
}

HRESULT CUxTheme::Close()
{
    if (m_hTheme == nullptr)
        return S_OK;
    KOR_UX_FUNCTION(CloseThemeData);
    if (pfn == nullptr)
        return E_FAIL;
    HRESULT hr = pfn(m_hTheme);
    m_hTheme = nullptr;
    return hr;
}

HRESULT CUxTheme::DrawBackground(int iPartId, int iStateId, const RECT& rect)
{
    KOR_UX_FUNCTION(DrawThemeBackground);
    if (pfn == nullptr || m_hTheme == nullptr)
        return E_FAIL;
    return pfn(m_hTheme, m_hDC, iPartId, iStateId, &rect, nullptr);
}

BOOL KorUxIsThemeActive()
{
    KOR_UX_FUNCTION(IsThemeActive);
    return pfn != nullptr && pfn();
}

BOOL KorUxIsAppThemed()
{
    KOR_UX_FUNCTION(IsAppThemed);
    return pfn != nullptr && pfn();
}

HRESULT KorUxDrawThemeParentBackground(HWND hWnd, HDC hDC)
{
    KOR_UX_FUNCTION(DrawThemeParentBackground);
    return pfn != nullptr ? pfn(hWnd, hDC, nullptr) : E_FAIL;
}

// Must be called right after the failing function, before another call changes the last error. A
// positive code is packed as a Win32 HRESULT, so 126 (0x7E) becomes 0x8007007E; 0 and values that
// are negative as a LONG pass unchanged.
HRESULT KorHResultFromLastError()
{
    DWORD error = ::GetLastError();
    if (static_cast<LONG>(error) <= 0)
        return static_cast<HRESULT>(error);
    return static_cast<HRESULT>(0x80070000 | (error & 0xFFFF));
}

HRESULT KorGetComctlVersion(DWORD* pMajor, DWORD* pMinor)
{
    HMODULE hModule = ::LoadLibraryA("comctl32.dll");
    if (hModule == nullptr)
        return KorHResultFromLastError();
    auto* pfnGetVersion = reinterpret_cast<DLLGETVERSIONPROC>(::GetProcAddress(hModule, "DllGetVersion"));
    // Version 4.0 is reported when the library has no DllGetVersion, and also beside the error
    // code when that call fails. If the library does not load, the outputs are left untouched.
    DWORD major = 4, minor = 0;
    HRESULT hr = S_OK;
    if (pfnGetVersion != nullptr) {
        DLLVERSIONINFO info = {};
        info.cbSize = sizeof(info);
        hr = pfnGetVersion(&info);
        if (SUCCEEDED(hr)) {
            major = info.dwMajorVersion;
            minor = info.dwMinorVersion;
        }
    }
    ::FreeLibrary(hModule);
    if (pMajor != nullptr)
        *pMajor = major;
    if (pMinor != nullptr)
        *pMinor = minor;
    return hr;
}

BOOL KorIsThemeActive()
{
    // Evaluated at the first call only, so a later theme change goes unnoticed. Themed controls
    // need version 6 of the common controls: with 5.82 the result is FALSE even under an active
    // theme.
    static const BOOL s_bActive = [] {
        DWORD major = 0;
        return KorUxIsThemeActive() && KorUxIsAppThemed() && SUCCEEDED(KorGetComctlVersion(&major, nullptr)) &&
               major >= 6;
    }();
    return s_bActive;
}

BOOL KorIsClearTypeEnabled()
{
    static const BOOL s_bClearType = [] {
        DWORD type = 0;
        return SUCCEEDED(
                   CKORRegistry::GetEntry(HKEY_CURRENT_USER, "Control Panel\\Desktop", "FontSmoothingType", &type)) &&
               type == 2;
    }();
    return s_bClearType;
}

// Both ways of drawing end by removing the clip region of hDC, so a caller that needs its own
// region must select it again afterwards.
HRESULT KorDrawParentBackgroundHdc(HWND hWnd, HDC hDC)
{
    if (KorIsThemeActive()) {
        HRESULT hr = KorUxDrawThemeParentBackground(hWnd, hDC);
        if (SUCCEEDED(hr)) {
            ::SelectClipRgn(hDC, nullptr);
            return hr;
        }
    }
    HWND hParent = ::GetParent(hWnd);
    if (hParent == nullptr)
        return E_FAIL;
    // The parent paints in its own coordinates, so the window origin is shifted for the message.
    // For a child at 30, 40 the origin moves by 30, 40, and the parent's point 30, 40 lands on the
    // child's 0, 0. The old origin is put back afterwards.
    POINT offset = {0, 0};
    ::MapWindowPoints(hWnd, hParent, &offset, 1);
    POINT oldOrigin;
    ::OffsetWindowOrgEx(hDC, offset.x, offset.y, &oldOrigin);
    HRESULT hr = ::SendMessageA(hParent, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hDC), 0) != 0 ? S_OK : E_FAIL;
    ::SetWindowOrgEx(hDC, oldOrigin.x, oldOrigin.y, nullptr);
    ::SelectClipRgn(hDC, nullptr);
    return hr;
}

HRESULT KorDrawParentBackground(CWnd* pWnd, CDC* pDC)
{
    return KorDrawParentBackgroundHdc(pWnd->GetSafeHwnd(), pDC->GetSafeHdc());
}

HRESULT KorDrawParentBackgroundGdip(Gdiplus::Graphics& graphics, HWND hWnd)
{
    // GDI+ locks the Graphics object until ReleaseHDC, so nothing may be drawn through it in
    // between.
    HDC hDC = graphics.GetHDC();
    HRESULT hr = KorDrawParentBackgroundHdc(hWnd, hDC);
    graphics.ReleaseHDC(hDC);
    return hr;
}

bool KorMapFrameControlToThemePart(UINT nFlags, int& part, int& state)
{
    if (nFlags & DFCS_BUTTON3STATE)
        return false;
    const bool pushed = (nFlags & DFCS_PUSHED) != 0;
    const bool checked = (nFlags & DFCS_CHECKED) != 0;
    if (nFlags & DFCS_BUTTONPUSH) {
        part = BP_PUSHBUTTON;
        // For push buttons, pressed or checked wins over disabled, and disabled over hot.
        if (pushed || checked)
            state = PBS_PRESSED;
        else if (nFlags & DFCS_INACTIVE)
            state = PBS_DISABLED;
        else if (nFlags & DFCS_HOT)
            state = PBS_HOT;
        else
            state = PBS_NORMAL;
        return true;
    }
    part = (nFlags & DFCS_BUTTONRADIO) ? BP_RADIOBUTTON : BP_CHECKBOX;
    // States 1 to 4 are normal, hot, pressed and disabled, and a check mark adds 4. Pushed and
    // checked gives 1 + 2 + 4 = 7, inactive and checked gives 8. Here inactive wins over hot, and
    // hot over pushed.
    if (nFlags & DFCS_INACTIVE)
        state = checked ? 8 : 4;
    else if (nFlags & DFCS_HOT)
        state = checked ? 6 : 2;
    else
        state = 1 + 2 * (pushed ? 1 : 0) + 4 * (checked ? 1 : 0);
    return true;
}

BOOL KorDrawThemedFrameControl(UINT nFlags, HWND hWnd, HDC hDC, RECT* pRect)
{
    if (!KorIsThemeActive())
        return ::DrawFrameControl(hDC, pRect, DFC_BUTTON, nFlags);
    // With themes on, a three-state button is not drawn and FALSE is returned; without them
    // DrawFrameControl takes the flags as they are.
    int part = 0, state = 0;
    if (!KorMapFrameControlToThemePart(nFlags, part, state))
        return FALSE;
    CUxTheme theme(hWnd, "BUTTON", hDC);
    theme.DrawBackground(part, state, *pRect);
    return TRUE;
}

bool KorFillTabBody(HWND hTab, HDC hDC)
{
    HWND hParent = ::GetParent(hTab);
    // Finds only windows that MFC already maps on this thread and creates no temporary wrapper.
    // Under other parents the tab keeps its themed body.
    auto* pResizeable = dynamic_cast<KORResizeableWnd::CResizeableWnd*>(CWnd::FromHandlePermanent(hParent));
    if (pResizeable == nullptr)
        return false;
    HBRUSH hBrush = pResizeable->GetParentBackgroundBrush();
    if (hBrush == nullptr)
        hBrush = CKORVisualManager::GetInstance()->GetPlainBackgroundBrush();
    RECT body;
    ::GetClientRect(hTab, &body);
    // Reduces the client rectangle to the page area, so the tabs themselves are not painted over.
    TabCtrl_AdjustRect(hTab, FALSE, &body);
    // Aligns the brush pattern with the parent. For a tab control at 12, 50 the brush origin
    // becomes -12, -50, so the pattern continues from the parent without a seam.
    POINT offset = {0, 0};
    ::MapWindowPoints(hTab, hParent, &offset, 1);
    POINT oldOrigin;
    ::SetBrushOrgEx(hDC, -offset.x, -offset.y, &oldOrigin);
    ::FillRect(hDC, &body, hBrush);
    ::SetBrushOrgEx(hDC, oldOrigin.x, oldOrigin.y, nullptr);
    return true;
}

namespace {

// Set once by the main thread's start-up when it patches the tab class.
WNDPROC g_pfnPreviousTabProc = nullptr;

// The tab class's procedure: after the control painted its themed body, the
// body is filled once more with the window's background, clipped to what was painted.
LRESULT CALLBACK KorTabControlProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A WM_PAINT with a DC in wParam draws to that DC and not to the window, so it is passed on
    // without the extra fill.
    if (message != WM_PAINT || wParam != 0)
        return ::CallWindowProcA(g_pfnPreviousTabProc, hWnd, message, wParam, lParam);
    // Copied before the control paints, because its painting validates the window and empties the
    // update region.
    HRGN hUpdate = ::CreateRectRgn(0, 0, 0, 0);
    ::GetUpdateRgn(hWnd, hUpdate, FALSE);
    LRESULT result = ::CallWindowProcA(g_pfnPreviousTabProc, hWnd, message, wParam, lParam);
    // The control's paint DC is gone by now, so a new one is fetched. DCX_CLIPCHILDREN keeps the
    // fill off child windows.
    HDC hDC = ::GetDCEx(hWnd, nullptr, DCX_CACHE | DCX_CLIPSIBLINGS | DCX_CLIPCHILDREN);
    if (hDC != nullptr) {
        ::ExtSelectClipRgn(hDC, hUpdate, RGN_AND);
        KorFillTabBody(hWnd, hDC);
        ::ReleaseDC(hWnd, hDC);
    }
    ::DeleteObject(hUpdate);
    return result;
}

}  // namespace

void KorPatchTabControlClass()
{
    // A second patch would store KorTabControlProc as its own predecessor and make it call itself
    // without end.
    if (g_pfnPreviousTabProc != nullptr || !KorIsThemeActive())
        return;
    // A class can only be changed through one of its windows, so a temporary one is created. The
    // change reaches tab controls created later in this process; existing ones, this one included,
    // keep their procedure.
    HWND hTab = ::CreateWindowExA(0, WC_TABCONTROLA, "", WS_CHILD, 0, 0, 10, 10, ::GetDesktopWindow(),
                                  reinterpret_cast<HMENU>(42), AfxGetInstanceHandle(), nullptr);
    if (hTab == nullptr)
        return;
    g_pfnPreviousTabProc = reinterpret_cast<WNDPROC>(
        ::SetClassLongPtrA(hTab, GCLP_WNDPROC, reinterpret_cast<LONG_PTR>(&KorTabControlProc)));
    ::DestroyWindow(hTab);
}
