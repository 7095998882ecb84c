/*
 * Renders a window's background through GDI+ into a bitmap the size of its client area and copies
 * that to the screen on each paint, so the drawing cost is paid again only after the cache is
 * dropped. Fill, pictures, plain rectangles and gripper are layered in that order, and owner hooks
 * can replace some layers. Pictures load lazily into two lists, global and own, that run parallel
 * to the entries of their styles. A size change or a reset discards the cache, and the next paint
 * rebuilds it. The caption manager, when set, sees messages first and paints last.
 */
#include "KorDlgBackgroundMgr.h"

#include "KorBmpCaptionMgr.h"
#include "KorUxTheme.h"

#include <algorithm>

using namespace Gdiplus;

namespace {

// Adds one half and truncates, so 2.5 gives 3; this rounds correctly for non-negative values only,
// which is all that sizes need.
int Round(double value)
{
    return static_cast<int>(value + 0.5);
}

bool HasEntryWithId(const KorBackgroundStyle& style, UINT nID)
{
    return std::any_of(style.m_Bitmaps.begin(), style.m_Bitmaps.end(),
                       [nID](const KorBackgroundBitmap& entry) { return entry.nID == nID; });
}

}  // namespace

CKorDlgBackgroundMgr::CKorDlgBackgroundMgr(CWnd* pOwner, bool bGripperOption)
    : m_pOwner(pOwner), m_bGripperOption(bGripperOption)
{
    // The style keeps this manager's address, so a manager must stay where it was constructed.
    m_Style.m_pOwner = this;
}

CKorDlgBackgroundMgr::~CKorDlgBackgroundMgr()
{
    SetWindow(nullptr);
    // Needed although the members free themselves: they are destroyed in reverse order of
    // declaration, which would delete the bitmap before the graphics that draws into it.
    ReleaseCache();
}

// Only stores the pointers; a background already cached keeps its look until the cache is dropped.
void CKorDlgBackgroundMgr::SetHooks(KorBackgroundHook pfnBackground, KorBackgroundHook pfnTop,
                                    KorBackgroundHook pfnBorder, void* pData)
{
    m_pfnBackground = pfnBackground;
    m_pfnTop = pfnTop;
    m_pfnBorder = pfnBorder;
    m_pHookData = pData;
}

// The caption manager must be set and its shape decided before this call, because the gripper
// choice is made once here and not revisited.
void CKorDlgBackgroundMgr::Setup()
{
    const DWORD exStyle = m_pOwner->GetExStyle();
    m_bRightToLeft = (exStyle & (WS_EX_LAYOUTRTL | WS_EX_RTLREADING)) != 0;
    // A form view counts as sizeable even without a thick frame of its own.
    const bool sizeable = (m_pOwner->GetStyle() & WS_THICKFRAME) != 0 || m_pOwner->IsKindOf(RUNTIME_CLASS(CFormView));
    m_bDrawGripper = sizeable && !(m_pCaption != nullptr && m_pCaption->IsShaped());
    SetWindow(m_pOwner->m_hWnd);
}

LRESULT CKorDlgBackgroundMgr::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_pCaption != nullptr) {
        LRESULT result = 0;
        // A message the caption consumes goes no further: neither the cache handling below nor the
        // base class sees it.
        if (m_pCaption->HandleFrameMessage(message, wParam, lParam, result))
            return result;
    }
    if (message == WM_SIZE)
        DropCache();
    return CKORSubclassWnd::WindowProc(message, wParam, lParam);
}

void CKorDlgBackgroundMgr::ReleaseCache()
{
    // Users go before what they use: the graphics draws into the bitmap, so the bitmap is released
    // last.
    m_pCached.reset();
    m_pCacheGraphics.reset();
    m_pCacheBitmap.reset();
}

void CKorDlgBackgroundMgr::DropCache()
{
    ReleaseCache();
    if (m_pOwner->GetSafeHwnd() != nullptr)
        m_pOwner->Invalidate(TRUE);
}

void CKorDlgBackgroundMgr::ResetBitmaps()
{
    m_GlobalBitmaps.clear();
    m_OwnBitmaps.clear();
    DropCache();
}

// Picks one whole style for the fill, without merging the two. Pictures, filled rectangles and
// gripper colours are chosen separately.
const KorBackgroundStyle& CKorDlgBackgroundMgr::StyleInForce() const
{
    return m_Style.m_bActive ? m_Style : CKORVisualManager::GetInstance()->m_BackgroundStyle;
}

bool CKorDlgBackgroundMgr::LoadStyleBitmaps(const KorBackgroundStyle& style, Pictures& pictures)
{
    for (const KorBackgroundBitmap& entry : style.m_Bitmaps) {
        auto picture = std::make_unique<ResBitmap>();
        picture->Load(entry.nID, entry.lpType);
        // One picture is appended per entry, even if its load failed, so that index i means the
        // same entry in both lists.
        pictures.push_back(std::move(picture));
    }
    return true;
}

// Loads a list only while it is empty. Entries added to a style afterwards are not picked up until
// ResetBitmaps clears the lists.
bool CKorDlgBackgroundMgr::LoadMissingBitmaps()
{
    const KorBackgroundStyle& global = CKORVisualManager::GetInstance()->m_BackgroundStyle;
    if (!global.m_Bitmaps.empty() && m_GlobalBitmaps.empty() && !LoadStyleBitmaps(global, m_GlobalBitmaps))
        return false;
    if (!m_Style.m_Bitmaps.empty() && m_OwnBitmaps.empty() && !LoadStyleBitmaps(m_Style, m_OwnBitmaps))
        return false;
    return true;
}

Bitmap* CKorDlgBackgroundMgr::FindBitmap(UINT nID) const
{
    const KorBackgroundStyle& global = CKORVisualManager::GetInstance()->m_BackgroundStyle;
    // The own list is searched first, so an own picture hides a global one with the same id. The
    // double bound covers lists that are not loaded yet or are shorter than the style.
    for (size_t i = 0; i < m_Style.m_Bitmaps.size() && i < m_OwnBitmaps.size(); ++i) {
        if (m_Style.m_Bitmaps[i].nID == nID)
            return m_OwnBitmaps[i]->Get();
    }
    for (size_t i = 0; i < global.m_Bitmaps.size() && i < m_GlobalBitmaps.size(); ++i) {
        if (global.m_Bitmaps[i].nID == nID)
            return m_GlobalBitmaps[i]->Get();
    }
    return nullptr;
}

void CKorDlgBackgroundMgr::DrawEntry(Graphics& graphics, const Rect& rect, const KorBackgroundBitmap& entry,
                                     Bitmap* pBitmap)
{
    if (pBitmap == nullptr)
        return;
    const int w = static_cast<int>(pBitmap->GetWidth());
    const int h = static_cast<int>(pBitmap->GetHeight());
    Rect placed;
    if (!KorPlaceBackgroundBitmap(entry.nPlacement, rect, w, h, placed))
        return;
    placed.X += entry.x;
    placed.Y += entry.y;
    ImageAttributes attributes;
    // Lower and upper bound are the same, so just that exact colour becomes transparent.
    if (entry.colourKey != KOR_NO_COLOUR_KEY)
        attributes.SetColorKey(Color(entry.colourKey), Color(entry.colourKey));
    if (entry.nPlacement == 9) {
        TextureBrush tiles(pBitmap, Rect(0, 0, w, h), &attributes);
        // A texture brush starts its tiles at the graphics origin; the shift makes the first tile
        // begin at the placed corner instead.
        tiles.TranslateTransform(static_cast<REAL>(placed.X), static_cast<REAL>(placed.Y));
        graphics.FillRectangle(&tiles, placed);
        return;
    }
    // Without a tile wrap mode, scaling would blend the picture's border pixels with transparency
    // and leave faint edges.
    if (entry.nPlacement >= 9)
        attributes.SetWrapMode(WrapModeTile);
    graphics.DrawImage(pBitmap, placed, 0, 0, w, h, UnitPixel, &attributes);
}

void CKorDlgBackgroundMgr::DrawGripper(Graphics& graphics, const Rect& rect)
{
    const KorBackgroundStyle& colours = m_Style.m_bOwnGripperColours
                                            ? m_Style
                                            : CKORVisualManager::GetInstance()->m_BackgroundStyle;
    const int s = m_bRightToLeft ? -4 : 4;
    // For a rectangle at 0,0 of 200 by 100 the base is (197, 97), or (2, 97) when reading right to
    // left, where the negative step mirrors the pattern.
    Point base = m_bRightToLeft ? Point(rect.X + 2, rect.GetBottom() - 3)
                                : Point(rect.GetRight() - 3, rect.GetBottom() - 3);
    SolidBrush light{Color(colours.m_clrGripperLight)};
    for (const Point& square : KorGripperSquares(base, s))
        graphics.FillRectangle(&light, square.X, square.Y, 2, 2);
    // Offset one pixel up and towards the inside, giving (196, 96) or (3, 96) in the same example.
    // Drawn second, the shadow covers the light squares where they overlap.
    Point shadowBase(base.X + (m_bRightToLeft ? 1 : -1), base.Y - 1);
    SolidBrush shadow{Color(colours.m_clrGripperShadow)};
    for (const Point& square : KorGripperSquares(shadowBase, s))
        graphics.FillRectangle(&shadow, square.X, square.Y, 2, 2);
}

bool CKorDlgBackgroundMgr::DrawBackground(Graphics& graphics, const Rect& rect)
{
    // Tested on the own style whether or not it is active; the parent's background then replaces
    // every layer, hooks included.
    if (m_Style.m_nFillMode == KOR_FILL_PARENT)
        return SUCCEEDED(KorDrawParentBackgroundGdip(graphics, m_pOwner->GetSafeHwnd()));
    if (!LoadMissingBitmaps())
        return false;
    const KorBackgroundStyle& style = StyleInForce();
    // A hook that returns false has done the layer itself and suppresses the default one; the
    // later layers still follow.
    if (m_pfnBackground == nullptr || m_pfnBackground(m_pHookData, graphics, rect)) {
        if (style.m_nFillMode == KOR_FILL_SOLID) {
            SolidBrush brush{Color(style.m_clrFirst)};
            graphics.FillRectangle(&brush, rect);
        } else if (style.m_nFillMode == KOR_FILL_GRADIENT) {
            LinearGradientBrush brush(rect, Color(style.m_clrFirst), Color(style.m_clrSecond),
                                      static_cast<LinearGradientMode>(std::max(0, style.m_nGradientMode)));
            brush.SetWrapMode(WrapModeTile);
            graphics.FillRectangle(&brush, rect);
        } else {
            // Any other fill mode ends the drawing here, before pictures, rectangles and gripper.
            return true;
        }
    }
    if (m_pfnTop == nullptr || m_pfnTop(m_pHookData, graphics, rect)) {
        const KorBackgroundStyle& global = CKORVisualManager::GetInstance()->m_BackgroundStyle;
        if (m_Style.m_bDrawGlobalBitmaps) {
            for (size_t i = 0; i < global.m_Bitmaps.size() && i < m_GlobalBitmaps.size(); ++i) {
                // An own entry with the same id takes the place of the global one, which is
                // therefore not drawn as well.
                if (!HasEntryWithId(m_Style, global.m_Bitmaps[i].nID))
                    DrawEntry(graphics, rect, global.m_Bitmaps[i], m_GlobalBitmaps[i]->Get());
            }
        }
        for (size_t i = 0; i < m_Style.m_Bitmaps.size() && i < m_OwnBitmaps.size(); ++i)
            DrawEntry(graphics, rect, m_Style.m_Bitmaps[i], m_OwnBitmaps[i]->Get());
    }
    for (const KorFilledRect& filled : m_Style.m_FilledRects) {
        SolidBrush brush{Color(filled.colour)};
        // These coordinates count from the graphics origin, not from the given rectangle, so a
        // caption does not shift them.
        graphics.FillRectangle(&brush, filled.x, filled.y, filled.width, filled.height);
    }
    bool bGripper = m_pfnBorder == nullptr || m_pfnBorder(m_pHookData, graphics, rect);
    if (m_bDrawGripper && m_bGripperOption && bGripper)
        DrawGripper(graphics, rect);
    return true;
}

// Expects an empty cache. The result is tied to the target's device, which is why the target is
// passed in.
bool CKorDlgBackgroundMgr::BuildCache(Graphics& target)
{
    Rect client;
    KorGetClientGdipRect(client, m_pOwner->GetSafeHwnd());
    m_pCacheBitmap = std::make_unique<Bitmap>(client.Width, client.Height, PixelFormat32bppARGB);
    m_pCacheGraphics = std::make_unique<Graphics>(m_pCacheBitmap.get());
    Rect area(0, 0, client.Width, client.Height);
    if (m_pCaption != nullptr) {
        int captionHeight = m_pCaption->GetCaptionHeight();
        // The bitmap still spans the whole client area, but drawing starts below the caption: a
        // 400 by 300 client with a caption of 30 gives an area at y 30, 270 high.
        area.Y += captionHeight;
        area.Height -= captionHeight;
    }
    DrawBackground(*m_pCacheGraphics, area);
    m_pCached = std::make_unique<CachedBitmap>(m_pCacheBitmap.get(), &target);
    return m_pCached->GetLastStatus() == Ok;
}

void CKorDlgBackgroundMgr::PaintBackground(HDC hDC)
{
    {
        Graphics graphics(hDC);
        Rect client;
        KorGetClientGdipRect(client, m_pOwner->GetSafeHwnd());
        if (client.Width <= 0 || client.Height <= 0)
            return;
        // A cached bitmap can no longer be drawn once the display format changes, so a failed blit
        // discards it and the second pass rebuilds it once.
        for (int attempt = 0; attempt < 2; ++attempt) {
            if (m_pCached == nullptr && !BuildCache(graphics)) {
                ReleaseCache();
                break;
            }
            if (graphics.DrawCachedBitmap(m_pCached.get(), 0, 0) == Ok)
                break;
            ReleaseCache();
        }
    }
    // The GDI+ graphics is out of scope by now, so it no longer holds the device context when the
    // caption paints on it.
    if (m_pCaption != nullptr)
        m_pCaption->PaintCaption(hDC);
}

int CKorDlgBackgroundMgr::GetEntryHeight(const KorBackgroundBitmap& entry)
{
    Bitmap* pBitmap = FindBitmap(entry.nID);
    // Declared outside the condition because pBitmap may point into it until the function returns;
    // the picture loaded here serves this measurement only.
    ResBitmap fresh;
    if (pBitmap == nullptr && fresh.Load(entry.nID, entry.lpType))
        pBitmap = fresh.Get();
    if (pBitmap == nullptr)
        return 0;
    const int w = static_cast<int>(pBitmap->GetWidth());
    const int h = static_cast<int>(pBitmap->GetHeight());
    Rect client;
    KorGetClientGdipRect(client, m_pOwner->GetSafeHwnd());
    switch (entry.nPlacement) {
    case 15:
    case 16:
        return client.Height;
    case 17:
    case 18:
        // Height at full client width with proportions kept: a 300 by 100 picture in a 600 wide
        // client gives 600 / 3 = 200.
        return w != 0 && h != 0 ? Round(client.Width / (static_cast<double>(w) / h)) : 0;
    case 19: {
        Rect fitted(0, 0, w, h);
        KorFitRect(client, fitted, 1);
        return fitted.Height;
    }
    default:
        return h;
    }
}

int CKorDlgBackgroundMgr::GetHeaderHeight(int* pOffsetY)
{
    if (!LoadMissingBitmaps())
        return 0;
    int bestHeight = 0, bestOffset = 0;
    auto scan = [&](const KorBackgroundStyle& style, bool bOwn) {
        for (const KorBackgroundBitmap& entry : style.m_Bitmaps) {
            if (!(entry.bCountsForHeader || style.m_bAllBitmapsCountForHeader) ||
                !KorIsTopAnchoredPlacement(entry.nPlacement))
                continue;
            int height = GetEntryHeight(entry);
            // A global picture must be strictly taller to win, while an own one also wins a tie.
            // With both 60 high, the own offset is reported. The test for a positive height keeps
            // an empty own picture from setting the offset.
            if (height > bestHeight || (bOwn && height == bestHeight && height > 0)) {
                bestHeight = height;
                bestOffset = entry.y;
            }
        }
    };
    scan(CKORVisualManager::GetInstance()->m_BackgroundStyle, false);
    scan(m_Style, true);
    if (pOffsetY != nullptr)
        *pOffsetY = bestOffset;
    return bestHeight;
}
