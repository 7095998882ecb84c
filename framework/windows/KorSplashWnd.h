// The splash window: a bitmap shown on a user-interface thread of its own
// while the program starts, closed by the main thread when the main window
// is ready or a message box is about to appear.
#pragma once

#include "KorHandle.h"

#include <afxwin.h>

class CSplashWnd : public CWnd
{
    DECLARE_DYNCREATE(CSplashWnd)
public:
    CSplashWnd();
    ~CSplashWnd() override;

    // Loads the bitmap, creates the invisible owner and the splash window
    // (layered, shadowed and visible as switched), realises its palette. TRUE.
    virtual BOOL Create();
    // The bitmap from the file or the resources; FALSE when it cannot be loaded.
    virtual BOOL LoadSplashBitmap();

    // Set by the closing thread: WM_CLOSE is ignored until then.
    volatile bool m_bCloseAllowed = false;
    bool m_bFromFile = false;
    CString m_strFile;
    UINT m_nBitmapId = 0;
    HICON m_hClassIcon = nullptr;
    bool m_bLayered = false;
    COLORREF m_clrKey = 0xFF00FF;
    bool m_bDraggable = true;
    bool m_bShadow = false;
    bool m_bVisible = true;
    int GetBitmapWidth() const { return m_nWidth; }
    int GetBitmapHeight() const { return m_nHeight; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnPaint();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnClose();

    typedef BOOL(WINAPI* SetLayeredWindowAttributesProc)(HWND, COLORREF, BYTE, DWORD);
    SetLayeredWindowAttributesProc m_pfnSetLayeredWindowAttributes;

    DECLARE_MESSAGE_MAP()

private:
    void BuildPalette();
    void RealizePalette();

    CBitmap m_Bitmap;
    HPALETTE m_hPalette = nullptr;
    CWnd m_wndOwner;
    int m_nHeight = 0;
    int m_nWidth = 0;
};

// The splash window with the settings of the application base.
class CKORSplashWnd : public CSplashWnd
{
    DECLARE_DYNCREATE(CKORSplashWnd)
public:
    CKORSplashWnd();
};

class CSplashThread : public CWinThread
{
    DECLARE_DYNCREATE(CSplashThread)
public:
    CSplashThread();
    ~CSplashThread() override;

    // Creates the window of m_pWndClass; the ready event is signalled in every case.
    BOOL InitInstance() override;
    // Waits for the window, hands the focus to the main window, closes the
    // splash, waits for the thread's end, deletes it and clears the pointer.
    static void CloseSplash(CSplashThread** ppThread);

    CRuntimeClass* m_pWndClass = nullptr;
    CSplashWnd* m_pSplashWnd = nullptr;
    KorHandle m_hReady;
    bool m_bCreated = false;
};
