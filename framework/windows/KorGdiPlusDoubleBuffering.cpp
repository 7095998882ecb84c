/*
 * Paints a window or an owner-drawn item by rendering it once into a bitmap and copying that to
 * the screen afterwards. HandleMessage and DrawItem both end in DrawCached, which calls BuildCache
 * when no copy exists and passes it the drawing callback. The flag m_bPainting is set while the
 * callback runs, and ReleaseBuffers does nothing during that time.
 */
#include "KorGdiPlusDoubleBuffering.h"

#include <functional>

using namespace Gdiplus;

CGdiPlusDoubleBuffering::~CGdiPlusDoubleBuffering()
{
    // Clears the flag so that the guard in ReleaseBuffers cannot keep the buffers.
    m_bPainting = false;
    ReleaseBuffers();
}

void CGdiPlusDoubleBuffering::OnPaint(Graphics&, const Rect&)
{
}

void CGdiPlusDoubleBuffering::OnDrawItem(Graphics&, const Rect&, UINT, UINT, UINT, ULONG_PTR)
{
}

void CGdiPlusDoubleBuffering::ReleaseBuffers()
{
    if (m_bPainting)
        return;
    m_pCached.reset();
    // The graphics object draws on the bitmap, so it is destroyed before it.
    m_pCacheGraphics.reset();
    m_pCacheBitmap.reset();
}

bool CGdiPlusDoubleBuffering::BuildCache(Graphics& target, INT width, INT height,
                                         const std::function<void(Graphics&)>& render)
{
    m_pCacheBitmap = std::make_unique<Bitmap>(width, height, PixelFormat32bppARGB);
    if (m_pCacheBitmap->GetLastStatus() != Ok) {
        ReleaseBuffers();
        return false;
    }
    m_pCacheGraphics = std::make_unique<Graphics>(m_pCacheBitmap.get());
    // The callback may call ReleaseBuffers; without the flag that would delete the graphics object
    // it is drawing with.
    m_bPainting = true;
    render(*m_pCacheGraphics);
    m_bPainting = false;
    m_pCached = std::make_unique<CachedBitmap>(m_pCacheBitmap.get(), &target);
    return m_pCached->GetLastStatus() == Ok;
}

template <typename Render>
void CGdiPlusDoubleBuffering::DrawCached(Graphics& target, const Rect& rect, Render render)
{
    if (rect.Width <= 0 || rect.Height <= 0)
        return;
    if (!m_bCaching) {
        m_bPainting = true;
        render(target);
        m_bPainting = false;
        return;
    }
    // A cached bitmap is tied to the display format it was made for, so a blit can fail after a
    // change of display mode. The first failure drops the cache and the second round rebuilds it.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (m_pCached == nullptr && !BuildCache(target, rect.Width, rect.Height, render))
            return;
        if (target.DrawCachedBitmap(m_pCached.get(), rect.X, rect.Y) == Ok)
            return;
        ReleaseBuffers();
    }
}

void CGdiPlusDoubleBuffering::ExamineWindowKind(HWND hWnd)
{
    m_bFirstPaint = false;
    char className[32] = {};
    ::GetClassNameA(hWnd, className, sizeof(className));
    const DWORD style = static_cast<DWORD>(::GetWindowLongA(hWnd, GWL_STYLE));
    if ((lstrcmpiA(className, "Button") == 0 && (style & 0x0F) == BS_OWNERDRAW) ||
        (lstrcmpiA(className, "Static") == 0 && (style & SS_TYPEMASK) == SS_OWNERDRAW))
        m_bOwnerDraw = true;
    else if ((lstrcmpiA(className, "ListBox") == 0 || lstrcmpiA(className, "ComboBox") == 0) && (style & 0x30) != 0)
        m_bCaching = false;
}

bool CGdiPlusDoubleBuffering::HandleMessage(HWND hWnd, UINT message, LRESULT& result)
{
    switch (message) {
    case WM_DESTROY:
    case WM_SIZE:
        ReleaseBuffers();
        return false;
    case WM_ERASEBKGND:
        result = TRUE;
        return true;
    case WM_PAINT: {
        if (m_bFirstPaint)
            ExamineWindowKind(hWnd);
        // An owner-drawn control keeps its own WM_PAINT handling; its picture comes through
        // DrawItem instead.
        if (m_bOwnerDraw)
            return false;
        PAINTSTRUCT ps;
        HDC hDC = ::BeginPaint(hWnd, &ps);
        {
            // The inner block destroys the graphics object before EndPaint takes back its device
            // context.
            Graphics graphics(hDC);
            Rect client;
            KorGetClientGdipRect(client, hWnd);
            DrawCached(graphics, client, [&](Graphics& g) { OnPaint(g, Rect(0, 0, client.Width, client.Height)); });
        }
        ::EndPaint(hWnd, &ps);
        result = 0;
        return true;
    }
    default:
        return false;
    }
}

void CGdiPlusDoubleBuffering::DrawItem(const DRAWITEMSTRUCT& item)
{
    // The cached picture holds for one state, action and rectangle. A button that gets pressed
    // changes itemState, so its picture is drawn anew.
    if (m_pCached == nullptr || item.itemState != m_lastItem.itemState || item.itemAction != m_lastItem.itemAction ||
        !::EqualRect(&item.rcItem, &m_lastItem.rcItem)) {
        m_lastItem = item;
        ReleaseBuffers();
    }
    Graphics graphics(item.hDC);
    Rect rect = KorRectToGdipRect(item.rcItem);
    const DRAWITEMSTRUCT remembered = m_lastItem;
    DrawCached(graphics, rect, [&](Graphics& g) {
        OnDrawItem(g, Rect(0, 0, rect.Width, rect.Height), remembered.itemID, remembered.itemAction,
                   remembered.itemState, remembered.itemData);
    });
}
