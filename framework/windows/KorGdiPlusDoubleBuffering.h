// A mix-in that renders a window (or an owner-drawn item) once into a cached
// GDI+ bitmap and blits that on every paint until the look changes.
#pragma once

#include "KorGdiPlus.h"

#include <functional>
#include <memory>

class CGdiPlusDoubleBuffering
{
public:
    CGdiPlusDoubleBuffering() = default;
    virtual ~CGdiPlusDoubleBuffering();
    CGdiPlusDoubleBuffering(const CGdiPlusDoubleBuffering&) = delete;
    CGdiPlusDoubleBuffering& operator=(const CGdiPlusDoubleBuffering&) = delete;

    // Draws the whole window.
    virtual void OnPaint(Gdiplus::Graphics& graphics, const Gdiplus::Rect& rect);
    // Draws an owner-drawn item.
    virtual void OnDrawItem(Gdiplus::Graphics& graphics, const Gdiplus::Rect& rect, UINT itemID, UINT itemAction,
                            UINT itemState, ULONG_PTR itemData);

    // Called first by the window procedure: paints WM_PAINT from the cache,
    // swallows WM_ERASEBKGND, drops the cache on WM_SIZE and WM_DESTROY.
    // True when the message was handled (result set).
    bool HandleMessage(HWND hWnd, UINT message, LRESULT& result);
    // WM_DRAWITEM of an owner-drawn button or static.
    void DrawItem(const DRAWITEMSTRUCT& item);
    // Drops the cached picture (not while it is being drawn).
    void ReleaseBuffers();

    bool m_bCaching = true;

private:
    // Draws through the cache, building it when missing and once more when the blit fails.
    template <typename Render>
    void DrawCached(Gdiplus::Graphics& target, const Gdiplus::Rect& rect, Render render);
    bool BuildCache(Gdiplus::Graphics& target, INT width, INT height,
                    const std::function<void(Gdiplus::Graphics&)>& render);
    void ExamineWindowKind(HWND hWnd);

    std::unique_ptr<Gdiplus::CachedBitmap> m_pCached;
    std::unique_ptr<Gdiplus::Graphics> m_pCacheGraphics;
    std::unique_ptr<Gdiplus::Bitmap> m_pCacheBitmap;
    bool m_bOwnerDraw = false;
    bool m_bFirstPaint = true;
    bool m_bPainting = false;
    DRAWITEMSTRUCT m_lastItem = {};
};
