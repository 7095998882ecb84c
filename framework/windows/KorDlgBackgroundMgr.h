// Paints the client background of a resizeable dialog or page: the style in
// force (the window's own when active, else the visual manager's global one)
// rendered once into a cached GDI+ bitmap of the client size and blitted on
// every erase, with the bitmap caption painted over it.
#pragma once

#include "KORSubclassWnd.h"
#include "KORVisualManager.h"

#include <memory>
#include <vector>

class CKorBmpCaptionMgr;

class CKorDlgBackgroundMgr : public CKORSubclassWnd
{
public:
    CKorDlgBackgroundMgr(CWnd* pOwner, bool bGripperOption);
    ~CKorDlgBackgroundMgr() override;
    CKorDlgBackgroundMgr(const CKorDlgBackgroundMgr&) = delete;
    CKorDlgBackgroundMgr& operator=(const CKorDlgBackgroundMgr&) = delete;

    // Once the owner's controls exist: reading direction, gripper, hook.
    void Setup();
    // The drawing hooks of the owner: before the fill, before the pictures,
    // and before the gripper.
    void SetHooks(KorBackgroundHook pfnBackground, KorBackgroundHook pfnTop, KorBackgroundHook pfnBorder, void* pData);
    void SetCaptionManager(CKorBmpCaptionMgr* pCaption) { m_pCaption = pCaption; }
    CKorBmpCaptionMgr* GetCaptionManager() const { return m_pCaption; }
    // The window's own style.
    KorBackgroundStyle& GetStyle() { return m_Style; }

    // WM_ERASEBKGND: the cached background, then the caption.
    void PaintBackground(HDC hDC);
    // Renders the background into the graphics; false when a picture cannot be had.
    bool DrawBackground(Gdiplus::Graphics& graphics, const Gdiplus::Rect& rect);
    // The tallest top-anchored picture that counts for the header, with its y offset.
    int GetHeaderHeight(int* pOffsetY);
    // Forgets the loaded pictures and the cache.
    void ResetBitmaps();
    // Forgets the cache and has the owner erased again.
    void DropCache();
    bool DrawsGripper() const { return m_bDrawGripper; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    typedef std::vector<std::unique_ptr<Gdiplus::ResBitmap>> Pictures;

    bool LoadStyleBitmaps(const KorBackgroundStyle& style, Pictures& pictures);
    bool LoadMissingBitmaps();
    bool BuildCache(Gdiplus::Graphics& target);
    void ReleaseCache();
    Gdiplus::Bitmap* FindBitmap(UINT nID) const;
    int GetEntryHeight(const KorBackgroundBitmap& entry);
    void DrawEntry(Gdiplus::Graphics& graphics, const Gdiplus::Rect& rect, const KorBackgroundBitmap& entry,
                   Gdiplus::Bitmap* pBitmap);
    void DrawGripper(Gdiplus::Graphics& graphics, const Gdiplus::Rect& rect);
    const KorBackgroundStyle& StyleInForce() const;

    KorBackgroundStyle m_Style;
    CWnd* m_pOwner;
    Pictures m_GlobalBitmaps;
    Pictures m_OwnBitmaps;
    std::unique_ptr<Gdiplus::CachedBitmap> m_pCached;
    std::unique_ptr<Gdiplus::Graphics> m_pCacheGraphics;
    std::unique_ptr<Gdiplus::Bitmap> m_pCacheBitmap;
    bool m_bDrawGripper = false;
    bool m_bGripperOption;
    bool m_bRightToLeft = false;
    CKorBmpCaptionMgr* m_pCaption = nullptr;
    KorBackgroundHook m_pfnBackground = nullptr;
    KorBackgroundHook m_pfnTop = nullptr;
    KorBackgroundHook m_pfnBorder = nullptr;
    void* m_pHookData = nullptr;
};
