/*
 * Shows a bitmap in a topmost popup that belongs to a CSplashThread and lets another thread take
 * it down. InitInstance creates the window object and calls Create, which loads the bitmap first
 * because its size becomes the window's size. The ready event is signalled once this has succeeded
 * or failed, and CloseSplash waits for it before it touches the window pointer. CloseSplash then
 * allows closing and posts WM_CLOSE, so the window is destroyed by the thread that owns it, and
 * deletes the thread object only after that thread has ended.
 */
#include "KorSplashWnd.h"

#include "KORWinAppBase.h"

#include <iterator>
#include <vector>

IMPLEMENT_DYNCREATE(CSplashWnd, CWnd)
IMPLEMENT_DYNCREATE(CKORSplashWnd, CSplashWnd)
IMPLEMENT_DYNCREATE(CSplashThread, CWinThread)

BEGIN_MESSAGE_MAP(CSplashWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_CLOSE()
END_MESSAGE_MAP()

CSplashWnd::CSplashWnd()
    : m_pfnSetLayeredWindowAttributes(reinterpret_cast<SetLayeredWindowAttributesProc>(
          ::GetProcAddress(::GetModuleHandleA("USER32.DLL"), "SetLayeredWindowAttributes")))
{
}

CSplashWnd::~CSplashWnd()
{
    if (m_hPalette != nullptr)
        ::DeleteObject(m_hPalette);
    if (m_wndOwner.m_hWnd != nullptr)
        m_wndOwner.DestroyWindow();
}

BOOL CSplashWnd::LoadSplashBitmap()
{
    // A DIB section keeps the bitmap's own colour table, which BuildPalette reads later.
    HANDLE hImage = m_bFromFile
                        ? ::LoadImageA(nullptr, m_strFile, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION | LR_LOADFROMFILE)
                        : ::LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(m_nBitmapId), IMAGE_BITMAP, 0, 0,
                                       LR_CREATEDIBSECTION);
    if (hImage == nullptr)
        return FALSE;
    BITMAP info = {};
    ::GetObjectA(hImage, sizeof(info), &info);
    m_nWidth = info.bmWidth;
    m_nHeight = info.bmHeight;
    // Attach needs an empty CBitmap, so a bitmap from an earlier load is released first.
    m_Bitmap.DeleteObject();
    return m_Bitmap.Attach(hImage);
}

void CSplashWnd::BuildPalette()
{
    BITMAP info = {};
    if (m_Bitmap.GetSafeHandle() == nullptr || m_Bitmap.GetBitmap(&info) == 0)
        return;
    HDC hDC = ::GetDC(m_hWnd);
    // More than 8 bits per pixel means there is no colour table to copy, so the halftone palette
    // serves instead. A 4-bit bitmap (1 plane * 4 bits) takes the other branch: its 16 colours
    // fill entries 0 to 15, and entries 16 to 255 become black.
    if (info.bmPlanes * info.bmBitsPixel > 8) {
        m_hPalette = ::CreateHalftonePalette(hDC);
    } else {
        HDC hMemory = ::CreateCompatibleDC(hDC);
        // GetDIBColorTable reads the table of the bitmap selected into the DC, hence the memory
        // DC.
        HGDIOBJ old = ::SelectObject(hMemory, m_Bitmap.GetSafeHandle());
        RGBQUAD colours[256] = {};
        UINT count = ::GetDIBColorTable(hMemory, 0, std::size(colours), colours);
        ::SelectObject(hMemory, old);
        ::DeleteDC(hMemory);
        std::vector<BYTE> buffer(sizeof(LOGPALETTE) + 256 * sizeof(PALETTEENTRY));
        auto* pPalette = reinterpret_cast<LOGPALETTE*>(buffer.data());
        pPalette->palVersion = 0x300;
        pPalette->palNumEntries = 256;
        for (UINT i = 0; i < 256; ++i) {
            pPalette->palPalEntry[i].peRed = i < count ? colours[i].rgbRed : 0;
            pPalette->palPalEntry[i].peGreen = i < count ? colours[i].rgbGreen : 0;
            pPalette->palPalEntry[i].peBlue = i < count ? colours[i].rgbBlue : 0;
            pPalette->palPalEntry[i].peFlags = 0;
        }
        m_hPalette = ::CreatePalette(pPalette);
    }
    ::ReleaseDC(m_hWnd, hDC);
}

void CSplashWnd::RealizePalette()
{
    if (m_hPalette == nullptr)
        return;
    HDC hDC = ::GetDC(m_hWnd);
    HPALETTE hOld = ::SelectPalette(hDC, m_hPalette, FALSE);
    UINT changed = ::RealizePalette(hDC);
    ::SelectPalette(hDC, hOld, TRUE);
    ::ReleaseDC(m_hWnd, hDC);
    // A non-zero count means that palette entries were mapped anew, so pixels already drawn may
    // show wrong colours and are painted again.
    if (changed != 0)
        Invalidate(FALSE);
}

BOOL CSplashWnd::Create()
{
    LoadSplashBitmap();
    m_wndOwner.CreateEx(0, AfxRegisterWndClass(0, nullptr, nullptr, m_hClassIcon), "", WS_POPUP, CW_USEDEFAULT,
                        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr);
    LPCSTR lpszClass = nullptr;
    if (m_bShadow)
        lpszClass = AfxRegisterWndClass(CS_DROPSHADOW, ::LoadCursorA(nullptr, MAKEINTRESOURCEA(32512)), nullptr,
                                        m_hClassIcon);
    if (lpszClass == nullptr)
        lpszClass = AfxRegisterWndClass(0, ::LoadCursorA(nullptr, MAKEINTRESOURCEA(32512)), nullptr, m_hClassIcon);
    if (!CreateEx(WS_EX_TOPMOST, lpszClass, "", WS_POPUP | (m_bVisible ? WS_VISIBLE : 0), 0, 0, m_nWidth, m_nHeight,
                  m_wndOwner.m_hWnd, nullptr))
        return FALSE;
    // A layered window stays invisible until its attributes are set, so the two calls belong
    // together. The 0 passed for the opacity has no effect, as only LWA_COLORKEY is given: pixels
    // of m_clrKey become transparent.
    if (m_bLayered && m_pfnSetLayeredWindowAttributes != nullptr) {
        ModifyStyleEx(0, WS_EX_LAYERED);
        m_pfnSetLayeredWindowAttributes(m_hWnd, m_clrKey, 0, LWA_COLORKEY);
    }
    BuildPalette();
    RealizePalette();
    return TRUE;
}

int CSplashWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    // Create passes position 0, 0 and leaves the placing to this call. The owner is invisible, so
    // MFC centres on the screen and not on the owner.
    CenterWindow();
    return 0;
}

void CSplashWnd::OnPaint()
{
    CPaintDC dc(this);
    HDC hMemory = ::CreateCompatibleDC(dc.m_hDC);
    HGDIOBJ old = ::SelectObject(hMemory, m_Bitmap.GetSafeHandle());
    HPALETTE hOldPalette = nullptr;
    if (m_hPalette != nullptr) {
        hOldPalette = ::SelectPalette(dc.m_hDC, m_hPalette, FALSE);
        ::RealizePalette(dc.m_hDC);
    }
    ::BitBlt(dc.m_hDC, 0, 0, m_nWidth, m_nHeight, hMemory, 0, 0, SRCCOPY);
    if (hOldPalette != nullptr)
        ::SelectPalette(dc.m_hDC, hOldPalette, FALSE);
    ::SelectObject(hMemory, old);
    ::DeleteDC(hMemory);
}

void CSplashWnd::OnLButtonDown(UINT, CPoint)
{
    if (!m_bDraggable)
        return;
    // Both messages are sent, not posted, so the button release is handled before the system
    // command begins.
    SendMessage(WM_LBUTTONUP);
    SendMessage(WM_SYSCOMMAND, 0xF012);
}

void CSplashWnd::OnClose()
{
    if (!m_bCloseAllowed)
        return;
    DestroyWindow();
    // The owner closes through its own queue, on this thread. Windows delivers posted messages
    // before WM_QUIT, so the owner is gone before the thread ends and another thread deletes this
    // object.
    m_wndOwner.PostMessage(WM_CLOSE);
}

CKORSplashWnd::CKORSplashWnd()
{
    CKORWinAppBase* pApp = KorGetApp();
    if (pApp == nullptr)
        return;
    // An id of 0 keeps the defaults of the base class; without an application object all of them
    // stay.
    if (pApp->m_nSplashBitmapId != 0) {
        m_nBitmapId = pApp->m_nSplashBitmapId;
        m_bFromFile = false;
    }
    m_bLayered = pApp->m_bSplashTransparent && m_pfnSetLayeredWindowAttributes != nullptr;
    m_clrKey = 0xFF00FF;
    m_bShadow = pApp->m_bSplashShadow;
    m_bVisible = pApp->m_bSplashVisible;
}

// The event resets itself and starts unsignalled: it releases one wait, the one in CloseSplash.
CSplashThread::CSplashThread() : m_hReady(::CreateEventA(nullptr, FALSE, FALSE, nullptr))
{
}

CSplashThread::~CSplashThread()
{
    delete m_pSplashWnd;
}

BOOL CSplashThread::InitInstance()
{
    m_pSplashWnd = m_pWndClass != nullptr ? dynamic_cast<CSplashWnd*>(m_pWndClass->CreateObject()) : nullptr;
    if (m_pSplashWnd == nullptr) {
        ::SetEvent(m_hReady.Get());
        return FALSE;
    }
    BOOL bCreated = m_pSplashWnd->Create();
    if (bCreated) {
        // MFC ends a thread's message loop when its m_pMainWnd is destroyed; this is what lets
        // CloseSplash's wait for the thread return.
        m_pMainWnd = m_pSplashWnd;
        m_bCreated = true;
    } else {
        delete m_pSplashWnd;
        m_pSplashWnd = nullptr;
    }
    ::SetEvent(m_hReady.Get());
    return bCreated;
}

// The thread's m_bAutoDelete must be FALSE, because the object and its handle are still used here
// after the thread has ended.
void CSplashThread::CloseSplash(CSplashThread** ppThread)
{
    if (ppThread == nullptr || *ppThread == nullptr)
        return;
    CSplashThread* pThread = *ppThread;
    ::WaitForSingleObject(pThread->m_hReady.Get(), INFINITE);
    ::AttachThreadInput(::GetCurrentThreadId(), pThread->m_nThreadID, TRUE);
    CWnd* pMain = AfxGetApp() != nullptr ? AfxGetApp()->m_pMainWnd : nullptr;
    // The input queues are attached at this point, so the main window can take the focus over
    // while the splash is still up.
    if (pMain != nullptr && pMain->m_hWnd != nullptr) {
        pMain->SetFocus();
        pMain->SetForegroundWindow();
    }
    if (pThread->m_pSplashWnd != nullptr && ::IsWindow(pThread->m_pSplashWnd->m_hWnd)) {
        // This must come before the post: OnClose drops a WM_CLOSE that arrives earlier, and the
        // wait below would not return.
        pThread->m_pSplashWnd->m_bCloseAllowed = true;
        pThread->m_pSplashWnd->PostMessage(WM_CLOSE);
    }
    ::WaitForSingleObject(pThread->m_hThread, INFINITE);
    delete pThread;
    *ppThread = nullptr;
}
